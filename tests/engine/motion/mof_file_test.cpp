// The motion-record file: its layout record by record, the readers' refusals of short and
// lying files, and a run driven by the run driver that is replayed from its file and
// makes the same tool-path steps.
#include <cstring>
#include <vector>

#include "core/engine_state.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "engine/core/engine_fixture.h"
#include "engine/core/fixture_definition.h"
#include "gui_files.h"
#include "motion/mof_file.h"
#include "motion/motion_state.h"
#include "motion/motion_sinks.h"
#include "motion/rotary_step.h"
#include "plat_files.h"

namespace {

struct Step {
    txpos point;
    int type;
};

std::vector<Step>& steps()
{
    static std::vector<Step> recorded;
    return recorded;
}

class MofFile : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        prgText().motionRecordFile.set(tempFolder_ + L"rec.mof");
        mofout_reset();
    }
    void TearDown() override
    {
        mofin_init();
        mofout_term();
        motSinks().beginMoveCutVolume = nullptr;
        motSinks().endMoveCutVolume = nullptr;
        EngineTest::TearDown();
    }
    static mof_records Header(int16_t kind, uint32_t flags = 0)
    {
        mof_records r;
        r.kind = kind;
        r.motionType = 3;
        r.flags = flags;
        r.blockOffset = 17;
        return r;
    }
    // Writes records 403, 912 and 4010 with recognisable values.
    static void WriteThree()
    {
        const mof_records h4 = Header(4), h9 = Header(9), h40 = Header(40);
        double v[12];
        for (int i = 0; i < 12; ++i)
            v[i] = i + 0.5;
        ASSERT_EQ(mofout_putValues(&h4, v, 3), 1);
        ASSERT_EQ(mofout_putValues(&h9, v, 12), 1);
        ASSERT_EQ(mofout_putValues(&h40, v, 10), 1);
        ASSERT_EQ(mofout_flush(), 0);
    }
    const std::wstring& path() const { return prgText().motionRecordFile.name(); }
};

TEST_F(MofFile, RecordsAreAppendedAfterTheHeaderAndReadBackInOrder)
{
    WriteThree();
    const std::string bytes = readBytes(path());
    EXPECT_EQ(bytes.size(), 6268u + 80 + 152 + 136);
    mof_infos header{};
    ASSERT_EQ(mofin_begin(path().c_str(), &header), 6268);
    EXPECT_EQ(std::u16string(header.infoMark, 10), u"*mof*info*");
    EXPECT_EQ(std::u16string(header.version, 16), u"V0102/1999.2.04 ");
    EXPECT_EQ(std::u16string(header.recordMark, 12), u"*mof*record*");
    EXPECT_EQ(std::u16string(header.paths[0].path), std::u16string(path().begin(), path().end()));
    mof_records r;
    double values[kMofMaxValues];
    const struct {
        int16_t kind;
        int32_t size;
    } expected[] = {{4, 80}, {9, 152}, {40, 136}};
    for (const auto& e : expected) {
        ASSERT_EQ(mofin_get(&r, values), 1);
        EXPECT_EQ(r.kind, e.kind);
        EXPECT_EQ(r.size, e.size);
        EXPECT_EQ(r.blockOffset, 17);
        EXPECT_EQ(values[(e.size - 56) / 8 - 1], (e.size - 56) / 8 - 0.5);
    }
    EXPECT_EQ(mofin_get(&r, values), 0);
    EXPECT_EQ(mofin_get(&r, values), 0);
    // A reader of its own: the writer goes on appending to the same file.
    const mof_records h1 = Header(1);
    ASSERT_EQ(mofout_putValues(&h1, values, 0), 1);
    ASSERT_EQ(mofin_get(&r, values), 1);
    EXPECT_EQ(r.size, 56) << "a record without values reads as a bare header";
    EXPECT_EQ(getmofrec(6268 + 80, &r, values), 0);
    EXPECT_EQ(r.kind, 9);
}

