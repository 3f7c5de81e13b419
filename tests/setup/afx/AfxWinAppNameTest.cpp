// In a program without an AFX_IDS_APP_TITLE string, the application is named by its module.
#include "afx/AfxWinApp.h"

#include <gtest/gtest.h>

TEST(CWinApp, WithoutATitleStringItIsNamedByItsModule)
{
    EXPECT_STREQ(L"afx_window_name_tests", AfxGetAppName());
    CWinApp app;
    EXPECT_STREQ(L"afx_window_name_tests", app.m_pszAppName);
}
