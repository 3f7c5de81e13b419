// This executable carries the main dialog's template but no package.
#include "AppTestSupport.h"
#include "ScratchFolder.h"
#include "sys/LastError.h"

#include <gtest/gtest.h>

#include "MessageBoxRecorder.h"

TEST(SetupDlg, ADamagedProgramFileSaysSoAndCancels)
{
    MessageBoxRecorder recorder;
    ScratchFolder scratch;
    TestSetupDlg dlg(scratch.At(L"Norv"), scratch.At(L"system32"));
    // With no package, the dialog closes itself during start-up, and DoModal returns IDCANCEL.
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    ASSERT_EQ(1u, recorder.Shown().size());
    EXPECT_EQ(L"\u6587\u4ef6\u5df2\u635f\u574f!\t", recorder.Shown()[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_OK), recorder.Shown()[0].type);
    EXPECT_EQ(CString(L"Can't Find BIN resource,\t\r\nThis program file has been damaged!\t"), g_strLastError);
    EXPECT_TRUE(dlg.m_strVersion.IsEmpty());
    // Nothing was loaded, so the version and the package stay empty.
    EXPECT_EQ(0, dlg.m_package.GetLength());
    // No step ran, so not even the base folder appears in the scratch folder.
    EXPECT_TRUE(ListFolder(scratch.Folder()).empty());
}