// A program load names the record file while the writer holds the last one open: the next
// record goes to the new file and the old one goes; naming the same file again keeps it.
TEST_F(MofFile, RecordsFollowTheFileALoadNames)
{
    WriteThree();
    const std::wstring first = path();
    const size_t threeRecords = readBytes(first).size();
    const mof_records h4 = Header(4);
    double v[3] = {};
    prgText().motionRecordFile.set(first);
    ASSERT_EQ(mofout_putValues(&h4, v, 3), 1);
    ASSERT_EQ(mofout_flush(), 0);
    EXPECT_EQ(readBytes(first).size(), threeRecords + 80);
    prgText().motionRecordFile.set(tempFolder_ + L"next.mof");
    ASSERT_EQ(mofout_putValues(&h4, v, 3), 1);
    ASSERT_EQ(mofout_flush(), 0);
    EXPECT_FALSE(platPathExists(first.c_str()));
    EXPECT_EQ(readBytes(path()).size(), 6268u + 80);
}

// A long run's records are written in blocks: each is read back in order and whole,
// whether it lies in a written block, across two or still gathered.
TEST_F(MofFile, RecordsOfALongRunReadBackWholeAcrossWriteBlocks)
{
    const int32_t counts[] = {0, 3, 12, 5, 37, 1};
    const int records = 3000;
    int64_t bytes = 6268;
    double v[kMofMaxValues];
    for (int i = 0; i < records; ++i) {
        const int32_t n = counts[i % 6];
        for (int k = 0; k < n; ++k)
            v[k] = i * 100.0 + k;
        mof_records h = Header(static_cast<int16_t>(i % 30000));
        h.blockNumber = i;
        ASSERT_EQ(mofout_putValues(&h, v, n), 1);
        bytes += 56 + 8 * n;
    }
    ASSERT_EQ(mofin_begin(L"", nullptr), 6268);
    mof_records r;
    double values[kMofMaxValues];
    for (int i = 0; i < records; ++i) {
        ASSERT_EQ(mofin_get(&r, values), 1) << i;
        const int32_t n = counts[i % 6];
        ASSERT_EQ(r.blockNumber, i);
        ASSERT_EQ(r.size, 56 + 8 * n);
        for (int k = 0; k < n; ++k)
            ASSERT_EQ(values[k], i * 100.0 + k) << i;
    }
    EXPECT_EQ(mofin_get(&r, values), 0);
    EXPECT_EQ(static_cast<int64_t>(readBytes(path()).size()), bytes);
}

TEST_F(MofFile, LyingSizesAndShortFilesAreRefusedWithoutReadingPastTheBuffer)
{
    WriteThree();
    const std::string good = readBytes(path());
    const auto withSize = [&](int32_t size) {
        std::string bytes = good;
        std::memcpy(&bytes[6268 + 4], &size, 4);
        return bytes;
    };
    const struct {
        std::string bytes;
        long get, rec;
    } cases[] = {
        {withSize(1000000), kMsgFileUnreadable, kMsgFileUnreadable},
        {withSize(55), kMsgFileUnreadable, kMsgFileUnreadable},
        {withSize(60), kMsgFileUnreadable, kMsgFileUnreadable},
        {withSize(360), kMsgFileUnreadable, kMsgFileUnreadable},
        {withSize(-8), kMsgFileUnreadable, kMsgFileUnreadable},
        {good.substr(0, 6268 + 30), -1, -107},
        {good.substr(0, 6268 + 70), -1, -107},
    };
    const std::wstring copy = tempFolder_ + L"copy.mof";
    for (const auto& c : cases) {
        writeBytes(copy, c.bytes);
        ASSERT_EQ(mofin_begin(copy.c_str(), nullptr), 6268);
        mof_records r;
        double values[kMofMaxValues];
        EXPECT_EQ(mofin_get(&r, values), c.get);
        EXPECT_EQ(mofin_offset(), 6268) << "a failed read keeps its position";
        EXPECT_EQ(getmofrec(6268, &r, values), c.rec);
    }
    writeBytes(copy, good.substr(0, 100));
    EXPECT_EQ(mofin_begin(copy.c_str(), nullptr), -1);
    EXPECT_EQ(mofin_begin((tempFolder_ + L"absent.mof").c_str(), nullptr), -1);
    mof_records r;
    double values[kMofMaxValues];
    EXPECT_EQ(mofin_get(&r, values), -1);
    EXPECT_EQ(getmofrec(6268, &r, values), -103);
}

