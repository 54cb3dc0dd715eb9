// The assembly dialog on the example job's grid stock, reached through File > Stock assembly:
// the parts it lists and offers, their shapes and positions handed to the engine, and
// Assemble writing the stock as a work file and opening it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "filedlg/tx_file_dialog.h"
#include "gui_assembly.h"
#include "gui_messages.h"
#include "view.h"
#include "ncpanes/tx_message_dlg.h"
#include "plat_text.h"
#include "shell/app/interactive_frame.h"
#include "support/example_files.h"
#include "workdlg/assem_dlg.h"
#include "workdlg/wcoord_select.h"
#include "workdlg/setup_format.h"
#include "workdlg/wrkjig_shape_dlg.h"

namespace {

// Opens the example job in a frame window, sends the assembly commands and works the dialog from
// inside a responder, as no user is there to do it. The run helper queues the answer and sends the
// command; dialogs opened from within the assembly dialog need their own answers queued
// beforehand, in the order they will appear. The answers copy what they see into the test's
// locals, because the dialog is gone once run returns. What the engine holds is read back with
// guiGetListAssem, so the checks cover more than the dialog's own fields.
constexpr int kGridStockEdition = 0;

class AssemblyDialog : public StartingFrame {
protected:
    void SetUp() override
    {
        tagGUIPackParams params{};
        // Set before the frame starts, so that it comes up with this stock. TearDown sends an
        // empty block once the frame is down, so the flag does not reach later tests.
        params.flags[kGridStockEdition] = 1;
        ASSERT_EQ(guiInitParamFields(params), 0);
        StartingFrame::SetUp();
        copyExampleFiles(job_, {"job.mch", "job.tol", "job.nc", "job.prjx"});
        // Answers every file dialog of the test with the next path in answers_, so a test fills
        // that list before the command that asks for a file.
        boxes_.AddResponder(
            kTxFileDialogTemplate, [this](CDialogEx& dialog) { return answerWithNextPath(dialog, answers_); },
            TxResponderLife::Standing);
        boxes_.AddResponder(
            IDD_TX_MESSAGE,
            [this](CDialogEx& dialog) {
                // Messages are gathered and confirmed, so an unexpected one does not hold up the
                // run but shows up when errorTexts_ is compared with an empty text.
                for (const tagMessage* message : dynamic_cast<CTxMessageDlg&>(dialog).GetMessages())
                    errorTexts_ += std::wstring(message->text) + L" " + message->detail + L"\n";
                return IDOK;
            },
            TxResponderLife::Standing);
        answers_ = {job_.file(L"job.prjx")};
        frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_PROJECT);
        // Opening the project starts a job; its end and the messages still queued after it have to
        // be handled before the path and the errors can be judged.
        waitForJobEnd();
        pump();
        ASSERT_EQ(app_.m_strProjectFile, job_.file(L"job.prjx"));
        ASSERT_EQ(errorTexts_, L"");
    }
    void TearDown() override
    {
        // The modifier state outlives the dialog, so it is cleared here in case a test ended with
        // Ctrl still held.
        TxSetKeyModifiers(false, false);
        StartingFrame::TearDown();
        guiInitParamFields(tagGUIPackParams{});
    }
    // The command's dialog answered by `answer`, which ends it (OK or Cancel) itself.
    void run(UINT command, std::function<void(CAssem&)> answer)
    {
        boxes_.AddResponder(CAssem::IDD, [answer](CDialogEx& dialog) {
            auto& assembly = dynamic_cast<CAssem&>(dialog);
            answer(assembly);
            // An answer that presses neither button, or that leaves early through a failed ASSERT,
            // still ends the dialog here.
            if (!assembly.IsEnded())
                assembly.OnCancel();
            return assembly.m_nModalResult;
        });
        // Returns only when the dialog has ended, which is why answers may capture the test's
        // locals by reference.
        frame_.SendMessage(WM_COMMAND, command);
    }
    // The next shape dialog takes a box of the sizes and the name (or cancels without sizes).
    void nextShape(std::vector<const wchar_t*> sizes, const wchar_t* name = L"")
    {
        // The sizes and name are captured by value because this runs long after nextShape has
        // returned.
        boxes_.AddResponder(CSetWrkJigShape::IDD, [sizes, name](CDialogEx& dialog) {
            auto& shape = dynamic_cast<CSetWrkJigShape&>(dialog);
            // Without sizes the dialog is left by Cancel before any field is touched.
            if (sizes.empty())
                return INT_PTR(IDCANCEL);
            EXPECT_TRUE(shape.IsShown(CSetWrkJigShape::kPartName)) << "an assembly's part is named in the dialog";
            EXPECT_FALSE(shape.Control(1455).enabled) << "boxes, bars and STL solids only: no prism";
            shape.FormTyped(CSetWrkJigShape::kPartName, name);
            // The value fields have consecutive ids from kValue on, so the sizes 60, 40, 20 go to
            // kValue, kValue + 1 and kValue + 2.
            for (size_t v = 0; v < sizes.size(); ++v)
                shape.FormTyped(CSetWrkJigShape::kValue + static_cast<UINT>(v), sizes[v]);
            shape.OnOK();
            return INT_PTR(IDOK);
        });
    }

