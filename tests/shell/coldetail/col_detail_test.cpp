// The collision detail opened from the message list: a machine collision of the example mill
// (collide.nc drives the head into the table) names both components and draws them in its
// preview, a cut into a protected part shows its distance and depth; only a message that
// links a detail offers the button, and the preview's caption bar keeps to its locks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "coldetail/col_detail_dlg.h"
#include "gui_files.h"
#include "gui_messages.h"
#include "gui_view.h"
#include "gui_vm.h"
#include "integration/job_session.h"
#include "modal_host.h"
#include "core/message_list.h"
#include "gridstock/grid_cut3.h"
#include "motion/col_detail.h"
#include "tools/cut_warnings.h"
#include "motion/vm_link.h"
#include "ncpanes/tx_message_dlg.h"
#include "plat_text.h"
#include "support/machine_collision_switch.h"
#include "support/scratch_folder.h"

namespace {

std::wstring example(const char* name) { return platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/" + name); }

class ColDetail : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_.folder(), true), 0);
        backend_.SetStrictFailure([this](const std::wstring& line) { unanswered_ += line + L"\n"; });
        AfxSetBackend(&backend_);
    }
    void TearDown() override
    {
        AfxSetBackend(nullptr);
        vmUnloadModel();
        guiTermDll();
        EXPECT_EQ(unanswered_, L"");
    }
    // The machine collision of the program (collide.nc by default) on the mill3 model.
    const tagMessage* runCollision(const std::wstring& program = example("collide.nc"))
    {
        EXPECT_EQ(guiFileOpenMch(example("mill3.mch").c_str()), 0);
        EXPECT_GE(vmLoadModel(example("mill3.msf").c_str()), 0);
        EXPECT_EQ(setMachineCollisionSwitch(true), 0);
        EXPECT_EQ(jobRun(program), 0);
        return lastMessage(kMsgMachineCollision);
    }
    // The head driven into the table at F600 by T3 with the spindle at 1000.
    const tagMessage* runFeedCollision()
    {
        const std::filesystem::path program = std::filesystem::path(platToUtf8(scratch_.folder())) / "feed.nc";
        std::ofstream(program) << "O2001\nG90 G00 X0 Y0 Z0\nT3 M06\nS1000 M03\nG01 Z-210. F600\nM30\n";
        return runCollision(platFromUtf8(program.string()));
    }
    static const tagMessage* lastMessage(long code)
    {
        const tagMessage* found = nullptr;
        for (long i = 0; i < guiGetMessageTotalCount(); ++i)
            if (const tagMessage* m = guiGetMessage(i); m && m->code == code)
                found = m;
        return found;
    }
    // What the message list offered and the detail it opened showed.
    struct Seen {
        bool offered = false;
        bool opened = false;
        std::wstring labels[2], values[2], summary;
        long components[2] = {-1, -1};
        bool previewOpened = false;
        unsigned caption = 0;
    };
    Seen openDetail(const tagMessage& message)
    {
        Seen seen;
        backend_.AddResponder(IDD_TX_MESSAGE, [&](CDialogEx& dialog) {
            auto& list = static_cast<CTxMessageDlg&>(dialog);
            seen.offered = list.IsShown(CTxMessageDlg::kDetail);
            if (seen.offered) {
                backend_.AddResponder(IDD_TX_COL_DETAIL, [&](CDialogEx& shown) {
                    auto& detail = static_cast<CTxColDetail&>(shown);
                    seen.opened = true;
                    seen.summary = detail.Control(CTxColDetail::kSummary).text;
                    for (int k = 0; k < 2; ++k) {
                        seen.labels[k] = detail.Control(k ? CTxColDetail::kSecondLabel : CTxColDetail::kFirstLabel).text;
                        seen.values[k] = detail.Control(k ? CTxColDetail::kSecondValue : CTxColDetail::kFirstValue).text;
                        seen.components[k] = detail.Component(k);
                    }
                    seen.previewOpened = detail.Preview().PreviewId() >= 0;
                    seen.caption = detail.FormCaptionButtons(CTxColDetail::kPreview);
                    detail.OnOK();
                    return IDOK;
                });
                list.OnButton(CTxMessageDlg::kDetail);
            }
            return CTxMessageDlg::kContinue;
        });
        CTxMessageDlg dialog;
        dialog.ShowMessage(FALSE, &message);
        return seen;
    }

    const TempFolder scratch_{"col-detail-"};
    HeadlessBackend backend_{TxModalPolicy::Strict};
    std::wstring unanswered_;
};

TEST_F(ColDetail, AMachineCollisionNamesAndDrawsBothComponents)
{
    const tagMessage* collision = runCollision();
    ASSERT_NE(collision, nullptr);
    const Seen seen = openDetail(*collision);
    ASSERT_TRUE(seen.offered) << "the collision offers its detail";
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.labels[0], L"Component");
    EXPECT_EQ(seen.values[0] + L" / " + seen.values[1], L"head / table");
    EXPECT_GE(seen.components[0], 0);
    EXPECT_GE(seen.components[1], 0);
    EXPECT_NE(seen.summary.find(L"Tool"), std::wstring::npos) << platToUtf8(seen.summary);
    EXPECT_TRUE(seen.previewOpened) << "drawn off-screen without a window";
    // the detail's preview may be neither turned nor switched to another plane
    EXPECT_TRUE(seen.caption & TxCaptionBit(kCaptionFit));
    EXPECT_TRUE(seen.caption & TxCaptionBit(kCaptionZoomIn));
    EXPECT_FALSE(seen.caption & TxCaptionBit(kCaptionRotateClwZ));
    EXPECT_FALSE(seen.caption & TxCaptionBit(kCaptionSwitchView));
    // closing the detail ends its preview: the engine's three preview views are never used up
    for (int again = 0; again < 4; ++again)
        EXPECT_TRUE(openDetail(*collision).previewOpened) << again;
}

