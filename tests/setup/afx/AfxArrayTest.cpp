/*
 * Checks the CStringArray and CPtrArray from afx/AfxArray.h. It covers the indexes returned by Add
 * and Append, padding and clipping in InsertAt, RemoveAt and SetSize, inserts and copies that read
 * the array itself, freeing on RemoveAll, and how often storage moves under each growth step.
 * Items copies a CStringArray into a vector so that whole contents compare in one expectation.
 */
#include "afx/AfxArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::wstring> Items(const CStringArray& a)
{
    std::vector<std::wstring> items;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        items.push_back(a[i].GetString());
    return items;
}

} // namespace

TEST(CStringArray, AddInsertRemoveAndSize)
{
    CStringArray a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(-1, a.GetUpperBound());
    EXPECT_EQ(0, a.Add(L"a"));
    EXPECT_EQ(1, a.Add(CString(L"c")));
    a.InsertAt(1, L"b");
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"b", L"c"}), Items(a));
    a.InsertAt(5, L"z", 2); // past the end: padded with empty strings
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"b", L"c", L"", L"", L"z", L"z"}), Items(a));
    a.RemoveAt(3, 2);
    a.RemoveAt(4, 10); // only what lies inside goes
    a.RemoveAt(9);     // outside: nothing
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"b", L"c", L"z"}), Items(a));
    // The inserted value is a reference into the array's own storage, and it must still be read
    // correctly while inserting shifts or reallocates that storage.
    a.InsertAt(0, a[3]); // an element of the array itself
    a.SetAt(1, L"A");
    a.ElementAt(2) += L"!";
    EXPECT_EQ((std::vector<std::wstring>{L"z", L"A", L"b!", L"c", L"z"}), Items(a));
    EXPECT_EQ(5, a.GetCount());
    EXPECT_EQ(4, a.GetUpperBound());

    a.SetSize(2);
    EXPECT_EQ((std::vector<std::wstring>{L"z", L"A"}), Items(a));
    a.SetSize(3);
    EXPECT_TRUE(a.GetAt(2).IsEmpty());
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(nullptr, a.GetData());
}

TEST(CStringArray, AppendAndCopy)
{
    CStringArray a, b;
    a.Add(L"1");
    a.Add(L"2");
    EXPECT_EQ(0, b.Append(a));
    // Append returns the index of the first appended element; appending b to itself copies its
    // original two elements and returns 2.
    EXPECT_EQ(2, b.Append(b));
    EXPECT_EQ((std::vector<std::wstring>{L"1", L"2", L"1", L"2"}), Items(b));
    a.Copy(b);
    EXPECT_EQ(Items(b), Items(a));
    a.Copy(a);
    EXPECT_EQ(4, a.GetSize());
    b.RemoveAll();
    a.Copy(b);
    EXPECT_TRUE(a.IsEmpty());
}

TEST(CPtrArray, StorageGrowsByTheGrowthStep)
{
    // Storage moves while 32 elements are added: capacity grows by the step, or by half the size
    // once that is more (step 4: 4, 8, 12, 18, 27, 40; step 8: 8, 16, 24, 36).
    struct Case { INT_PTR growBy; int moves; };
    // Step 1 grows 1, 2, 3, 4, 6, 9, 13, 19, 28, 42, which is nine moves after the first
    // allocation; a step of 32 or more holds all 32 elements in the first allocation.
    const Case cases[] = {{1, 9}, {4, 5}, {8, 3}, {32, 0}, {40, 0}};
    for (const Case& c : cases) {
        CPtrArray a;
        a.SetSize(0, c.growBy);
        a.Add(nullptr);
        int moves = 0;
        for (int i = 1; i < 32; ++i) {
            void* const* before = a.GetData();
            a.Add(&a);
            moves += a.GetData() != before;
        }
        EXPECT_EQ(c.moves, moves) << c.growBy;
        EXPECT_EQ(nullptr, a[0]);
        EXPECT_EQ(&a, a[31]);
    }
}

TEST(CPtrArray, PointersAndDefaultGrowth)
{
    int x = 0, y = 0;
    CPtrArray a;
    for (int i = 0; i < 3000; ++i)
        a.Add(i % 2 ? &x : &y);
    EXPECT_EQ(3000, a.GetSize());
    EXPECT_EQ(&y, a[2998]);
    EXPECT_EQ(&x, a[2999]);
    a.SetSize(3002);
    EXPECT_EQ(nullptr, a[3001]);
    a.InsertAt(0, &x);
    // After the insert the array holds x, then the 3000 added pointers, then two nulls. Removing
    // 2999 from index 1 leaves x, the last added x and both nulls.
    a.RemoveAt(1, 2999);
    ASSERT_EQ(4, a.GetSize());
    EXPECT_EQ(&x, a[0]);
    EXPECT_EQ(&x, a[1]);
    EXPECT_EQ(nullptr, a[2]);
}