    const TempFolder job_{"txshell-assembly-"};
    std::vector<std::wstring> answers_;
    std::wstring errorTexts_;
};

TEST_F(AssemblyDialog, ThePartsAreLabelledAndTheMenuOffersWhatCanBeDoneNow)
{
    run(ID_JIG_ASSEMBLY, [](CAssem& d) {
        // The index counts from 0 and the label from 1, so index 1 named pin reads Jig 2 / pin /
        // Bar. An empty name leaves out its part of the label, and a code that is none of the
        // three shapes leaves out the shape.
        const struct {
            int32_t code;
            int index;
            const wchar_t* name;
            const wchar_t* label;
        } labels[] = {{CAssem::kBox, 0, L"", L"Jig 1 / Box"},
                      {CAssem::kCylinder, 1, L"pin", L"Jig 2 / pin / Bar"},
                      {CAssem::kStl, 2, L"", L"Jig 3 / STL"},
                      {12416, 3, L"", L"Jig 4"}};
        for (const auto& c : labels)
            EXPECT_EQ(d.ItemLabel(c.code, c.index, c.name), c.label);
        // Ends only because each delete removes a row and leaves another one current while rows
        // remain.
        while (!d.m_rows.empty())
            d.RunCommand(CAssem::kDeleteItem);
        EXPECT_EQ(d.MenuCommands(), std::vector<UINT>{CAssem::kNewItem}) << "an empty list: nothing to delete or copy";
        EXPECT_FALSE(d.Control(CAssem::kDelete).enabled);
        // The menu depends on the key state at the moment it is built, so Ctrl is set just before
        // the call and released after it.
        TxSetKeyModifiers(false, true);
        EXPECT_EQ(d.MenuCommands(), (std::vector<UINT>{CAssem::kNewItem, CAssem::kCornerJigs}))
            << "Ctrl held in a jig assembly";
        TxSetKeyModifiers(false, false);
    });
    run(ID_STOCK_ASSEMBLY, [](CAssem& d) {
        TxSetKeyModifiers(false, true);
        // Looking at the last entry is enough, since the jig assembly's menu ends with the corner
        // jigs.
        EXPECT_NE(d.MenuCommands().back(), CAssem::kCornerJigs) << "no corner jigs in a stock assembly";
        TxSetKeyModifiers(false, false);
    });
}

