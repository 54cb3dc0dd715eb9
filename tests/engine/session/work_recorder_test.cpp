// The work recorder on runs of a two-tool program in the 3-axis grid edition: records named
// after their number, program and tool, each reloading to the stock the run had then; the
// index file kept across a failed write and refused where it names files elsewhere.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/session/grid_session_fixture.h"
#include "gui_work_recorder.h"
#include "session/plain_names.h"
#include "session/work_recorder.h"
#include "support/scratch_folder.h"

namespace {

class WorkRecorder : public GridSession {
protected:
    void SetUp() override
    {
        GridSession::SetUp();
        dataFolder_ = tempFolder_ + L"records";
        std::filesystem::create_directory(platToUtf8(dataFolder_));
        loadTools(kTwoTools);
        buildBox(0.5);
    }
    void TearDown() override
    {
        // The recorder's state is not part of the fixture, so without this reset the next test
        // would start with the records of this one.
        wrecResetForProject();
        GridSession::TearDown();
    }
    // Switches the recorder on for the folder with the tool-change and program-end triggers.
    void enable()
    {
        guiSetWorkRecorderDataPath(dataFolder_);
        // The first argument switches triggers on and the second switches them off. Tool changes
        // are recorded without being named here, while the sub-program test passes that trigger
        // second and gets no record for its T1.
        guiSetWorkRecorderTrigger(kWrecTriggerStop, 0);
        guiEnableWorkRecorder();
    }
    std::vector<TxWorkRecord> records()
    {
        std::vector<TxWorkRecord> out;
        guiGetWorkRecorderRecords(out);
        return out;
    }
    std::wstring indexPath() const { return dataFolder_ + L"/workrecorder.xml"; }
    std::wstring dataFolder_;
};

TEST_F(WorkRecorder, RecordsAfterEachToolChangeAndTheEndReloadToTheRunsStock)
{
    openProgram(L"O1234.nc", kTwoToolProgram);
    enable();
    std::vector<double> volumeAtRecord;
    // At most one volume is stored for each call, so the volumes line up with the records only
    // while no step adds two records.
    stepToEnd([&](int) {
        if (records().size() > volumeAtRecord.size())
            volumeAtRecord.push_back(gridVolume());
    });
    const std::vector<TxWorkRecord> taken = records();
    ASSERT_EQ(taken.size(), 3u);
    // The number counts from one in two digits. The record at the program's end has no tool, and
    // its name leaves out that part together with the underscore.
    const wchar_t* names[] = {L"01_O1234_T1.wrk", L"02_O1234_T2.wrk", L"03_O1234.wrk"};
    for (size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i].WorkFile, names[i]);
        EXPECT_EQ(taken[i].MainProgramName, L"O1234");
        EXPECT_TRUE(platPathExists((dataFolder_ + L"/" + names[i]).c_str()));
    }
    EXPECT_LT(taken[0].ProgramPos, taken[1].ProgramPos);
    // the first tool change comes before any cut; each tool then removes material
    EXPECT_GT(volumeAtRecord[0], volumeAtRecord[1]);
    EXPECT_GT(volumeAtRecord[1], volumeAtRecord[2]);
    EXPECT_EQ(volumeAtRecord[2], gridVolume());
    // The records are loaded from the oldest on, so the first load has to bring back material the
    // finished run no longer has. The volumes are compared exactly, which means a record must keep
    // the stock without loss.
    for (size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(guiWorkRecorderLoadWork(static_cast<long>(i), true), 1) << i;
        EXPECT_EQ(gridVolume(), volumeAtRecord[i]) << i;
    }
    int offset = -1;
    EXPECT_NE(guiGetWorkRecorderLoadedObj(&offset), nullptr);
    EXPECT_EQ(offset, 0);

    // the index lists the records in order and reads back the same
    wrecResetForProject();
    // The reset dropped the records held in memory, so what is listed after setting the folder
    // again was read from its index file.
    guiSetWorkRecorderDataPath(dataFolder_);
    const std::vector<TxWorkRecord> read = records();
    ASSERT_EQ(read.size(), taken.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].WorkFile, taken[i].WorkFile);
        EXPECT_EQ(read[i].ProgramPos, taken[i].ProgramPos);
    }
}

