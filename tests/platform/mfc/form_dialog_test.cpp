// Dialogs laid out as data: each control kind's state as the user changes it, the data
// exchange that OK runs and Cancel does not, and the layout's texts.
#include "form_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "file_dialog.h"
#include "support/form_gallery.h"

namespace {

using namespace form_gallery;

// Runs dialogs without a screen. The backend answers DoModal with a scripted responder in place of
// a user, and in strict mode a dialog nobody scripted counts as a failure.
class FormDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        enter();
        // Turns a strict failure of the backend into a failure of the running test. The text is
        // narrowed character by character, which keeps plain ASCII readable.
        backend.SetStrictFailure([](const std::wstring& line) { ADD_FAILURE() << std::string(line.begin(), line.end()); });
        AfxSetBackend(&backend);
    }
    // The backend is a member of the fixture, so the global pointer to it is cleared before the
    // fixture is destroyed.
    void TearDown() override { AfxSetBackend(nullptr); }

    // Runs the sample of the template with a responder that plays the user, then presses
    // OK or Cancel; the members afterwards.
    Values run(UINT templateId, const std::function<void(CFormSample&)>& play, bool ok)
    {
        // The responder refers to locals and arguments of this call. That holds because DoModal
        // runs it before the function returns.
        backend.AddResponder(templateId, [&](CDialogEx& dialog) {
            // A cast to a reference throws on a dialog of another type, so the script cannot go on
            // with the wrong one.
            auto& sample = dynamic_cast<CFormSample&>(dialog);
            play(sample);
            // Leaves without OnOK, so the data exchange does not run and the members keep what
            // they had. Both returns are spelled INT_PTR because a lambda needs one return type.
            if (!ok)
                return INT_PTR(IDCANCEL);
            // Copies the state of the controls into the members, which the caller then gets back.
            sample.OnOK();
            return INT_PTR(IDOK);
        });
        CFormSample sample(templateId);
        EXPECT_EQ(sample.DoModal(), ok ? IDOK : IDCANCEL);
        // A script left over would mean that a dialog never opened and its checks never ran.
        EXPECT_EQ(backend.UnusedScripts(), 0u);
        return sample.m;
    }

    HeadlessBackend backend{TxModalPolicy::Strict};
};

