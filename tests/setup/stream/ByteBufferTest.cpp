/*
 * Checks the plain byte buffer: how its capacity grows in fixed steps and keeps spare bytes past
 * the data, and how appends, inserts and assignments behave, including when their source lies
 * inside the buffer's own storage. It also checks how storage is adopted, handed to another
 * buffer, released and copied out. Each test builds its buffers itself. SetCapacity lets a test
 * start growth from an exact storage size, and Bytes compares contents as strings.
 */
#include "stream/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <malloc.h>
#include <string>

namespace {

std::string Bytes(const CByteBuffer& b)
{
    return std::string(reinterpret_cast<const char*>(b.GetData()), b.GetLength());
}

// A buffer whose storage is exactly `capacity` bytes, to start growth from a chosen size.
void SetCapacity(CByteBuffer& b, int capacity)
{
    // Attach with a length of 0 adopts the zeroed block as storage, and the buffer reads its
    // capacity from the block itself, as OwnershipMoves checks against _msize.
    b.Attach(calloc(capacity, 1), 0);
    ASSERT_EQ(capacity, b.GetCapacity());
}

} // namespace

TEST(CByteBuffer, InitialSize)
{
    CByteBuffer b(1024);
    EXPECT_EQ(2056, b.GetCapacity());
    EXPECT_EQ(0, b.GetLength());
    // A size of 0 allocates nothing, so the data pointer stays null.
    CByteBuffer none(0);
    EXPECT_EQ(0, none.GetCapacity());
    EXPECT_EQ(nullptr, none.GetData());
}

TEST(CByteBuffer, ReserveGrowsInItsFixedSteps)
{
    struct Case { int from; int need; int expected; };
    // Each step multiplies the capacity by its range's factor and repeats until the need fits.
    // From 3000, both 5100 and 8670 fall short of 9000, so a third step gives 14739.
    const Case cases[] = {
        {3000, 3000, 5100},          // +70%
        {30000, 30000, 75000},       // x2.5
        {300000, 300000, 420000},    // +40%
        {3000000, 3000000, 3600000}, // +20%
        {1000, 1000, 2000},          // doubling
        {100, 1000, 1600},           // doubling, repeated until the need fits
        {3000, 9000, 14739},         // +70% twice: 5100, then 8670, then 14739
    };
    for (const Case& c : cases) {
        CByteBuffer b;
        SetCapacity(b, c.from);
        b.Reserve(c.need);
        EXPECT_EQ(c.expected, b.GetCapacity()) << c.from << " -> " << c.need;
    }
    CByteBuffer b;
    b.Reserve(1024);
    EXPECT_EQ(2056, b.GetCapacity());
    // A need fits while five bytes stay spare: 2051 plus 5 is exactly the 2056 held. A need of
    // 2052 grows the capacity by 70%, from 2056 to 3495.
    b.Reserve(2051);
    EXPECT_EQ(2056, b.GetCapacity());
    b.Reserve(2052);
    EXPECT_EQ(3495, b.GetCapacity());
}

TEST(CByteBuffer, GrowthKeepsDataAndZeroFillsTheRest)
{
    CByteBuffer b;
    b.Append("abc", 3);
    b.Reserve(5000);
    EXPECT_EQ("abc", Bytes(b));
    // Every byte past the data, up to the new capacity, must read zero after growth.
    for (int i = 3; i < b.GetCapacity(); ++i)
        ASSERT_EQ(0, b.GetData()[i]) << i;
}

TEST(CByteBuffer, AppendAndAssign)
{
    CByteBuffer b;
    // Counts of zero or less append nothing and allocate no storage.
    b.Append("xy", 0);
    b.Append("xy", -3);
    EXPECT_EQ(0, b.GetLength());
    EXPECT_EQ(nullptr, b.GetData());
    b.Append("ab", 2);
    // AppendByte returns the new length. AppendWord stores its low byte first, so 0x4544 adds "D"
    // and then "E".
    EXPECT_EQ(3, b.AppendByte('c'));
    b.AppendWord(0x4544);
    EXPECT_EQ("abcDE", Bytes(b));
    // Room for a terminator stays beyond the data.
    EXPECT_GT(b.GetCapacity(), b.GetLength() + 4);
    b.Assign("z", 1);
    EXPECT_EQ("z", Bytes(b));
}

TEST(CByteBuffer, Insert)
{
    struct Case { int pos; int count; const char* expected; };
    // A position past the end appends, so 9 gives "ABCx". A negative position or a zero count
    // changes nothing.
    const Case cases[] = {
        {1, 2, "AxyBC"}, {0, 2, "xyABC"}, {3, 2, "ABCxy"}, {9, 1, "ABCx"}, {-1, 2, "ABC"}, {1, 0, "ABC"},
    };
    for (const Case& c : cases) {
        CByteBuffer b;
        b.Append("ABC", 3);
        b.Insert("xy", c.pos, c.count);
        EXPECT_EQ(c.expected, Bytes(b)) << c.pos << "," << c.count;
    }
}

