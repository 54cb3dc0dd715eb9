#include "plat_text.h"
#include "sl_scramble.h"
#include "support/blowfish.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <utime.h>

namespace {

namespace fs = std::filesystem;

uint64_t hex64(const char* text) { return std::strtoull(text, nullptr, 16); }

TEST(Blowfish, PublishedTestVectors)
{
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    };
    for (const auto& c : cases) {
        uint8_t key[8];
        const uint64_t k = hex64(c.key);
        for (int i = 0; i < 8; ++i)
            key[i] = static_cast<uint8_t>(k >> (56 - 8 * i));
        Blowfish bf;
        ASSERT_TRUE(bf.SetKey(key, 8));
        const uint64_t p = hex64(c.plain);
        uint32_t l = static_cast<uint32_t>(p >> 32), r = static_cast<uint32_t>(p);
        bf.Encrypt(&l, &r);
        EXPECT_EQ((uint64_t(l) << 32) | r, hex64(c.cipher)) << c.key;
        bf.Decrypt(&l, &r);
        EXPECT_EQ((uint64_t(l) << 32) | r, p);
    }
    Blowfish bf;
    EXPECT_FALSE(bf.SetKey(reinterpret_cast<const uint8_t*>("x"), 0));
    uint8_t tooLong[57] = {};
    EXPECT_FALSE(bf.SetKey(tooLong, 57));
}

class ScrambleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("scramble-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::wstring path(const char* name) const { return platFromUtf8((dir_ / name).string()); }
    std::string bytes(const std::wstring& p) const
    {
        std::ifstream in(platToUtf8(p), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void write(const std::wstring& p, const std::string& data) const
    {
        std::ofstream(platToUtf8(p), std::ios::binary) << data;
    }
    static std::string pattern(size_t n)
    {
        std::string s(n, '\0');
        for (size_t i = 0; i < n; ++i)
            s[i] = static_cast<char>(i * 7 + 3);
        return s;
    }
    void setWriteTime(const std::wstring& p, time_t when) const
    {
        utimbuf t{when, when};
        utime(platToUtf8(p).c_str(), &t);
    }

    fs::path dir_;
};

TEST_F(ScrambleTest, BodySizesAndRoundTrip)
{
    struct Case {
        size_t plain, body;
    } cases[] = {{0, 0}, {250, 256}, {300, 304}, {512, 512}};
    for (const auto& c : cases) {
        const std::wstring plain = path("part.stl"), scrambled = path("part.crp"), back = path("back.bin");
        const std::string data = pattern(c.plain);
        write(plain, data);
        ASSERT_EQ(slEncodeFile(plain.c_str()), 0);
        EXPECT_EQ(bytes(scrambled).size(), 80 + c.body) << c.plain;
        if (c.plain > 0) {
            EXPECT_NE(bytes(scrambled).substr(80, 8), data.substr(0, 8));
        }
        ASSERT_EQ(slDecodeFile(scrambled.c_str(), back.c_str(), 1), 0);
        EXPECT_EQ(bytes(back), data) << c.plain;
    }
}

TEST_F(ScrambleTest, HeaderHoldsMarkerExtensionSizeAndTime)
{
    const std::wstring plain = path("part.stl"), scrambled = path("part.crp");
    write(plain, pattern(300));
    setWriteTime(plain, 1709647629); // 2024-03-05 14:07:09 UTC
    ASSERT_EQ(slEncodeFile(plain.c_str()), 0);
    std::string header = bytes(scrambled).substr(0, 80);
    Blowfish bf;
    bf.SetKey(kSlScrambleDefaultKey, kSlScrambleDefaultKeyLength);
    bf.DecryptBlocks(reinterpret_cast<uint8_t*>(header.data()), 80);
    long date = 0, time = 0;
    ASSERT_EQ(slGetFileWriteTime(plain.c_str(), &date, &time), 0);
    const std::string expected =
        std::string(kSlScrambleCheckMarker) + ".stl.300." + std::to_string(date) + "." + std::to_string(time) + ".";
    EXPECT_EQ(header.c_str(), expected);
    long recordedDate = 0, recordedTime = 0;
    ASSERT_EQ(slGetSrcFileWriteTime(scrambled.c_str(), &recordedDate, &recordedTime), 0);
    EXPECT_EQ(recordedDate, date);
    EXPECT_EQ(recordedTime, time);
}

TEST_F(ScrambleTest, DecodeRecreatesPlainNameAndRefusesOtherExtensions)
{
    const std::wstring plain = path("shape.stl"), scrambled = path("shape.crp");
    const std::string data = pattern(77);
    write(plain, data);
    ASSERT_EQ(slEncodeFile(plain.c_str()), 0);
    fs::remove(platToUtf8(plain));
    ASSERT_EQ(slDecodeFile(scrambled.c_str(), L"", 0), 0);
    EXPECT_EQ(bytes(plain), data);
    const std::wstring renamed = path("shape.CRP");
    fs::copy_file(platToUtf8(scrambled), platToUtf8(renamed));
    EXPECT_EQ(slDecodeFile(renamed.c_str(), path("x").c_str(), 1), -1);
    EXPECT_EQ(slDecodeFile(path("missing.crp").c_str(), path("x").c_str(), 1), -7);
    EXPECT_EQ(slEncodeFile(path("missing.stl").c_str()), -7);
    EXPECT_FALSE(fs::exists(dir_ / "missing.crp"));
}

TEST_F(ScrambleTest, FormatChecksAndDamagedFiles)
{
    const std::wstring small = path("small.crp"), plain = path("p.stl"), scrambled = path("p.crp");
    write(small, "short");
    EXPECT_EQ(slCheckCryptFormat(small.c_str()), 1);
    EXPECT_EQ(slCheckCryptFormat(path("none.crp").c_str()), -5);
    write(plain, pattern(1000));
    EXPECT_EQ(slCheckCryptFormat(plain.c_str()), 1);
    ASSERT_EQ(slEncodeFile(plain.c_str()), 0);
    EXPECT_EQ(slCheckCryptFormat(scrambled.c_str()), 0);
    // A truncated body is refused rather than decoded short, and no output is left.
    const std::string whole = bytes(scrambled);
    write(scrambled, whole.substr(0, 80 + 512));
    const std::wstring out = path("out.bin");
    EXPECT_EQ(slDecodeFile(scrambled.c_str(), out.c_str(), 1), -1);
    EXPECT_FALSE(fs::exists(platToUtf8(out)));
    // Another key cannot read the file.
    write(scrambled, whole);
    const unsigned char other[] = "another key";
    ASSERT_EQ(slSetScrambleKey(other, 11), 0);
    EXPECT_EQ(slCheckCryptFormat(scrambled.c_str()), 1);
    EXPECT_EQ(slDecodeFile(scrambled.c_str(), out.c_str(), 1), -1);
    ASSERT_EQ(slSetScrambleKey(nullptr, 0), 0);
    EXPECT_EQ(slCheckCryptFormat(scrambled.c_str()), 0);
    EXPECT_EQ(slSetScrambleKey(other, 0), -1);
}

TEST_F(ScrambleTest, SelectPrefersTwinMadeFromThisPlainFile)
{
    const std::wstring plain = path("part.stl"), scrambled = path("part.crp");
    write(plain, pattern(40));
    setWriteTime(plain, 1700000000);
    ASSERT_EQ(slEncodeFile(plain.c_str()), 0);
    wchar_t chosen[260];
    EXPECT_EQ(slSelectFileFormat(plain.c_str(), chosen), 0);
    EXPECT_EQ(std::wstring(chosen), scrambled);
    setWriteTime(plain, 1700000100); // saved again
    EXPECT_EQ(slSelectFileFormat(plain.c_str(), chosen), 1);
    EXPECT_EQ(std::wstring(chosen), plain);
    fs::remove(platToUtf8(plain));
    EXPECT_EQ(slSelectFileFormat(plain.c_str(), chosen), 0);
    EXPECT_EQ(std::wstring(chosen), scrambled);
    fs::remove(platToUtf8(scrambled));
    EXPECT_EQ(slSelectFileFormat(plain.c_str(), chosen), -5);
    EXPECT_EQ(slSelectFileFormat(nullptr, chosen), -1);
}

} // namespace