// One dialog per kind: what the user does there reaches the member on OK only.
TEST_F(FormDialog, EachKindsUserInputReachesItsMemberOnOkAndNotOnCancel)
{
    const struct {
        const char* what;
        UINT templateId;
        // Plays the user on the open dialog, before OK or Cancel.
        std::function<void(CFormSample&)> play;
        // Receives default values and changes just the members the input should reach; the others
        // are compared with their defaults too.
        std::function<void(Values&)> expect; // from the defaults
    } cases[] = {
        {"label: shows its text, takes nothing", kLabel,
         [](CFormSample& d) {
             EXPECT_EQ(d.FormState(kCaption).text, L"Tools of the current program");
             // Neither typing nor a click changes a label, as the second look at its text shows.
             d.FormTyped(kCaption, L"typed");
             d.FormClicked(kCaption);
             EXPECT_EQ(d.FormState(kCaption).text, L"Tools of the current program");
         },
         [](Values&) {}},
        {"group box: its check box is clicked", kGroupBox,
         [](CFormSample& d) {
             EXPECT_EQ(d.FormState(kStockBox).text, L"Stock");
             EXPECT_TRUE(d.FormState(kKeepStock).checked) << "the member shown";
             d.FormClicked(kKeepStock);
         },
         [](Values& v) { v.keepStock = false; }},
        {"drop-down: typed text that is an item chooses it", kDropDown,
         [](CFormSample& d) {
             EXPECT_EQ(d.FormState(kToolName).selection, 1) << "the member's text is the second item";
             // A text equal to an item's selects that item, here index 2. The next text matches
             // none, so the selection goes to -1 while the text itself is kept and reaches the
             // member.
             d.FormTyped(kToolName, L"T3 ball mill");
             EXPECT_EQ(d.FormState(kToolName).selection, 2);
             d.FormTyped(kToolName, L"T9 new tool");
             EXPECT_EQ(d.FormState(kToolName).selection, -1);
         },
         [](Values& v) { v.toolName = L"T9 new tool"; }},
        {"drop-down: a chosen item is its text", kDropDown, [](CFormSample& d) { d.FormSelected(kToolName, 0); },
         [](Values& v) { v.toolName = L"T1 end mill"; }},
        {"drop-list: an item is chosen", kDropList,
         [](CFormSample& d) {
             EXPECT_EQ(d.FormState(kUnit).text, L"inch");
             // A drop-list ignores typing. Its member is the index of the item, so the choice of m
             // below arrives as 2.
             d.FormTyped(kUnit, L"yard"); // nothing to type into
             d.FormSelected(kUnit, 2);
             EXPECT_EQ(d.FormState(kUnit).text, L"m");
         },
         [](Values& v) { v.unit = 2; }},
        {"drop-list: a choice past the list chooses none", kDropList, [](CFormSample& d) { d.FormSelected(kUnit, 3); },
         [](Values& v) { v.unit = -1; }},
        {"spin: moved within its range", kSpin, [](CFormSample& d) { d.FormMoved(kCount, 12); },
         [](Values& v) { v.count = 12; }},
        {"spin: moved past its range stops at the end", kSpin, [](CFormSample& d) { d.FormMoved(kCount, 99); },
         [](Values& v) { v.count = 20; }},
        {"slider: moved below its range stops at the start", kSlider,
         [](CFormSample& d) {
             EXPECT_EQ(d.FormState(kSpeed).position, 5);
             // The slider's range starts at 0, so -3 ends there and the member falls from 5 to 0.
             d.FormMoved(kSpeed, -3);
         },
         [](Values& v) { v.speed = 0; }},
        {"browse edit: typed", kBrowse, [](CFormSample& d) { d.FormTyped(kFolder, L"/srv/nc"); },
         [](Values& v) { v.folder = L"/srv/nc"; }},
        {"list: a name edited in place, a check box cleared", kList,
         [](CFormSample& d) {
             CTxListCtrlEx& list = d.List(kParts);
             EXPECT_EQ(list.GetItemCount(), 3);
             // Rows count from 0 and the names from 1, so row 1 holds part 2.
             EXPECT_EQ(list.GetCellInfo(1, kPartName).strText, L"part 2");
             // A name needs a double click to open its editor, while the unit and colour cells of
             // the next case open theirs on a single one.
             list.DoubleClick(1, kPartName);
             ASSERT_NE(list.OpenEditor(TxListEditor::Text), nullptr);
             list.OpenEditor(TxListEditor::Text)->text = L"bracket";
             // With false as its second argument the edit ends by keeping the typed text, which
             // then reaches the part's name.
             list.EndEdit(TxListEditor::Text, false, 13);
             // The click with true goes to the row's check box and clears it; no editor is
             // involved.
             list.Click(2, kPartName, true);
         },
         [](Values& v) {
             v.parts[1].name = L"bracket";
             v.parts[2].used = false;
         }},
        {"list: a unit chosen, a colour picked", kList,
         [](CFormSample& d) {
             CTxListCtrlEx& list = d.List(kParts);
             list.Click(0, kPartUnit);
             ASSERT_NE(list.OpenEditor(TxListEditor::Combo), nullptr);
             list.OpenEditor(TxListEditor::Combo)->selection = 1;
             list.Click(0, kPartColour); // the combo stays open until it loses the focus
             ASSERT_NE(list.OpenEditor(TxListEditor::Color), nullptr);
             // The colour editor offers the palette that the dialog supplies for this list.
             EXPECT_EQ(list.OpenEditor(TxListEditor::Color)->palette, cutColours());
             // In a COLORREF the highest of the three bytes is blue, so this is pure blue.
             list.OpenEditor(TxListEditor::Color)->color = 0xFF0000;
             // Commits both editors that are open by now, the combo with its second unit and the
             // colour.
             list.EndAllEdits();
         },
         [](Values& v) {
             v.parts[0].unit = L"inch";
             v.parts[0].colour = 0xFF0000;
         }},
        {"check tree: an item checked, another cleared", kTree,
         [](CFormSample& d) {
             CTxTreeCtrlEx& tree = d.Tree(kAxes);
             const HTREEITEM machine = tree.GetRootItem();
             EXPECT_TRUE(tree.GetCheck(machine));
             // The member lists the items in tree order: the root, its first child, that child's
             // sibling. The root stays checked, the child becomes true and the sibling false.
             d.FormTreeChecked(kAxes, tree.GetChildItem(machine), true);
             d.FormTreeChecked(kAxes, tree.GetNextSiblingItem(tree.GetChildItem(machine)), false);
         },
         [](Values& v) { v.axes = {true, true, false, false}; }},
        {"tab: another tab shown", kTab,
         [](CFormSample& d) {
             EXPECT_EQ(d.FormState(kPages).items.size(), 3u);
             d.FormSelected(kPages, 2);
             EXPECT_EQ(d.FormState(kPages).text, L"Machine");
         },
         [](Values& v) { v.page = 2; }},
        {"colour button: a colour chosen", kColor,
         [](CFormSample& d) {
             EXPECT_EQ(d.FormState(kCutColour).color, static_cast<COLORREF>(-1)) << "automatic";
             d.FormColored(kCutColour, 0x00FF00);
         },
         [](Values& v) { v.cutColour = 0x00FF00; }},
        {"menu button: its item acts at once, on Cancel too", kMenu,
         [](CFormSample& d) {
             EXPECT_EQ(d.FormState(kActions).text, L"Actions");
             // The second item, index 1, leaves the value 2 in the member. The choice after it
             // lies past the menu and does not disturb that.
             d.FormSelected(kActions, 1);
             d.FormSelected(kActions, 3); // past the menu
         },
         [](Values& v) { v.actions = 2; }},
    };
    // Each case runs twice with the same input, once closed with OK and once with Cancel, on a
    // fresh dialog each time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Values expected;
        c.expect(expected);
        EXPECT_TRUE(run(c.templateId, c.play, true) == expected) << "OK";
        Values cancelled;
        // For the kinds other than the menu button this copies the default, so there the cancelled
        // dialog must match untouched values.
        cancelled.actions = expected.actions; // a menu's command is done when chosen
        EXPECT_TRUE(run(c.templateId, c.play, false) == cancelled) << "Cancel";
    }
}