// A main program calling O1000, which calls O2000 in its turn (the fixture machine sets no
// program address letter: a blank stands for it in the names).
constexpr const char* kNestedCalls = "O1234\nG90 G17 G54 T1 M06\nG00 X10. Y8. Z5.\nM98 P1000\nG00 Z50.\nM30\n"
                                     "O1000\nG01 Z-2. F200.\nX40.\nM98 P2000\nG00 Z5.\nM99\n"
                                     "O2000\nG01 Y20.\nM99\n";

TEST_F(WorkRecorder, ReturnsFromSubProgramsRecordAsTheModeChooses)
{
    // Mode 0 records only the return from O1000, which the main program calls itself. Mode 1
    // records both returns, O2000 first because the inner call ends first. Mode 2 records only the
    // programs in targets, whose names carry the blank for the address letter too.
    struct {
        long mode;
        std::vector<std::wstring> targets;
        std::vector<std::wstring> files;
        std::vector<std::string> callingBlocks;
    } cases[] = {
        {0, {}, {L"01_O1234_ 1000.wrk"}, {"M98 P1000"}},
        {1, {}, {L"01_O1234_ 2000.wrk", L"02_O1234_ 1000.wrk"}, {"M98 P2000", "M98 P1000"}},
        {2, {L" 2000"}, {L"01_O1234_ 2000.wrk"}, {"M98 P2000"}},
    };
    openProgram(L"O1234.nc", kNestedCalls);
    for (const auto& c : cases) {
        guiSetWorkRecorderDataPath(dataFolder_);
        // The records of the case before must go, files included: modes 1 and 2 both make
        // 01_O1234_ 2000.wrk, and a file left under that name would turn the second into a name
        // with (1).
        guiWorkRecorderDeleteRecord(-1);
        guiSetWorkRecorderTrigger(kWrecTriggerSubProgram, kWrecTriggerToolChange);
        guiSetWorkRecorderSubProgram(c.mode, &c.targets);
        guiEnableWorkRecorder();
        // The loads of the case before changed the stock, so each case cuts a fresh box.
        buildBox(0.5);
        std::vector<double> volumeAtRecord;
        stepToEnd([&](int) {
            if (records().size() > volumeAtRecord.size())
                volumeAtRecord.push_back(gridVolume());
        });
        const std::vector<TxWorkRecord> taken = records();
        ASSERT_EQ(taken.size(), c.files.size()) << c.mode;
        for (size_t i = 0; i < taken.size(); ++i) {
            EXPECT_EQ(taken[i].WorkFile, c.files[i]) << c.mode;
            // the record points at the block that made the call, and reloads to the stock then
            ASSERT_EQ(guiWorkRecorderLoadWork(static_cast<long>(i), false), 1);
            EXPECT_EQ(gridVolume(), volumeAtRecord[i]) << c.mode;
            int offset = -1;
            // This call speaks of the record loaded last, so it must follow the load of record i.
            const wchar_t* at = guiGetWorkRecorderLoadedObj(&offset);
            ASSERT_NE(at, nullptr);
            // The text runs on past the block, so only as many characters as the expected call has
            // are compared.
            EXPECT_EQ(platToUtf8(std::wstring(at).substr(0, c.callingBlocks[i].size())), c.callingBlocks[i]) << c.mode;
        }
        guiDisableWorkRecorder();
        // A loaded record counts as in use and deletion spares it, so the reset comes before the
        // next case deletes the records.
        wrecResetForProject();
    }
}

TEST_F(WorkRecorder, ACalledProgramsNameCannotLeadOutOfTheFolder)
{
    // Separators and the colon become underscores while the dots stay: without a separator, two
    // dots are only part of a name and no longer a step up.
    EXPECT_EQ(plainFileNameOf(L"01_O1234_O../../x:y"), L"01_O1234_O.._.._x_y");
    EXPECT_TRUE(isPlainFileName(plainFileNameOf(L"a/b\\c\td")));
}

