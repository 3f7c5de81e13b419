/*
 * Tests RegisterComponent against small test libraries that write each entry point they run to a
 * log file. SetUp puts that file's path in SYS_SELFREG_LOG, and Calls() reads it back. The tests
 * check the order of the calls (unregister, then register), the error text left in g_strLastError,
 * and that the library is unloaded afterwards. They also check that a dependency is loaded from
 * the component's own folder, whatever the current folder is. SetUp and TearDown save and restore
 * the process-wide environment variable and current folder that the tests change.
 */
#include "sys/Process.h"

#include "SysTestSupport.h"
#include "sys/LastError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CString NotADll(const CString& path)
{
    return L"File " + path + L" is not a DLL/OCX file!\t";
}

CString NotRegisterable(const CString& path)
{
    return L"File " + path + L" is not a register-able DLL/OCX file, or file has been damaged!\t";
}

class ComponentRegistration : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved so that TearDown can restore the current folder that some tests change.
        GetCurrentDirectoryW(MAX_PATH, m_savedFolder);
        m_log = m_scratch.At(L"calls.log");
        SetEnvironmentVariableW(L"SYS_SELFREG_LOG", m_log);
        for (const wchar_t* folder : {L"component", L"elsewhere"})
            ASSERT_TRUE(CreateDirectoryW(m_scratch.At(folder), nullptr));
    }

    void TearDown() override
    {
        // The variable is process-wide, so it is cleared to keep it from reaching later tests.
        SetEnvironmentVariableW(L"SYS_SELFREG_LOG", nullptr);
        SetCurrentDirectoryW(m_savedFolder);
    }

    // Copies a built component into a scratch folder, under the same name.
    CString Place(const CString& builtPath, const wchar_t* folder) const
    {
        // ReverseFind gives -1 when there is no backslash, so Mid(0) then keeps the whole string
        // as the name.
        CString name = builtPath.Mid(builtPath.ReverseFind(L'\\') + 1);
        CString path = m_scratch.At(folder) + L"\\" + name;
        EXPECT_TRUE(CopyFileW(builtPath, path, FALSE)) << path.GetString();
        return path;
    }

    // No log at all means no calls.
    std::string Calls() const
    {
        std::string calls = ReadBytes(m_log);
        // ReadBytes yields "<missing>" for an absent log, which is turned into an empty call list
        // here.
        return calls == "<missing>" ? std::string() : calls;
    }

    wchar_t m_savedFolder[MAX_PATH] = {};
    ScratchFolder m_scratch;
    CString m_log;
};

TEST_F(ComponentRegistration, UnregistersThenRegistersAndReleases)
{
    CString path = ComponentPath(L"sys_selfreg_both.dll");
    // The preset text shows that a successful registration leaves g_strLastError untouched.
    SetLastErrorText(L"earlier");
    EXPECT_TRUE(RegisterComponent(path));
    EXPECT_EQ("unregister\nregister\n", Calls());
    // A null module handle means the library was unloaded after its entry points ran.
    EXPECT_EQ(nullptr, GetModuleHandleW(path));
    EXPECT_EQ(CString(L"earlier"), g_strLastError);
}

TEST_F(ComponentRegistration, FailingRegistrationIsStillSuccess)
{
    SetLastErrorText(L"earlier");
    // An entry point that reports failure still makes RegisterComponent return true, and both
    // calls are made.
    EXPECT_TRUE(RegisterComponent(ComponentPath(L"sys_selfreg_failing.dll")));
    EXPECT_EQ("unregister\nregister\n", Calls());
    EXPECT_EQ(CString(L"earlier"), g_strLastError);
}

TEST_F(ComponentRegistration, MissingEntryPointCallsNeitherAndReleases)
{
    // If either entry point is missing, neither is called: the log stays empty, and the library is
    // still unloaded.
    for (const wchar_t* name : {L"sys_selfreg_no_unregister.dll", L"sys_selfreg_no_register.dll"}) {
        CString path = ComponentPath(name);
        EXPECT_FALSE(RegisterComponent(path));
        EXPECT_EQ(NotRegisterable(path), g_strLastError);
        EXPECT_EQ("", Calls());
        EXPECT_EQ(nullptr, GetModuleHandleW(path));
    }
}

