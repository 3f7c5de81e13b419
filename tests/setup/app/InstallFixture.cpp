/*
 * Helpers and the fixture behind the install tests: expected message texts, the real package's
 * entries read from the kit's build outputs, and the registry path of the registered control. The
 * fixture's dialog works only on scratch folders. UsePackage gives the dialog an in-memory package
 * before any step is called. Tree and Messages read back what the steps left on disk and showed.
 * TearDown removes the control's class key only when that key points into the scratch folder.
 */
#include "InstallFixture.h"

#include <shlwapi.h>

#include <algorithm>

const wchar_t kWriteFailed[] = L" \u5199\u5165\u5931\u8d25!\t";
const wchar_t kFolderFailed[] = L"\u76ee\u5f55\u521b\u5efa\u5931\u8d25!\t";
const wchar_t kUnpackFailed[] = L" \u89e3\u538b\u5931\u8d25!\t";
const wchar_t kControlClass[] = L"CLSID\\{6B1C2E4A-9D3F-4B7E-A1C5-2F8D0E9B7A31}";
const wchar_t kSuccess[] = L"\u5df2\u6210\u529f\u5b89\u88c5\u4e86\u7ec4\u4ef6\u548c\u6d4f\u89c8\u5668\u52a0\u8f7d\u9879!\t";

namespace {

std::vector<uint8_t> FileData(const wchar_t* path)
{
    std::string bytes = ReadBytes(path);
    // The result may be neither empty nor the text "<missing>", so a package is never built from
    // an absent or empty kit file without the test failing.
    EXPECT_FALSE(bytes.empty() || bytes == "<missing>") << path;
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void AddTree(const CString& folder, const std::wstring& prefix, std::vector<std::wstring>& out)
{
    for (const std::wstring& name : ListFolder(folder)) {
        out.push_back(prefix + name);
        CString path = folder + L"\\" + name.c_str();
        if (FolderExists(path))
            AddTree(path, prefix + name + L"\\", out);
    }
}

} // namespace

std::wstring FileWriteFailure(const CString& path)
{
    return L"\u6587\u4ef6" + std::wstring(path) + L"\u5199\u5165\u5931\u8d25\uff0c\u8bf7\u5173\u95ed\u6d4f\u89c8\u5668\u540e\u518d\u8bd5.";
}

std::vector<package::Entry> RealEntries()
{
    const std::wstring contents = KIT_CONTENTS;
    // This is package order, and tests index into it: index 2 is Tiravo.bin and index 3 is
    // Marn1.bin.
    return {
        {"CabArc.Exe", FileData(KIT_CABARC)},
        {"qorvan2.cab", FileData((contents + L"\\qorvan2.cab").c_str())},
        {"Tiravo.bin", FileData((contents + L"\\Tiravo.bin").c_str())},
        {"Marn1.bin", FileData((contents + L"\\Marn1.bin").c_str())},
        {"Pirvona.bin", FileData((contents + L"\\Pirvona.bin").c_str())},
        {"lzma.exe", FileData(KIT_LZMA)},
    };
}

std::vector<std::wstring> ComponentFiles()
{
    return {L"empty.cfg", L"marn1.bmp", L"marn1.js", L"marn1.txt", L"pirvona.txt",
            L"tiravo.dat", L"tiravo.htm", L"tiravo.ini"};
}

std::vector<std::pair<std::wstring, std::string>> ControlFiles()
{
    const std::wstring contents = KIT_CONTENTS;
    return {{L"Dovek14.dll", ReadBytes(KIT_DOVEK14)}, {L"qorvan2.cab", ReadBytes((contents + L"\\qorvan2.cab").c_str())},
            {L"qorvan2.inf", ReadBytes(KIT_INF)}, {L"qorvan2.ocx", ReadBytes(KIT_CONTROL)}};
}

std::wstring RegisteredControl()
{
    wchar_t value[MAX_PATH] = {};
    // RegQueryValueW takes the buffer size in bytes, not characters. The buffer starts zeroed, so
    // nothing written means an empty result.
    LONG size = sizeof value;
    RegQueryValueW(HKEY_CLASSES_ROOT, (std::wstring(kControlClass) + L"\\InprocServer32").c_str(), value, &size);
    return value;
}

// workDir is base\1.0.72.1. The system folder given here ends with a backslash, unlike the one
// InstallRun passes.
InstallTest::InstallTest()
    : base(scratch.At(L"Norv")), controlDir(scratch.At(L"WINDOWS\\Downloaded Program Files")),
      workDir(base + L"\\" + kVersion), dlg(base, scratch.At(L"WINDOWS\\system32\\"))
{
}

void InstallTest::TearDown()
{
    // A result of zero from find means the registered path begins with the scratch folder, so a
    // control registered anywhere else is left in place.
    if (RegisteredControl().find(scratch.Folder()) == 0)
        SHDeleteKeyW(HKEY_CLASSES_ROOT, kControlClass);
}

void InstallTest::UsePackage(const std::string& version, const std::vector<package::Entry>& entries, size_t cut)
{
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(package::WritePackage({version, static_cast<uint32_t>(version.size() + 1), 0}, entries, image, error))
        << error;
    // cut shortens the image to make a damaged package. The SIZE_MAX default keeps all of it.
    image.resize(std::min(cut, image.size()));
    dlg.m_package.Assign(image.data(), static_cast<int>(image.size()));
    dlg.m_strVersion = version.c_str();
}

void InstallTest::StartOver()
{
    // The scratch root lies outside base, so moving there releases any folder under base that a
    // step had made current, such as the control folder after step two.
    SetCurrentDirectoryW(scratch.Folder());
    RemoveTree(base.GetString());
}

std::vector<std::wstring> InstallTest::Tree() const
{
    std::vector<std::wstring> tree;
    AddTree(scratch.Folder(), L"", tree);
    return tree;
}

std::vector<std::wstring> InstallTest::Messages() const
{
    std::vector<std::wstring> texts;
    for (const RecordedBox& box : recorder.Shown())
        texts.push_back(box.text);
    return texts;
}
