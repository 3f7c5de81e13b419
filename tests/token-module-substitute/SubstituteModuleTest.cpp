// The substitute module keeps the PKCS#11 calling rules a real module keeps: initialise once,
// count then list slots, a list that is too small, information per slot, unsupported entries.
#include "token/Pkcs11Types.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Two tokens, each a 32-digit hex serial followed by its public and private memory sizes; the
// second token has sizes 3 and 4.
const char kTwoTokens[] = "tokens=41414141414141414141414141414141/1/2,42424242424242424242424242424242/3/4";

class SubstituteModule : public ::testing::Test {
protected:
    void Load(const wchar_t* variant)
    {
        // KIT_MODULE_DIR holds one subfolder for each build of the module, and variant chooses
        // between them.
        std::wstring path = std::wstring(KIT_MODULE_DIR) + L"/" + variant + L"/OMRAEnterprise.dll";
        module = LoadLibraryW(path.c_str());
        ASSERT_NE(nullptr, module);
        auto getList = reinterpret_cast<CK_C_GetFunctionList>(
            reinterpret_cast<void*>(GetProcAddress(module, "C_GetFunctionList")));
        ASSERT_NE(nullptr, getList);
        ASSERT_EQ(CKR_OK, getList(&f));
    }
    // The module reads the scenario on every call, so clearing it here keeps it from reaching the
    // next test, which then gets the default scenario.
    void TearDown() override
    {
        SetEnvironmentVariableA("KIT_TOKEN_SCENARIO", nullptr);
        if (module)
            FreeLibrary(module);
    }
    std::string Record() const
    {
        // Reads the calls the module has recorded since it was loaded, through its
        // SubstituteRecord export.
        auto read = reinterpret_cast<int (*)(char*, int)>(
            reinterpret_cast<void*>(GetProcAddress(module, "SubstituteRecord")));
        char text[4096] = {};
        read(text, sizeof text);
        return text;
    }

    HMODULE module = nullptr;
    CK_FUNCTION_LIST* f = nullptr;
};

} // namespace

TEST_F(SubstituteModule, KeepsTheCallingRulesOfAModule)
{
    SetEnvironmentVariableA("KIT_TOKEN_SCENARIO", kTwoTokens);
    Load(L"full");
    CK_ULONG count = 0;
    // Listing slots before C_Initialize is refused, and a second C_Initialize is reported rather
    // than ignored.
    EXPECT_EQ(CKR_CRYPTOKI_NOT_INITIALIZED, f->C_GetSlotList(CK_TRUE, nullptr, &count));
    EXPECT_EQ(CKR_OK, f->C_Initialize(nullptr));
    EXPECT_EQ(CKR_CRYPTOKI_ALREADY_INITIALIZED, f->C_Initialize(nullptr));

    EXPECT_EQ(CKR_OK, f->C_GetSlotList(CK_TRUE, nullptr, &count));
    EXPECT_EQ(2u, count);
    CK_SLOT_ID slots[2] = {};
    // A list with room for one slot when two are present: the call refuses it and writes back the
    // count needed.
    count = 1;
    EXPECT_EQ(CKR_BUFFER_TOO_SMALL, f->C_GetSlotList(CK_TRUE, slots, &count));
    EXPECT_EQ(2u, count);
    EXPECT_EQ(CKR_OK, f->C_GetSlotList(CK_TRUE, slots, &count));
    EXPECT_NE(slots[0], slots[1]);

    CK_TOKEN_INFO info = {};
    // slots[1] is the second token of kTwoTokens, so its serial and the memory sizes 3 and 4 come
    // back; the slot one past the last is invalid.
    EXPECT_EQ(CKR_OK, f->C_GetTokenInfo(slots[1], &info));
    EXPECT_EQ(std::string(16, 'B'), std::string(reinterpret_cast<char*>(info.serialNumber), 16));
    EXPECT_EQ(3u, info.ulTotalPublicMemory);
    EXPECT_EQ(4u, info.ulTotalPrivateMemory);
    EXPECT_EQ(CKR_SLOT_ID_INVALID, f->C_GetTokenInfo(slots[1] + 1, &info));

    EXPECT_EQ(CKR_FUNCTION_NOT_SUPPORTED, f->C_GetInfo());
    EXPECT_EQ(CKR_FUNCTION_NOT_SUPPORTED, f->C_GetSlotInfo());
    // Every entry that the module does not implement answers CKR_FUNCTION_NOT_SUPPORTED.
    for (CK_C_Other entry : f->others)
        ASSERT_EQ(CKR_FUNCTION_NOT_SUPPORTED, entry());

    EXPECT_EQ(CKR_OK, f->C_Finalize(nullptr));
    EXPECT_EQ(CKR_CRYPTOKI_NOT_INITIALIZED, f->C_Finalize(nullptr));
}

TEST_F(SubstituteModule, ForcesTheScenarioCodesAndRecordsEveryCall)
{
    // Forces C_GetSlotList to answer 0x30, which is CKR_DEVICE_ERROR, whatever the slots are.
    SetEnvironmentVariableA("KIT_TOKEN_SCENARIO", (std::string(kTwoTokens) + ";C_GetSlotList=0x30").c_str());
    Load(L"full");
    auto getAux = reinterpret_cast<E_GetAuxFunctionListFunc>(
        reinterpret_cast<void*>(GetProcAddress(module, "E_GetAuxFunctionList")));
    ASSERT_NE(nullptr, getAux);
    AuxFunctionList* aux = nullptr;
    EXPECT_EQ(CKR_OK, getAux(&aux));
    EXPECT_EQ(CKR_OK, f->C_Initialize(nullptr));
    CK_ULONG count = 0;
    EXPECT_EQ(CKR_DEVICE_ERROR, f->C_GetSlotList(CK_TRUE, nullptr, &count));
    // The record starts with the C_GetFunctionList call made by Load; the forced call is noted
    // with count because no list was passed.
    EXPECT_EQ("C_GetFunctionList -> 0x0\nE_GetAuxFunctionList -> 0x0\nC_Initialize -> 0x0\n"
              "C_GetSlotList -> 0x30 count\n",
              Record());
    f->C_Finalize(nullptr);
}

TEST_F(SubstituteModule, TheIncompleteBuildLacksOnlyTheExtensionEntryPoint)
{
    // No scenario is set, so the default scenario with its single token applies.
    Load(L"incomplete");
    EXPECT_EQ(nullptr, reinterpret_cast<void*>(GetProcAddress(module, "E_GetAuxFunctionList")));
    EXPECT_EQ(CKR_OK, f->C_Initialize(nullptr));
    CK_ULONG count = 0;
    EXPECT_EQ(CKR_OK, f->C_GetSlotList(CK_TRUE, nullptr, &count));
    EXPECT_EQ(1u, count);
    f->C_Finalize(nullptr);
}
