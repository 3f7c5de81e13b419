// The four install steps, one at a time, with the real tools, cabinet and archives.
#include "InstallFixture.h"

#include "sys/PathUtil.h"
#include "zip/ZipArchive.h"

#include <functional>

namespace {

// This is the UTF-16 byte-order mark that reg.ini begins with, as Utf16File reads it back.
const wchar_t kRegIniHeader[] = L"\xfeff";

// An LZMA file whose contents are no archive of components (see make-lzma-fixtures.py).
std::string LzmaFixture(const wchar_t* name)
{
    return ReadBytes(std::wstring(KIT_LZMA_FIXTURES) + L"\\" + name);
}

// The text of a UTF-16LE file with its byte-order mark.
std::wstring Utf16File(const CString& path)
{
    std::string bytes = ReadBytes(path);
    // The byte count is halved into wchar_t units, so an odd trailing byte is dropped, and the
    // byte-order mark stays as the first character.
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
}

// Holds a file open without sharing, as a browser holds a control it has loaded.
class LockedFile {
public:
    explicit LockedFile(const CString& path)
        : m_file(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr))
    {
        // Share mode 0 denies every other open while the handle lives. OPEN_ALWAYS creates the
        // file if it is missing, so a lock can stand where a step would create one, such as
        // abc.zip below.
        EXPECT_NE(INVALID_HANDLE_VALUE, m_file);
    }
    // The lock lasts until scope end, which is why tests close it in braces before checking what
    // the step left.
    ~LockedFile() { CloseHandle(m_file); }

private:
    HANDLE m_file;
};

} // namespace

using InstallSteps = InstallTest;

TEST_F(InstallSteps, StepOneWritesTheSixFilesIntoTheVersionFolder)
{
    const auto entries = RealEntries();
    UsePackage(kVersion, entries);
    ASSERT_TRUE(dlg.ExtractPackage());
    EXPECT_EQ(workDir, dlg.m_strWorkDir);
    EXPECT_TRUE(Messages().empty());
    const std::wstring work = std::wstring(L"Norv\\") + L"1.0.72.1\\";
    // Tree compares by code unit, so uppercase names sort first: CabArc.Exe comes before
    // Marn1.bin, lzma.exe follows Tiravo.bin, and the version folder's contents come before
    // Norv\Temp because '1' sorts below 'T'.
    EXPECT_EQ(std::vector<std::wstring>({L"Norv", L"Norv\\1.0.72.1", work + L"CabArc.Exe", work + L"Marn1.bin",
                                         work + L"Pirvona.bin", work + L"Tiravo.bin", work + L"lzma.exe",
                                         work + L"qorvan2.cab", L"Norv\\Temp"}),
              Tree());
    // Each written file holds exactly its entry's bytes.
    for (const package::Entry& entry : entries)
        EXPECT_EQ(std::string(entry.data.begin(), entry.data.end()), ReadBytes(workDir + L"\\" + CString(entry.name.c_str())));
}

TEST_F(InstallSteps, AVersionThatIsNoPlainFolderNameEndsStepOne)
{
    // None of these is one plain folder name: they include parent and current references, an empty
    // name, either separator, drive forms, a UNC root and a device name.
    for (const char* version : {"..", ".", "", "..\\..\\x", "a\\b", "a/b", "C:", "C:x", "x:y", "\\\\srv\\share", "NUL"}) {
        // A new recorder for each case keeps the one-box count specific to that version.
        MessageBoxRecorder boxes;
        UsePackage(version, RealEntries());
        dlg.m_strWorkDir.Empty();
        EXPECT_FALSE(dlg.ExtractPackage()) << version;
        ASSERT_EQ(1u, boxes.Shown().size()) << version;
        EXPECT_EQ(kFolderFailed, boxes.Shown()[0].text) << version;
        EXPECT_EQ(static_cast<UINT>(MB_OK), boxes.Shown()[0].type);
        // Base stays from the first case, but no version folder and no Temp are made for a refused
        // version.
        EXPECT_EQ(std::vector<std::wstring>{L"Norv"}, Tree()) << version;
    }
}