TEST_F(AssemblyDialog, ANewPartStartsAsABoxAndItsShapeAndPositionReachTheEngine)
{
    // Queued in the order of the two kAdd presses below: the first shape dialog is cancelled, the
    // second gives the block.
    nextShape({});
    nextShape({L"60", L"40", L"20"}, L"left block");
    std::vector<UINT> afterCopy;
    size_t before = 0, afterAdd = 0, afterPaste = 0, afterCancel = 0;
    tagGUIPackParams added{}, pasted{};
    bool angleOffForBox = false;
    std::wstring label;
    run(ID_STOCK_ASSEMBLY, [&](CAssem& d) {
        while (!d.m_rows.empty())
            d.RunCommand(CAssem::kDeleteItem);
        before = d.m_rows.size();
        d.OnButton(CAssem::kAdd); // cancelled in the shape dialog: nothing added
        afterCancel = d.m_rows.size();
        d.OnButton(CAssem::kAdd);
        afterAdd = d.m_rows.size();
        label = d.m_labels.empty() ? L"" : d.m_labels.front();
        // A box has no angle to set, so its field is locked and shows zero in the dialog's own
        // number format.
        angleOffForBox = !d.Control(CAssem::kAngle).enabled && d.Control(CAssem::kAngle).text == TxSetupNumberText(0);
        d.FormTyped(CAssem::kPosX, L"10");
        // The position fields follow each other as X, Y, Z, so + 2 is Z. Y is left as it was.
        d.FormTyped(CAssem::kPosX + 2, L"-5");
        // The row to read goes in through ints[0], and the call fills the rest of the block for
        // that row.
        added.ints[0] = d.m_nCurrent;
        guiGetListAssem(&added);
        d.RunCommand(CAssem::kCopyItem);
        // Taken between copy and paste, as the paste entry is expected once something has been
        // copied.
        afterCopy = d.MenuCommands();
        d.RunCommand(CAssem::kPasteItem);
        afterPaste = d.m_rows.size();
        pasted.ints[0] = d.m_nCurrent;
        guiGetListAssem(&pasted);
    });
    EXPECT_EQ(before, 0u);
    EXPECT_EQ(afterCancel, 0u);
    EXPECT_EQ(afterAdd, 1u);
    EXPECT_TRUE(angleOffForBox);
    EXPECT_EQ(label, L"Solid 1 / left block / Box");
    EXPECT_EQ(added.ints[1], CAssem::kBox);
    EXPECT_DOUBLE_EQ(added.dbls[0], 60);
    EXPECT_DOUBLE_EQ(added.dbls[1], 40);
    // The third size of a box is at index 4, not 2; the position is kept apart in trailDbls.
    EXPECT_DOUBLE_EQ(added.dbls[4], 20);
    EXPECT_DOUBLE_EQ(added.trailDbls[0], 10);
    EXPECT_DOUBLE_EQ(added.trailDbls[2], -5);
    EXPECT_EQ(afterCopy.back(), CAssem::kPasteItem);
    EXPECT_EQ(afterPaste, 2u);
    EXPECT_DOUBLE_EQ(pasted.dbls[0], 60) << "the copy keeps the shape";
    EXPECT_DOUBLE_EQ(pasted.trailDbls[0], 10) << "and the position";
}

TEST_F(AssemblyDialog, AssembleWritesTheStockAsAWorkFileAndOpensIt)
{
    nextShape({L"80", L"60", L"25"});
    // SetUp has used up the project's path, so this is the answer to the file dialog that Assemble
    // opens.
    answers_ = {job_.file(L"assembled.wrk")};
    long assembled = 1;
    run(ID_STOCK_ASSEMBLY, [&](CAssem& d) {
        while (!d.m_rows.empty())
            d.RunCommand(CAssem::kDeleteItem);
        d.OnButton(CAssem::kAdd);
        d.OnOK();
        // Read before run can cancel a dialog that is still open; 0 stands for one that OnOK did
        // not end.
        assembled = d.IsEnded() ? d.m_nModalResult : 0;
    });
    EXPECT_EQ(assembled, IDOK);
    EXPECT_TRUE(answers_.empty()) << "the work file was asked for";
    std::error_code error;
    EXPECT_GT(std::filesystem::file_size(platToUtf8(job_.file(L"assembled.wrk")), error), 0u) << platToUtf8(errorTexts_);
    EXPECT_EQ(errorTexts_, L"");
}