// Sources inside the buffer itself, with storage that must grow (and move) and with room to spare
// (where Assign frees first and Insert shifts the bytes it is about to read).
TEST(CByteBuffer, SourcesInsideTheBufferItself)
{
    const std::string start = "0123456789ABCDEF";
    enum Operation { ASSIGN, APPEND, INSERT };
    struct Case { Operation op; int from; int count; int pos; const char* expected; };
    const Case cases[] = {
        {ASSIGN, 2, 14, 0, "23456789ABCDEF"},
        {ASSIGN, 0, 16, 0, "0123456789ABCDEF"},
        {ASSIGN, 15, 1, 0, "F"},
        {APPEND, 0, 16, 0, "0123456789ABCDEF0123456789ABCDEF"},
        {APPEND, 4, 4, 0, "0123456789ABCDEF4567"},
        {INSERT, 0, 16, 0, "0123456789ABCDEF0123456789ABCDEF"},
        {INSERT, 2, 4, 10, "01234567892345ABCDEF"},     // the source lies before the gap
        {INSERT, 8, 6, 2, "0189ABCD23456789ABCDEF"},     // after it: the move shifts it
        {INSERT, 4, 4, 6, "01234545676789ABCDEF"},       // across it
        {INSERT, 12, 4, 16, "0123456789ABCDEFCDEF"},     // at the end: an append
    };
    // Each case runs twice: once with storage far larger than needed, and once with exactly 21
    // bytes, where any growth moves the storage the source points into.
    for (bool roomy : {false, true}) {
        for (const Case& c : cases) {
            CByteBuffer b;
            if (roomy)
                b.Reserve(1000);
            else
                b.Attach(calloc(start.size() + 5, 1), 0); // just room for the 16 bytes: any more moves them
            b.Append(start.data(), static_cast<int>(start.size()));
            ASSERT_TRUE(roomy ? b.GetCapacity() > 1000 : b.GetCapacity() == 21);
            // The source pointer is taken after the setup, so it addresses the current storage.
            const BYTE* src = b.GetData() + c.from;
            if (c.op == ASSIGN)
                b.Assign(src, c.count);
            else if (c.op == APPEND)
                b.Append(src, c.count);
            else
                b.Insert(src, c.pos, c.count);
            EXPECT_EQ(c.expected, Bytes(b)) << "operation " << c.op << " from " << c.from << " count " << c.count
                                            << " at " << c.pos << (roomy ? " with room" : " growing");
        }
    }
}

TEST(CByteBuffer, TerminateWritesUpToFourZeros)
{
    CByteBuffer exact;
    // _strdup gives 7 bytes for "abcdef", so with a length of 4 only three bytes follow the data.
    // The memcmp over 7 bytes shows that Terminate zeroes all three.
    exact.Attach(_strdup("abcdef"), 4);
    exact.Terminate();
    EXPECT_EQ(0, memcmp(exact.GetData(), "abcd\0\0\0", 7));
    EXPECT_EQ(4, exact.GetLength());
    CByteBuffer empty;
    // With no storage, Terminate allocates none.
    empty.Terminate();
    EXPECT_EQ(nullptr, empty.GetData());
}

TEST(CByteBuffer, OwnershipMoves)
{
    CByteBuffer a;
    a.Append("hello", 5);
    BYTE* storage = a.GetData();
    CByteBuffer b;
    b.Append("old", 3);
    // TakeOver moves a's storage pointer itself into b, drops b's own contents and leaves a with
    // no storage at all.
    b.TakeOver(&a);
    EXPECT_EQ(storage, b.GetData());
    EXPECT_EQ("hello", Bytes(b));
    EXPECT_EQ(nullptr, a.GetData());
    EXPECT_EQ(0, a.GetLength());
    EXPECT_EQ(0, a.GetCapacity());
    // Taking over from itself keeps the contents, and a null source empties the buffer.
    b.TakeOver(&b);
    EXPECT_EQ("hello", Bytes(b));
    b.TakeOver(nullptr);
    EXPECT_EQ(0, b.GetLength());

    CByteBuffer c;
    c.Append("data", 4);
    // Detach hands out the storage and leaves the buffer without it. Here the block then passes to
    // d through Attach.
    BYTE* block = c.Detach();
    EXPECT_EQ(nullptr, c.GetData());
    CByteBuffer d;
    d.Attach(block, 4);
    EXPECT_EQ("data", Bytes(d));
    EXPECT_EQ(static_cast<int>(_msize(block)), d.GetCapacity());
    // Attaching null leaves no contents, whatever length is given.
    d.Attach(nullptr, 9);
    EXPECT_EQ(0, d.GetLength());
}

TEST(CByteBuffer, ClearKeepsStorageFreeReleasesIt)
{
    CByteBuffer b;
    b.Append("abc", 3);
    int capacity = b.GetCapacity();
    b.Clear();
    EXPECT_EQ(0, b.GetLength());
    EXPECT_EQ(capacity, b.GetCapacity());
    b.Free();
    EXPECT_EQ(0, b.GetCapacity());
    EXPECT_EQ(nullptr, b.GetData());
}

TEST(CByteBuffer, ShrinkLeavesExactlyFourSpareBytes)
{
    CByteBuffer b(5000);
    b.Append("abcdef", 6);
    b.Shrink();
    // Six bytes plus four spare make 10, and shrinking again changes nothing.
    EXPECT_EQ(10, b.GetCapacity());
    EXPECT_EQ("abcdef", Bytes(b));
    b.Shrink();
    EXPECT_EQ(10, b.GetCapacity());
}

TEST(CByteBuffer, ToGlobalCopiesTheData)
{
    CByteBuffer b;
    b.Append("global", 6);
    HGLOBAL h = b.ToGlobal();
    ASSERT_NE(nullptr, h);
    // The global block holds just the data, with no terminator, and the caller frees it.
    EXPECT_EQ(6u, GlobalSize(h));
    void* p = GlobalLock(h);
    EXPECT_EQ(0, memcmp(p, "global", 6));
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST(CByteBuffer, ImpossibleSizesLeaveTheBufferAsItWas)
{
    CByteBuffer b;
    b.Append("keep", 4);
    // Counts near the int maximum cannot be served. Each call leaves the four bytes as they were,
    // and SetLength reports FALSE.
    b.Append("x", 0x7FFFFFFE);
    b.Insert("x", 1, 0x7FFFFFFE);
    EXPECT_FALSE(b.SetLength(0x7FFFFFFE));
    EXPECT_EQ("keep", Bytes(b));
}
