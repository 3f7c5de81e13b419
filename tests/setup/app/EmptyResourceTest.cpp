// This executable carries a resource BIN 130 of 0 bytes.
#include "app/Package.h"
#include "app/ResourceLoader.h"
#include "app/SetupStart.h"
#include "stream/MemOutStream.h"
#include "sys/LastError.h"

#include <gtest/gtest.h>

#include "MessageBoxRecorder.h"

TEST(LoadResourceToStream, AnEmptyResourceCountsAsMissing)
{
    HRSRC info = FindResourceW(nullptr, MAKEINTRESOURCEW(kPackageResourceId), kPackageResourceType);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(0u, SizeofResource(nullptr, info));
    CMemOutStream out;
    EXPECT_FALSE(LoadResourceToStream(out, GetModuleHandleW(nullptr), kPackageResourceId, kPackageResourceType));
    EXPECT_EQ(0, out.GetLength());
    EXPECT_EQ(CString(L"Can't Find BIN resource,\t\r\nThis program file has been damaged!\t"), g_strLastError);
}

TEST(RunSetup, ADamagedProgramFileSaysSoAndEnds)
{
    MessageBoxRecorder recorder;
    EXPECT_EQ(1, RunSetup(GetModuleHandleW(nullptr)));
    ASSERT_EQ(1u, recorder.Shown().size());
    EXPECT_EQ(L"\u6587\u4ef6\u5df2\u635f\u574f!\t", recorder.Shown()[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_OK), recorder.Shown()[0].type);
}
