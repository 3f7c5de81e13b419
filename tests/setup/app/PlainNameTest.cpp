// Which names from the package may become names in the installer's folders.
#include "app/PlainName.h"

#include <gtest/gtest.h>

TEST(IsPlainFileName, Table)
{
    const struct { const wchar_t* name; BOOL plain; } cases[] = {
        {L"CabArc.Exe", TRUE}, {L"1.0.72.1", TRUE}, {L"qorvan2.cab", TRUE}, {L"a b", TRUE},
        {L".hidden", TRUE}, {L"\u7ec4\u4ef6.dat", TRUE}, {L"CONSOLE", TRUE}, {L"COM10", TRUE}, {L"com0", TRUE},
        {L"", FALSE}, {L".", FALSE}, {L"..", FALSE}, {L"...", FALSE},
        {L"..\\evil.exe", FALSE}, {L"a\\b", FALSE}, {L"a/b", FALSE}, {L"../x", FALSE}, {L"C:x", FALSE},
        {L"C:", FALSE}, {L"\\\\server\\share", FALSE}, {L"*.exe", FALSE}, {L"a?", FALSE},
        {L"a<b", FALSE}, {L"a>b", FALSE}, {L"a|b", FALSE}, {L"a\"b", FALSE}, {L"a\tb", FALSE},
        {L"a\nb", FALSE}, {L"NUL", FALSE}, {L"nul.txt", FALSE}, {L"CON", FALSE}, {L"prn", FALSE},
        {L"Aux.dat", FALSE}, {L"COM1", FALSE}, {L"lpt9.log", FALSE}, {L"NUL .txt", FALSE}, {L"CONOUT$", FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.plain, IsPlainFileName(c.name)) << c.name;
}
