// The support package against a job made of real files: which files each content kind
// brings, the version file with and without consent, and paths with quotes and spaces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "automation/support_package.h"
#include "plat_text.h"
#include "support/scratch_folder.h"
#include "support/zip_check.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a small job of real files in a scratch folder, plus a request and a set of
// callbacks that answer from that job. A test picks its kinds, calls BuildSupportPackage, then
// lists the archive through Read() and compares names and texts. The callbacks hold this and look
// up job_ when called, so they are usable only while the fixture object lives.
class SupportPackage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp before anything is written, and gtest then does not run
        // the test body.
        ASSERT_FALSE(scratch_.folder().empty());
        // every folder and file name carries a quote and a space: the package must neither
        // break on them nor let them reach anything that interprets text
        job_ = scratch_.path() / "job \"one\" it's";
        data_ = scratch_.path() / "data 'dir\"";
        fs::create_directories(job_);
        fs::create_directories(data_);
        write(job_ / "my job.prjx", "<project/>");
        write(job_ / "mach ine.mch", "MCH");
        write(job_ / "lib'1.mac", "MAC");
        write(job_ / "tools \"a\".tol", "TOL");
        write(job_ / "stock.wrk", "WRK");
        write(job_ / "ch 1.nc", "O1\nM30\n");
        // A shell that got this name unquoted or in double quotes would run touch and leave a file
        // called pwned; the archive test looks for that file in the current folder and in the job
        // folder.
        write(job_ / "ch2 $(touch pwned).nc", "O2\nM30\n");
        write(job_ / "head.idx", "IDX");
        write(job_ / "part.stl", "solid");
        write(data_ / "txshell2025.xml", "<settings/>");
        write(data_ / "mdbg.xml", "<mdbg/>");

        // Keyed by kind and index. Programs have indexes 0 and 1, one per channel, while
        // {kSupportPathNc, 2} is not in the map and gives an empty path.
        const std::map<std::pair<int, int>, std::string> paths = {
            {{kSupportPathMachine, 0}, "mach ine.mch"}, {{kSupportPathMacroLibrary, 0}, "lib'1.mac"},
            {{kSupportPathTools, 0}, "tools \"a\".tol"}, {{kSupportPathWork, 0}, "stock.wrk"},
            {{kSupportPathNc, 0}, "ch 1.nc"},           {{kSupportPathNc, 1}, "ch2 $(touch pwned).nc"},
            {{kSupportPathIndexHead, 0}, "head.idx"},
        };
        sources_.projectPath = [this] { return wide(job_ / "my job.prjx"); };
        sources_.saveProject = [this](const std::wstring& to) { return copy("my job.prjx", to); };
        // The second shape has no path. The first archive case expects part.stl alone under
        // WORKJIG, so an empty entry must add nothing and fail nothing.
        sources_.workJigShapes = [this] { return std::vector<std::wstring>{wide(job_ / "part.stl"), L""}; };
        // paths is captured by value because the local map is gone once SetUp returns, before a
        // test builds its package.
        sources_.path = [this, paths](int kind, int index) {
            const auto it = paths.find({kind, index});
            return it == paths.end() ? std::wstring() : wide(job_ / it->second);
        };
        sources_.macroLibraryCount = [] { return 1L; };
        sources_.saveTools = [this](long, const std::wstring& to) { return copy("tools \"a\".tol", to); };
        sources_.saveNcProgram = [this](long channel, const std::wstring& to) {
            return copy(channel == 0 ? "ch 1.nc" : "ch2 $(touch pwned).nc", to);
        };
        sources_.saveIndexHead = [this](const std::wstring& to) { return copy("head.idx", to); };
        sources_.clearSaveFlag = [this] { ++saveFlagCleared_; };
        request_.dataFolder = wide(data_);
        request_.archive = wide(scratch_.path() / "out 'x\".zip");
        request_.settingsFile = L"txshell2025.xml";
        request_.productLine = L"TARVEX QOR 2025 R0.6";
        // The stamp becomes the archive's top folder, so a fixed value lets the tests spell out
        // full entry names.
        request_.timeStamp = L"20261230120000";
    }

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next step reads it.
    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
    static std::wstring wide(const fs::path& path) { return platFromUtf8(path.string()); }
    bool copy(const char* name, const std::wstring& to) const
    {
        // The error_code overload turns a failed copy into false, which the callbacks pass on,
        // where the other overload would throw through the builder. A target that exists already
        // is replaced.
        std::error_code error;
        return fs::copy_file(job_ / name, platToUtf8(to), fs::copy_options::overwrite_existing, error);
    }
    std::optional<ZipCheck> Read() const
    {
        return readZipWithPython(platToUtf8(request_.archive), scratch_.path().string());
    }
    // names and texts run in parallel, so the index of a name finds its text. An absent entry
    // gives a marker instead of an empty string, which keeps it apart from an entry that is there
    // but empty.
    static std::string textOf(const ZipCheck& zip, const std::string& name)
    {
        for (size_t i = 0; i < zip.names.size(); ++i)
            if (zip.names[i] == name)
                return zip.texts[i];
        return "<missing>";
    }

    const TempFolder scratch_{"support-"};
    fs::path job_, data_;
    SupportPackageSources sources_;
    SupportPackageRequest request_;
    int saveFlagCleared_ = 0;
};

