// The moving-axis dialog over the example mill: its axis list and the current axis's
// properties and components as the engine holds them, hand moves through the buttons and
// typed values (the head meeting the table, a move past a stroke limit, both in the
// messages), edits that reach the engine at once, and the check of the limits on closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui_engine.h"
#include "gui_messages.h"
#include "gui_vm.h"
#include "integration/job_session.h"
#include "modal_host.h"
#include "plat_text.h"
#include "support/machine_collision_switch.h"
#include "support/scratch_folder.h"
#include "vmpane/vm_comp_select.h"
#include "vmpane/vm_move_axis.h"
#include "vmpane/vm_pane_host.h"
#include "vmpane/vm_properties_wnd.h"

namespace {

std::wstring examplePath(const char* name) { return platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/" + name); }

// Tells the pane that a model is loaded and nothing is running, and records what the pane and its
// dialog ask for, so the tests can check the notifications without a main frame.
class DialogHost : public CVmPaneHost {
public:
    bool Busy() const override { return false; }
    bool ModelLoaded() const override { return true; }
    void ShowErrorList() override {}
    void RedrawViews() override { ++redraws; }
    void UpdateMessages() override { ++messageUpdates; }
    void SetMoveAxisDialogShown(bool shown) override { shownChanges.push_back(shown); }
    int redraws = 0;
    int messageUpdates = 0;
    std::vector<bool> shownChanges;
};

// Message boxes answered from a script of answers (IDNO when it runs out), their texts kept.
class ScriptedBoxes : public HeadlessBackend {
public:
    // The text is kept before an answer is looked up, so texts counts the boxes shown even when no
    // answers were scripted. The box type is ignored: a plain notice gets IDNO as well.
    int MessageBox(const std::wstring& text, UINT, UINT) override
    {
        texts.push_back(platToUtf8(text));
        if (answers.empty())
            return IDNO;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    std::vector<std::string> texts;
    std::vector<int> answers;
};

// Runs the dialog inside its real pane over a loaded model. The collision switch goes on before
// the load, and the jogging test counts on contacts being reported. The helpers look from two
// sides: cell and property read what the dialog shows, axis and value what the engine holds, so a
// test can tell a display change from a stored one.
class MoveAxis : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        AfxSetBackend(&boxes_);
        ASSERT_EQ(setMachineCollisionSwitch(true), 0); // as loading the machine definition does
        ASSERT_GE(guiVmLoad(examplePath("mill3.msf").c_str()), 0);
        ASSERT_TRUE(pane_.Create(L"Machine model", nullptr, kVmPaneId, CTxDockablePane::kSplitTwo));
        pane_.OpenMoveAxisDialog();
        dialog_ = pane_.MoveAxisDialog();
        ASSERT_NE(dialog_, nullptr);
    }
    void TearDown() override
    {
        AfxSetBackend(nullptr);
        guiVmUnload();
        guiTermDll();
    }
    std::string cell(UINT list, int row, int column) { return platToUtf8(dialog_->CellText(list, row, column)); }
    // Types into a cell's text editor and commits it with Enter; false when none opens.
    bool type(UINT list, int row, int column, const std::wstring& text)
    {
        // True means only that an editor opened and was committed. The dialog may still have
        // refused the text, so callers check the value afterwards.
        CTxListCtrlEx& control = *dialog_->FormList(list);
        if (!control.BeginEditCell(row, column))
            return false;
        control.OpenEditor(TxListEditor::Text)->text = text;
        control.EndEdit(TxListEditor::Text, false, 13);
        return true;
    }
    // Chooses an item of a property's drop-down.
    void choose(long property, const std::wstring& item)
    {
        // The item is found by its text, so the tests don't depend on the order of the drop-down.
        // A failing ASSERT leaves this helper only; the calling test goes on.
        CTxListCtrlEx& control = *dialog_->FormList(CVmMoveAxis::kPropertyList);
        ASSERT_TRUE(control.BeginComboCell(dialog_->PropertyRow(property), 1));
        TxListEditorState* editor = control.OpenEditor(TxListEditor::Combo);
        const auto at = std::find(editor->items.begin(), editor->items.end(), item);
        ASSERT_NE(at, editor->items.end()) << platToUtf8(item);
        editor->selection = static_cast<int>(at - editor->items.begin());
        control.EndEdit(TxListEditor::Combo, false, 13);
    }
    // PropertyRow turns the property's id into its present row, and column 1 holds the value. What
    // is read or typed concerns the current axis, so a test clicks the wanted axis first.
    std::string property(long id) { return cell(CVmMoveAxis::kPropertyList, dialog_->PropertyRow(id), 1); }
    bool typeProperty(long id, const std::wstring& text)
    {
        return type(CVmMoveAxis::kPropertyList, dialog_->PropertyRow(id), 1, text);
    }
    tagGUIVmMoveAxisProperty axis(long slot)
    {
        // A function that returns a value can't use ASSERT, so a failed read is reported and the
        // zeroed record goes back to the caller.
        tagGUIVmMoveAxisProperty read{};
        EXPECT_EQ(guiGetMoveAxisProperty(slot, &read), 0);
        return read;
    }
    double value(long slot)
    {
        tagGUIVmMoveAxisList list{};
        EXPECT_EQ(guiGetMoveAxisList(&list), 0);
        return list.values[slot];
    }
    // The messages added since the last call, as the message pane words them.
    std::string newMessages()
    {
        // Starts at the row where the last call stopped and moves seen_ to the end. A call whose
        // result is dropped therefore sets a fresh starting point, as the jogging test does before
        // its first step.
        std::wstring text;
        const long count = guiGetMessageTotalCount();
        for (long row = seen_; row < count; ++row)
            if (const tagMessage* message = guiGetMessage(row))
                text += std::wstring(message->text) + L" " + message->detail + L"\n";
        seen_ = count;
        return platToUtf8(text);
    }

    const TempFolder scratch_{"vm-move-axis-"};
    ScriptedBoxes boxes_;
    DialogHost host_;
    // The pane is built with a reference to host_, so host_ has to stay declared above it. Members
    // are destroyed in reverse order, which also lets the host outlive the pane.
    CVmPropertiesWnd pane_{host_};
    // Borrowed from the pane. Once the dialog has closed the pane answers null, so a test that
    // closes it asks the pane and leaves this pointer alone.
    CVmMoveAxis* dialog_ = nullptr;
    long seen_ = 0;
};

TEST_F(MoveAxis, TheListShowsTheFifteenSlotsAndTheCurrentAxisItsPropertiesAndComponents)
{
    using L = CVmMoveAxis;
    EXPECT_EQ(dialog_->FormList(L::kAxisList)->GetItemCount(), 15);
    // Rows count from 0 while the number shown counts from 1: row 3 is slot "4".
    const struct {
        int row;
        std::string number, name, direction, value;
    } rows[] = {
        {0, "1", "X", "+X_AXIS", "0.000"},
        {2, "3", "Z", "+Z_AXIS", "0.000"},
        {3, "4", "", "NO_MOVE", ""}, // a slot that does not move shows no value
    };
    for (const auto& row : rows) {
        EXPECT_EQ(cell(L::kAxisList, row.row, 0), row.number);
        EXPECT_EQ(cell(L::kAxisList, row.row, 1), row.name);
        EXPECT_EQ(cell(L::kAxisList, row.row, 2), row.direction);
        EXPECT_EQ(cell(L::kAxisList, row.row, 3), row.value);
    }
    EXPECT_FALSE(type(L::kAxisList, 3, 3, L"5")) << "nothing to type for a slot that does not move";
    EXPECT_EQ(dialog_->CurrentAxis(), 0);
    EXPECT_EQ(property(L::kName), "X");
    EXPECT_EQ(property(L::kDirection), "+X_AXIS");
    EXPECT_EQ(property(L::kLimitOn), "ON");
    EXPECT_EQ(property(L::kUpper), "300.0");
    EXPECT_EQ(property(L::kLower), "-300.0");
    ASSERT_EQ(dialog_->Components().size(), 1u);
    EXPECT_EQ(pane_.Tree().SelectedComponent(), dialog_->Components()[0].component)
        << "the pane selects the axis's first component";
    EXPECT_EQ(host_.shownChanges, std::vector<bool>{true}) << "the markers are shown while the dialog is open";
    pane_.OpenMoveAxisDialog();
    EXPECT_EQ(pane_.MoveAxisDialog(), dialog_) << "a second open brings the same dialog forward";

    // A click on a row makes its axis current, and the property list then shows that axis: the
    // lower limit goes from X's -300 to Z's -220.
    dialog_->FormList(L::kAxisList)->Click(2, 0);
    EXPECT_EQ(dialog_->CurrentAxis(), 2);
    EXPECT_EQ(property(L::kLower), "-220.0");
    dialog_->FormList(L::kAxisList)->Click(3, 0);
    EXPECT_TRUE(dialog_->Components().empty());
    EXPECT_EQ(pane_.Tree().SelectedComponent(), 0) << "an axis without components tells the pane of none";
}

TEST_F(MoveAxis, JoggingZDownReportsTheHeadOnTheTableAndThenTheOverStroke)
{
    using L = CVmMoveAxis;
    // The step is typed while X is current and then drives Z, so it belongs to the dialog and not
    // to one axis.
    ASSERT_TRUE(typeProperty(L::kLinearStep, L"100"));
    EXPECT_EQ(property(L::kLinearStep), "100.0");
    dialog_->FormList(L::kAxisList)->Click(2, 0);
    newMessages();
    dialog_->OnButton(L::kStepDown);
    EXPECT_EQ(newMessages(), "") << "100 down the head is still clear";
    EXPECT_EQ(cell(L::kAxisList, 2, 3), "-100.000");
    // Z goes from -100 to -200, still inside its lower limit of -220, so this step brings the
    // contact alone into question.
    dialog_->OnButton(L::kStepDown);
    const std::string contact = newMessages();
    EXPECT_NE(contact.find("head meets table"), std::string::npos) << contact;
    // A move past the limit is reported but not held back: Z does reach -300, which is why one
    // step up then gives -200 and not -120.
    dialog_->OnButton(L::kStepDown);
    const std::string stroke = newMessages();
    EXPECT_NE(stroke.find("Z at -300.000, limits -220.000 to 0.000"), std::string::npos) << stroke;
    EXPECT_GE(host_.messageUpdates, 3) << "the message pane hears of each move";
    dialog_->OnButton(L::kStepUp);
    EXPECT_DOUBLE_EQ(value(2), -200.0);
    dialog_->OnButton(L::kZero);
    EXPECT_DOUBLE_EQ(value(2), 0.0);
}

TEST_F(MoveAxis, ATypedValueMovesAtThreeDecimalsAndTheOtherAxesKeepTheirTargets)
{
    using L = CVmMoveAxis;
    ASSERT_TRUE(type(L::kAxisList, 0, 3, L"12.34567"));
    EXPECT_DOUBLE_EQ(value(0), 12.346);
    EXPECT_EQ(cell(L::kAxisList, 0, 3), "12.346");
    // Moving Y must send X's earlier target along with it; 12.346 would otherwise be lost.
    ASSERT_TRUE(type(L::kAxisList, 1, 3, L"-5"));
    EXPECT_DOUBLE_EQ(value(0), 12.346);
    EXPECT_DOUBLE_EQ(value(1), -5.0);
    // The editor opens and commits, so type succeeds; the refusal shows in the box and in Y
    // staying at -5.
    ASSERT_TRUE(type(L::kAxisList, 1, 3, L"five"));
    ASSERT_EQ(boxes_.texts.size(), 1u);
    EXPECT_NE(boxes_.texts[0].find("\"five\" is not a number"), std::string::npos) << boxes_.texts[0];
    EXPECT_DOUBLE_EQ(value(1), -5.0) << "a refused text moves nothing";
    dialog_->OnButton(L::kAllZero);
    EXPECT_DOUBLE_EQ(value(0), 0.0);
    EXPECT_DOUBLE_EQ(value(1), 0.0);
}

// Placing an older model file anew (the compatible load's end) makes its pose the zero of
// every axis: the list then shows where the model stands, not the values typed before.
TEST_F(MoveAxis, TheListShowsTheAxesWhereTheModelStands)
{
    using L = CVmMoveAxis;
    // The value has to differ from zero first, or the zero read after the placing would prove
    // nothing.
    ASSERT_TRUE(type(L::kAxisList, 0, 3, L"10"));
    ASSERT_DOUBLE_EQ(value(0), 10.0);
    ASSERT_EQ(guiTermCompatiVmLoad(nullptr, 0), 0);
    EXPECT_DOUBLE_EQ(value(0), 0.0);
}

TEST_F(MoveAxis, EditsReachTheAxisAtOnce)
{
    using L = CVmMoveAxis;
    // a rename in the list makes that axis current
    ASSERT_TRUE(type(L::kAxisList, 1, 1, L"Y1"));
    // X was current until now. The property edits below rely on this change, as they go to the
    // current axis, slot 1.
    EXPECT_EQ(dialog_->CurrentAxis(), 1);
    EXPECT_EQ(std::wstring(axis(1).name), L"Y1");
    EXPECT_EQ(property(L::kName), "Y1");

    // The cases build on each other: the refused "abc" comes last, so that it must leave the 35.5
    // stored by the first.
    const struct {
        long id;
        std::wstring typed;
        std::string shown;
    } cases[] = {
        {L::kUpper, L"35.5", "35.5"},
        {L::kLower, L"-140", "-140.0"},
        {L::kAngleB, L"15", "15.0"},
        {L::kUpper, L"abc", "35.5"}, // refused: the limit keeps its value
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(typeProperty(c.id, c.typed));
        EXPECT_EQ(property(c.id), c.shown) << platToUtf8(c.typed);
    }
    EXPECT_DOUBLE_EQ(axis(1).upper, 35.5);
    EXPECT_DOUBLE_EQ(axis(1).lower, -140.0);
    EXPECT_DOUBLE_EQ(axis(1).angles[1], 15.0);

    choose(L::kDirection, L"-Y_AXIS");
    // The engine keeps the direction as a number, and "-Y_AXIS" reads back as 4.
    EXPECT_EQ(axis(1).direction, 4);
    EXPECT_EQ(cell(L::kAxisList, 1, 2), "-Y_AXIS") << "the list's direction follows at once";
    choose(L::kLimitOn, L"OFF");
    EXPECT_EQ(axis(1).limitOn, 0);
}

TEST_F(MoveAxis, ARotaryAxisStepsByTheRotaryStep)
{
    using L = CVmMoveAxis;
    dialog_->FormList(L::kAxisList)->Click(3, 0);
    // The slot is still NO_MOVE here, so the button must leave its value at 0. Choosing a rotary
    // direction below is what makes it step.
    dialog_->OnButton(L::kStepUp);
    EXPECT_DOUBLE_EQ(value(3), 0.0) << "a slot that does not move takes no step";
    choose(L::kDirection, L"+A_AXIS");
    // The two steps differ so that a mix-up would show: the rotary slot goes up by 7.5, while X, a
    // linear axis, goes down by 2.
    ASSERT_TRUE(typeProperty(L::kRotaryStep, L"7.5"));
    ASSERT_TRUE(typeProperty(L::kLinearStep, L"2"));
    dialog_->OnButton(L::kStepUp);
    EXPECT_DOUBLE_EQ(value(3), 7.5);
    dialog_->FormList(L::kAxisList)->Click(0, 0);
    dialog_->OnButton(L::kStepDown);
    EXPECT_DOUBLE_EQ(value(0), -2.0);
}

TEST_F(MoveAxis, ComponentsAreAddedAndRemovedAndTheirPointsEdited)
{
    using L = CVmMoveAxis;
    dialog_->FormList(L::kAxisList)->Click(3, 0);
    // The component that X moves is read from the engine, so no id is fixed in the test. It is
    // then given to slot 3 as well.
    const long table = [] {
        tagGUIVmMoveAxisComp first{};
        EXPECT_EQ(guiGetMoveAxisComp(0, &first, 0), 1);
        return static_cast<long>(first.component);
    }();
    // the component chosen in the chooser over the whole machine
    boxes_.AddResponder(IDD_VM_COMP_SELECT, [table](CDialogEx& dialog) -> INT_PTR {
        // OK hands back the tree's selection, so the component has to be selected before OnOK.
        auto& chooser = static_cast<CVmCompSelect&>(dialog);
        chooser.TreeCtrl().SelectComponent(table);
        chooser.OnOK();
        return IDOK;
    });
    dialog_->OnButton(L::kAddComp);
    ASSERT_EQ(dialog_->Components().size(), 1u);
    EXPECT_EQ(dialog_->Components()[0].component, table);
    // Column 2 of the component list is the Y of the point. The cell shows four decimals, where
    // the axis list shows three.
    ASSERT_TRUE(type(L::kCompList, 0, 2, L"25"));
    tagGUIVmMoveAxisComp read{};
    ASSERT_EQ(guiGetMoveAxisComp(3, &read, 0), 1);
    EXPECT_DOUBLE_EQ(read.position.y, 25.0);
    EXPECT_EQ(cell(L::kCompList, 0, 2), "25.0000");
    dialog_->OnButton(L::kRemoveComp);
    EXPECT_TRUE(dialog_->Components().empty());
    // With its only component removed, the lookup answers 0 instead of 1.
    EXPECT_EQ(guiGetMoveAxisComp(3, &read, 0), 0);
}

TEST_F(MoveAxis, ClosingAsksAboutEachAxisWhoseLimitsMakeNoRange)
{
    using L = CVmMoveAxis;
    // A lower limit of 500 lies above X's upper limit of 300 and above Z's of 0, so neither axis
    // has a range left. Each axis is clicked first because the typed limit goes to the current
    // one.
    for (long slot : {0L, 2L}) {
        dialog_->FormList(L::kAxisList)->Click(static_cast<int>(slot), 0);
        ASSERT_TRUE(typeProperty(L::kLower, L"500"));
    }
    // Two axes are wrong, but Yes stops the closing at the first, so a single box appears.
    boxes_.answers = {IDYES};
    dialog_->OnOK();
    EXPECT_EQ(boxes_.texts.size(), 1u);
    EXPECT_NE(pane_.MoveAxisDialog(), nullptr) << "Yes keeps the dialog open to correct the limits";
    boxes_.texts.clear();
    // Cancel runs the same check as OK. Each No passes to the next axis, and the boxes name the
    // slots counted from 1: slot 0 is "[1]" and slot 2 is "[3]".
    boxes_.answers = {IDNO, IDNO};
    dialog_->OnCancel();
    ASSERT_EQ(boxes_.texts.size(), 2u) << "No goes on to the next axis";
    EXPECT_NE(boxes_.texts[0].find("[1]"), std::string::npos) << boxes_.texts[0];
    EXPECT_NE(boxes_.texts[1].find("[3]"), std::string::npos) << boxes_.texts[1];
    EXPECT_EQ(pane_.MoveAxisDialog(), nullptr);
    EXPECT_EQ(host_.shownChanges, (std::vector<bool>{true, false})) << "the markers go with the dialog";
}

} // namespace

