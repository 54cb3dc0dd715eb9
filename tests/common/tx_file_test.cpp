#include "tx_file.h"

#include "support/scratch_fixture.h"

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using std::ios_base;

const std::string kNcTestCp932 = "\x82\x6d\x82\x62\x83\x65\x83\x58\x83\x67\xb1";

class TxFile : public ScratchFolder {};

TEST_F(TxFile, TruncatingWriteIsCp932WithCrLfAndLandsOnlyAtClose)
{
    const std::wstring target = Path("prog.nc");
    WriteBytes(target, "old content");
    CTxFile file(932);
    ASSERT_TRUE(file.OpenWrite(target.c_str()));
    file.WriteText(L"ＮＣテストｱ\n");
    EXPECT_EQ(ReadBytes(target), "old content");
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadBytes(target), kNcTestCp932 + "\r\n");
    EXPECT_EQ(TempFilesLeft(), 0u);
}

// A write fails at Close when the target cannot be replaced; the old file must survive.
TEST_F(TxFile, FailedReplaceAtCloseKeepsOldFileAndReportsIt)
{
    const std::wstring target = Path("sub/prog.nc");
    fs::create_directories(root_ / "sub");
    WriteBytes(target, "old");
    CTxFile file(932);
    ASSERT_TRUE(file.OpenWrite(target.c_str()));
    file.WriteText(L"new\n");
    // The target's folder is swapped for a plain file while the object writes.
    fs::rename(root_ / "sub", root_ / "sub.away");
    WriteBytes(Path("sub"), "");
    EXPECT_FALSE(file.Close());
    fs::remove(root_ / "sub");
    fs::rename(root_ / "sub.away", root_ / "sub");
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(TempFilesLeft(), 1u); // the writer's temporary file went away with its folder

    // A target that is a folder cannot be replaced either.
    fs::create_directories(root_ / "folder" / "inner");
    const std::wstring folder = Path("folder");
    ASSERT_TRUE(file.OpenWrite(folder.c_str()));
    file.WriteText(L"x");
    EXPECT_FALSE(file.Close());
    EXPECT_TRUE(fs::is_directory(root_ / "folder" / "inner"));
}

// A writer never works on its target in place. Without a usable temporary folder its
// temporary file goes beside the target; when the disk fills (here a file-size limit)
// the write fails and the target keeps its old bytes.
TEST_F(TxFile, WriteWithoutTempFolderOrRoomKeepsTheOldFile)
{
    const std::string old = "old content\r\n";
    const std::wstring text(4000, L'n');
    const std::string written(text.begin(), text.end());
    struct Case {
        const char* name;
        bool tempFolderUsable;
        rlim_t sizeLimit;
        ios_base::openmode mode;
        int result; // 1: closed as written, 0: the write failed, 2: not opened
        std::string after;
    };
    const rlim_t full = 1024, room = RLIM_INFINITY;
    const ios_base::openmode truncate = ios_base::out | ios_base::trunc, append = ios_base::out | ios_base::app;
    const Case cases[] = {
        {"no temporary folder", false, room, truncate, 1, written},
        {"no temporary folder, disk full", false, full, truncate, 0, old},
        {"disk full", true, full, truncate, 0, old},
        {"append, no temporary folder", false, room, append, 1, old + written},
        {"append, disk full", true, full, append, 0, old},
        {"binary, no temporary folder, disk full", false, full, truncate | ios_base::binary, 0, old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring target = Path("program.nc");
        WriteBytes(target, old);
        if (!c.tempFolderUsable)
            MakeTempFolderUnusable();
        const int result = runWithFileSizeLimit(c.sizeLimit, [&] {
            CTxFile file(932);
            if (!file.Open(target.c_str(), c.mode))
                return 2;
            file.WriteTextStr(text);
            return file.Close() ? 1 : 0;
        });
        ::setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(ReadBytes(target), c.after);
        EXPECT_EQ(TempFilesLeft(), 0u);
    }

    // Reading needs no temporary file: without one the target itself is read.
    MakeTempFolderUnusable();
    CTxFile file(932);
    ASSERT_TRUE(file.OpenIfExists(Path("program.nc").c_str()));
    std::wstring line;
    EXPECT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, L"old content");
}

TEST_F(TxFile, TruncateWithoutWriteEmptiesTarget)
{
    const std::wstring target = Path("a.txt");
    WriteBytes(target, "old");
    CTxFile file(932);
    ASSERT_TRUE(file.OpenWrite(target.c_str()));
    EXPECT_FALSE(file.IsWritten());
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadBytes(target), "");
}

