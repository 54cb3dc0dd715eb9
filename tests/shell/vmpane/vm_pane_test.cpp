// The machine-model pane over the example's mill model: the component tree in its groups,
// the property grid of the machine and of a component, edits that reach the model at once
// and typed values the grid refuses, and components added and deleted through the pane.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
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
#include "vmpane/vm_comp_batch_add.h"
#include "vmpane/vm_pane_host.h"
#include "vmpane/vm_properties_wnd.h"
#include "vm_tree_text.h"
#include "workdlg/wrkjig_shape_dlg.h"

namespace {

// The path is joined in UTF-8 and then widened, since guiVmLoad and the shape form's file field
// take wide text.
std::wstring examplePath(const char* name) { return platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/" + name); }

// Stands in for the window around the pane. The flags are set by hand: loading a model in the
// engine does not turn loaded on, so a test has to keep the two in step. The counters let a test
// see that the pane asked for the error list or a redraw.
class RecordingHost : public CVmPaneHost {
public:
    bool Busy() const override { return busy; }
    bool ModelLoaded() const override { return loaded; }
    void ShowErrorList() override { ++errorLists; }
    void RedrawViews() override { ++redraws; }
    void UpdateMessages() override {}
    bool busy = false;
    bool loaded = false;
    int errorLists = 0;
    int redraws = 0;
};

// Keeps the text of every message box and answers it at once, so a refused value can be checked by
// its wording. Dialogs are played through responders that a test adds with AddResponder before it
// triggers the dialog.
class RecordingBoxes : public HeadlessBackend {
public:
    int MessageBox(const std::wstring& text, UINT type, UINT) override
    {
        texts.push_back(text);
        return TxDefaultBoxAnswer(type);
    }
    std::vector<std::wstring> texts;
};


// Member order matters: pane_ holds on to host_ and so is declared after it and destroyed before
// it. The scratch folder comes first, so it exists when SetUp starts the engine in it and outlives
// the other members.
class VmPane : public ::testing::Test {
protected:
    // A fatal assertion here makes gtest skip the test body, so no test runs on an engine that did
    // not start.
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        AfxSetBackend(&boxes_);
    }
    // Runs before the fixture's members are destroyed, so boxes_ still exists when it is taken out
    // as backend and no pointer to it is left behind. The model is unloaded before the engine
    // ends.
    void TearDown() override
    {
        AfxSetBackend(nullptr);
        guiVmUnload();
        guiTermDll();
    }
    // The host's flag is set after the load has succeeded. A failed ASSERT leaves this helper but
    // not the calling test, which goes on with loaded still false.
    void loadModel()
    {
        ASSERT_GE(guiVmLoad(examplePath("mill3.msf").c_str()), 0);
        host_.loaded = true;
    }
    void create() { ASSERT_TRUE(pane_.Create(L"Machine model", nullptr, kVmPaneId, CTxDockablePane::kSplitTwo)); }
    // The shown row of the property of the id.
    size_t rowOf(DWORD_PTR id) const
    {
        const CVmProperty& grid = pane_.Property();
        for (size_t row = 0; grid.ShownProperty(row); ++row)
            if (!grid.ShownProperty(row)->IsGroup() && grid.ShownProperty(row)->GetData() == id)
                return row;
        ADD_FAILURE() << "property " << id << " is not shown";
        return 0;
    }
    // Finds the property by id whether or not its group is visible, and reads the grid's text, not
    // the model. The id must exist in the grid, because the result is used without a null check.
    std::wstring value(DWORD_PTR id) const { return pane_.Property().FindProperty(id)->GetValue(); }
    bool edit(DWORD_PTR id, const std::wstring& text) { return pane_.Property().EditRow(rowOf(id), text); }
    // Reads the engine's current component instead of the grid, so comparing it with value() shows
    // whether an edit reached both sides. If the read fails, the test is marked as failed and the
    // caller gets whatever the zeroed record holds.
    tagGUIVmCompProperty current() const
    {
        tagGUIVmCompProperty record{};
        EXPECT_EQ(guiGetVmCompProperty(&record), 0);
        return record;
    }
    // The shown top-level groups' names.
    std::vector<std::wstring> groups() const
    {
        std::vector<std::wstring> names;
        for (const TxPropertyRow& row : pane_.Property().Rows())
            if (row.group && row.depth == 0)
                names.push_back(row.name);
        return names;
    }

    const TempFolder scratch_{"vm-pane-"};
    RecordingBoxes boxes_;
    RecordingHost host_;
    CVmPropertiesWnd pane_{host_};
};

TEST_F(VmPane, WithoutAModelTheTreeHoldsItsPlaceholderAndTheGridIsEmpty)
{
    // Creating the pane already puts the placeholder in; the UpdateTree below must leave it alone
    // while there is no model. The placeholder carries number 0, the same number the machine's own
    // item has once a model is loaded.
    create();
    EXPECT_EQ(vmTreeText(pane_.Tree()), "No machine model loaded #0\n");
    pane_.UpdateTree();
    EXPECT_EQ(vmTreeText(pane_.Tree()), "No machine model loaded #0\n");
    EXPECT_TRUE(pane_.Property().Rows().empty());
}

TEST_F(VmPane, TheMillsComponentsStandInTheirGroupsSortedByName)
{
    loadModel();
    create();
    pane_.UpdateTree();
    // Siblings follow their names and not their numbers: head #5 comes before table #3. Two spaces
    // of indent stand for one level, so fixture #4 hangs under the table.
    EXPECT_EQ(vmTreeText(pane_.Tree()), "MILL3 vertical mill #0\n"
                                      "  base #1\n"
                                      "  column #2\n"
                                      "  head #5\n"
                                      "  table #3\n"
                                      "    fixture #4\n");
    // the table carries the work-side set-up point, the head the tool-side one
    const auto imageOf = [&](const wchar_t* name) {
        // Searches depth first: an item, then what is below it, then its next sibling. It is a
        // std::function because the lambda has to call itself by name. A name that is nowhere in
        // the tree gives null.
        std::function<HTREEITEM(HTREEITEM)> find = [&](HTREEITEM item) -> HTREEITEM {
            for (; item; item = pane_.Tree().GetNextSiblingItem(item)) {
                if (pane_.Tree().GetItemText(item) == name)
                    return item;
                if (HTREEITEM below = find(pane_.Tree().GetChildItem(item)))
                    return below;
            }
            return nullptr;
        };
        int image = -1, selected = -1;
        pane_.Tree().GetItemImage(find(pane_.Tree().GetRootItem()), image, selected);
        return image;
    };
    EXPECT_EQ(imageOf(L"table"), 7);
    EXPECT_EQ(imageOf(L"fixture"), 6);
    EXPECT_EQ(imageOf(L"head"), 4);
}

TEST_F(VmPane, SelectingAComponentMakesItCurrentUnlessTheWindowIsBusy)
{
    loadModel();
    create();
    pane_.UpdateTree();
    pane_.SelectComponent(3);
    EXPECT_EQ(guiGetCurVmCompID(), 3);
    EXPECT_EQ(pane_.Tree().SelectedComponent(), 3);
    EXPECT_EQ(groups(), (std::vector<std::wstring>{L"Component", L"Placement", L"Machine position"}));
    EXPECT_EQ(value(4), L"table");
    EXPECT_EQ(value(2), L"0");
    EXPECT_EQ(value(3), L"Box");
    EXPECT_EQ(value(8), L"-25.0");
    // the table's work-side set-up point shows its position; the base has none
    EXPECT_TRUE(pane_.Property().FindProperty(24)->GetParent()->IsVisible());
    pane_.SelectComponent(1);
    EXPECT_FALSE(pane_.Property().FindProperty(24)->GetParent()->IsVisible());

    // While the host is busy the tree's selection still moves to 5, but the engine's current
    // component stays at 1, the last one chosen before.
    host_.busy = true;
    pane_.SelectComponent(5);
    EXPECT_EQ(pane_.Tree().SelectedComponent(), 5);
    EXPECT_EQ(guiGetCurVmCompID(), 1) << "a run holds the engine";

    host_.busy = false;
    // Number 0 is the machine itself, so the grid swaps the component's groups for the model's.
    pane_.SelectComponent(0);
    EXPECT_EQ(groups(), (std::vector<std::wstring>{L"Machine model", L"Shown"}));
    EXPECT_EQ(value(101), L"MILL3 vertical mill");
}

TEST_F(VmPane, AnEditReachesTheModelAtOnceAndTheLoadCheckStaysEmpty)
{
    loadModel();
    create();
    pane_.UpdateTree();
    pane_.SelectComponent(3);
    // Taken before the edit, because the check is on the difference: the offset goes from -25 to
    // -40, so the machine position must drop by 15.
    const double before = current().machinePosition.z;
    ASSERT_TRUE(edit(8, L"-40"));
    EXPECT_DOUBLE_EQ(current().offset[2], -40.0);
    EXPECT_DOUBLE_EQ(current().machinePosition.z, before - 15.0) << "the table stands 15 lower";
    EXPECT_EQ(value(29), L"-40.0") << "the machine position is read again";
    EXPECT_EQ(value(8), L"-40.0") << "and the typed offset stays shown";
    ASSERT_TRUE(edit(22, L"OFF"));
    EXPECT_EQ(current().checked, 0);
    EXPECT_TRUE(boxes_.texts.empty());
    // The check is run explicitly so that the count below reflects the edited model. The edits
    // leave no errors but do mark the model as modified.
    guiVmErrCheck();
    EXPECT_EQ(guiGetVmErrListCount(0), 0);
    EXPECT_EQ(guiCheckVmModified(), 1);
}

TEST_F(VmPane, ATypedValueTheGridCannotTakeIsRefusedWithItsText)
{
    loadModel();
    create();
    pane_.UpdateTree();
    pane_.SelectComponent(3);
    struct Case {
        DWORD_PTR id;
        const wchar_t* typed;
        const wchar_t* said;
    };
    // The second case pins down that a decimal comma is refused outright and not read as 12 with
    // the rest dropped. The empty name has a message of its own.
    for (const Case& c : {Case{8, L"abc", L"\"abc\" is not a number. Enter a number such as 12.5."},
                          Case{6, L"12,5", L"\"12,5\" is not a number. Enter a number such as 12.5."},
                          Case{4, L"", L"A name cannot be empty."}}) {
        boxes_.texts.clear();
        const std::wstring shown = value(c.id);
        // The result is ignored on purpose; what counts is exactly one box with the right text and
        // a grid value that is unchanged. The texts were cleared above so that one case's box is
        // not counted for the next.
        edit(c.id, c.typed);
        ASSERT_EQ(boxes_.texts.size(), 1u) << platToUtf8(c.typed);
        EXPECT_EQ(boxes_.texts[0], c.said);
        EXPECT_EQ(value(c.id), shown) << "the grid shows the value the model holds";
    }
    // The model is asked directly as well: offset and name are as loaded, and a refused value does
    // not even mark the model as modified.
    EXPECT_DOUBLE_EQ(current().offset[2], -25.0);
    EXPECT_EQ(std::wstring(current().name), L"table");
    EXPECT_EQ(guiCheckVmModified(), 0);
    // a switch takes only its two words; a read-only id not at all
    EXPECT_FALSE(edit(22, L"maybe"));
    EXPECT_FALSE(edit(1, L"7"));
}

TEST_F(VmPane, NamesAreCutAndTheSmallestMarginIsKept)
{
    loadModel();
    create();
    pane_.UpdateTree();
    pane_.SelectComponent(3);
    struct Case {
        size_t typed, kept;
    };
    // A name of 63 characters is kept whole, but a longer one is cut to 62, not 63: both 64 and 70
    // typed characters end as 62. The last case leaves the 62-character name that the tree check
    // below expects.
    for (const Case& c : {Case{63, 63}, Case{64, 62}, Case{70, 62}}) {
        ASSERT_TRUE(edit(4, std::wstring(c.typed, L'w')));
        EXPECT_EQ(value(4).size(), c.kept) << c.typed;
        EXPECT_EQ(std::wstring(current().name).size(), c.kept) << c.typed;
    }
    EXPECT_EQ(platToUtf8(pane_.Tree().GetItemText(pane_.Tree().GetSelectedItem())), std::string(62, 'w'))
        << "the renamed component keeps its place in the tree";
    pane_.SelectComponent(0);
    // A margin that is too small is accepted and raised, not refused: 0.05 is typed, the edit
    // succeeds, and both the grid and the model then hold 0.1.
    ASSERT_TRUE(edit(102, L"0.05"));
    EXPECT_EQ(value(102), L"0.1");
    tagGUIPackParams params{};
    ASSERT_EQ(guiGetVmProperty(&params), 0);
    EXPECT_DOUBLE_EQ(params.dbls[0], 0.1);
}

TEST_F(VmPane, AddedComponentsGoUnderTheSelectionAndADeletedOneLeavesItsChildrenToItsParent)
{
    loadModel();
    create();
    pane_.UpdateTree();
    pane_.SelectComponent(3);
    // The new component becomes both current and selected. That is why the second OnAddComponent
    // below lands under the first one and not under the table.
    pane_.OnAddComponent();
    const long added = guiGetCurVmCompID();
    ASSERT_GT(added, 5);
    EXPECT_EQ(current().parent, 3);
    EXPECT_EQ(pane_.Tree().SelectedComponent(), added);
    EXPECT_EQ(platToUtf8(pane_.Tree().GetItemText(pane_.Tree().GetParentItem(pane_.Tree().GetSelectedItem()))),
              "table");

    pane_.OnAddComponent();
    const long grandchild = guiGetCurVmCompID();
    ASSERT_GT(grandchild, added);
    // Adding the grandchild moved the selection to it, so the middle component has to be selected
    // again before the delete. Deleting it resets the selection to the machine, number 0.
    pane_.SelectComponent(added);
    pane_.OnDeleteComponent();
    EXPECT_EQ(guiGetCurVmCompID(), 0);
    EXPECT_EQ(pane_.Tree().SelectedComponent(), 0);
    const std::string tree = vmTreeText(pane_.Tree());
    // The line break is part of the search text so that a number such as 6 does not match the
    // start of 60.
    EXPECT_EQ(tree.find("#" + std::to_string(added) + "\n"), std::string::npos) << tree;
    // Four spaces put the grandchild one level below the table, and it must follow the table's
    // line directly: its default name starts with a capital C and sorts ahead of fixture.
    EXPECT_NE(tree.find("  table #3\n    Component " + std::to_string(grandchild)), std::string::npos)
        << "the added component's child now stands on the table\n" << tree;

    // a component straight on the machine has no parent for its children: refused, and the
    // tree stays as the model has it
    pane_.SelectComponent(3);
    pane_.OnDeleteComponent();
    EXPECT_EQ(vmTreeText(pane_.Tree()), tree);
    EXPECT_EQ(pane_.Tree().SelectedComponent(), 0);
}

TEST_F(VmPane, JoggingZDownReportsTheHeadOnTheTableAndThenTheOverStroke)
{
    ASSERT_EQ(setMachineCollisionSwitch(true), 0); // as loading the machine definition does
    loadModel();
    create();
    pane_.FillAxisCombo();
    using Choices = std::vector<std::pair<std::wstring, long>>;
    EXPECT_EQ(pane_.AxisChoices(), (Choices{{L"1:X", 0}, {L"2:Y", 1}, {L"3:Z", 2}}));
    EXPECT_EQ(pane_.JogAxis(), 0) << "the first fill takes axis 0";
    pane_.SetJogAxis(2);
    pane_.FillAxisCombo();
    EXPECT_EQ(pane_.JogAxis(), 2) << "a refill keeps the chosen axis";
    // Sets the jog step to 100, so the three jogs down reach Z -100, -200 and -300. The second is
    // still inside the -220 limit, which keeps the contact message apart from the over-stroke
    // message of the third.
    ASSERT_EQ(guiSetVmProperty(L"100", 104), 0);
    // the messages the jogs added, as the message pane words them
    const auto newMessages = [](long& seen) {
        std::wstring text;
        const long count = guiGetMessageTotalCount();
        for (long row = seen; row < count; ++row)
            if (const tagMessage* message = guiGetMessage(row))
                text += std::wstring(message->text) + L" " + message->detail + L"\n";
        seen = count;
        return platToUtf8(text);
    };
    long seen = guiGetMessageTotalCount();
    pane_.Jog(-1);
    EXPECT_EQ(newMessages(seen), "") << "100 down the head is still clear";
    pane_.Jog(-1);
    const std::string contact = newMessages(seen);
    EXPECT_NE(contact.find("head meets table"), std::string::npos) << contact;
    pane_.Jog(-1);
    const std::string stroke = newMessages(seen);
    EXPECT_NE(stroke.find("Z at -300.000, limits -220.000 to 0.000"), std::string::npos) << stroke;
    EXPECT_GT(host_.errorLists, 0);
    pane_.Jog(0);
}

} // namespace