TEST_F(MofFile, AFailedCreationWritesNothingMoreUntilTheStateIsReset)
{
    prgText().motionRecordFile.set(tempFolder_ + L"no/such/rec.mof");
    const mof_records h4 = Header(4);
    double v[3] = {};
    EXPECT_EQ(mofout_putValues(&h4, v, 3), -1);
    EXPECT_EQ(mofout_putValues(&h4, v, 3), -1);
    mofout_reset();
    prgText().motionRecordFile.set(tempFolder_ + L"rec.mof");
    EXPECT_EQ(mofout_putValues(&h4, v, 3), 1);
}

TEST_F(MofFile, AReplayOfARunMakesTheSameSteps)
{
    ASSERT_EQ(guiFileOpenMch(writeFile(fixtureDefinitionBytes(), L"mch-").c_str()), 0);
    ASSERT_EQ(prgOpenProgram(writeFile("G90G00X0Y0Z10.\nG01Z-1.F300\nG01X20.Y5.\nG02X30.Y15.I0J10.\n"
                                       "G03X10.Y15.I-10.J0\nG00Z10.\nM30\n")
                                 .c_str()),
              0);
    treset_sw(0);
    takePosted();
    steps().clear();
    // Every record's steps, as the executor leaves them when the record ends.
    motSinks().beginMoveCutVolume = [](int16_t) { return true; };
    motSinks().endMoveCutVolume = [] {
        for (const StepEntry& e : motStepState().steps)
            steps().push_back({e.point, e.typeByte});
    };
    contexec();
    const std::vector<Step> live = steps();
    ASSERT_GT(live.size(), 10u);
    const std::wstring file = prgText().motionRecordFile.name();
    ASSERT_FALSE(file.empty());
    steps().clear();
    EXPECT_GT(mofReplayPath(2, 0, nullptr), 5);
    ASSERT_EQ(steps().size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(0, std::memcmp(&steps()[i].point, &live[i].point, sizeof(txpos))) << i;
        EXPECT_EQ(steps()[i].type, live[i].type) << i;
    }
}

// A run rests at M00 and ends at M30: the file then holds every record the run made,
// without a reader asking first.
TEST_F(MofFile, ARunHasWrittenEveryRecordWhenItStopsOrEnds)
{
    ASSERT_EQ(guiFileOpenMch(writeFile(fixtureDefinitionBytes(), L"mch-").c_str()), 0);
    ASSERT_EQ(prgOpenProgram(writeFile("G90G00X0Y0Z10.\nG01Z-1.F300\nG01X20.Y5.\nM00\n"
                                       "G02X30.Y15.I0J10.\nG00Z10.\nM30\n")
                                 .c_str()),
              0);
    treset_sw(0);
    takePosted();
    // Sizes of the records whose header the file holds, walked from the raw bytes.
    const auto recordsOnDisk = [&] {
        const std::string bytes = readBytes(prgText().motionRecordFile.name());
        std::vector<int16_t> kinds;
        for (size_t at = 6268; at + 56 <= bytes.size();) {
            mof_records r;
            std::memcpy(&r.kind, bytes.data() + at, sizeof r.kind);
            std::memcpy(&r.size, bytes.data() + at + 4, sizeof r.size);
            if (r.size < 56 || at + static_cast<size_t>(r.size) > bytes.size())
                break;
            kinds.push_back(r.kind);
            at += static_cast<size_t>(r.size);
        }
        return kinds;
    };
    const int16_t stop = static_cast<int16_t>(MotionRecordKind::Stop);
    // single blocks end without a stop record: each one's records are on disk all the same
    size_t before = recordsOnDisk().size();
    for (int block = 0; block < 3; ++block) {
        blockexec();
        const size_t now = recordsOnDisk().size();
        EXPECT_GT(now, before) << "block " << block;
        before = now;
    }
    contexec(); // rests at M00
    std::vector<int16_t> kinds = recordsOnDisk();
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.back(), stop);
    const size_t atRest = kinds.size();
    contexec(); // on to M30
    kinds = recordsOnDisk();
    ASSERT_GT(kinds.size(), atRest + 1);
    EXPECT_EQ(kinds.back(), stop);
    // a reader sees the same records
    ASSERT_EQ(mofin_begin(L"", nullptr), 6268);
    mof_records r;
    double values[kMofMaxValues];
    size_t read = 0;
    while (mofin_get(&r, values) == 1)
        ++read;
    EXPECT_EQ(read, kinds.size());
}