TEST_F(TxFile, WritesByModeLandInTarget)
{
    struct Case {
        const char* name;
        ios_base::openmode mode;
        const char* before; // null: no target yet
        const wchar_t* text;
        std::string after;
    };
    const Case cases[] = {
        {"append", ios_base::out | ios_base::app, "a\r\n", L"b\n", "a\r\nb\r\n"},
        {"new file", ios_base::out, nullptr, L"x\ny", "x\r\ny"},
        {"binary", ios_base::out | ios_base::trunc | ios_base::binary, "old", L"x\ny\n", "x\ny\n"},
        {"read-write", ios_base::in | ios_base::out, "abcdef", L"XY", "XYcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring target = Path(std::string(c.name) + ".txt");
        if (c.before)
            WriteBytes(target, c.before);
        CTxFile file(932);
        ASSERT_TRUE(file.Open(target.c_str(), c.mode));
        file.WriteText(c.text);
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(ReadBytes(target), c.after);
    }
    EXPECT_EQ(TempFilesLeft(), 0u);
}

TEST_F(TxFile, ReadingWorksOnASnapshotAndLeavesTargetAlone)
{
    const std::wstring target = Path("a.txt");
    WriteBytes(target, "one\r\ntwo\r\n");
    CTxFile file(932);
    ASSERT_TRUE(file.OpenIfExists(target.c_str()));
    WriteBytes(target, "replaced by another program\r\n");
    std::wstring line;
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, L"one");
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, L"two");
    EXPECT_FALSE(file.ReadLine(line));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadBytes(target), "replaced by another program\r\n");
    EXPECT_EQ(TempFilesLeft(), 0u);
}

TEST_F(TxFile, OpenRefusals)
{
    CTxFile file(932);
    EXPECT_FALSE(file.Open(nullptr, ios_base::in));
    EXPECT_FALSE(file.Open(L"", ios_base::in));
    EXPECT_FALSE(file.OpenIfExists(Path("missing.txt").c_str()));
    EXPECT_FALSE(file.Open(Path("missing.txt").c_str(), ios_base::in));
    EXPECT_EQ(TempFilesLeft(), 0u);

    // A second open without a close would send the first file's writes to the second.
    const std::wstring first = Path("first.txt");
    ASSERT_TRUE(file.OpenWrite(first.c_str()));
    EXPECT_FALSE(file.OpenWrite(Path("second.txt").c_str()));
    EXPECT_EQ(file.GetTargetPath(), first);
    file.Close();
    EXPECT_FALSE(fs::exists(root_ / "second.txt"));
}

TEST_F(TxFile, UnknownCodePageWritesNothing)
{
    const std::wstring target = Path("a.txt");
    WriteBytes(target, "old");
    CTxFile file(1234);
    ASSERT_TRUE(file.Open(target.c_str(), ios_base::out | ios_base::app));
    file.WriteText(L"abc");
    EXPECT_FALSE(file.IsWritten());
    file.Close();
    EXPECT_EQ(ReadBytes(target), "old");
}

