#include "tx_file_path.h"
#include "tx_string_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "plat_text.h"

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

TEST(FilePath, ReadOnlyOperationsOnTheStoredPath)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* root;
        const wchar_t* extensionNoDot;
        const wchar_t* withoutExtension;
        const wchar_t* suffixed; // with "_opt"
        const wchar_t* sibling;  // of "b.tol"
    } cases[] = {
        {L"E:\\a\\b.nc", L"E:", L"nc", L"E:\\a\\b", L"E:\\a\\b_opt.nc", L"E:\\a/b.tol"},
        {L"/home/u/prog.nc", L"", L"nc", L"/home/u/prog", L"/home/u/prog_opt.nc", L"/home/u/b.tol"},
        {L"E:\\a\\.profile", L"E:", L"", L"E:\\a\\.profile", L"E:\\a\\.profile_opt", L"E:\\a/b.tol"},
        {L"E:\\a\\b", L"E:", L"", L"E:\\a\\b", L"E:\\a\\b_opt", L"E:\\a/b.tol"},
        {L"b.nc", L"", L"nc", L"b", L"b_opt.nc", L"/b.tol"},
        {L"\\\\server\\share\\f.txt", L"\\\\server", L"txt", L"\\\\server\\share\\f", L"\\\\server\\share\\f_opt.txt",
         L"\\\\server\\share/b.tol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platToUtf8(c.path));
        CTxFilePath path;
        ASSERT_TRUE(path.SetPath(c.path));
        EXPECT_EQ(path.GetRootName(), c.root);
        EXPECT_EQ(path.GetExtensionNoDot(), c.extensionNoDot);
        EXPECT_EQ(path.GetPathWithoutExtension(), c.withoutExtension);
        EXPECT_EQ(path.AddFileNameSuffix(L"_opt"), c.suffixed);
        EXPECT_EQ(path.GetSiblingPath(L"b.tol"), c.sibling);
        EXPECT_EQ(path.GetPath(), c.path) << "the stored path stays";
    }
}

TEST(FilePath, RelativeAndAbsoluteToABaseFolder)
{
    struct Case {
        const wchar_t* base;
        const wchar_t* path;
        const wchar_t* relative;
    } relatives[] = {
        {L"/x/z", L"/x/y/b.nc", L"../y/b.nc"},
        {L"/x/y/", L"/x/y/b.nc", L"b.nc"},
        {L"E:\\x\\z", L"F:\\x\\y\\b.nc", L"F:\\x\\y\\b.nc"}, // another root: unchanged
        {L"/x", L"y/b.nc", L"y/b.nc"},                      // already relative
        {L"relative", L"/x/b.nc", L"/x/b.nc"},              // no absolute base
        {L"", L"/x/b.nc", L""},
        {L"/x", L"\"\"", L""},
    };
    for (const Case& c : relatives)
        EXPECT_EQ(CTxFilePath().GetRelativePath(c.base, c.path), c.relative) << platToUtf8(c.path);

    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "tx-file-path-abs";
    std::filesystem::create_directories(scratch / "y");
    const std::wstring base = platFromUtf8((scratch / "y").string());
    const std::wstring above = platFromUtf8(std::filesystem::canonical(scratch).string());
    struct Absolute {
        std::wstring base;
        const wchar_t* path;
        std::wstring absolute;
    } absolutes[] = {
        {base, L"\"../b.nc\"", above + L"/b.nc"},           // quotes gone, .. resolved
        {base + L"/", L"./sub//c.nc", above + L"/y/sub/c.nc"}, // the missing part normalised
        {base, L"/etc/../srv/x.nc", L"/etc/../srv/x.nc"},     // absolute: as it stands
        {L"", L"/srv/x.nc", L""},                             // no base: nothing
    };
    for (const Absolute& c : absolutes)
        EXPECT_EQ(CTxFilePath().GetAbsolutePath(c.base.c_str(), c.path), c.absolute) << platToUtf8(c.path);
    std::filesystem::remove_all(scratch);
}

TEST(FilePath, ExistsAndCreateFolder)
{
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "tx-file-path-make";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    const std::wstring folder = platFromUtf8(scratch.string());
    std::ofstream(scratch / "here.nc") << "G0\n";
    CTxFilePath path;
    EXPECT_TRUE(path.Exists((folder + L"/here.nc").c_str()));
    EXPECT_TRUE(path.Exists(folder.c_str()));
    EXPECT_FALSE(path.Exists((folder + L"/").c_str())) << "a folder ending in a separator names no file";
    EXPECT_FALSE(path.Exists((folder + L"/gone.nc").c_str()));

    EXPECT_TRUE(path.CreateFolder((folder + L"/here.nc").c_str())) << "an existing folder: nothing to make";
    EXPECT_TRUE(path.CreateFolder((folder + L"/a/b/c/out.wrk").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(scratch / "a/b/c"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "a/b/c/out.wrk"));
    EXPECT_FALSE(path.CreateFolder((folder + L"/here.nc/inside/out.wrk").c_str())) << "a file stands in the way";
    EXPECT_FALSE(path.CreateFolder(L""));
    std::filesystem::remove_all(scratch);
}

} // namespace