// The image shows the tool list's picture; the preview is a surface the dialog draws into.
TEST_F(FormDialog, TheImageShowsItsPictureAndThePreviewIsDrawnWithGl)
{
    run(kImage,
        [](CFormSample& d) {
            const TxFormControl image = d.FormState(kToolPicture);
            // Inside the lambda a failed assertion ends the script alone; the dialog is still
            // closed with OK afterwards.
            ASSERT_TRUE(image.image);
            EXPECT_EQ(image.image->width, kToolPictureSize);
            EXPECT_EQ(image.image->mask.front(), 1) << "the white corner is transparent";
            // The pixels lie row by row, so the index is row 20 times the width plus column 16.
            EXPECT_EQ(image.image->colour[20 * kToolPictureSize + 16], 0x20A040u) << "the drill's body";
        },
        true);
    run(kPreview,
        [](CFormSample& d) {
            // Skipping leaves this lambda only, so the run still finishes and the dialog closes in
            // the normal way.
            if (!d.PreviewSurface(kStockView))
                GTEST_SKIP() << "no off-screen GL here";
            d.RedrawPreview(kStockView);
            // The single redraw has painted once; the centre pixel is looked at after that, since
            // it is the drawing that fills it.
            EXPECT_EQ(d.paints, 1);
            EXPECT_EQ(d.centre[0], 230) << "the triangle at the centre";
            EXPECT_EQ(d.centre[2], 60);
            // The id here is that of the dialog's template, and no preview control carries it.
            EXPECT_EQ(d.PreviewSurface(kPreview), nullptr) << "not a preview's id";
        },
        true);
}

// A list of ten thousand rows: the owner answers only for the cells asked for, scrolling
// far down and editing there changes the owner's row at once.
TEST_F(FormDialog, ATenThousandRowListAsksOnlyForTheCellsItShowsAndEditsInPlace)
{
    Values v = run(kBigList,
                   [](CFormSample& d) {
                       CTxListCtrlEx& list = d.List(kParts);
                       EXPECT_EQ(list.GetItemCount(), 10000);
                       EXPECT_EQ(d.cellQueries, 0) << "no row was read to fill the list";
                       // Makes row 9400 the top one, so the rows edited below lie far from the
                       // start of the list.
                       list.Scroll(9400);
                       EXPECT_EQ(list.GetTopIndex(), 9400);
                       list.DoubleClick(9876, kPartName);
                       ASSERT_NE(list.OpenEditor(TxListEditor::Text), nullptr);
                       EXPECT_EQ(list.OpenEditor(TxListEditor::Text)->text, L"part 9877");
                       list.OpenEditor(TxListEditor::Text)->text = L"flange";
                       // No explicit end of the edit is needed: the owner's row holds the new name
                       // while the dialog is still open, well before OK.
                       list.Scroll(1); // scrolling commits
                       EXPECT_EQ(d.rows[9876].name, L"flange");
                       EXPECT_EQ(list.GetCellInfo(9876, kPartName).strText, L"flange") << "asked again, not kept";
                       // The whole sequence so far, with an editor opened and a cell read back,
                       // cost at most five queries out of ten thousand rows.
                       EXPECT_LE(d.cellQueries, 5);
                       list.DoubleClick(9877, kPartName);
                       ASSERT_NE(list.OpenEditor(TxListEditor::Text), nullptr);
                       list.OpenEditor(TxListEditor::Text)->text = L"hub";
                       // The message goes to the list with the id of its editor and commits the
                       // open text, with no call to EndEdit.
                       TxSendTo(&list, UM_EDIT_COMMIT, kListEditorId, 0); // the editor commits as an edit does
                       EXPECT_EQ(d.rows[9877].name, L"hub");
                   },
                   true);
    // On OK the edited rows come back in the member with the full row count.
    EXPECT_EQ(v.parts.size(), 10000u);
    EXPECT_EQ(v.parts[9876].name, L"flange");
    EXPECT_EQ(v.parts[9877].name, L"hub");
}