TEST_F(TxFile, ReadLineByMode)
{
    struct Case {
        ios_base::openmode mode;
        std::vector<std::wstring> lines;
    };
    const std::string bytes = "a\r\nb\nc\r\r\nlast\r";
    const Case cases[] = {
        {ios_base::in, {L"a", L"b", L"c\r", L"last\r"}},
        {ios_base::in | ios_base::binary, {L"a\r", L"b", L"c\r\r", L"last\r"}},
    };
    const std::wstring target = Path("lines.txt");
    WriteBytes(target, bytes);
    for (const Case& c : cases) {
        CTxFile file(932);
        ASSERT_TRUE(file.Open(target.c_str(), c.mode));
        std::vector<std::wstring> lines;
        for (std::wstring line; file.ReadLine(line);)
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(TxFile, ReadLineTakesAnyLengthAndReadLineBufNeverOverruns)
{
    const std::string longLine(100000, 'x');
    const std::wstring target = Path("lines.txt");
    WriteBytes(target, longLine + "\r\nabcdef\r\nabc\r\n");
    CTxFile file(932);
    ASSERT_TRUE(file.OpenIfExists(target.c_str()));
    std::wstring line;
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line.size(), longLine.size());

    wchar_t buffer[5];
    std::wmemset(buffer, L'#', 5);
    EXPECT_EQ(file.ReadLineBuf(buffer, 4), nullptr); // "abcdef" does not fit
    EXPECT_EQ(std::wstring(buffer), L"abc");
    EXPECT_EQ(file.ReadLineBuf(buffer, 4), buffer); // "abc" fits with its terminator
    EXPECT_EQ(std::wstring(buffer), L"abc");
    EXPECT_EQ(buffer[4], L'#');
    EXPECT_EQ(file.ReadLineBuf(buffer, 4), nullptr); // end of file
}

// Whole-file reading in blocks: a character or a CR LF cut by a block's end must come
// back whole.
TEST_F(TxFile, ReadAllJoinsWhatABlockBoundaryCuts)
{
    const std::string filler(kTxReadBlockBytes - 1, 'A');
    const std::wstring wideFiller(filler.size(), L'A');
    struct Case {
        const char* name;
        ios_base::openmode mode;
        std::string bytes;
        std::wstring text;
    };
    const Case cases[] = {
        {"double-byte character", ios_base::in, filler + "\x83\x65" + "z", wideFiller + L"テz"},
        {"line end", ios_base::in, filler + "\r\nz", wideFiller + L"\nz"},
        {"binary line end", ios_base::in | ios_base::binary, filler + "\r\nz", wideFiller + L"\r\nz"},
        {"exact block", ios_base::in, filler + "B", wideFiller + L"B"},
        {"short", ios_base::in, "a\r\nb", L"a\nb"},
    };
    std::vector<wchar_t> buffer(kTxReadBlockBytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring target = Path("block.txt");
        WriteBytes(target, c.bytes);
        CTxFile file(932);
        ASSERT_TRUE(file.Open(target.c_str(), c.mode));
        std::wstring text;
        for (int blocks = 0; file.m_stream.is_open() && !file.m_stream.eof() && blocks < 10; ++blocks) {
            const int64_t bytes = file.ReadAll(buffer.data(), 0);
            ASSERT_LE(bytes, 2 * int64_t(kTxReadBlockBytes));
            text.append(buffer.data(), static_cast<size_t>(bytes / 2));
        }
        EXPECT_EQ(text, c.text);
    }
}

TEST(TxFileFunctions, OpenModeFromFlags)
{
    struct Case {
        int flags;
        ios_base::openmode mode;
    };
    const Case cases[] = {
        {0x0000, ios_base::in},
        {0x0001, ios_base::out},
        {0x0002, ios_base::in | ios_base::out},
        {0x1001, ios_base::out | ios_base::trunc},
        {0x9001, ios_base::out | ios_base::trunc | ios_base::binary},
        {0x3001, ios_base::out | ios_base::app}, // append ends the mapping: no truncate
        {0xA001, ios_base::out | ios_base::app | ios_base::binary},
        {0x4070, ios_base::in},                   // text and sharing bits change nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxOpenModeFromFlags(c.flags), c.mode) << std::hex << c.flags;
}

class TxFileQueries : public ScratchFolder {};

TEST_F(TxFileQueries, SizeExistenceAndFolders)
{
    WriteBytes(Path("empty"), "");
    WriteBytes(Path("five"), "12345");
    struct Case {
        std::wstring path;
        uint64_t size;
        bool exists;
        bool folder;
    };
    const Case cases[] = {
        {Path("missing"), 0, false, false},
        {Path("empty"), 0, true, false},
        {Path("five"), 5, true, false},
        {Path("tmp"), 0, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TxGetFileSize(c.path.c_str()), c.size);
        EXPECT_EQ(TxFileExists(c.path.c_str()), c.exists);
        EXPECT_EQ(TxIsDirectory(c.path.c_str()), c.folder);
    }
}

TEST_F(TxFileQueries, TempNamesArePrivateUniqueFilesInTheTempFolder)
{
    std::wstring a, b;
    ASSERT_TRUE(TxMakeTempFileName(L"stl", &a));
    ASSERT_TRUE(TxMakeTempFileName(L"stl", &b));
    EXPECT_NE(a, b);
    const std::wstring folder = Path("tmp/");
    EXPECT_EQ(a.substr(0, folder.size() + 3), folder + L"stl");
    EXPECT_EQ(a.size(), folder.size() + 3 + 6);
    struct stat st {};
    ASSERT_EQ(::stat(platToUtf8(a).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

} // namespace