TEST_F(WorkRecorder, ASecondRunKeepsTheFirstRunsFilesUnderNewNames)
{
    openProgram(L"O1234.nc", kTwoToolProgram);
    enable();
    treset_sw(0);
    contexec();
    // The first run has cut the box, so it is built anew for the second.
    buildBox(0.5);
    treset_sw(0);
    contexec();
    const std::vector<TxWorkRecord> taken = records();
    ASSERT_EQ(taken.size(), 6u);
    // The second run numbers from 01 again although the list already holds three records. The (1)
    // comes from the clash with the first run's file.
    EXPECT_EQ(taken[3].WorkFile, L"01_O1234_T1(1).wrk");
    EXPECT_EQ(taken[5].WorkFile, L"03_O1234(1).wrk");
}

TEST_F(WorkRecorder, NamesAndTheRecordLimit)
{
    struct {
        int32_t count;
        const wchar_t *program, *trigger, *expected;
    } names[] = {{0, L"O1234", L"T5", L"01_O1234_T5"}, {1, L"O1234", L"", L"02_O1234"}, {11, L"NewFile", L"T12", L"12_NewFile_T12"}};
    // The count is that of the records already taken, so 11 gives number 12, and an empty trigger
    // leaves no trailing underscore.
    for (const auto& c : names)
        EXPECT_EQ(wrecRecordBaseName(c.count, c.program, c.trigger), c.expected);
    constexpr uint64_t MiB = 1 << 20;
    struct {
        uint64_t freeBytes;
        std::vector<uint64_t> files;
        long expected;
    } limits[] = {{250 * MiB, {MiB / 2, 3 * MiB}, 62}, {1024 * MiB, {MiB}, 1024}, {MiB, {}, -1}};
    // With 1024 MiB free and a file of 1 MiB there is room for 1024 records. Without a file there
    // is no size to go by, and the result is -1 instead of a count.
    for (const auto& c : limits)
        EXPECT_EQ(wrecCountMaxFor(c.freeBytes, c.files.data(), c.files.size()), c.expected);
}

TEST_F(WorkRecorder, ARecordInUseIsNotDeleted)
{
    openProgram(L"O1234.nc", kTwoToolProgram);
    enable();
    treset_sw(0);
    contexec();
    ASSERT_EQ(guiWorkRecorderLoadWork(1, true), 1);
    // Record 1 was just loaded, so deleting it by its index does nothing, and deleting all with -1
    // removes the other two and their files.
    guiWorkRecorderDeleteRecord(1);
    ASSERT_EQ(records().size(), 3u);
    guiWorkRecorderDeleteRecord(-1);
    const std::vector<TxWorkRecord> left = records();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].WorkFile, L"02_O1234_T2.wrk");
    EXPECT_FALSE(platPathExists((dataFolder_ + L"/01_O1234_T1.wrk").c_str()));
    EXPECT_TRUE(platPathExists((dataFolder_ + L"/02_O1234_T2.wrk").c_str()));
}

