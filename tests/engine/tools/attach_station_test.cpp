// The index-head file through the engine: channel 0's attachment list loaded and saved,
// attachments of the list mounted with and without a tool, their solids built, and a
// tool's own head mounted by the tool change of a run.
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "engine/core/engine_fixture.h"
#include "engine/handlers/program_run_fixture.h"
#include "gui_attach.h"
#include "gui_tools.h"
#include "support/scratch_folder.h"
#include "tools/channel_tools.h"
#include "sl_matrix.h"
#include "tools/tool_files.h"
#include "tools/tool_posture.h"
#include "txl_attach.h"
#include "txl_tool.h"

namespace {

class AttachStation : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const std::wstring tools = writeFile("/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 1 /1\nT5 FLAT 8 60 20 1 /1\n", L"tol-");
        ASSERT_EQ(toolLoadTolFile(0, tools.c_str(), 0), kToolOk);
        heads_ = writeFile("IDX1 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n"
                           "IDX2 ATT_STD_BOX 10 20 30 0 0 0 0 0 lathe\n"
                           "IDX3 IDX_STL 0 0 -80 1 0 0 nothere.stl side\n",
                           L"idx-");
    }
    void TearDown() override
    {
        engState().ncEngineModeFlags &= ~kModeTileStock;
        EngineTest::TearDown();
    }
    static StationState& station() { return toolChannelRecord(0).station; }
    std::wstring heads_;
};

TEST_F(AttachStation, LoadedHeadIsBuiltWhenMountedAndStaysThroughAToolChange)
{
    ASSERT_EQ(guiLoadIdxFile(heads_.c_str()), 0);
    ASSERT_EQ(toolSetCurrentStation(0, 1), kToolOk);
    ASSERT_EQ(toolSetCurrentAttachment(0, 1), kToolOk);
    ASSERT_NE(station().attachment, nullptr);
    EXPECT_EQ(station().attachment->number, 1);
    EXPECT_EQ(station().componentSet, 1);
    const tagAttachment* head = station().attachment->attachment;
    EXPECT_NE(head->facets[0], nullptr) << "the right-angle head's body and shank";
    EXPECT_NEAR(head->pose->tipPoint.x, 100, 1e-9);
    EXPECT_NE(station().tool, nullptr) << "a milling tool carries the head";

    // a head mounted on its own stays through a tool change
    ASSERT_EQ(toolSetCurrentStation(0, 5), kToolOk);
    EXPECT_EQ(station().tool->number, 5);
    ASSERT_NE(station().attachment, nullptr);
    EXPECT_EQ(station().attachment->number, 1);
    ASSERT_EQ(toolSetCurrentStation(0, 0), kToolOk);
    EXPECT_NE(station().attachment, nullptr);

    // a head whose file is missing is mounted without that part
    ASSERT_EQ(toolSetCurrentAttachment(0, 3), kToolOk);
    ASSERT_NE(station().attachment, nullptr);
    EXPECT_EQ(station().attachment->attachment->facets[0], nullptr);
}

// The right-angle head turns the tool onto +X and carries its tool point 100 out and 50
// down: the tip lies that far beyond the tool and holder (50 + 60) along the head's axis.
TEST_F(AttachStation, MountedHeadPlacesTheTipAndItsParts)
{
    ASSERT_EQ(guiLoadIdxFile(heads_.c_str()), 0);
    auto expectNear = [](const txpos& a, const txpos& b) {
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
        EXPECT_NEAR(a.z, b.z, 1e-9);
    };
    ASSERT_EQ(toolSetCurrentAttachment(0, 1), kToolOk);
    expectNear(toolPosture().toolTipOffset, {100, 0, -50}); // the head alone
    ASSERT_EQ(toolSetCurrentStation(0, 1), kToolOk);
    expectNear(toolPosture().toolTipOffset, {210, 0, -50});
    txpos tip{};
    expectNear(*toolGetTipOffset(0, 0, &tip), {110, 0, 0});

    // part 0 goes from the tip back to the spindle: its origin lands at -(tip + tool point)
    tagSLm4x4s m{};
    ASSERT_EQ(toolGetAttachmentPartMatrix(&m, 0, 0, 0, tip.x, tip.y, tip.z), 0);
    expectNear(slMultiM4x4(txpos{0, 0, 0}, &m), {-210, 0, 50});
    EXPECT_EQ(toolGetAttachmentPartMatrix(&m, 0, 0, 2, tip.x, tip.y, tip.z), -1) << "no fixed part";
}

TEST_F(AttachStation, TurningHeadsNeedTheTileStockAndAMatchingTool)
{
    ASSERT_EQ(guiLoadIdxFile(heads_.c_str()), 0);
    ASSERT_EQ(toolSetCurrentStation(0, 1), kToolOk);
    EXPECT_EQ(toolSetCurrentAttachment(0, 2), kToolOk);
    EXPECT_EQ(station().attachment, nullptr) << "outside the tile stock mode";
    EXPECT_NE(station().tool, nullptr);

    engState().ncEngineModeFlags |= kModeTileStock;
    EXPECT_EQ(toolSetCurrentAttachment(0, 2), kToolOk);
    EXPECT_EQ(station().attachment, nullptr) << "a milling tool cannot carry a turning head";

    EXPECT_EQ(toolSetCurrentAttachment(0, 42), kToolOk);
    EXPECT_NE(station().tool, nullptr) << "an unknown number keeps the tool";
    EXPECT_EQ(toolSetCurrentAttachment(0, -1), kToolOk);
    EXPECT_EQ(station().tool, nullptr);
    EXPECT_EQ(toolSetCurrentAttachment(0, 2), kToolOk);
    ASSERT_NE(station().attachment, nullptr) << "alone, in the tile stock mode";
    EXPECT_NE(station().attachment->attachment->facets[0], nullptr);
}