// The position button: a work coordinate chosen in its chooser places the current part
// there and shows the point in the edits; the origin puts it back at 0; a chooser
// cancelled leaves the part where it was.
TEST_F(AssemblyDialog, APointSourceSetsTheCurrentPartsPosition)
{
    constexpr int kOrigin = 0, kWorkCoordinate = 1; // the button's first two entries
    nextShape({L"60", L"40", L"20"});
    // The chooser's first answer is a point and OK, the second, queued below, is Cancel. They are
    // used in that order by the two kWorkCoordinate picks.
    boxes_.AddResponder(CWCoordSelect::IDD, [](CDialogEx& dialog) {
        dynamic_cast<CWCoordSelect&>(dialog).m_vPos = {12.5, -7, 3};
        return INT_PTR(IDOK);
    });
    boxes_.AddResponder(CWCoordSelect::IDD, [](CDialogEx&) { return INT_PTR(IDCANCEL); });
    std::wstring shown[3];
    // Starts as true, so the check fails if the dialog was never looked at.
    bool offeredWithoutParts = true;
    tagGUIPackParams taken{}, cancelled{}, origin{};
    const auto position = [](CAssem& d, tagGUIPackParams& block) {
        // Cleared on each call, so numbers from an earlier reading cannot pass for new ones.
        block = {};
        block.ints[0] = d.m_nCurrent;
        guiGetListAssem(&block);
    };
    run(ID_STOCK_ASSEMBLY, [&](CAssem& d) {
        while (!d.m_rows.empty())
            d.RunCommand(CAssem::kDeleteItem);
        offeredWithoutParts = d.Control(CAssem::kPointSource).enabled;
        d.OnButton(CAssem::kAdd);
        // A failed ASSERT leaves only this lambda; run then cancels the dialog and the checks
        // after it still take place.
        ASSERT_FALSE(d.Control(CAssem::kPointSource).items.empty());
        d.OnMenu(CAssem::kPointSource, kWorkCoordinate);
        // The fields are read before the next pick, while they show the first chosen point.
        for (int axis = 0; axis < 3; ++axis)
            shown[axis] = d.Control(CAssem::kPosX + static_cast<UINT>(axis)).text;
        position(d, taken);
        // Same entry again, but now the chooser is cancelled, so the engine must still hold 12.5
        // for X.
        d.OnMenu(CAssem::kPointSource, kWorkCoordinate);
        position(d, cancelled);
        d.OnMenu(CAssem::kPointSource, kOrigin);
        position(d, origin);
    });
    EXPECT_FALSE(offeredWithoutParts) << "no part to place";
    // Compared through the same formatter the setup dialogs use, so the check does not depend on
    // the number of decimals.
    EXPECT_EQ(shown[0], TxSetupNumberText(12.5));
    EXPECT_EQ(shown[1], TxSetupNumberText(-7));
    EXPECT_EQ(shown[2], TxSetupNumberText(3));
    EXPECT_DOUBLE_EQ(taken.trailDbls[0], 12.5);
    EXPECT_DOUBLE_EQ(taken.trailDbls[1], -7);
    EXPECT_DOUBLE_EQ(taken.trailDbls[2], 3);
    EXPECT_DOUBLE_EQ(cancelled.trailDbls[0], 12.5) << "a cancelled chooser moves nothing";
    EXPECT_DOUBLE_EQ(origin.trailDbls[0], 0);
    EXPECT_DOUBLE_EQ(origin.trailDbls[2], 0);
    EXPECT_DOUBLE_EQ(origin.dbls[0], 60) << "the shape stays";
}

} // namespace