TEST_F(InstallSteps, AnEntryNameThatIsNoPlainFileNameIsRefused)
{
    // Each name either leaves the work folder or is no plain file name: traversal, drive-relative,
    // subfolder, wildcard, device or alternate stream.
    for (const char* name : {"..\\evil.txt", "../evil.txt", "..", ".", "", "C:evil.txt", "sub\\evil.txt",
                             "*.txt", "evil?.txt", "NUL", "evil.txt:stream"}) {
        MessageBoxRecorder boxes;
        // Removing base for each case means the tree check sees only this case's output.
        RemoveTree(base);
        auto entries = RealEntries();
        // Entry 2 is Tiravo.bin, so CabArc.Exe and qorvan2.cab are written before the refusal.
        entries[2].name = name;
        UsePackage(kVersion, entries);
        EXPECT_FALSE(dlg.ExtractPackage()) << name;
        ASSERT_EQ(1u, boxes.Shown().size()) << name;
        EXPECT_EQ(std::wstring(JoinPath(workDir, CString(name))) + kWriteFailed, boxes.Shown()[0].text) << name;
        // The entries before it stay; nothing lands anywhere else.
        const std::wstring work = L"Norv\\1.0.72.1";
        EXPECT_EQ(std::vector<std::wstring>({L"Norv", work, work + L"\\CabArc.Exe", work + L"\\qorvan2.cab", L"Norv\\Temp"}),
                  Tree())
            << name;
        wchar_t elsewhere[MAX_PATH] = {};
        // C:evil.txt resolves against drive C's current folder, and it must not exist there.
        GetFullPathNameW(L"C:evil.txt", MAX_PATH, elsewhere, nullptr);
        EXPECT_FALSE(FileExists(elsewhere)) << elsewhere;
    }
}

TEST_F(InstallSteps, AnEntryThatCannotBeWrittenEndsStepOne)
{
    CreateDirectoryW(base, nullptr);
    CreateDirectoryW(workDir, nullptr);
    // A folder named like the second entry makes that write fail, while the first entry is written
    // normally.
    CreateDirectoryW(workDir + L"\\qorvan2.cab", nullptr);
    UsePackage(kVersion, RealEntries());
    EXPECT_FALSE(dlg.ExtractPackage());
    EXPECT_EQ(std::vector<std::wstring>{std::wstring(workDir) + L"\\qorvan2.cab" + kWriteFailed}, Messages());
    EXPECT_TRUE(FileExists(workDir + L"\\CabArc.Exe"));
    // Writing stops at the failure, so entries after qorvan2.cab are not attempted.
    EXPECT_FALSE(FileExists(workDir + L"\\Tiravo.bin"));
}

TEST_F(InstallSteps, AnEntryThePackageHoldsOnlyInPartIsNotWritten)
{
    auto entries = RealEntries();
    UsePackage(kVersion, entries);
    const int whole = dlg.m_package.GetLength();
    // The whole image is measured first and then rebuilt 100 bytes short, so the cut falls inside
    // lzma.exe, the last entry.
    UsePackage(kVersion, entries, whole - 100);
    EXPECT_FALSE(dlg.ExtractPackage());
    EXPECT_EQ(std::vector<std::wstring>{std::wstring(workDir) + L"\\lzma.exe" + kWriteFailed}, Messages());
    EXPECT_TRUE(FileExists(workDir + L"\\Pirvona.bin"));
    // An entry held only in part leaves no file, not even a short one.
    EXPECT_FALSE(FileExists(workDir + L"\\lzma.exe"));
}

