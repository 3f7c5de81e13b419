// The application object of setup.exe (compiled into this program with it), with a package of
// version 2.0 and the main dialog's template among this program's resources.
#include "app/CaptionDecoder.h"
#include "app/Captions.h"
#include "app/Resource.h"
#include "app/SetupApp.h"

#include <gtest/gtest.h>

#include "AppModalCloser.h"
#include "MessageBoxRecorder.h"

TEST(CSetupApp, IsTheApplicationAndIsNamedByItsModule)
{
    EXPECT_EQ(&theApp, AfxGetApp());
    EXPECT_STREQ(L"setup_app_tests", AfxGetAppName());
}

TEST(CSetupApp, ShowsTheMainDialogOnceAndThenEnds)
{
    MessageBoxRecorder recorder;
    AppModalCloser closer(IDCANCEL);
    EXPECT_FALSE(theApp.InitInstance());
    ASSERT_EQ(1u, closer.Seen().size());
    const ModalWindow& dialog = closer.Seen()[0];
    EXPECT_EQ(L"setup", dialog.title);
    EXPECT_EQ(nullptr, dialog.owner);
    CByteBufferEx product(1024);
    DecodeCaption(kScrambledProductCaption, product);
    EXPECT_EQ(std::wstring(product.GetText()) + L" 2.0\u7248", dialog.items.at(IDC_PRODUCT));
    EXPECT_TRUE(recorder.Shown().empty());
    // The dialog is gone, and so is the application's pointer to it.
    EXPECT_EQ(nullptr, theApp.m_pMainWnd);
}

TEST(CSetupApp, RoutesTheHelpCommandToTheApplicationsHelp)
{
    EXPECT_TRUE(theApp.OnCmdMsg(ID_HELP));
    EXPECT_FALSE(theApp.OnCmdMsg(ID_HELP + 1));
}