TEST_F(MofFile, AReplayToABlockStopsAfterItAndGivesItsMove)
{
    ASSERT_EQ(guiFileOpenMch(writeFile(fixtureDefinitionBytes(), L"mch-").c_str()), 0);
    const std::string program = "G90G00X0Y0Z10.\nG01Z-1.F300\nG01X20.Y5.\nF500\nG01X30.Y15.\nG00Z10.\nM30\n";
    ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
    treset_sw(0);
    takePosted();
    contexec();
    const auto positionOf = [&](const char* block) { return static_cast<int64_t>(program.find(block)) + 1; };
    // a block's position is the character after the line break before it
    ASSERT_EQ(prgBlockTextAt(positionOf("G01X20."), 10), L"G01X20.Y5.");

    mof_records out{};
    ASSERT_EQ(mofReplayPath(1, positionOf("G01X20."), &out), 1);
    EXPECT_EQ(out.blockOffset, positionOf("G01X20."));
    EXPECT_EQ(out.kind, 4);
    // The path stands at the block's end: the next block's move was not replayed.
    const txpos at = motPathMotion().lastStepPoint;
    EXPECT_NEAR(at.x, 20.0, 1e-9);
    EXPECT_NEAR(at.y, 5.0, 1e-9);
    EXPECT_NEAR(at.z, -1.0, 1e-9);

    // A block that moves nothing, a position no block has and a negative one find nothing.
    for (int64_t position : {positionOf("F500"), int64_t{2}, int64_t{-1}}) {
        out = mof_records{};
        EXPECT_EQ(mofReplayPath(1, position, &out), 0) << position;
        EXPECT_EQ(out.kind, 0) << position;
    }
}

// A replayed cutting move of the rotary axes is divided by the user's rotary step whatever
// step its record carries; outside the tile-stock modes by five times it once the replay
// has met a tool change. A live run keeps the record's step (FiveAxisMoves).
TEST_F(MofFile, AReplayDividesRotaryCutsByTheUserStep)
{
    struct Case {
        int32_t modes;
        bool toolChange;
        int steps;
    } cases[] = {
        {0x10, false, 15}, {0x10, true, 15}, {0x30, true, 15}, {0x1, false, 15}, {0x1, true, 3}, {0x8, true, 3},
    };
    const int32_t keptModes = engState().ncEngineModeFlags;
    runOptions().debug.doubles[0] = 2.0; // "RotateDivideAngle"
    for (const Case& c : cases) {
        mofout_term();
        mofout_reset();
        engState().ncEngineModeFlags = c.modes;
        if (c.toolChange) {
            const double tool[15] = {};
            mof_records h = Header(50);
            h.motionType = 2;
            ASSERT_EQ(mofout_putValues(&h, tool, 15), 1);
        }
        double move[21] = {};
        move[5] = 30.0; // C turns 30 degrees
        move[6] = 5.0;  // in steps of 5 live
        move[10] = 1510;
        const mof_records h = Header(16);
        ASSERT_EQ(mofout_putValues(&h, move, 21), 1);
        EXPECT_GT(mofReplayPath(2, 0, nullptr), 0);
        EXPECT_EQ(motionExecState().stepCount, c.steps) << "modes " << c.modes << " tool change " << c.toolChange;
        EXPECT_FALSE(motRotaryStepSettings().mofReplayActive) << "only while the replay runs";
    }
    engState().ncEngineModeFlags = keptModes;
    runOptions().debug.doubles[0] = 0.0;
}

} // namespace