TEST_F(AttachStation, IndexHeadFileSavesLoadsAndReportsBadFiles)
{
    ASSERT_EQ(guiLoadIdxFile(heads_.c_str()), 0);
    ASSERT_EQ(toolSetCurrentAttachment(0, 1), kToolOk);
    const std::wstring saved = heads_ + L".saved";
    ASSERT_EQ(guiSaveIdxFile(saved.c_str()), 0);
    // loading takes the mounted head off before its list goes
    ASSERT_EQ(guiLoadIdxFile(saved.c_str()), 0);
    EXPECT_EQ(station().attachment, nullptr);
    const std::string text = readBytes(saved);
    EXPECT_NE(text.find("IDX1 IDX_STDTYPE_1 100.0000"), std::string::npos) << text;
    EXPECT_NE(text.find("\"nothere.stl\""), std::string::npos) << text;
    EXPECT_NE(txlGetAttachList(&toolChannelRecord(0).attachList, 3), nullptr);
    platRemoveFile(saved.c_str());

    EXPECT_LT(guiLoadIdxFile((heads_ + L".none").c_str()), 0);
    EXPECT_EQ(toolChannelRecord(0).attachList, nullptr) << "the old list is gone";
    EXPECT_LT(guiLoadIdxFile(nullptr), 0);
    EXPECT_LT(guiSaveIdxFile(L"/nonexistent-folder/heads.idx"), 0);
}

// A line whose kind no head has is dropped, the others kept; the message says which line
// and which word, so that the user can find it in the file.
TEST_F(AttachStation, BadLineOfTheIndexHeadFileIsNamedInTheMessage)
{
    const std::wstring path = writeFile("IDX1 IDX_STDTYPE_2 10 25 30 40 50 60\n"
                                        "# a comment line counts too\n"
                                        "IDX4 IDX_BOGUS 1 2 3\n"
                                        "IDX6 ATT_STD_CYL 1 2 3 4 5 6 7\n",
                                        L"idx-");
    EXPECT_EQ(guiLoadIdxFile(path.c_str()), kTxlErrArgument);
    tagAttachList** list = &toolChannelRecord(0).attachList;
    EXPECT_NE(txlGetAttachList(list, 1), nullptr);
    EXPECT_EQ(txlGetAttachList(list, 4), nullptr);
    EXPECT_NE(txlGetAttachList(list, 6), nullptr);
    std::vector<std::wstring> details;
    for (MessageNode* n = msgList()->first; n; n = n->next)
        if (n->msg.code == kTxlErrArgument)
            details.push_back(n->msg.detail);
    EXPECT_EQ(details, std::vector<std::wstring>{path + L", line 3: \"IDX_BOGUS\" is not a kind of index head"});
}

// A file loaded over the list the set-up dialog's cursor stands in lets go of the cursor:
// it does not read or walk on from the freed entry; the new list is walked afresh.
TEST_F(AttachStation, LoadingAFileLetsGoOfTheDialogsCursorOnTheOldList)
{
    ASSERT_EQ(guiLoadIdxFile(heads_.c_str()), 0);
    ASSERT_EQ(guiSetNextAttachlistItem(0, 3, 2), 0);
    ASSERT_EQ(guiLoadIdxFile(heads_.c_str()), 0);
    tagGUIPackParams read{};
    EXPECT_EQ(guiGetCurAttachlistData(0x01, &read), -1) << "no current entry";
    EXPECT_EQ(guiSetNextAttachlistItem(0, 2, 0), -1);
    ASSERT_EQ(guiSetNextAttachlistItem(0, 3, 2), 0);
    ASSERT_EQ(guiGetCurAttachlistData(0x01, &read), 0);
    EXPECT_EQ(read.ints[0], 2);
}

class AttachToolRun : public ProgramRun {};

TEST_F(AttachToolRun, ToolChangeMountsTheHeadItsToolNames)
{
    loadMachine("");
    const std::wstring tools = writeFile("/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 1 /1\n<    WITH_IDX_NO 7\n"
                                         "T2 FLAT 8 40 20 1 /1\n<    WITH_IDX_NO 9\nT3 FLAT 6 40 20 1 /1\n",
                                         L"tol-");
    ASSERT_EQ(toolLoadTolFile(0, tools.c_str(), 0), kToolOk);
    ASSERT_EQ(guiLoadIdxFile(writeFile("IDX7 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n", L"idx-").c_str()), 0);

    const StationState& s = toolChannelRecord(0).station;
    runWhole("T1M06\nM30\n");
    ASSERT_NE(s.tool, nullptr);
    EXPECT_EQ(s.tool->number, 1);
    ASSERT_NE(s.attachment, nullptr);
    EXPECT_EQ(s.attachment->number, 7);
    EXPECT_EQ(s.attachmentFromStation, 1);
    EXPECT_NE(s.attachment->attachment->facets[0], nullptr) << "built on the way";

    // a tool naming a head the list lacks, and one naming none, change without a head
    for (const char* program : {"T1M06\nT2M06\nM30\n", "T1M06\nT3M06\nM30\n"}) {
        SCOPED_TRACE(program);
        runWhole(program);
        ASSERT_NE(s.tool, nullptr);
        EXPECT_NE(s.tool->number, 1);
        EXPECT_EQ(s.attachment, nullptr);
    }
}

} // namespace