TEST_F(InstallSteps, StepTwoInstallsAndRegistersTheControl)
{
    UsePackage(kVersion, RealEntries());
    ASSERT_TRUE(dlg.ExtractPackage());
    ASSERT_TRUE(dlg.InstallControl());
    EXPECT_TRUE(Messages().empty());
    std::vector<std::wstring> installed;
    for (const auto& file : ControlFiles()) {
        installed.push_back(file.first);
        EXPECT_EQ(file.second, ReadBytes(controlDir + L"\\" + file.first.c_str())) << file.first;
    }
    EXPECT_EQ(installed, ListFolder(controlDir));
    // After the control is installed, the cabinet tool and the cabinet are gone from the work
    // folder. The archives and the LZMA tool remain for step three.
    EXPECT_EQ(std::vector<std::wstring>({L"Marn1.bin", L"Pirvona.bin", L"Tiravo.bin", L"lzma.exe"}), ListFolder(workDir));
    // _wcsicmp ignores letter case in the comparison.
    EXPECT_EQ(0, _wcsicmp(controlDir + L"\\qorvan2.ocx", RegisteredControl().c_str())) << RegisteredControl();
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    // The step leaves the control folder as the process's current directory.
    EXPECT_EQ(0, _wcsicmp(controlDir, current)) << current;
}

TEST_F(InstallSteps, ALockedControlEndsStepTwoWithItsPath)
{
    UsePackage(kVersion, RealEntries());
    ASSERT_TRUE(dlg.ExtractPackage());
    CreateFolderTree(controlDir);
    // OPEN_ALWAYS makes an empty, locked qorvan2.ocx before the step runs.
    LockedFile browser(controlDir + L"\\qorvan2.ocx");
    EXPECT_FALSE(dlg.InstallControl());
    EXPECT_EQ(std::vector<std::wstring>{FileWriteFailure(controlDir + L"\\qorvan2.ocx")}, Messages());
    EXPECT_FALSE(FileExists(workDir + L"\\CabArc.Exe"));
    // The tool is deleted even though the copy failed, while the control extracted into the work
    // folder stays.
    EXPECT_TRUE(FileExists(workDir + L"\\qorvan2.ocx"));
}

TEST_F(InstallSteps, WithoutTheCabinetToolStepTwoFailsAtTheFirstCopy)
{
    UsePackage(kVersion, RealEntries());
    ASSERT_TRUE(dlg.ExtractPackage());
    // Without the tool, the first copy into the control folder, qorvan2.ocx, fails with the same
    // message as a locked control.
    DeleteFileW(workDir + L"\\CabArc.Exe");
    EXPECT_FALSE(dlg.InstallControl());
    EXPECT_EQ(std::vector<std::wstring>{FileWriteFailure(controlDir + L"\\qorvan2.ocx")}, Messages());
}

TEST_F(InstallSteps, StepThreeUnpacksTheArchivesIntoTheWorkFolder)
{
    UsePackage(kVersion, RealEntries());
    ASSERT_TRUE(dlg.ExtractPackage());
    ASSERT_TRUE(dlg.InstallControl());
    ASSERT_TRUE(dlg.UnpackArchives());
    EXPECT_TRUE(Messages().empty());
    // After steps two and three, only the unpacked files are left, so ComponentFiles is the whole
    // listing.
    EXPECT_EQ(ComponentFiles(), ListFolder(workDir));
    EXPECT_EQ(0u, ReadBytes(workDir + L"\\empty.cfg").size());
    EXPECT_EQ(90000u, ReadBytes(workDir + L"\\marn1.bmp").size());
    // 34 bytes is exactly the first line with its CRLF, so content is checked as well as names.
    EXPECT_EQ("Pirvona: sample component line 0\r\n", ReadBytes(workDir + L"\\pirvona.txt").substr(0, 34));
}

// Each case turns Marn1.bin in the work folder into something the LZMA tool makes no zip archive of.
struct NoZipCase {
    const char* what;
    std::function<void(const CString& archive)> prepare;
};

