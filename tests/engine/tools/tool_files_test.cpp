// Tool files of a channel: a good file fills the magazine and the offset tables, a missing
// or faulty one is refused with its status and the engine goes on; offsets by letter and
// number range; freeing and counting magazines.
#include "core/message_list.h"
#include "core/path_registry.h"
#include "engine/core/engine_fixture.h"
#include "mchdef/mch_definition.h"
#include "tools/channel_tools.h"
#include "tools/offset_memory.h"
#include "tools/tool_files.h"
#include "txl_checks.h"
#include "txl_magazine.h"

namespace {

// Loads tool files, many of them written on the spot, and checks what each leaves in the channel's
// magazine, the offset memory, the path registry and the message list. With 0 as its last argument
// toolLoadTolFile starts from empty tables and registers the path; with 1 it adds to what is there
// and leaves the registered path alone. The returned status does not tell everything, since a file
// with faulty lines can still give kToolOk, so the tests also look up individual stations and
// offsets.
std::wstring fixtureToolFile() { return platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/milling_tools.tol"); }

std::wstring registeredToolFile(long channel)
{
    // The buffer starts zeroed, so a channel with no file registered gives an empty string.
    wchar_t out[kRegistryPathChars] = {};
    pathGetName(kPathToolFile, static_cast<int32_t>(channel), out);
    return out;
}

// The folder is looked up separately from the file name because it can be set while the name is
// empty, as after a plain load of a missing file.
std::wstring registeredToolFolder(long channel)
{
    wchar_t out[kRegistryPathChars] = {};
    pathGetFolder(kPathToolFile, static_cast<int32_t>(channel), out);
    return out;
}

std::vector<long> reportedCodes()
{
    std::vector<long> codes;
    // A null message list counts as no messages and gives an empty vector.
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        codes.push_back(n->msg.code);
    return codes;
}

class ToolFiles : public EngineTest {
protected:
    // Reads the pointer from the channel record at each call, so a test never holds on to a
    // magazine across a load or a free.
    tagToolMagazine* magazine(long channel = 0) { return toolChannelRecord(channel).magazine; }
};

TEST_F(ToolFiles, GoodFileFillsTheMagazineAndTheOffsetTables)
{
    ASSERT_EQ(toolLoadTolFile(0, fixtureToolFile().c_str(), 0), kToolOk);
    for (long t = 1; t <= 4; ++t) {
        const tagToolStation* s = txlGetToolStation(magazine(), t);
        ASSERT_NE(s, nullptr) << "T" << t;
        ASSERT_NE(s->holder, nullptr);
        EXPECT_EQ(s->holder->id, 1);
    }
    EXPECT_EQ(registeredToolFile(0), fixtureToolFile());
    // The radius table is indexed from zero, so D1 sits at index 0, while toolOffsetGeometry takes
    // the H number itself.
    EXPECT_DOUBLE_EQ(toolOffsetMemory().radius[0], 5.0) << "D1 is the radius of D number 1";
    EXPECT_EQ(toolOffsetMemory().radiusEntered[0], 1);
    EXPECT_DOUBLE_EQ(toolOffsetGeometry(1), 50.0) << "H1 is what length compensation reads";
    EXPECT_TRUE(reportedCodes().empty());
}

TEST_F(ToolFiles, MissingFileIsRefusedAndKeepsOnlyTheFolder)
{
    const std::wstring missing = tempFolder_ + L"/no-such-tools.tol";
    EXPECT_EQ(toolLoadTolFile(0, missing.c_str(), 0), kEngErrNoFile);
    EXPECT_EQ(registeredToolFile(0), L"");
    EXPECT_EQ(registeredToolFolder(0), pathFolderOf(missing.c_str()));
    // the engine goes on: the next load works
    EXPECT_EQ(toolLoadTolFile(0, fixtureToolFile().c_str(), 0), kToolOk);
    EXPECT_NE(txlGetToolStation(magazine(), 2), nullptr);
}

TEST_F(ToolFiles, ToolNamingAMissingHolderIsReportedAndRepaired)
{
    const std::wstring path = writeFile("/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 1 /1\nT5 FLAT 10 50 20 1 /9\n"
                                        "T6 BALL 8 40 10 1 /7\n", L"tol-");
    // Only holder 1 is defined, so T5 and T6 both name absent ones. The status reports that, yet
    // the load still completes and the tools can be looked up afterwards.
    ASSERT_EQ(toolLoadTolFile(0, path.c_str(), 0), kToolErrMissingHolder);
    int reports = 0;
    std::vector<std::wstring> details;
    for (MessageNode* n = msgList()->first; n; n = n->next)
        if (n->msg.code == kToolErrMissingHolder) {
            ++reports;
            details.push_back(n->msg.detail);
        }
    EXPECT_EQ(reports, 2) << "every missing holder is reported";
    EXPECT_NE(std::find(details.begin(), details.end(), L"T5, Holder9"), details.end());
    const tagToolStation* s = txlGetToolStation(magazine(), 5);
    ASSERT_NE(s, nullptr);
    // The repair also rewrites the tool's own holder number, from 9 to 0, so that it agrees with
    // the holder the station points to.
    EXPECT_EQ(s->tool->holderNo, 0);
    EXPECT_EQ(s->holder, txlGetHolderList(magazine(), 0)) << "the default holder takes over";
    EXPECT_EQ(txlGetToolStation(magazine(), 1)->holder->id, 1);
}

TEST_F(ToolFiles, MalformedLinesAreLeftOutAndListedAsFaulty)
{
    // T2's cutting length exceeds its length; T3 lacks its sizes; the third line is noise;
    // T4 is wider than any cutter, T6 has no diameter; D1111111111 comes twice.
    const std::wstring path = writeFile("T1 FLAT 10 50 20 1\nT2 FLAT 10 20 50 1\n\x01\x02garbage\nT3 BALL\n"
                                        "T4 FLAT 1e20 50 20\nT6 FLAT x 50\nD1111111111 5\nD1111111111 6\n",
                                        L"tol-");
    // Faulty lines do not fail the load: T1 is kept and the status is kToolOk, so the faults show
    // only through CheckErrorTool.
    EXPECT_EQ(toolLoadTolFile(0, path.c_str(), 0), kToolOk);
    EXPECT_NE(txlGetToolStation(magazine(), 1), nullptr);
    for (int32_t refused : {2, 3, 4, 6})
        EXPECT_EQ(txlGetToolStation(magazine(), refused), nullptr) << refused;
    wchar_t faulty[512] = {};
    EXPECT_NE(CheckErrorTool(magazine(), faulty, 512), 0);
    for (const wchar_t* listed : {L"T2", L"T3", L"T4", L"T6", L"D1111111111"})
        EXPECT_NE(std::wstring(faulty).find(listed), std::wstring::npos) << faulty;
}

TEST_F(ToolFiles, AddingKeepsEarlierToolsAndTheRegisteredFile)
{
    ASSERT_EQ(toolLoadTolFile(0, fixtureToolFile().c_str(), 0), kToolOk);
    // This file defines holder 1 again, which the magazine already has; adding it is still
    // accepted.
    const std::wstring extra = writeFile("/1 STD_HOLDER 40 60\nT7 FLAT 6 40 12 1 /1\n", L"tol-");
    EXPECT_EQ(toolLoadTolFile(0, extra.c_str(), 1), kToolOk);
    EXPECT_NE(txlGetToolStation(magazine(), 1), nullptr);
    EXPECT_NE(txlGetToolStation(magazine(), 7), nullptr);
    EXPECT_EQ(registeredToolFile(0), fixtureToolFile());
    const std::wstring missing = tempFolder_ + L"/gone.tol";
    // A plain load of a missing file empties the registered name, whereas a failed add must keep
    // it.
    EXPECT_EQ(toolLoadTolFile(0, missing.c_str(), 1), kEngErrNoFile);
    EXPECT_EQ(registeredToolFile(0), fixtureToolFile()) << "a failed add leaves the registry alone";
}

TEST_F(ToolFiles, OffsetRecordsLandByLetterAndNumberRange)
{
    // The records sit at the edges of the number ranges. D1999 goes to index 1998 in both cases,
    // D2000 to index 1999 only when offsetValuesEx is 1. P512 fills the last index checked, 511,
    // and the presence of D0 and P513 does not fail the load.
    const std::wstring path =
        writeFile("D0 9.0\nD1999 1.5\nD2000 2.5\nH3 30.0\nP1 7 0.1 0.2 0.4 0.3 0 0 0.05 0\nP512 9 1 2 3 4 5 6 7 8\n"
                  "P513 1 1 1 1 1 1 1 1 1\n",
                  L"tol-");
    struct Case {
        int16_t offsetValuesEx;
        double d2000;
    };
    for (const Case c : {Case{0, 0.0}, Case{1, 2.5}}) {
        // Set before the load, because the switch decides which D numbers are stored while the
        // file is read.
        mchDef().macro.offsetValuesEx = c.offsetValuesEx;
        ASSERT_EQ(toolLoadTolFile(0, path.c_str(), 0), kToolOk);
        const OffsetMemory& m = toolOffsetMemory();
        EXPECT_DOUBLE_EQ(m.radius[1998], 1.5);
        EXPECT_DOUBLE_EQ(m.radius[1999], c.d2000) << "OFFSETVALUESEX " << c.offsetValuesEx;
        EXPECT_DOUBLE_EQ(toolOffsetGeometry(3), 30.0);
        // The first lathe index is the position of the value on the P line and the second is the P
        // number less one. P1's fourth value, 0.4, is therefore lathe[3][0], and P512's ninth
        // value, 8, is lathe[8][511].
        EXPECT_DOUBLE_EQ(m.lathe[0][0], 7.0);
        EXPECT_NEAR(m.lathe[3][0], 0.4, 1e-6) << "nose radius";
        EXPECT_NEAR(m.lathe[7][0], 0.05, 1e-6) << "nose-radius wear";
        EXPECT_DOUBLE_EQ(m.lathe[0][511], 9.0);
        EXPECT_DOUBLE_EQ(m.lathe[8][511], 8.0);
    }
    mchDef().macro.offsetValuesEx = 0;
    // a reload starts from empty tables
    ASSERT_EQ(toolLoadTolFile(0, fixtureToolFile().c_str(), 0), kToolOk);
    // The fixture file sets neither H3 nor P512, so a value left from the previous file would show
    // up here.
    EXPECT_DOUBLE_EQ(toolOffsetGeometry(3), 0.0);
    EXPECT_DOUBLE_EQ(toolOffsetMemory().lathe[0][511], 0.0);
}

TEST_F(ToolFiles, MagazinesAreCountedUpToTheFirstGapAndFreed)
{
    for (long channel : {1L, 2L, 4L})
        ASSERT_EQ(toolCreateMagazine(channel), kToolOk);
    EXPECT_EQ(toolGetMagazineCount(), 3) << "channel 0 has its magazine from start-up; 3 is missing";
    // Channel 12 lies beyond the magazines created here; the call still returns 1 and the count
    // does not change.
    EXPECT_EQ(toolFreeMagazinesFrom(12), 1);
    EXPECT_EQ(toolGetMagazineCount(), 3);
    // Freeing goes on past the gap at 3: channels 2 and 4 both lose their magazines, leaving 0 and
    // 1 to be counted. The count alone could not show that 4 is gone, hence the separate check of
    // its record.
    EXPECT_EQ(toolFreeMagazinesFrom(2), 1);
    EXPECT_EQ(toolGetMagazineCount(), 2);
    EXPECT_EQ(toolChannelRecord(4).magazine, nullptr);
    EXPECT_EQ(toolFreeMagazinesFrom(0), 1);
    EXPECT_EQ(toolGetMagazineCount(), 0);
    // a load into a channel without a magazine creates one
    EXPECT_EQ(toolLoadTolFile(3, fixtureToolFile().c_str(), 0), kToolOk);
    EXPECT_NE(txlGetToolStation(magazine(3), 4), nullptr);
}

} // namespace
