// The tool and holder against a jig during the example job's set-up: a tall box jig beside
// the stock; programs drive the flat end mill through it, its holder past it and the tool
// clear of it. Each part touching the jig is reported once per block, with the tool, the
// block and the jig's name, the jig is marked, and so is the record of each move that met it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/message_list.h"
#include "core/program_text.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_tools.h"
#include "gui_work.h"
#include "integration/job_session.h"
#include "motion/mof_records.h"
#include "plat_text.h"
#include "session/vm_jig_check.h"
#include "sl_facets.h"
#include "support/scratch_folder.h"
#include "work/work_placement.h"
#include "work/work_units.h"

namespace {

constexpr uint32_t kJigCollision = 0x2000000;

void setJigCheck(bool on)
{
    tagGUIPackParams p{};
    p.ints[0] = on ? static_cast<int32_t>(kJigCollision) : 0;
    p.ints[1] = static_cast<int32_t>(kJigCollision);
    guiSetSimSetting(1, &p, false);
}

// How many of the run's records carry the header flag.
int recordsFlagged(uint32_t flag)
{
    int n = 0;
    for (const MofRecord& r : mofRecordedMotions())
        n += (r.header.flags & flag) != 0 ? 1 : 0;
    return n;
}

struct Reported {
    long code;
    std::wstring detail;
};

std::vector<Reported> jigReports()
{
    std::vector<Reported> found;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        if (n->msg.code <= kMsgToolHitsJig && n->msg.code >= kMsgAttachmentHitsJig)
            found.push_back({n->msg.code, n->msg.detail});
    return found;
}

std::string f3(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

class VmJigCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(files(), job_, jobCoarsestFineness()), 0);
        mofSetRecordCapacity(kMofRecordCopyCapacity);
        // A 20 x 20 x 100 box beside the stock, clear of everything the job cuts.
        tagWrkJigInterface jig{};
        jig.id = 0;
        guiGetDefaultParamWJ(kGuiJigKind, &jig);
        jig.shape = kShapeBox;
        jig.dims[0] = jig.dims[1] = 20;
        jig.dims[4] = 100;
        jig.pos = {150, 100, 0};
        std::swprintf(jig.name, std::size(jig.name), L"CLAMP-A");
        ASSERT_EQ(guiSetJigParamsWJ(0, &jig), 0);
        ASSERT_EQ(guiReBuildWJ(), 0);
        WorkItem* item = wrkFindItem(kWrkKindJig, 0);
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->shape.facets, nullptr);
        txpos at = item->pos;
        wrkToMachinePos(&at);
        lo_ = {item->shape.facets->boxMin.x + at.x, item->shape.facets->boxMin.y + at.y,
               item->shape.facets->boxMin.z + at.z};
        hi_ = {item->shape.facets->boxMax.x + at.x, item->shape.facets->boxMax.y + at.y,
               item->shape.facets->boxMax.z + at.z};
        setJigCheck(true);
    }
    void TearDown() override { guiTermDll(); }
    virtual JobFiles files() { return jobExampleFiles(); }

    std::vector<Reported> runBlocks(const std::string& program, int blocks = 8)
    {
        const std::wstring path = writeTempFile(scratch_.folder(), L"jig-", program);
        EXPECT_EQ(prgOpenProgram(path.c_str()), 0);
        treset_sw(0);
        msgRebuildFilteredList(0);
        mofClearRecordedMotions();
        // block by block: a collision stops a continuous run at its block
        for (int block = 0; block < blocks; ++block)
            blockexec();
        return jigReports();
    }

    // Up to the clearance, over to (x, y) in front of the jig, down to z, then along Y
    // through the jig's depth and back, each pass a block of its own.
    std::vector<Reported> passAlongY(double x, double z, const std::string& mount = "")
    {
        const std::string y0 = f3(lo_.y - 30), y1 = f3(hi_.y + 30);
        const std::string program = "T1 M06\n" + mount + "G90 G00 Z" + f3(hi_.z + 150) + "\nG00 X" + f3(x) + " Y" + y0 +
                                    "\nG00 Z" + f3(z) + "\nG01 Y" + y1 + " F1000.\nG01 Y" + y0 + "\nG00 Z" +
                                    f3(hi_.z + 150) + "\nM30\n";
        return runBlocks(program);
    }

    const TempFolder scratch_{"vm-jig-check-"};
    const ExampleJob job_{};
    txpos lo_{}, hi_{};
};