TEST_F(InstallSteps, AnArchiveThatGivesNoZipEndsStepThree)
{
    // The three cases are an absent file, bytes that are not LZMA, and valid LZMA whose output is
    // no zip.
    const NoZipCase cases[] = {
        {"missing: the tool makes no zip", [](const CString& archive) { DeleteFileW(archive); }},
        {"no LZMA stream: the tool leaves a broken zip",
         [](const CString& archive) { WriteBytes(archive.GetString(), "not an LZMA stream"); }},
        {"an LZMA stream of bytes that are no zip",
         [](const CString& archive) { WriteBytes(archive.GetString(), LzmaFixture(L"not-a-zip.lzma")); }},
    };
    for (const NoZipCase& c : cases) {
        // Each case starts without base, so files from the previous case cannot satisfy it.
        StartOver();
        MessageBoxRecorder boxes;
        UsePackage(kVersion, RealEntries());
        ASSERT_TRUE(dlg.ExtractPackage()) << c.what;
        // Marn1.bin is the first archive step three reads, as the expected message shows.
        c.prepare(workDir + L"\\Marn1.bin");
        EXPECT_FALSE(dlg.UnpackArchives()) << c.what;
        ASSERT_EQ(1u, boxes.Shown().size()) << c.what;
        EXPECT_EQ(std::wstring(workDir) + L"\\Marn1.bin" + kUnpackFailed, boxes.Shown()[0].text) << c.what;
        EXPECT_EQ(static_cast<UINT>(MB_OK), boxes.Shown()[0].type) << c.what;
        // The archives after it are not unpacked, the tool stays for another run.
        EXPECT_TRUE(FileExists(workDir + L"\\Tiravo.bin")) << c.what;
        EXPECT_TRUE(FileExists(workDir + L"\\lzma.exe")) << c.what;
        EXPECT_FALSE(FileExists(workDir + L"\\tiravo.htm")) << c.what;
    }
}

TEST_F(InstallSteps, AZipOfNoItemsIsAnArchiveWithNothingToInstall)
{
    // The end record alone, and behind bytes of no archive.
    for (const wchar_t* fixture : {L"empty-zip.lzma", L"junk-empty.lzma"}) {
        StartOver();
        MessageBoxRecorder boxes;
        UsePackage(kVersion, RealEntries());
        ASSERT_TRUE(dlg.ExtractPackage()) << fixture;
        // The first archive is replaced by one that decompresses to a zip with no items.
        WriteBytes((workDir + L"\\Marn1.bin").GetString(), LzmaFixture(fixture));
        EXPECT_TRUE(dlg.UnpackArchives()) << fixture;
        EXPECT_TRUE(boxes.Shown().empty()) << fixture;
        // Step two did not run, so CabArc.Exe and the cabinet stay. The archives, lzma.exe and
        // abc.zip are gone, and nothing came from the replaced archive.
        EXPECT_EQ(std::vector<std::wstring>({L"CabArc.Exe", L"pirvona.txt", L"qorvan2.cab", L"tiravo.dat",
                                             L"tiravo.htm", L"tiravo.ini"}),
                  ListFolder(workDir))
            << fixture;
    }
}

TEST_F(InstallSteps, AZipAnEarlierArchiveLeftIsNotTakenForTheNextOne)
{
    UsePackage(kVersion, RealEntries());
    ASSERT_TRUE(dlg.ExtractPackage());
    {
        CZipArchive stale;
        // A stale zip is placed under the name the tool's output takes, as an earlier archive
        // might leave it.
        ASSERT_TRUE(stale.CreateOnDisk(workDir + L"\\abc.zip", nullptr));
        ASSERT_TRUE(stale.AddFromMemory(L"stale.txt", "stale", 5));
        stale.Close();
    }
    DeleteFileW(workDir + L"\\Marn1.bin");
    EXPECT_FALSE(dlg.UnpackArchives());
    EXPECT_EQ(std::vector<std::wstring>{std::wstring(workDir) + L"\\Marn1.bin" + kUnpackFailed}, Messages());
    EXPECT_FALSE(FileExists(workDir + L"\\stale.txt"));
    // The step deleted the stale zip and never extracted its item.
    EXPECT_FALSE(FileExists(workDir + L"\\abc.zip"));
}

