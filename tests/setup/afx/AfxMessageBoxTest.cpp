/*
 * Checks that a presenter installed by MessageBoxRecorder sees the text and type of each
 * AfxMessageBox call and supplies its answer. A null text arrives as empty with type MB_OK, and
 * the system presenter is back once the recorder is gone.
 */
#include "afx/AfxMessageBox.h"

#include <gtest/gtest.h>

#include "MessageBoxRecorder.h"

TEST(AfxMessageBox, APresenterSeesEveryBoxAndGivesTheAnswer)
{
    const AfxMessageBoxPresenter system = AfxSetMessageBoxPresenter(nullptr);
    ASSERT_NE(nullptr, system);
    {
        MessageBoxRecorder recorder(IDCANCEL);
        EXPECT_EQ(IDCANCEL, AfxMessageBox(L"\u6587\u4ef6\t", MB_OKCANCEL | MB_ICONSTOP));
        // The null text and the defaulted type appear as the second recorded box.
        EXPECT_EQ(IDCANCEL, AfxMessageBox(nullptr));
        ASSERT_EQ(2u, recorder.Shown().size());
        EXPECT_EQ(L"\u6587\u4ef6\t", recorder.Shown()[0].text);
        EXPECT_EQ(static_cast<UINT>(MB_OKCANCEL | MB_ICONSTOP), recorder.Shown()[0].type);
        EXPECT_EQ(L"", recorder.Shown()[1].text);
        EXPECT_EQ(static_cast<UINT>(MB_OK), recorder.Shown()[1].type);
    }
    // Gone with the recorder: the system's box is back.
    EXPECT_EQ(system, AfxSetMessageBoxPresenter(nullptr));
}