TEST_F(VmJigCheck, EachPartTouchingTheJigIsReportedOncePerBlock)
{
    const double centreX = (lo_.x + hi_.x) / 2;
    // Tool: radius 5, 60 long; holder: radius 20 from 60 to 120 above the tip.
    struct Case {
        const char* what;
        double x, z;
        long code; // expected in each of the two passing blocks; 0 for none
    };
    const Case cases[] = {
        {"tool through the jig, holder above it", centreX, hi_.z - 10, kMsgToolHitsJig},
        {"tool 3 beside the jig, holder overlapping it", hi_.x + 8, hi_.z - 80, kMsgHolderHitsJig},
        {"tool and holder 2 clear of the jig", hi_.x + 22, hi_.z - 80, 0},
        {"tool 2 above the jig", centreX, hi_.z + 2, 0},
    };
    for (const Case& c : cases) {
        const std::vector<Reported> reports = passAlongY(c.x, c.z);
        // the moves that touched it are marked in their records, by part
        EXPECT_EQ(recordsFlagged(kMofFlagToolTouchedJig), c.code == kMsgToolHitsJig ? 2 : 0) << c.what;
        EXPECT_EQ(recordsFlagged(kMofFlagHolderTouchedJig), c.code == kMsgHolderHitsJig ? 2 : 0) << c.what;
        if (c.code == 0) {
            EXPECT_TRUE(reports.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(reports.size(), 2u) << c.what;
        for (const Reported& r : reports) {
            EXPECT_EQ(r.code, c.code) << c.what;
            EXPECT_EQ(r.detail.rfind(L"T1", 0), 0u) << c.what << ": " << platToUtf8(r.detail);
            EXPECT_NE(r.detail.find(L"G01 Y"), std::wstring::npos) << c.what;
            EXPECT_NE(r.detail.find(L" / CLAMP-A"), std::wstring::npos) << c.what;
        }
        EXPECT_EQ(wrkFindItem(kWrkKindJig, 0)->motItemCollisionMarks[c.code == kMsgToolHitsJig ? 0 : 1], 1) << c.what;
    }
}

// The job's machine with a right-angle head that M60 mounts: the tool point stands 100 out
// along X from the head's body.
class VmJigCheckWithHead : public VmJigCheck {
protected:
    JobFiles files() override
    {
        JobFiles f = jobExampleFiles();
        std::ifstream in(platToUtf8(f.mch), std::ios::binary);
        const std::string mch((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        f.mch = writeTempFile(scratch_.folder(), L"mch-", mch + "\nCHANGE_INDEXHEAD  M60  IDX0\n");
        return f;
    }
    void SetUp() override
    {
        VmJigCheck::SetUp();
        const std::wstring heads = writeTempFile(scratch_.folder(), L"idx-", "IDX0 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n");
        ASSERT_EQ(guiLoadIdxFile(heads.c_str()), 0);
    }
};

// The head's body stands 120 to 250 behind the tool point: with the tool 120 beside the jig
// the tool and holder pass clear and only the head meets the jig.
TEST_F(VmJigCheckWithHead, TheMountedHeadsPartsAreCheckedToo)
{
    const double x = (lo_.x + hi_.x) / 2 + 120;
    const struct {
        const char* what;
        const char* mount;
        double z;
        int reports;
    } cases[] = {
        {"head through the jig", "M60\n", hi_.z - 30, 2},
        {"no head mounted", "", hi_.z - 30, 0},
        {"head 30 above the jig", "M60\n", hi_.z + 50, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Reported> reports = passAlongY(x, c.z, c.mount);
        ASSERT_EQ(static_cast<int>(reports.size()), c.reports);
        for (const Reported& r : reports) {
            EXPECT_EQ(r.code, kMsgAttachmentHitsJig);
            EXPECT_NE(r.detail.find(L" / CLAMP-A"), std::wstring::npos);
        }
        EXPECT_EQ(recordsFlagged(kMofFlagToolTouchedJig), c.reports);
        EXPECT_EQ(recordsFlagged(kMofFlagHolderTouchedJig), 0);
    }
}

// Under cutter compensation the tool runs on the tool-centre path, one radius (5) beside
// the programmed line: only that path can meet the jig.
TEST_F(VmJigCheck, UnderCompensationOnlyTheToolCentrePathIsChecked)
{
    const struct {
        const char* what;
        const char* side;
        double x; // of the programmed line along Y, beside the jig's +X face
        bool hits;
    } cases[] = {
        {"programmed line 2 into the jig, tool centre 3 clear of it (G42)", "G42", hi_.x + 3, false},
        {"programmed line 3 clear, tool centre 2 into it (G41)", "G41", hi_.x + 8, true},
        {"programmed line and tool centre clear", "G42", hi_.x + 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string x = f3(c.x), z = f3(hi_.z - 10), clear = f3(hi_.z + 150);
        const std::string program = "T1 M06\nG90 G00 Z" + clear + "\nG00 X" + x + " Y" + f3(lo_.y - 50) + "\nG00 Z" +
                                    z + "\n" + c.side + " D1 G01 Y" + f3(lo_.y - 30) + " F1000.\nG01 Y" +
                                    f3(hi_.y + 30) + "\nG40 G01 Y" + f3(hi_.y + 50) + "\nG00 Z" + clear + "\nM30\n";
        const std::vector<Reported> reports = runBlocks(program, 10);
        if (!c.hits) {
            EXPECT_TRUE(reports.empty());
            EXPECT_EQ(recordsFlagged(kMofFlagToolTouchedJig), 0);
            continue;
        }
        ASSERT_FALSE(reports.empty());
        for (const Reported& r : reports)
            EXPECT_EQ(r.code, kMsgToolHitsJig);
    }
}

TEST_F(VmJigCheck, AnArcInsideTheJigIsReportedOnceThoughEveryStepTouches)
{
    const double cx = (lo_.x + hi_.x) / 2, cy = (lo_.y + hi_.y) / 2;
    const std::string program = "T1 M06\nG90 G00 Z" + f3(hi_.z + 150) + "\nG00 X" + f3(cx + 5) + " Y" + f3(cy) +
                                "\nG00 Z" + f3(hi_.z - 10) + "\nG02 I-5. F1000.\nM30\n";
    const std::vector<Reported> reports = runBlocks(program);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].detail.find(L"G00 Z"), std::wstring::npos);
    EXPECT_NE(reports[1].detail.find(L"G02 I-5."), std::wstring::npos);
}

TEST_F(VmJigCheck, WithTheSettingOffOrAJigExcludedNothingIsChecked)
{
    const double centreX = (lo_.x + hi_.x) / 2;
    setJigCheck(false);
    EXPECT_TRUE(passAlongY(centreX, hi_.z - 10).empty());
    setJigCheck(true);
    wrkFindItem(kWrkKindJig, 0)->noCollisionCheck = 1;
    EXPECT_TRUE(passAlongY(centreX, hi_.z - 10).empty());
}

} // namespace