// The shape item's button opens the shape form on the component's shape: Cancel changes
// nothing, a confirmed shape reaches the model and is shown as read back, and a file the
// model cannot read as the shape leaves the item showing the shape it had.
TEST_F(VmPane, TheShapeItemsDialogSendsTheConfirmedShapeToTheModel)
{
    loadModel();
    create();
    pane_.UpdateTree();
    pane_.SelectComponent(3);
    ASSERT_EQ(value(3), L"Box");
    const auto shape = [] {
        tagGUIPackParams block{};
        EXPECT_EQ(guiGetVmCompShape(&block), 0);
        return block;
    };
    // The responder is added first because the button click opens the dialog and the responder has
    // to be waiting by then. It copies act and result, as it is stored beyond this call's
    // arguments. For IDOK it runs the form's own OnOK and, if that ended the form, passes on the
    // form's result; for IDCANCEL nothing in the form is confirmed.
    const auto play = [this](std::function<void(CSetWrkJigShape&)> act, INT_PTR result) {
        boxes_.AddResponder(CSetWrkJigShape::IDD, [act, result](CDialogEx& dialog) -> INT_PTR {
            auto& form = static_cast<CSetWrkJigShape&>(dialog);
            act(form);
            if (result == IDOK)
                form.OnOK();
            return form.IsEnded() ? form.m_nModalResult : result;
        });
        return pane_.Property().ClickButtonOfRow(rowOf(3));
    };
    // Remembered so that the later check can show that confirming a new size leaves the kind of
    // shape as it was.
    const int opened = shape().ints[0];
    constexpr UINT kIgesKind = 1467, kStepKind = 1468;
    ASSERT_TRUE(play(
        [](CSetWrkJigShape& form) {
            EXPECT_TRUE(form.IsShown(kStepKind)) << "a component may be a STEP model";
            EXPECT_FALSE(form.IsShown(kIgesKind));
            form.FormTyped(CSetWrkJigShape::kValue, L"640");
        },
        IDCANCEL));
    EXPECT_EQ(shape().dbls[0], 500.0) << "Cancel sends nothing";
    boxes_.AddResponder(CSetWrkJigShape::IDD, [](CDialogEx& dialog) -> INT_PTR {
        EXPECT_FALSE(static_cast<CSetWrkJigShape&>(dialog).IsShown(kStepKind)) << "a stock or jig is no STEP model";
        return IDCANCEL;
    });
    tagGUIPackParams stock{};
    // Opens the same form directly, without the pane, to show that the STEP choice depends on how
    // the form is opened. The responder just above answers this run.
    CSetWrkJigShape().RunModal(0, false, &stock);

    ASSERT_TRUE(play(
        [](CSetWrkJigShape& form) {
            EXPECT_EQ(form.Control(CSetWrkJigShape::kValue).text, L"500.0") << "the form opens on the model's shape";
            form.FormTyped(CSetWrkJigShape::kValue, L"640");
        },
        IDOK));
    EXPECT_EQ(shape().ints[0], opened);
    EXPECT_EQ(shape().dbls[0], 640.0);
    EXPECT_EQ(value(3), L"Box");

    // An existing file that is not a shape, so the form can be confirmed and the refusal comes
    // from the model. The size must then still be the 640 sent by the previous step.
    const std::wstring notAShape = examplePath("mill3.mch");
    ASSERT_TRUE(play(
        [&notAShape](CSetWrkJigShape& form) {
            form.FormClicked(1463); // the STL kind
            form.FormTyped(CSetWrkJigShape::kFile, notAShape);
        },
        IDOK));
    EXPECT_EQ(value(3), L"Box") << "the model kept the box";
    EXPECT_EQ(shape().dbls[0], 640.0);
    EXPECT_GE(host_.errorLists, 1) << "the model's message is shown";
}