TEST_F(SupportPackage, ArchiveHoldsTheJobsFilesByKind)
{
    const std::string p = "20261230120000/";
    // Expected whatever the kinds are: the two XML files, the version file and an entry for each
    // folder, whose names end in a slash.
    const std::vector<std::string> common = {p, p + "XML/", p + "XML/mdbg.xml", p + "XML/txshell2025.xml",
                                             p + "version/", p + "version/version.txt"};
    const struct {
        const char* what;
        std::vector<int> kinds;
        std::vector<std::string> files; // beside the common ones, in archive order
    } cases[] = {
        {"project, machine, tools and programs", {1, 2, 3, 5},
         {p + "NC/", p + "NC/ch 1.nc", p + "NC/ch2 $(touch pwned).nc", p + "WORKJIG/", p + "WORKJIG/part.stl",
          p + "lib'1.mac", p + "mach ine.mch", p + "my job.prjx", p + "tools \"a\".tol"}},
        {"only the programs of two channels", {5}, {p + "NC/", p + "NC/ch 1.nc", p + "NC/ch2 $(touch pwned).nc"}},
        {"work and index head, unknown kinds dropped, a kind twice", {0, 4, 9, 6, 6},
         {p + "head.idx", p + "stock.wrk"}},
    };
    // The cases share one archive path, so each build has to replace the archive before it;
    // leftovers of the first case would show up as extra names in the second.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        request_.kinds = c.kinds;
        std::wstring problem;
        ASSERT_EQ(BuildSupportPackage(request_, sources_, &problem), 0) << platToUtf8(problem);
        const auto zip = Read();
        if (!zip)
            GTEST_SKIP() << "python3 is not available to read the archive back";
        EXPECT_TRUE(zip->tested);
        std::vector<std::string> expected = c.files;
        expected.insert(expected.end(), common.begin(), common.end());
        // Sorting both lists takes the archive's order out of the comparison, but a file packed
        // twice still fails: kind 6 given twice must yield a single head.idx.
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> names = zip->names;
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expected);
        // the working folder is empty again, and nothing a name spelled out was run
        EXPECT_TRUE(fs::is_empty(data_ / "ToSupport"));
        EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
        EXPECT_FALSE(fs::exists(job_ / "pwned"));
    }
    // One clearing for each of the three builds, even the second and third, which pack no project.
    EXPECT_EQ(saveFlagCleared_, 3);
    const auto zip = Read();
    ASSERT_TRUE(zip);
    EXPECT_EQ(textOf(*zip, p + "version/version.txt"), "TARVEX QOR 2025 R0.6\r\n\r\n") << "no consent given";
}

