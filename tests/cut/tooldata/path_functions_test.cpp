// Relative and combined paths, copying into a new folder chain, and the lathe switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scratch_folder.h"
#include "txl_paths.h"

namespace {

// The folder that holds base is the starting point, not base itself, so a target equal to base
// gives just its file name.
struct PathCase {
    const wchar_t* base;
    const wchar_t* target;
    const wchar_t* expected;
};

TEST(PathFunctions, RelativePathFromTheListFolder)
{
    // A target outside the base's folder or on another drive comes back whole, with forward
    // slashes. A relative or empty base, or a relative target, gives an empty string and still
    // returns 0.
    const PathCase cases[] = {
        {L"/data/list.idx", L"/data/shapes/a.stl", L"shapes/a.stl"},
        {L"/data/list.idx", L"/other/a.stl", L"/other/a.stl"},
        {L"/data/list.idx", L"/data/list.idx", L"list.idx"},
        {L"E:\\data\\list.idx", L"E:\\data\\shapes\\a.stl", L"shapes/a.stl"},
        {L"E:\\data\\list.idx", L"D:\\a.stl", L"D:/a.stl"},
        {L"data/list.idx", L"/data/a.stl", L""},
        {L"/data/list.idx", L"a.stl", L""},
        {L"", L"/a.stl", L""},
    };
    for (const PathCase& c : cases) {
        // The filler text makes an expected empty string meaningful: the function must have
        // written it.
        wchar_t out[260] = L"untouched";
        EXPECT_EQ(txlGetRelativePath(out, 260, c.base, c.target), 0);
        EXPECT_STREQ(out, c.expected) << c.target;
    }
    wchar_t out[8] = L"keep";
    EXPECT_EQ(txlGetRelativePath(out, 8, nullptr, L"/a"), kTxlErrArgument);
    EXPECT_STREQ(out, L"keep");
    // Eight characters hold seven plus the terminator, exactly "shapes/". The cut is not reported,
    // since the call still returns 0.
    EXPECT_EQ(txlGetRelativePath(out, 8, L"/data/list.idx", L"/data/shapes/long-name.stl"), 0);
    EXPECT_STREQ(out, L"shapes/"); // cut to the buffer, never overrun
}

TEST(PathFunctions, CombinedPath)
{
    wchar_t out[260];
    EXPECT_EQ(txlGetCombinePath(out, 260, L"/data/", L"shapes/a.stl"), 0);
    EXPECT_STREQ(out, L"/data/shapes/a.stl");
    // A missing separator is added and backslashes are turned round; in the next case an absolute
    // second part replaces the base.
    EXPECT_EQ(txlGetCombinePath(out, 260, L"/data", L"shapes\\a.stl"), 0);
    EXPECT_STREQ(out, L"/data/shapes/a.stl");
    EXPECT_EQ(txlGetCombinePath(out, 260, L"/data/", L"/x.stl"), 0);
    EXPECT_STREQ(out, L"/x.stl");
    EXPECT_EQ(txlGetCombinePath(out, 260, nullptr, L"x"), kTxlErrArgument);
}

TEST(PathFunctions, CopyCreatesTheFolderChainAndNeverOverwrites)
{
    const TempFolder root("txl-copy-");
    const std::wstring src = root.file(L"src.txt");
    writeBytes(src, "tool");
    const std::wstring folder = root.file(L"a/b/c");
    EXPECT_EQ(txlCopyFile(src.c_str(), folder.c_str(), L"copy.txt"), 0);
    EXPECT_TRUE(std::filesystem::exists(root.path() / "a/b/c/copy.txt"));
    // The target now exists from the first call, so the same copy must fail. Just the sign of the
    // code is fixed here.
    EXPECT_LT(txlCopyFile(src.c_str(), folder.c_str(), L"copy.txt"), 0);
    EXPECT_EQ(txlCopyFile(nullptr, folder.c_str(), L"x"), kTxlErrArgument);
}

TEST(LibrarySwitches, LatheFlagKeepsItsValue)
{
    EXPECT_EQ(txlGetMcLatheOnOff(), 0);
    txlSetMcLatheOnOff(1);
    EXPECT_EQ(txlGetMcLatheOnOff(), 1);
    // The switch belongs to no tool and outlives the test, so it goes back to the 0 that the first
    // check relies on.
    txlSetMcLatheOnOff(0);
}

} // namespace