// The batch add's list of a folder: each pattern's files in turn, sorted by name whatever the
// case; OK hands back the ticked files. The pane then makes one component per file under the
// selected item, named after the file, a file the model cannot read getting a 100 mm box;
// Cancel keeps the remembered folder.
TEST_F(VmPane, TheBatchAddMakesAComponentPerTickedFileNamedAfterIt)
{
    const std::string folder = scratch_.path().string() + "/shapes";
    // A folder whose name fits the pattern, to prove that the list takes files and not folders.
    std::filesystem::create_directories(folder + "/sub.stl");
    {
        // a closed tetrahedron
        const char* corners[4] = {"0 0 0", "10 0 0", "0 10 0", "0 0 10"};
        // The corners of each face run counter-clockwise seen from outside, so neighbouring faces
        // pass their shared edge in opposite directions. The enclosing block closes the file
        // before anything reads it.
        const int faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
        std::ofstream stl(folder + "/b.stl");
        stl << "solid b\n";
        for (const auto& face : faces) {
            stl << "facet normal 0 0 0\nouter loop\n";
            for (int corner : face)
                stl << "vertex " << corners[corner] << "\n";
            stl << "endloop\nendfacet\n";
        }
        stl << "endsolid b\n";
    }
    // The two shape names hold text that is no shape, which does not matter to the list, as it
    // goes by name. The .txt file must not be listed at all.
    for (const char* name : {"A.STL", "c.stl", "notes.txt"})
        std::ofstream(folder + "/" + name) << "not a shape\n";
    // 63 characters plus the terminator just fill the 64-character buffer that the names are read
    // into below.
    const std::wstring longName(63, L'n');
    std::ofstream(platToUtf8(platFromUtf8(folder) + L"/" + longName + L".stl")) << "not a shape\n";

    CVmFileListCtrl files;
    files.Fill(platFromUtf8(folder), CVmCompBatchAdd::PatternsOf(4));
    std::vector<std::wstring> listed;
    for (HTREEITEM item = files.GetRootItem(); item; item = files.GetNextSiblingItem(item))
        listed.push_back(files.GetItemText(item));
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"A.STL", L"b.stl", L"c.stl", longName + L".stl"}))
        << "no folder, the upper-case pattern's file sorted in";
    EXPECT_EQ(CVmCompBatchAdd::ShapeCodeOf(0), CVmCompBatchAdd::ShapeCodeOf(4));
    EXPECT_EQ(CVmCompBatchAdd::ShapeCodeOf(5), 13440);

    loadModel();
    create();
    pane_.UpdateTree();
    pane_.SelectComponent(3);
    // ok also tells the two runs apart: the confirmed run has to come first and finds the folder
    // field empty, while the cancelled one must open on the folder the first run left behind. The
    // responder copies ok and ticked, and reaches folder by reference.
    const auto play = [&](bool ok, std::vector<std::wstring> ticked) {
        boxes_.AddResponder(IDD_VM_COMP_BATCH_ADD, [&, ok, ticked](CDialogEx& dialog) -> INT_PTR {
            auto& batch = static_cast<CVmCompBatchAdd&>(dialog);
            EXPECT_EQ(batch.Control(CVmCompBatchAdd::kFolder).text, ok ? L"" : platFromUtf8(folder));
            batch.Control(CVmCompBatchAdd::kFolder).text = platFromUtf8(folder);
            // The field's text and the member are both set, as a user's choice of folder would
            // leave them, before FillList builds the list that is then ticked.
            batch.m_strFolder = platFromUtf8(folder);
            batch.FillList();
            CTreeCtrl& list = batch.FileList();
            for (HTREEITEM item = list.GetRootItem(); item; item = list.GetNextSiblingItem(item))
                for (const std::wstring& name : ticked)
                    if (list.GetItemText(item) == name)
                        list.SetCheck(item);
            if (!ok)
                return IDCANCEL;
            batch.OnOK();
            return IDOK;
        });
        pane_.OnPaneDialog(kVmCmdBatchAdd);
    };
    play(true, {L"b.stl", longName + L".stl"});
    // Walks the parent's children by index until the engine gives a number below 1, which marks
    // the end. The result 0 means no child has that name, since real components count from 1.
    const auto childNamed = [](long parent, const std::wstring& name) {
        for (long i = 0;; ++i) {
            const long id = guiGetVmChildCompID(parent, i);
            if (id < 1)
                return 0L;
            wchar_t text[64] = {};
            if (guiGetVmCompName(id, text) == 0 && name == text)
                return id;
        }
    };
    const long fromFile = childNamed(3, L"b");
    const long boxed = childNamed(3, longName);
    ASSERT_GT(fromFile, 0);
    ASSERT_GT(boxed, 0) << "a 63-character name is kept whole";
    EXPECT_EQ(guiGetCurVmCompID(), boxed) << "the last one made is current";
    tagGUIPackParams shape{};
    ASSERT_EQ(guiGetVmCompShape(&shape), 0);
    // The component made from the unreadable file is current here, so this is its fallback box.
    // The code in ints[0] tells the outcomes apart: 8451 for the box, 11904 for b.stl, which was
    // read as a shape.
    EXPECT_EQ(shape.ints[0], 8451);
    EXPECT_EQ(shape.dbls[0], 100.0);
    EXPECT_EQ(shape.dbls[4], 100.0);
    pane_.SelectComponent(fromFile);
    ASSERT_EQ(guiGetVmCompShape(&shape), 0);
    EXPECT_EQ(shape.ints[0], 11904);

    // The file is ticked here too, so the only reason for no new component is the Cancel.
    play(false, {L"c.stl"});
    EXPECT_EQ(childNamed(3, L"c"), 0) << "Cancel adds nothing";
}
