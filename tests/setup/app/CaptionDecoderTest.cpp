// The captions' decoding: the installer's base64 and the stored caption lines.
#include "app/CaptionDecoder.h"
#include "app/Captions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Bytes(const CByteBufferEx& b)
{
    return std::string(reinterpret_cast<const char*>(b.GetData()), b.GetLength());
}

std::wstring Decoded(const char* scrambled)
{
    CByteBufferEx out(1024);
    DecodeCaption(scrambled, out);
    const wchar_t* text = out.GetText();
    return text ? text : L"";
}

} // namespace

TEST(Base64Decode, Table)
{
    struct Case { const char* text; BOOL result; std::string bytes; };
    const Case cases[] = {
        {"", TRUE, ""},
        {"QUJD", TRUE, "ABC"},
        {"QQ==", TRUE, "A"},
        {"Q*==", TRUE, "C"},
        {"Q/==", TRUE, "C"},
        {"Q\\==", TRUE, "C"},
        {"QUI=", TRUE, "AB"},
        {"QU\r\nJD", TRUE, "ABC"},
        {"\r\nQUJD\r\nQUJD\n", TRUE, "ABCABC"},
        {"QUJDQUJD", TRUE, "ABCABC"},
        {"+++*", TRUE, "\xfb\xef\xbf"},
        // A padded group ends the text: what follows is not read, not even a bad character.
        {"QQ==QUJD", TRUE, "A"},
        {"QUI=#", TRUE, "AB"},
        // More than two pads: the group gives nothing.
        {"Q===", TRUE, ""},
        {"====", TRUE, ""},
        {"QUJDQ===", TRUE, "ABC"},
        // A pad does not have to stand last; the count decides how many bytes are kept.
        {"Q=Q=", TRUE, "@"},
        // Outside the alphabet: nothing at all, also not the groups before.
        {"#", FALSE, ""},
        {"QUJD#AAA", FALSE, ""},
        {"QU-D", FALSE, ""},
        {"QUJ", FALSE, ""},
        {"QUJD\xc4", FALSE, ""},
    };
    for (const Case& c : cases) {
        CByteBufferEx out(1024);
        out.Append("old", 3);
        EXPECT_EQ(c.result, Base64Decode(c.text, static_cast<int>(strlen(c.text)), out)) << c.text;
        EXPECT_EQ(c.bytes, Bytes(out)) << c.text;
    }
}

TEST(Base64Decode, LengthBoundsTheText)
{
    CByteBufferEx out(1024);
    EXPECT_TRUE(Base64Decode("QUJDQUJD", 4, out));
    EXPECT_EQ("ABC", Bytes(out));
    // A zero byte inside the length reads like the end of the text: as the first of a group it
    // ends the decoding, elsewhere it is a character outside the alphabet.
    EXPECT_TRUE(Base64Decode("QUJD\0QUJ", 8, out));
    EXPECT_EQ("ABC", Bytes(out));
    EXPECT_FALSE(Base64Decode("QU\0D", 4, out));
    EXPECT_EQ("", Bytes(out));
}

TEST(Base64Decode, LargeOutputIsFreedWhenCleared)
{
    CByteBufferEx out(1024);
    std::string text;
    for (int i = 0; i < 8000; ++i)
        text += "QUJD";
    ASSERT_TRUE(Base64Decode(text.c_str(), static_cast<int>(text.size()), out));
    EXPECT_EQ(24000, out.GetLength());
    EXPECT_TRUE(Base64Decode("", 0, out));
    EXPECT_EQ(0, out.GetLength());
    EXPECT_EQ(0, out.GetCapacity());
}

TEST(DecodeCaption, XorsTheBytesAndReadsUtf16)
{
    // "Hi" in UTF-16LE is 48 00 69 00; XORed with 0x11: 59 11 78 11.
    EXPECT_EQ(L"Hi", Decoded("WRF4EQ=="));
    EXPECT_EQ(L"", Decoded(""));
    EXPECT_EQ(L"", Decoded("WRF4#Q=="));
}

TEST(DecodeCaption, TheStoredCaptions)
{
    EXPECT_EQ(L"\u5373\u5c06\u5b89\u88c5\u4ee5\u4e0b\u6d4f\u89c8\u5668\u52a0\u8f7d\u9879\uff1a",
              Decoded(kScrambledTitleCaption));
    EXPECT_EQ(L"Qorvan\u5bccWeb\u5e94\u7528\u5ba2\u6237\u7aef\u7ec4\u4ef6", Decoded(kScrambledProductCaption));
}