TEST_F(InstallSteps, AZipThatCannotBeDeletedEndsStepThreeBeforeTheTool)
{
    UsePackage(kVersion, RealEntries());
    ASSERT_TRUE(dlg.ExtractPackage());
    {
        // The lock creates abc.zip and holds it, so removing an old zip fails before the tool
        // would run.
        LockedFile other(workDir + L"\\abc.zip");
        EXPECT_FALSE(dlg.UnpackArchives());
    }
    EXPECT_EQ(std::vector<std::wstring>{std::wstring(workDir) + L"\\abc.zip" + kWriteFailed}, Messages());
    // The tool never ran: Marn1.bin is as step one wrote it.
    const package::Entry marn1 = RealEntries()[3];
    // Index 3 is Marn1.bin in RealEntries' order.
    EXPECT_EQ(std::string(marn1.data.begin(), marn1.data.end()), ReadBytes(workDir + L"\\Marn1.bin"));
    EXPECT_EQ(std::vector<std::wstring>({L"CabArc.Exe", L"Marn1.bin", L"Pirvona.bin", L"Tiravo.bin", L"abc.zip",
                                         L"lzma.exe", L"qorvan2.cab"}),
              ListFolder(workDir));
}

TEST_F(InstallSteps, AnItemThatCannotBeExtractedEndsStepThree)
{
    UsePackage(kVersion, RealEntries());
    ASSERT_TRUE(dlg.ExtractPackage());
    // A folder under the name of a file in Marn1.bin's zip blocks that file's extraction.
    CreateDirectoryW(workDir + L"\\marn1.txt", nullptr);
    EXPECT_FALSE(dlg.UnpackArchives());
    EXPECT_EQ(std::vector<std::wstring>{FileWriteFailure(workDir + L"\\marn1.txt")}, Messages());
    EXPECT_TRUE(FileExists(workDir + L"\\abc.zip"));
    EXPECT_TRUE(FileExists(workDir + L"\\lzma.exe"));
    // The failure leaves the zip, the tool and the later archives in place.
    EXPECT_TRUE(FileExists(workDir + L"\\Tiravo.bin"));
}

TEST_F(InstallSteps, StepFourRecordsTheReleaseAndKeepsEarlierOnes)
{
    CreateDirectoryW(base, nullptr);
    const CString regIni = base + L"\\reg.ini";
    dlg.m_strVersion = L"1.0.72.1";
    EXPECT_TRUE(dlg.WriteRegIni());
    // A first write to a missing file gives the byte-order mark, the section and one line for the
    // version.
    EXPECT_EQ(std::wstring(kRegIniHeader) + L"[Release]\r\n1.0.72.1=Marn1,Tiravo\r\n\r\n", Utf16File(regIni));
    dlg.m_strVersion = L"2.0";
    EXPECT_TRUE(dlg.WriteRegIni());
    dlg.m_strVersion = L"1.0.72.1";
    EXPECT_TRUE(dlg.WriteRegIni());
    EXPECT_EQ(std::wstring(kRegIniHeader) + L"[Release]\r\n1.0.72.1=Marn1,Tiravo\r\n2.0=Marn1,Tiravo\r\n\r\n",
              Utf16File(regIni));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(InstallSteps, AReleaseFileThatCannotBeReadIsNotReplaced)
{
    CreateDirectoryW(base, nullptr);
    const CString regIni = base + L"\\reg.ini";
    // The existing file is plain bytes, not UTF-16.
    WriteBytes(regIni, "[Release]\r\n0.9=Marn1,Tiravo\r\n");
    dlg.m_strVersion = L"1.0.72.1";
    {
        LockedFile other(regIni);
        EXPECT_FALSE(dlg.WriteRegIni());
    }
    EXPECT_EQ(std::vector<std::wstring>{FileWriteFailure(regIni)}, Messages());
    // The unreadable file is left byte for byte as it was.
    EXPECT_EQ("[Release]\r\n0.9=Marn1,Tiravo\r\n", ReadBytes(regIni));
}