TEST_F(WorkRecorder, AnIndexNamingFilesElsewhereIsRefused)
{
    const std::wstring outside = tempFolder_ + L"outside.wrk";
    writeBytes(outside, "keep");
    // The first three entries are refused for a step up, an absolute path and a subfolder. In the
    // third, one bad name in the comma list refuses the whole entry although ok.wrk is plain. The
    // fourth has no ProgramPos and reads as -1.
    writeBytes(indexPath(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<WorkRecorder>\n"
                            "<WORK01><WorkFile>../outside.wrk</WorkFile><ProgramPos>3</ProgramPos></WORK01>\n"
                            "<WORK02><WorkFile>/etc/passwd</WorkFile></WORK02>\n"
                            "<WORK03><WorkFile>ok.wrk,sub/x.wrk</WorkFile></WORK03>\n"
                            "<WORK04><WorkFile>fine.wrk</WorkFile></WORK04>\n</WorkRecorder>\n");
    int32_t seen = -1;
    // Called only to move seen past the messages so far, so that the check below counts the three
    // refused entries alone, one read error each.
    messageCodesAfter(seen);
    const double before = gridVolume();
    guiSetWorkRecorderDataPath(dataFolder_);
    const std::vector<TxWorkRecord> read = records();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].WorkFile, L"fine.wrk");
    EXPECT_EQ(read[0].ProgramPos, -1);
    EXPECT_EQ(messageCodesAfter(seen), std::vector<long>(3, kEngErrRead));
    // the missing file of the one record left fails to load and leaves the stock
    EXPECT_LT(guiWorkRecorderLoadWork(0, true), 0);
    EXPECT_EQ(gridVolume(), before);
    // If a refused entry had stayed in the list, deleting all records would remove the file
    // outside the folder.
    guiWorkRecorderDeleteRecord(-1);
    EXPECT_EQ(readBytes(outside), "keep");
}

TEST_F(WorkRecorder, ATruncatedRecordLeavesTheStock)
{
    openProgram(L"O1234.nc", kTwoToolProgram);
    enable();
    treset_sw(0);
    contexec();
    const double cut = gridVolume();
    const std::wstring file = dataFolder_ + L"/02_O1234_T2.wrk";
    const std::string bytes = readBytes(file);
    writeBytes(file, bytes.substr(0, bytes.size() / 2));
    // The record of T2 holds more material than the finished part, so a load that replaced the
    // stock before failing would show in the volume.
    EXPECT_LT(guiWorkRecorderLoadWork(1, true), 0);
    EXPECT_EQ(gridVolume(), cut);
}

// Runs f in a child process that cannot write the folder (a root test process gives up its
// rights in the child first); true when f returned true there.
template <class F>
bool inChildWithoutWriteRights(const std::wstring& parent, const std::wstring& folder, F f)
{
    // The child may run as another user and needs to pass through the parent folder to reach the
    // files. The folder itself stays readable but not writable.
    chmod(platToUtf8(parent).c_str(), 0755);
    chmod(platToUtf8(folder).c_str(), 0555);
    const pid_t child = fork();
    if (child == 0) {
        // The group is given up first, because after setuid the process no longer has the right to
        // change it. Status 2 makes a failure here count as false.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        // _exit leaves out the exit handlers and stream buffers copied from the parent, which
        // would otherwise run or be written twice.
        _exit(f() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    chmod(platToUtf8(folder).c_str(), 0755);
    chmod(platToUtf8(parent).c_str(), 0700);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(WorkRecorder, AFailedIndexWriteKeepsTheOldIndexAndSaysSo)
{
    openProgram(L"O1234.nc", kTwoToolProgram);
    enable();
    treset_sw(0);
    contexec();
    guiSetWorkRecorderDataPath(dataFolder_); // writes the index of the three records
    const std::string written = readBytes(indexPath());
    ASSERT_NE(written.find("03_O1234.wrk"), std::string::npos);
    guiWorkRecorderDeleteRecord(0);
    const std::wstring other = tempFolder_ + L"other";
    std::filesystem::create_directory(platToUtf8(other));
    // The new folder is open to the child's user, so that only the old folder can refuse a write.
    chmod(platToUtf8(other).c_str(), 0777);
    const bool keptAndReported = inChildWithoutWriteRights(tempFolder_, dataFolder_, [&] {
        int32_t seen = -1;
        messageCodesAfter(seen);
        // Changing the folder writes the old folder's index first. The list lacks record 0 by now,
        // so a write that went through would change the file. The child has its own copy of the
        // recorder, and the parent's stays as it was.
        guiSetWorkRecorderDataPath(other);
        const std::vector<long> codes = messageCodesAfter(seen);
        return readBytes(indexPath()) == written && std::count(codes.begin(), codes.end(), kEngErrOpen) == 1;
    });
    EXPECT_TRUE(keptAndReported);
    EXPECT_EQ(readBytes(indexPath()), written);
}

} // namespace
