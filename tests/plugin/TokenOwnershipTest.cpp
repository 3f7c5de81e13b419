#include "token/Token.h"
#include "token/WebDllPersonalWin32Impl.h"

#include <gtest/gtest.h>

#include <type_traits>

// The token binding finalises and frees the module when it is destroyed, so there must never be a
// second object of either class that could do it again.
TEST(TokenOwnership, TheProcessWideObjectsCannotBeCopiedOrMoved)
{
    EXPECT_FALSE(std::is_copy_constructible<CToken>::value);
    EXPECT_FALSE(std::is_copy_assignable<CToken>::value);
    EXPECT_FALSE(std::is_move_constructible<CToken>::value);
    EXPECT_FALSE(std::is_move_assignable<CToken>::value);
    EXPECT_FALSE(std::is_copy_constructible<CWebDllPersonalWin32Impl>::value);
    EXPECT_FALSE(std::is_copy_assignable<CWebDllPersonalWin32Impl>::value);
    EXPECT_FALSE(std::is_move_constructible<CWebDllPersonalWin32Impl>::value);
    EXPECT_FALSE(std::is_move_assignable<CWebDllPersonalWin32Impl>::value);
}
