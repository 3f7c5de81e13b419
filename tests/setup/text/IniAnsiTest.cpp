// An earlier reg.ini in narrow Simplified Chinese text (code page 936, no mark). Narrow files are
// read in the system's ANSI code page, so this program runs with 936 as that code page.
#include "ScratchFolder.h"
#include "IniTestFiles.h"
#include "text/IniDocument.h"

#include <gtest/gtest.h>

#include <string>

TEST(IniDocumentAnsi, EarlierChineseFileIsRewrittenAsUtf16)
{
    ASSERT_EQ(936u, GetACP()) << "run with LC_ALL=zh_CN.UTF-8";
    const std::wstring earlier = L"[\x7EC4\x4EF6]\r\n\x540D\x79F0=\x5BA2\x6237\x7AEF\r\n"
                                 L"[Release]\r\n1.0.70.1=Marn1,Tiravo\r\n";
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"reg.ini");
    WriteBytes(path, CodePageBytes(earlier, 936));

    CIniDocument doc;
    ASSERT_TRUE(doc.Load(path.c_str()));
    CString value;
    doc.GetString(value, L"\x7EC4\x4EF6", L"\x540D\x79F0");
    EXPECT_EQ(CString(L"\x5BA2\x6237\x7AEF"), value);
    doc.SetString(L"Release", L"1.0.72.1", L"Marn1,Tiravo");
    ASSERT_TRUE(doc.Save(TRUE, FALSE, NULL));
    EXPECT_EQ(Utf16Bytes(L"[\x7EC4\x4EF6]\r\n\x540D\x79F0=\x5BA2\x6237\x7AEF\r\n\r\n"
                         L"[Release]\r\n1.0.70.1=Marn1,Tiravo\r\n1.0.72.1=Marn1,Tiravo\r\n\r\n"),
              ReadBytes(path));
}