TEST_F(SupportPackage, SystemVersionOnlyWithConsent)
{
    request_.kinds = {5};
    request_.includeOsVersion = true;
    ASSERT_EQ(BuildSupportPackage(request_, sources_), 0);
    const auto zip = Read();
    if (!zip)
        GTEST_SKIP() << "python3 is not available to read the archive back";
    const std::string version = textOf(*zip, "20261230120000/version/version.txt");
    // The expected line comes from the function for the running system, so the comparison does not
    // depend on the host.
    EXPECT_EQ(version, "TARVEX QOR 2025 R0.6\r\n" + platToUtf8(SupportOsVersionLine()) + "\r\n");
    EXPECT_NE(version.find(" Version: "), std::string::npos);
}

TEST(SupportOsVersion, ReleaseGivesItsThreeLeadingNumbers)
{
    const struct {
        const char* system;
        const char* release;
        const wchar_t* line;
    } cases[] = {{"Linux", "7.3.0-fc-v793", L"Linux Version: 7.3.0"},
                 {"Linux", "6.1.0-13-amd64", L"Linux Version: 6.1.0"},
                 {"Linux", "5.15", L"Linux Version: 5.15.0"},
                 {"Linux", "4.19.12.7", L"Linux Version: 4.19.12"},
                 {"Linux", "rc-1", L"Linux Version: 0.0.0"},
                 {"", "", L"OS Version: 0.0.0"}};
    for (const auto& c : cases)
        EXPECT_EQ(SupportOsVersionText(c.system, c.release), c.line) << c.release;
}

TEST_F(SupportPackage, NothingIsPackedWithoutKindsOrPlaces)
{
    const struct {
        const char* what;
        std::vector<int> kinds;
        bool noArchive, noData;
    } cases[] = {
        {"no known kind", {0, 8, -1}, false, false},
        {"no kinds", {}, false, false},
        {"no archive path", {1}, true, false},
        {"no data folder", {1}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy for each case, so that a path cleared for one does not stay cleared for the next.
        SupportPackageRequest request = request_;
        request.kinds = c.kinds;
        if (c.noArchive)
            request.archive.clear();
        if (c.noData)
            request.dataFolder.clear();
        EXPECT_EQ(BuildSupportPackage(request, sources_), -1);
        EXPECT_FALSE(fs::exists(platToUtf8(request_.archive)));
    }
    // an archive folder that does not exist: reported, and the working folder left empty
    request_.kinds = {5};
    request_.archive = wide(scratch_.path() / "missing" / "a.zip");
    std::wstring problem;
    EXPECT_EQ(BuildSupportPackage(request_, sources_, &problem), -1);
    EXPECT_NE(problem.find(L"cannot be written"), std::wstring::npos);
    // fs::is_empty throws for a path that does not exist, so ToSupport itself has to remain after
    // the failed build.
    EXPECT_TRUE(fs::is_empty(data_ / "ToSupport"));
}

TEST(SupportFolders, DeletingContentsKeepsTheFolderAndFollowsNoLink)
{
    const TempFolder scratch{"support-"};
    const fs::path folder = scratch.path() / "work";
    const fs::path outside = scratch.path() / "outside";
    fs::create_directories(folder / "a" / "b");
    fs::create_directories(outside);
    std::ofstream(folder / "a" / "b" / "f.txt") << "x";
    std::ofstream(outside / "keep.txt") << "x";
    // A recursive delete that went through this link would take keep.txt with it; only the link
    // itself may go.
    fs::create_directory_symlink(outside, folder / "link");
    DeleteFolderContents(platFromUtf8(folder.string()), false);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
    // With true the folder goes as well, even though the first call has already emptied it.
    DeleteFolderContents(platFromUtf8(folder.string()), true);
    EXPECT_FALSE(fs::exists(folder));
}

} // namespace