// A collision of the axes moved by hand after the run is told as a manual move, not in the
// run's last block (M30), and links its detail all the same.
TEST_F(ColDetail, AManualMoveAfterTheRunIsToldWithoutTheRunsLastBlock)
{
    ASSERT_NE(runFeedCollision(), nullptr);
    double values[15] = {};
    values[2] = -400; // the head into the table
    ASSERT_GE(guiVmManualMove(values, nullptr), 0);
    const tagMessage* manual = lastMessage(kMsgMachineCollisionManual);
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(std::wstring(manual->text), L"Machine collision in a manual move: head meets table");
    EXPECT_EQ(std::wstring(manual->detail).find(L"M30"), std::wstring::npos) << platToUtf8(manual->detail);
    const Seen seen = openDetail(*manual);
    ASSERT_TRUE(seen.opened) << "the manual move's collision offers its detail";
    EXPECT_EQ(seen.values[0] + L" / " + seen.values[1], L"head / table");
    EXPECT_EQ(seen.summary.substr(0, 12), L" Tool  :  3\n") << "the tool in the spindle";
    guiLoadVmAxisVal();
}

TEST_F(ColDetail, ACutIntoAProtectedPartShowsItsDistanceAndDepthAndAPlainMessageNoButton)
{
    const ColDetailRecord* record = grdNewColDetail(3000, 4, 1.25, 0.5, 800, {10, 20, 30});
    ASSERT_NE(record, nullptr);
    tagMessage cut{};
    std::wcscpy(cut.text, L"protected part cut");
    cut.category = 1;
    cut.linkedRecord = record->serial;
    cut.attrFlags = kMsgLinksColDetail;
    const Seen seen = openDetail(cut);
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.labels[0], L"Nearest distance from the tool axis");
    EXPECT_EQ(seen.values[0], L"1.2500");
    EXPECT_EQ(seen.values[1], L"0.5000");
    EXPECT_EQ(seen.components[0], -1);
    EXPECT_EQ(seen.summary, L" Tool  :  4\n Feed  :  800.0000\n Spindle speed  :  3000.0000\n");

    tagMessage plain = cut;
    plain.attrFlags = 0;
    plain.linkedRecord = -1;
    EXPECT_FALSE(openDetail(plain).offered) << "a message without a detail offers none";
}

// A holder collision is a collision message, but the grid links no detail to it: alone it
// offers no button; in a list with a protected part's cut (a detail) the button serves the
// chosen message, usable only while the cut is chosen.
TEST_F(ColDetail, TheDetailButtonIsUsableOnlyForAMessageWithADetail)
{
    guiResetMessage(0);
    ASSERT_GT(msgReport(kMsgHolderCollision, 0, 0, 0), 0);
    const long cut = msgReport(kMsgGridProtectedCut, 0, 0, 0);
    ASSERT_GT(cut, 0);
    const ColDetailRecord* record = grdNewColDetail(3000, 4, 1.25, 0.5, 800, {10, 20, 30});
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(msgSetLinkedRecord(cut, record->serial), 0);
    ASSERT_EQ(guiGetErrorCount(), 2);
    std::vector<std::pair<long, bool>> seen; // the chosen message's code, the button usable
    backend_.AddResponder(IDD_TX_MESSAGE, [&](CDialogEx& dialog) {
        auto& list = static_cast<CTxMessageDlg&>(dialog);
        EXPECT_TRUE(list.IsShown(CTxMessageDlg::kDetail)) << "one of the messages has a detail";
        for (int row : {0, 1, 0}) {
            list.ShowDetails(row);
            seen.emplace_back(list.GetShownMessage()->code, list.Control(CTxMessageDlg::kDetail).enabled);
        }
        return CTxMessageDlg::kContinue;
    });
    CTxMessageDlg dialog;
    dialog.ShowErrors(FALSE);
    const std::vector<std::pair<long, bool>> expected{
        {kMsgHolderCollision, false}, {kMsgGridProtectedCut, true}, {kMsgHolderCollision, false}};
    EXPECT_EQ(seen, expected);

    guiResetMessage(0);
    ASSERT_GT(msgReport(kMsgHolderCollision, 0, 0, 0), 0);
    bool offered = true;
    backend_.AddResponder(IDD_TX_MESSAGE, [&](CDialogEx& dialog) {
        offered = static_cast<CTxMessageDlg&>(dialog).IsShown(CTxMessageDlg::kDetail);
        return CTxMessageDlg::kContinue;
    });
    CTxMessageDlg alone;
    alone.ShowErrors(FALSE);
    EXPECT_FALSE(offered) << "the holder collision alone has no detail to show";
}

} // namespace