namespace {

// While the engine takes the stroke limits from the machine definition, the dialog opens no
// editor on the limit switch and the limits; the other properties stay editable.
TEST_F(MoveAxis, TheLimitsAreNotEditedWhileTheMachineDefinitionGivesThem)
{
    using L = CVmMoveAxis;
    // The block starts zeroed, so the two calls differ in this one flag only.
    const auto byDefinition = [](bool on) {
        tagGUIPackParams block{};
        block.flags[6] = on ? 1 : 0; // "VmAxisLimitCheck"
        guiSetTempEnvSetting(&block);
    };
    const long current = dialog_->CurrentAxis();
    // Read before the switch, to show later that the refused edits left the limit as it was.
    const double upper = axis(current).upper;
    byDefinition(true);
    CTxListCtrlEx& list = *dialog_->FormList(L::kPropertyList);
    // The switch is a drop-down and the limits are text cells, so each needs its own kind of
    // attempt. The dialog was opened before the setting changed, so the setting has to be looked
    // up when an editor is about to open.
    EXPECT_FALSE(list.BeginComboCell(dialog_->PropertyRow(L::kLimitOn), 1));
    for (const long id : {L::kUpper, L::kLower})
        EXPECT_FALSE(typeProperty(id, L"35.5")) << id;
    EXPECT_TRUE(typeProperty(L::kLinearStep, L"2"));
    // Switched back in the same open dialog: the limits must take an editor again without
    // reopening it.
    byDefinition(false);
    EXPECT_DOUBLE_EQ(axis(current).upper, upper) << "the model's limit is untouched";
    EXPECT_TRUE(typeProperty(L::kUpper, L"35.5")) << "editable again";
}

} // namespace
