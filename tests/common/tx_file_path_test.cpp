#include "tx_file_path.h"
#include "tx_string_copy.h"

#include <gtest/gtest.h>

namespace {

TEST(FilePath, Decomposition)
{
    struct Case {
        const wchar_t* text;
        bool stored;
        const wchar_t* path;
        const wchar_t* directory;
        const wchar_t* name;
        const wchar_t* stem;
        const wchar_t* extension;
    };
    const Case cases[] = {
        {L"\"C:\\my dir\\a b.nc\"", true, L"C:\\my dir\\a b.nc", L"C:\\my dir/", L"a b.nc", L"a b", L".nc"},
        {L"\"half quoted.nc", true, L"\"half quoted.nc", L"/", L"\"half quoted.nc", L"\"half quoted", L".nc"},
        {L"/home/u/prog.nc", true, L"/home/u/prog.nc", L"/home/u/", L"prog.nc", L"prog", L".nc"},
        {L"work\\sub/prog.nc", true, L"work\\sub/prog.nc", L"work\\sub/", L"prog.nc", L"prog", L".nc"},
        {L"/prog.nc", true, L"/prog.nc", L"//", L"prog.nc", L"prog", L".nc"},
        {L"C:\\prog.nc", true, L"C:\\prog.nc", L"C:\\/", L"prog.nc", L"prog", L".nc"},
        {L"\\\\server\\share\\f.txt", true, L"\\\\server\\share\\f.txt", L"\\\\server\\share/", L"f.txt", L"f", L".txt"},
        {L"dir/.profile", true, L"dir/.profile", L"dir/", L".profile", L".profile", L""},
        {L"a.tar.gz", true, L"a.tar.gz", L"/", L"a.tar.gz", L"a.tar", L".gz"},
        {L"dir/name.", true, L"dir/name.", L"dir/", L"name.", L"name", L"."},
        {L"dir/..", true, L"dir/..", L"dir/", L"..", L"..", L""},
        {L"folder//", true, L"folder//", L"folder/", L"", L"", L""},
        {L"\"", true, L"\"", L"/", L"\"", L"\"", L""}, // a lone quote is not a pair
        {L"\"\"", false, L"", L"/", L"", L"", L""},
        {L"", false, L"", L"/", L"", L"", L""},
        {nullptr, false, L"", L"/", L"", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : L"(null)");
        CTxFilePath path;
        path.SetPath(L"previous/value.txt");
        EXPECT_EQ(path.SetPath(c.text), c.stored);
        EXPECT_EQ(path.GetPath(), c.path);
        EXPECT_EQ(path.GetDirectory(), c.directory);
        EXPECT_EQ(path.GetFileName(), c.name);
        EXPECT_EQ(path.GetStem(), c.stem);
        EXPECT_EQ(path.GetExtension(), c.extension);
    }
}

TEST(FilePath, ReplaceExtension)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* extension;
        const wchar_t* result;
    };
    const Case cases[] = {
        {L"a/b.nc", L"txt", L"a/b.txt"},
        {L"a/b.nc", L".txt", L"a/b.txt"},
        {L"a/b.nc", L"", L"a/b"},
        {L"a.d/b", L"log", L"a.d/b.log"},
        {L"a/.profile", L"bak", L"a/.profile.bak"},
    };
    for (const Case& c : cases) {
        CTxFilePath path;
        path.SetPath(c.path);
        std::wstring out;
        path.ReplaceExtension(&out, c.extension);
        EXPECT_EQ(out, c.result);
        EXPECT_EQ(path.GetPath(), c.path);
    }
}

TEST(StringCopy, CopyAndAppendStayTerminated)
{
    struct Case {
        const char* name;
        bool append;
        const wchar_t* before;
        const wchar_t* source;
        unsigned count;
        int result;
        const wchar_t* after;
    };
    const Case cases[] = {
        {"copy fits", false, L"", L"abc", 0, kTxStrOk, L"abc"},
        {"copy truncates", false, L"", L"abcdefgh", 99, kTxStrTruncated, L"abcde"},
        {"copy null source", false, L"zz", nullptr, 0, kTxStrInvalid, L""},
        {"append fits", true, L"ab", L"cdef", 2, kTxStrOk, L"abcd"},
        {"append truncating", true, L"ab", L"cdefgh", kTxStrTruncate, kTxStrTruncated, L"abcde"},
        {"append too long", true, L"ab", L"cdefgh", 6, kTxStrTooLong, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wchar_t buffer[8];
        std::wmemset(buffer, L'#', 8);
        std::wcscpy(buffer, c.before);
        const int result = c.append ? unisncat_s(buffer, 6, c.source, c.count) : unisncpy_s(buffer, 6, c.source, c.count);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(std::wstring(buffer), c.after);
        EXPECT_EQ(buffer[6], L'#');
    }
    EXPECT_EQ(unisncpy_s(nullptr, 6, L"a", 0), kTxStrInvalid);
    EXPECT_EQ(_uniconv(L'ア'), L'ア');
}

} // namespace