TEST_F(ComponentRegistration, WhatIsNotALibrary)
{
    CString text = m_scratch.Write(L"qorvan2.ocx", "just some text\r\n").c_str();
    // A text file, a missing file, a folder and an empty path all fail with the same not-a-DLL
    // message, and no entry point runs.
    for (const CString& path : {text, m_scratch.At(L"missing.ocx"), m_scratch.Folder(), CString()}) {
        EXPECT_FALSE(RegisterComponent(path));
        EXPECT_EQ(NotADll(path), g_strLastError);
    }
    EXPECT_EQ("", Calls());
}

TEST_F(ComponentRegistration, BareNameFromTheCurrentFolder)
{
    Place(ComponentPath(L"sys_selfreg_both.dll"), L"component");
    ASSERT_TRUE(SetCurrentDirectoryW(m_scratch.At(L"component")));
    // A bare name is looked up in the current folder, where the copy was placed.
    EXPECT_TRUE(RegisterComponent(L"sys_selfreg_both.dll"));
    EXPECT_EQ("unregister\nregister\n", Calls());
    EXPECT_EQ(nullptr, GetModuleHandleW(L"sys_selfreg_both.dll"));
}

// The component's dependency lies beside it only; the current folder is another one.
TEST_F(ComponentRegistration, FullPathFindsTheDependencyBesideTheComponent)
{
    CString component = Place(ComponentPath(L"sys_selfreg_dependent.dll"), L"component");
    CString helper = Place(ComponentPath(L"sys_selfreg_helper.dll"), L"component");
    ASSERT_TRUE(SetCurrentDirectoryW(m_scratch.At(L"elsewhere")));
    // The plain search does not look beside the component.
    HMODULE plain = LoadLibraryW(component);
    EXPECT_EQ(nullptr, plain);
    if (plain)
        FreeLibrary(plain);
    EXPECT_TRUE(RegisterComponent(component));
    // "via helper" in the log shows the dependency beside the component was loaded and ran.
    EXPECT_EQ("unregister via helper\nregister via helper\n", Calls());
    EXPECT_EQ(nullptr, GetModuleHandleW(component));
    // Both the component and its dependency are unloaded again.
    EXPECT_EQ(nullptr, GetModuleHandleW(helper));
}

// A same-named dependency planted in the current folder must not be the one that runs.
TEST_F(ComponentRegistration, PlantedDependencyInTheCurrentFolderIsPassedOver)
{
    CString component = Place(ComponentPath(L"sys_selfreg_dependent.dll"), L"component");
    Place(ComponentPath(L"sys_selfreg_helper.dll"), L"component");
    // The planted copy sits in the current folder under the same name; the expected log is the
    // same as with the genuine helper alone.
    Place(BuildTreePath(SYS_PLANTED_DIR, L"sys_selfreg_helper.dll"), L"elsewhere");
    ASSERT_TRUE(SetCurrentDirectoryW(m_scratch.At(L"elsewhere")));
    EXPECT_TRUE(RegisterComponent(component));
    EXPECT_EQ("unregister via helper\nregister via helper\n", Calls());
}

TEST_F(ComponentRegistration, FullPathWithSlashes)
{
    CString component = Place(ComponentPath(L"sys_selfreg_dependent.dll"), L"component");
    Place(ComponentPath(L"sys_selfreg_helper.dll"), L"component");
    ASSERT_TRUE(SetCurrentDirectoryW(m_scratch.At(L"elsewhere")));
    CString slashes = component;
    // Forward slashes in the full path work just as backslashes do.
    slashes.Replace(L"\\", L"/");
    EXPECT_TRUE(RegisterComponent(slashes));
    EXPECT_EQ("unregister via helper\nregister via helper\n", Calls());
}

} // namespace
