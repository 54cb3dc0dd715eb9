#include "tx_zip.h"

#include "support/scratch_fixture.h"
#include "support/zip_check.h"

#include <sys/stat.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

class TxZip : public ScratchFolder {
protected:
    std::optional<ZipCheck> Check(const std::wstring& archive)
    {
        return readZipWithPython(platToUtf8(archive), root_.string());
    }
};

TEST(TxZipNames, NamesCannotLeaveTheUnpackFolder)
{
    const struct {
        const char* given;
        const char* clean;
    } cases[] = {
        {"a/b.txt", "a/b.txt"},       {"/etc/passwd", "etc/passwd"},   {"../../x", "x"},
        {"a\\..\\b\\c.nc", "a/b/c.nc"}, {"./a//b/", "a/b"},            {"..", ""},
        {"", ""},                      {"it's a file.nc", "it's a file.nc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxZipWriter::CleanName(c.given), c.clean) << c.given;
}

TEST(TxZipNames, Crc32MatchesTheKnownCheckValue)
{
    EXPECT_EQ(TxZipWriter::Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(TxZipWriter::Crc32("", 0), 0u);
    // in two parts, as a caller that streams would
    EXPECT_EQ(TxZipWriter::Crc32("6789", 4, TxZipWriter::Crc32("12345", 5)), 0xCBF43926u);
}

// A folder with a sub-folder, a file whose name has a quote and a space, an empty file
// and a non-ASCII name: another reader finds every entry with its bytes.
TEST_F(TxZip, AnotherReaderAcceptsTheArchive)
{
    const fs::path source = root_ / "src dir";
    fs::create_directories(source / "NC");
    std::ofstream(source / "job.prjx") << "<project/>\n";
    std::ofstream(source / "NC" / "it's a \"job\".nc") << "G0 X1\nM30\n";
    std::ofstream(source / "empty.tol");
    std::ofstream(source / "\xc3\xa9t\xc3\xa9.mch") << "MCH";
    fs::create_symlink("/etc/passwd", source / "link");

    const std::wstring archive = Path("out dir 'q'.zip");
    TxZipWriter zip;
    ASSERT_TRUE(zip.Open(archive));
    ASSERT_TRUE(zip.AddFolder(platFromUtf8(source.string()), "20261230120000"));
    ASSERT_TRUE(zip.AddBytes("../notes.txt", "line\n"));
    ASSERT_TRUE(zip.Close());

    struct stat info {};
    ASSERT_EQ(::stat(platToUtf8(archive).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const auto check = Check(archive);
    if (!check)
        GTEST_SKIP() << "python3 is not available to read the archive back";
    EXPECT_TRUE(check->tested);
    const std::vector<std::string> expected = {
        "20261230120000/",
        "20261230120000/NC/",
        "20261230120000/NC/it's a \"job\".nc",
        "20261230120000/empty.tol",
        "20261230120000/job.prjx",
        "20261230120000/\xc3\xa9t\xc3\xa9.mch",
        "notes.txt",
    };
    EXPECT_EQ(check->names, expected); // the link is left out
    ASSERT_EQ(check->texts.size(), expected.size());
    EXPECT_EQ(check->texts[2], "G0 X1\nM30\n");
    EXPECT_EQ(check->texts[3], "");
    EXPECT_EQ(check->texts[6], "line\n");
}

// An archive that is not closed leaves nothing at the target or beside it; a failed add
// reports false and the archive stays usable.
TEST_F(TxZip, UnfinishedArchivesLeaveNothingBehind)
{
    const std::wstring archive = Path("a.zip");
    {
        TxZipWriter zip;
        ASSERT_TRUE(zip.Open(archive));
        ASSERT_TRUE(zip.AddBytes("x.txt", "x"));
    }
    EXPECT_FALSE(fs::exists(platToUtf8(archive)));
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1); // tmp only

    TxZipWriter zip;
    EXPECT_FALSE(zip.AddBytes("x.txt", "x")); // not open
    EXPECT_FALSE(zip.Open(Path("missing/a.zip")));
    ASSERT_TRUE(zip.Open(archive));
    EXPECT_FALSE(zip.AddFile(Path("absent.nc"), "absent.nc"));
    EXPECT_FALSE(zip.AddFolder(Path("absent"), "p"));
    EXPECT_FALSE(zip.AddBytes("..", "x"));
    ASSERT_TRUE(zip.Close());
    const auto check = Check(archive);
    if (!check)
        GTEST_SKIP() << "python3 is not available to read the archive back";
    EXPECT_TRUE(check->tested);
    EXPECT_TRUE(check->names.empty());
}

} // namespace