// The browse button opens a file dialog at the edit's text; its choice is the edit's, a
// cancelled choice leaves the edit; a read-only edit does not browse.
TEST_F(FormDialog, TheBrowseButtonPutsTheFileDialogsChoiceIntoTheEdit)
{
    std::wstring openedAt;
    // Entered before the form runs, because the click inside the form opens this dialog on top of
    // it. The check for unused scripts in run covers this responder too.
    backend.AddResponder(kTxFileDialogTemplate, [&](CDialogEx& dialog) {
        auto& chooser = dynamic_cast<CFileDialog&>(dialog);
        openedAt = chooser.m_strInitialPath;
        chooser.m_paths = {L"/srv/nc/part.nc"};
        return INT_PTR(IDOK);
    });
    Values v = run(kBrowse, [](CFormSample& d) { d.FormClicked(kFolder); }, true);
    // The edit's default text, handed to the file dialog as its starting path.
    EXPECT_EQ(openedAt, L"/tmp");
    EXPECT_EQ(v.folder, L"/srv/nc/part.nc");

    backend.AddResponder(kTxFileDialogTemplate, [](CDialogEx&) { return INT_PTR(IDCANCEL); });
    v = run(kBrowse, [](CFormSample& d) { d.FormClicked(kFolder); }, true);
    EXPECT_EQ(v.folder, L"/tmp");

    v = run(kBrowse,
            [](CFormSample& d) {
                // Read-only stops both ways in: the click opens no file dialog, and the typed text
                // below is dropped, so the default folder comes back.
                d.Control(kFolder).readOnly = true;
                d.FormClicked(kFolder); // strict: a file dialog would fail the test
                d.FormTyped(kFolder, L"/x");
            },
            true);
    EXPECT_EQ(v.folder, L"/tmp");
}

// The gallery holds every kind: radio buttons next to each other are one group, a push
// button is the dialog's, a disabled control takes no input, and the layout's caption is
// the dialog's title.
TEST_F(FormDialog, TheGalleryHoldsEveryKindWithRadioGroupsAndDisabledControls)
{
    const Values v = run(kGallery,
                         [](CFormSample& d) {
                             EXPECT_EQ(d.GetWindowText(), L"Form controls");
                             // The dialog takes over one entry for each item of the layout's
                             // table, in the table's order, as the index used next relies on.
                             EXPECT_EQ(d.FormEntries().size(), std::size(kGalleryItems));
                             EXPECT_EQ(d.FormEntries()[1].text, L"Name") << "an edit's label from its string";
                             EXPECT_EQ(d.RadioGroup(kSideLeft), (std::vector<UINT>{kSideLeft, kSideRight}));
                             EXPECT_TRUE(d.FormState(kSideLeft).checked);
                             // Choosing the right button clears the left one, and the member
                             // becomes the chosen button's place in the group, 1.
                             d.FormClicked(kSideRight);
                             EXPECT_FALSE(d.FormState(kSideLeft).checked) << "one of the group at a time";
                             d.FormClicked(kSideRight);
                             EXPECT_TRUE(d.FormState(kSideRight).checked) << "a second click keeps it";
                             // A push button runs its command on each click, so two clicks count
                             // two resets.
                             d.FormClicked(kReset);
                             d.FormClicked(kReset);
                             d.FormTyped(kName, L"bracket");
                             // The three inputs that follow go to controls that are disabled, so
                             // the expected values below leave their members at the defaults.
                             for (UINT id : {kKeepStock, kCount, kUnit})
                                 d.Control(id).enabled = false;
                             d.FormClicked(kKeepStock);
                             d.FormMoved(kCount, 9);
                             d.FormSelected(kUnit, 0);
                         },
                         true);
    Values expected;
    expected.side = 1;
    expected.resets = 2;
    expected.name = L"bracket";
    EXPECT_TRUE(v == expected);
}

// A tab control's pages: a control is shown, and takes the user's input, only while its
// page's tab is chosen; a box on a page holds its page's controls; controls below the tab
// control are on no page.
TEST_F(FormDialog, TabPagesShowTheirControlsOnlyWhileTheirTabIsChosen)
{
    const Values v = run(kTabPages,
                         [](CFormSample& d) {
                             const struct {
                                 // The tab to choose, with the controls that must and must not
                                 // show then. The name field is in each shown list because it lies
                                 // below the tab control, and the box goes together with the
                                 // controls it holds.
                                 int tab;
                                 std::vector<UINT> shown, hidden;
                             } pages[] = {
                                 {0, {kToolName, kCount, kName}, {kStockBox, kKeepStock, kReset, kSpeed}},
                                 {1, {kStockBox, kKeepStock, kReset, kName}, {kToolName, kCount, kSpeed}},
                                 {2, {kSpeed, kName}, {kToolName, kKeepStock}},
                             };
                             for (const auto& page : pages) {
                                 d.FormSelected(kPages, page.tab);
                                 for (UINT id : page.shown)
                                     EXPECT_TRUE(d.IsShown(id)) << "tab " << page.tab << ", " << id;
                                 for (UINT id : page.hidden)
                                     EXPECT_FALSE(d.IsShown(id)) << "tab " << page.tab << ", " << id;
                             }
                             EXPECT_TRUE(d.IsShown(kPages));
                             EXPECT_FALSE(d.IsShown(kParts)) << "not in the layout";

                             // The loop ended on tab 2, so the check box on tab 1 is hidden and
                             // the click does nothing, while the slider does take its 8.
                             d.FormClicked(kKeepStock); // on the stock's page, hidden now
                             d.FormMoved(kSpeed, 8);    // shown
                             d.FormSelected(kPages, 1);
                             d.FormClicked(kReset);
                             d.FormMoved(kSpeed, 2); // hidden again: ignored
                             // An index past the tabs is not ignored: it drops the current choice,
                             // and with it the controls of all the pages.
                             d.FormSelected(kPages, 7); // no such tab: none chosen, no page shown
                             EXPECT_FALSE(d.IsShown(kReset));
                             // Puts a real tab back, so the member ends as 1 and not as the
                             // missing choice.
                             d.FormSelected(kPages, 1);
                         },
                         true);
    Values expected;
    // The 8 from the time the slider was shown; the later move to 2 came while it was hidden.
    expected.speed = 8;
    expected.resets = 1;
    expected.page = 1;
    EXPECT_TRUE(v == expected);
}

// A layout entered again for its template replaces the first; a template without one has
// no controls.
TEST_F(FormDialog, ALaterLayoutOfATemplateReplacesTheEarlierOne)
{
    constexpr UINT kTemplate = 0x7F50;
    // The arrays are static, so they outlast the calls that enter them as layouts.
    static constexpr TxFormItem first[] = {{kName, TxFormKind::Edit, 0, 0, 0}};
    static constexpr TxFormItem second[] = {{kCount, TxFormKind::Spin, 0, 0, 0}, {kSpeed, TxFormKind::Slider, 0, 1, 0}};
    // The test needs an id that no layout has been entered for yet; a dialog made with it has no
    // entries and does not fail.
    EXPECT_EQ(AfxFindFormLayout(kTemplate), nullptr);
    EXPECT_TRUE(CTxFormDialog(kTemplate).FormEntries().empty());
    AfxAddFormLayout({kTemplate, 0, first});
    AfxAddFormLayout({kTemplate, 0, second});
    // Made after both layouts were entered. It is not run, because the entries can be read from a
    // dialog that was just constructed.
    const CTxFormDialog dialog(kTemplate);
    // Two entries and not three: the second layout has taken the place of the first and was not
    // added to it, so the name field is gone.
    ASSERT_EQ(dialog.FormEntries().size(), 2u);
    EXPECT_EQ(dialog.FormEntries()[1].kind, TxFormKind::Slider);
    EXPECT_FALSE(dialog.HasControl(kName));
}

} // namespace
