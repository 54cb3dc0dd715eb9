// The DXF overlay's display dialog over the engine's layer table: opening switches the
// overlay on, a loaded drawing lists its layers, the layer table places, colours and shows
// each layer, the overall placement steps and resets, closing waits for a load and switches
// the layer display off.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dxfdlg/dxf_adjust_dlg.h"
#include "dxfdlg/dxf_display_dlg.h"
#include "dxfdlg/dxf_three_view_dlg.h"
#include "foundation/user_messages.h"
#include "gui_dxf.h"
#include "gui_engine.h"
#include "integration/job_session.h"
#include "modal_host.h"
#include "thread_messages.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

using D = CDxfDisplay;
using L = CDxfDisplay3D;
using G = CDxfDisplayGeneral;

// Holds the OUTLINE and HOLES layers the tests look up; PART and BASE are looked up after loading
// kShapes.
const std::wstring kDrawing = platFromUtf8(TX_DXF_DATA_DIR "/outline_holes.dxf");
const std::wstring kShapes = platFromUtf8(TX_DXF_DATA_DIR "/shapes.dxf");

// Asks the engine itself, not the dialog's check box, so a test can tell a switch that only
// changed on screen from one that reached the engine.
bool overlayShown()
{
    auto p = std::make_unique<tagGUIPackParams>();
    guiGetDxfDisplaySetting(D::kSettingShown, p.get());
    return p->flags[0] == 1;
}

// Fetches the table anew on each call, so a check made after a dialog action reads the engine's
// current entries.
std::vector<txDxfLayerDraw>& table() { return *guiGetDxfLayerDraw(); }

// The index serves as a row of the layer list too, because the dialog lists one row per table
// entry in table order. It holds only until the next load or removal. A missing name gives -1, and
// of two layers with one name the first is found.
int rowOf(const std::wstring& name)
{
    for (size_t i = 0; i < table().size(); ++i)
        if (table()[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Message boxes answered with their default, each one kept by string id.
class CountingBoxes : public HeadlessBackend {
public:
    // Drops the text and keeps the id, so checks on the messages do not depend on their wording.
    int MessageBox(const std::wstring&, UINT type, UINT stringId) override
    {
        shown.push_back(stringId);
        return TxDefaultBoxAnswer(type);
    }
    std::vector<UINT> shown;
};

// Runs the dialog against the real engine; only the frame's part is played here, by the callbacks
// in services_. Those callbacks work synchronously, so a test can check the result right after the
// click that caused it.
class DxfDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed start ends SetUp here and the test body is skipped, but TearDown still runs,
        // with dialog_ still null.
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        // the overlay outlives a restart of the engine
        guiAllUnloadDxfDisplay();
        // The placement test counts on a zero start: one step of 10 downwards must give exactly
        // -10.
        guiBuildMcDxfDisplay({0, 0, 0}, {0, 0, 0});
        AfxSetBackend(&backend_);
        // The callbacks have to be in place before the dialog is constructed from services_ at the
        // end of SetUp.
        services_.redrawViews = [this] { ++redraws_; };
        services_.closed = [this] { ++closed_; };
        // An empty next_ plays the user cancelling the file choice. Otherwise the path set by
        // load() is handed over, with all layers requested.
        services_.chooseDrawing = [this](CWnd*, std::wstring& path, bool& all) {
            if (next_.empty())
                return false;
            path = next_, all = true;
            return true;
        };
        // the frame's job, run at once: begin, the engine's load, its result, end
        services_.startLoad = [this](CWnd* owner, const std::wstring& path, bool all) {
            // LPARAM 1 announces the load and 0 ends it. With holdLoad_ set only the first message
            // is sent, which leaves the dialog in its loading state until the test sends the rest.
            owner->SendMessage(UM_THREAD_BUSY, 1, 1);
            if (holdLoad_)
                return true;
            const long result = guiLoadDxfDisplay(path.c_str(), all ? 1 : 0);
            // Busy ends before the result arrives; the test that holds a load sends its messages
            // by hand in this same order.
            owner->SendMessage(UM_THREAD_BUSY, 1, 0);
            owner->SendMessage(UM_THREAD_RESULT, 0, static_cast<LPARAM>(result));
            return true;
        };
        // the frame: leaving the adjustment's pick mode ends it
        services_.setPickMode = [this](long mode, bool) {
            // True only on the change from a mode with the adjust bit to one without it: from
            // PICKMODE_DXF_ADJUST to 0 it is true, from 0 to 0 it is false. The new mode is stored
            // before EndPick is called, so a further mode change made from there does not count as
            // leaving again.
            const bool leaving = (pickMode_ & PICKMODE_DXF_ADJUST) && !(mode & PICKMODE_DXF_ADJUST);
            pickMode_ = mode;
            if (leaving)
                dialog_->EndPick();
        };
        // two point sources: the origin, and a point away from it
        services_.pointSources = [] { return std::vector<std::wstring>{L"Origin", L"Corner"}; };
        // Counts its calls, so a test can show that a source was not even asked. Index 0 gives the
        // origin and every other index gives (4, 5, 6).
        services_.pointFromSource = [this](int index, txpos& point) {
            ++sourceAsked_;
            point = index == 0 ? txpos{0, 0, 0} : txpos{4, 5, 6};
            return true;
        };
        dialog_ = std::make_unique<D>(services_);
        ASSERT_TRUE(dialog_->CreateModeless(D::IDD, nullptr));
    }
    // The dialog goes first, while the engine and the message box backend it may call are still
    // there. The backend is detached before backend_ itself is destroyed with the fixture.
    void TearDown() override
    {
        dialog_.reset();
        AfxSetBackend(nullptr);
        guiTermDll();
    }
    // Takes the user's route: the click asks chooseDrawing for next_, startLoad loads it and sends
    // the messages back. The lists are therefore up to date on return, unless holdLoad_ is set.
    void load(const std::wstring& path)
    {
        next_ = path;
        dialog_->FormClicked(D::kLoad);
    }
    // The edit that the user commits in a layer cell.
    void editCell(int row, int column, const std::wstring& typed)
    {
        // pszText needs a writable buffer, hence the copy. SendMessage returns only after the edit
        // is handled, so the local text and structure live long enough.
        std::wstring text = typed;
        NMLVDISPINFOW edit{};
        edit.item.iItem = row, edit.item.iSubItem = column, edit.item.pszText = text.data();
        // WPARAM carries the address of the edited list, which tells the layer table's messages
        // from those of the drawing list.
        dialog_->SendMessage(UM_LIST_ENDEDIT, reinterpret_cast<WPARAM>(&layers()), reinterpret_cast<LPARAM>(&edit));
    }
    void clickLayer(int row, int column, bool onButton)
    {
        // onButton marks a click on the cell's check box rather than on its text. The row is
        // selected separately, because the message sent here only reports the click.
        TXLISTCLICK click{row, column, onButton ? TRUE : FALSE, FALSE, 0, 0};
        layers().SelectItem(row);
        dialog_->SendMessage(UM_LIST_CLICK, reinterpret_cast<WPARAM>(&layers()), reinterpret_cast<LPARAM>(&click));
    }
    // OnMenu takes a position in the menu, not a command id, so the id is first looked up in
    // kMenuCommands. It must be an entry of that table, since the search stops only on a match.
    void command(UINT id)
    {
        int item = 0;
        while (L::kMenuCommands[item] != id)
            ++item;
        dialog_->OnMenu(L::kCommands, item);
    }
    CTxListCtrlEx& drawings() { return dialog_->List(D::kList); }
    CTxListCtrlEx& layers() { return dialog_->List(L::kList); }
    std::wstring cell(CTxListCtrlEx& list, int row, int column) { return list.GetCellInfo(row, column).strText; }

    const TempFolder scratch_{"dxf-display-"};
    CountingBoxes backend_;
    TxDxfServices services_;
    std::unique_ptr<D> dialog_;
    std::wstring next_;
    bool holdLoad_ = false;
    int redraws_ = 0, closed_ = 0;
    long pickMode_ = 0;
    int sourceAsked_ = 0;
};

TEST_F(DxfDisplay, OpeningShowsTheOverlayAndALoadListsTheDrawingAndItsLayers)
{
    EXPECT_TRUE(overlayShown());
    EXPECT_TRUE(dialog_->Control(D::kShown).checked);
    EXPECT_FALSE(dialog_->Control(D::kList).enabled) << "no drawing yet";
    EXPECT_FALSE(dialog_->IsShown(D::kProgress));

    load(kDrawing);
    ASSERT_EQ(drawings().GetItemCount(), 1);
    EXPECT_EQ(cell(drawings(), 0, 0), kDrawing);
    ASSERT_GE(rowOf(L"OUTLINE"), 0);
    ASSERT_GE(rowOf(L"HOLES"), 0);
    // Column 1 is the drawing's number of layers; with a single drawing loaded that equals the
    // size of the whole table.
    EXPECT_EQ(cell(drawings(), 0, 1), std::to_wstring(table().size()));
    EXPECT_EQ(layers().GetItemCount(), static_cast<int>(table().size()));
    EXPECT_TRUE(dialog_->Control(D::kList).enabled);

    // the same file again adds nothing
    load(kDrawing);
    EXPECT_EQ(drawings().GetItemCount(), 1);
    EXPECT_EQ(layers().GetItemCount(), static_cast<int>(table().size()));

    // A different file adds a second row, and the layer list grows along with the engine's table.
    load(kShapes);
    EXPECT_EQ(drawings().GetItemCount(), 2);
    EXPECT_EQ(layers().GetItemCount(), static_cast<int>(table().size()));
}

TEST_F(DxfDisplay, TheOverlaySwitchReachesTheEngineAndGreysTheRest)
{
    load(kDrawing);
    dialog_->FormClicked(D::kShown);
    EXPECT_FALSE(overlayShown());
    // A drawing is loaded, so the switch alone can be what disables the button; the second click
    // below enables it again.
    EXPECT_FALSE(dialog_->Control(D::kRemove).enabled);
    EXPECT_FALSE(dialog_->Control(G::kFirstValue).enabled);
    dialog_->FormClicked(D::kShown);
    EXPECT_TRUE(overlayShown());
    EXPECT_TRUE(dialog_->Control(D::kRemove).enabled);
}

TEST_F(DxfDisplay, CloseWaitsForTheLoadAndThenSwitchesTheLayerDisplayOff)
{
    // startLoad now returns after the busy message, so the dialog waits for a result that the test
    // sends later.
    holdLoad_ = true;
    load(kDrawing);
    EXPECT_TRUE(dialog_->IsShown(D::kProgress));
    EXPECT_FALSE(dialog_->Control(D::kLoad).enabled);
    dialog_->OnCancel();
    EXPECT_FALSE(dialog_->IsEnded()) << "a load is under way";
    EXPECT_EQ(closed_, 0);

    // The test takes over the frame's part: it loads the file, ends the busy state and reports 0,
    // the value a successful load returns.
    ASSERT_EQ(guiLoadDxfDisplay(kDrawing.c_str(), 1), 0);
    dialog_->SendMessage(UM_THREAD_BUSY, 1, 0);
    dialog_->SendMessage(UM_THREAD_RESULT, 0, 0);
    EXPECT_EQ(drawings().GetItemCount(), 1);
    // The refused cancel left closed_ at 0; this one, with no load running, ends the dialog and
    // reports closing exactly once.
    dialog_->OnCancel();
    EXPECT_TRUE(dialog_->IsEnded());
    EXPECT_EQ(closed_, 1);
    EXPECT_EQ(table().size(), static_cast<size_t>(layers().GetItemCount())) << "the drawings stay loaded";
}

TEST_F(DxfDisplay, RemovingNeedsASelectionAndRemovingAllLeavesAnEmptyDisabledList)
{
    load(kDrawing);
    load(kShapes);
    // Clears whatever selection the two loads may have left, so that Remove really meets none.
    drawings().ClearSelection();
    dialog_->FormClicked(D::kRemove);
    EXPECT_EQ(drawings().GetItemCount(), 2);

    // Row 0 is kDrawing, the first one loaded. Once it is gone, kShapes moves up to row 0 and
    // OUTLINE must have left the engine's table as well.
    drawings().SelectItem(0);
    dialog_->FormClicked(D::kRemove);
    ASSERT_EQ(drawings().GetItemCount(), 1);
    EXPECT_EQ(cell(drawings(), 0, 0), kShapes);
    EXPECT_LT(rowOf(L"OUTLINE"), 0);

    dialog_->FormClicked(D::kRemoveAll);
    EXPECT_EQ(drawings().GetItemCount(), 0);
    EXPECT_EQ(layers().GetItemCount(), 0);
    EXPECT_FALSE(dialog_->Control(D::kList).enabled);
}

TEST_F(DxfDisplay, TheLayerTableEditsTheEnginesEntries)
{
    load(kDrawing);
    // Both indexes stay usable for the whole test, because nothing is loaded or removed after
    // this.
    const int outline = rowOf(L"OUTLINE"), holes = rowOf(L"HOLES");
    ASSERT_GE(outline, 0);

    // the check box of the name hides and shows the layer
    clickLayer(holes, 0, true);
    EXPECT_EQ(table()[holes].visible, 0);
    EXPECT_EQ(layers().GetCellInfo(holes, 0).nButtonState & DFCS_CHECKED, 0u);
    clickLayer(holes, 0, true);
    EXPECT_EQ(table()[holes].visible, 1);

    // The cases build on each other: each expectation keeps the values typed before it. After 12.5
    // in column 1 and -4 in column 3, the 30 in column 5 must turn the layer about Y and leave the
    // translation at x 12.5, z -4. Reordering the cases would break them.
    struct Case {
        int column;
        const wchar_t* typed;
        txpos translation, rotation;
    } const cases[] = {
        {1, L"12.5", {12.5, 0, 0}, {0, 0, 0}},
        {3, L"-4", {12.5, 0, -4}, {0, 0, 0}},
        {5, L"30", {12.5, 0, -4}, {0, 30, 0}},
        {2, L"north", {12.5, 0, -4}, {0, 30, 0}}, // no number reads as 0
    };
    for (const Case& c : cases) {
        editCell(outline, c.column, c.typed);
        const txDxfLayerDraw& e = table()[outline];
        EXPECT_EQ(e.translation.x, c.translation.x) << c.column;
        EXPECT_EQ(e.translation.z, c.translation.z) << c.column;
        EXPECT_EQ(e.rotation.y, c.rotation.y) << c.column;
    }
    // The cell shows the number in the dialog's own format rather than the typed text.
    EXPECT_EQ(cell(layers(), outline, 1), dialog_->Format(12.5));

    // in the automatic colour the column shows the colour the file gives the layer
    EXPECT_EQ(layers().GetCellInfo(outline, 7).clrBack, RGB(255, 0, 0));
    EXPECT_EQ(layers().GetCellInfo(holes, 7).clrBack, RGB(0, 255, 0));

    // the colour column changes the colour only
    editCell(outline, 7, std::to_wstring(RGB(10, 20, 30)));
    EXPECT_EQ(table()[outline].red, 10);
    EXPECT_EQ(table()[outline].green, 20);
    EXPECT_EQ(table()[outline].blue, 30);
    EXPECT_EQ(table()[outline].translation.x, 12.5);
    EXPECT_EQ(layers().GetCellInfo(outline, 7).clrBack, RGB(10, 20, 30));
}

TEST_F(DxfDisplay, TheLayerCommandsCopyPasteResetAndShow)
{
    load(kDrawing);
    const int outline = rowOf(L"OUTLINE"), holes = rowOf(L"HOLES");
    // Column 1 is the translation along X and column 4 the rotation about X, so the copied layer
    // has a value in both halves of its placement.
    editCell(outline, 1, L"5");
    editCell(outline, 4, L"90");

    layers().SelectItem(holes);
    command(L::kPaste);
    EXPECT_EQ(table()[holes].translation.x, 0) << "nothing was copied yet";

    layers().SelectItem(outline);
    command(L::kCopy);
    layers().SelectItem(holes);
    command(L::kPaste);
    EXPECT_EQ(table()[holes].translation.x, 5);
    EXPECT_EQ(table()[holes].rotation.x, 90);

    // HOLES is still selected and holds the pasted 5 and 90, so the zeros below can only come from
    // the reset.
    command(L::kResetPlacement);
    EXPECT_EQ(table()[holes].translation.x, 0);
    EXPECT_EQ(table()[holes].rotation.x, 0);
    EXPECT_EQ(table()[outline].translation.x, 5) << "only the selected layer";

    // Showing the selected layers also hides the others: HOLES stays visible while OUTLINE goes
    // from 1 to 0.
    command(L::kShowSelected);
    EXPECT_EQ(table()[holes].visible, 1);
    EXPECT_EQ(table()[outline].visible, 0);
    layers().ClearSelection();
    command(L::kShowSelected);
    EXPECT_EQ(table()[holes].visible, 0) << "nothing selected hides every layer";
    command(L::kShowAll);
    // Visible is 1 or 0, so a sum of 2 means that both layers show and 0 that neither does.
    EXPECT_EQ(table()[holes].visible + table()[outline].visible, 2);
    command(L::kHideAll);
    EXPECT_EQ(table()[holes].visible + table()[outline].visible, 0);
}

TEST_F(DxfDisplay, SelectingADrawingTintsItsLayers)
{
    // The load order matters: kShapes takes row 0 and kDrawing row 1, the row clicked below.
    load(kShapes);
    load(kDrawing);
    const int outline = rowOf(L"OUTLINE"), part = rowOf(L"PART");
    ASSERT_GE(part, 0);
    TXLISTCLICK click{1, 0, FALSE, FALSE, 0, 0};
    dialog_->SendMessage(UM_LIST_CLICK, reinterpret_cast<WPARAM>(&drawings()), reinterpret_cast<LPARAM>(&click));
    // Checks a placement column, because the background of column 7 shows the layer's own colour.
    EXPECT_EQ(layers().GetCellInfo(outline, 1).clrBack, L::kSelectedDrawingBack);
    EXPECT_NE(layers().GetCellInfo(part, 1).clrBack, L::kSelectedDrawingBack);
}

TEST_F(DxfDisplay, TheOverallPlacementStepsTypesAndResets)
{
    // Axis entries count in step with the value fields from kFirstValue: 0 is X, 1 is Y, and 3 is
    // the rotation about X. Entry 3 therefore changes the field kFirstValue + 3.
    dialog_->FormSelected(G::kAxis, 3); // A
    dialog_->FormClicked(G::kDown);
    EXPECT_EQ(guiGetDxfDisplayRot().x, -10);
    EXPECT_EQ(dialog_->Control(G::kFirstValue + 3).text, dialog_->Format(-10));

    // A typed step replaces the 10 used above, so a single click up takes Y from 0 to 2.5.
    dialog_->FormTyped(G::kStep, L"2.5");
    dialog_->FormSelected(G::kAxis, 1); // Y
    dialog_->FormClicked(G::kUp);
    EXPECT_EQ(guiGetDxfDisplayTrans().y, 2.5);

    dialog_->FormTyped(G::kFirstValue, L"7");
    EXPECT_EQ(guiGetDxfDisplayTrans().x, 7);
    // Text that is no number counts as 0: X drops from 7 to 0, and the field is rewritten to
    // match.
    dialog_->FormTyped(G::kFirstValue, L"seven");
    EXPECT_EQ(guiGetDxfDisplayTrans().x, 0);
    EXPECT_EQ(dialog_->Control(G::kFirstValue).text, dialog_->Format(0));

    dialog_->OnMenu(G::kSource, 0); // reset
    EXPECT_EQ(guiGetDxfDisplayTrans().y, 0);
    EXPECT_EQ(guiGetDxfDisplayRot().x, 0);

    // The list starts at width 1, so entry 2 stands for width 3.
    dialog_->FormSelected(G::kLineWidth, 2);
    EXPECT_EQ(guiGetDxfDisplayLineWidth(), 3);
}

TEST_F(DxfDisplay, TheLayerInformationCountsEachLayersEntities)
{
    load(kDrawing);
    CDxfLayerInfo info;
    info.OnInitDialog();
    // Rows follow the table's order, which lets rowOf index them. A shorter list has to stop the
    // test here, before it is indexed.
    ASSERT_EQ(info.Rows().size(), table().size());
    const auto& outline = info.Rows()[static_cast<size_t>(rowOf(L"OUTLINE"))];
    const auto& holes = info.Rows()[static_cast<size_t>(rowOf(L"HOLES"))];
    EXPECT_EQ(outline.counts[kDxfLwPolyline], 2);
    EXPECT_EQ(holes.counts[kDxfCircle], 6);
    EXPECT_EQ(holes.counts[kDxfLine], 0);
}

// The three views: nothing to place before the base circle; the circle's dialog refuses a
// missing or non-positive value and a layer without one such circle, and takes the base
// layer into the XY plane; a side plane's layer chosen empty clears it; OK gives the layer
// placement back to the display dialog.
TEST_F(DxfDisplay, TheThreeViewsStartFromTheBaseCircle)
{
    using T = CDxfDisplay3View;
    using B = CDxfBaseCircle;
    load(kShapes);
    const int base = rowOf(L"BASE"), part = rowOf(L"PART");
    ASSERT_GE(base, 0);
    dialog_->FormClicked(L::kThreeViews);
    T* views = dialog_->ThreeViews();
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views->List(T::kList).GetItemCount(), 0);
    EXPECT_FALSE(views->Control(T::kList).enabled);

    // The last case has to be the one that succeeds, because the checks after the loop read the
    // planes it creates. A message of 0 does not by itself mean success: PART gets no message of
    // the dialog's own and still must not end it.
    struct Case {
        int layer;
        const wchar_t *diameter, *colour;
        UINT message; // 0: taken
    } const cases[] = {
        {-1, L"20", L"1", 25043},
        {base, L"", L"1", 25043},
        {base, L"0", L"1", 40069},
        {base, L"20", L"", 25043},
        {part, L"20", L"1", 0}, // no such circle: the engine's messages, the dialog stays
        {base, L"20", L"1", 0},
    };
    for (const Case& c : cases) {
        bool ended = false;
        // Emptied for each case, so the comparison sees only the boxes of this attempt.
        backend_.shown.clear();
        // The responder runs inside FormClicked below, when the modal dialog opens, and so may
        // write to the local ended. A refused OK is answered with IDCANCEL, which lets the modal
        // call return.
        backend_.AddResponder(B::IDD, [&](CDialogEx& dialog) {
            auto& circle = static_cast<B&>(dialog);
            circle.FormSelected(B::kLayer, c.layer);
            circle.FormTyped(B::kDiameter, c.diameter);
            circle.FormTyped(B::kColour, c.colour);
            circle.OnOK();
            ended = circle.IsEnded();
            return ended ? IDOK : IDCANCEL;
        });
        views->FormClicked(T::kBaseCircle);
        SCOPED_TRACE(platToUtf8(c.diameter));
        EXPECT_EQ(ended, c.layer == base && c.message == 0 && c.colour[0] != 0);
        // The boxes are not compared when message is 0, because the PART case brings the engine's
        // own.
        if (c.message)
            EXPECT_EQ(backend_.shown, std::vector<UINT>{c.message});
    }
    ASSERT_EQ(views->List(T::kList).GetItemCount(), 5);
    EXPECT_TRUE(views->Control(T::kList).enabled);
    EXPECT_EQ(views->List(T::kList).GetCellInfo(0, 1).strText, L"BASE");
    EXPECT_EQ(views->List(T::kList).GetCellInfo(0, 1).nEditKind, kListEditNone) << "the base comes from the circle";

    // a side plane: a layer without the circle stays hidden, the empty item clears it
    std::wstring partName = L"PART", none;
    NMLVDISPINFOW edit{};
    edit.item.iItem = 1, edit.item.iSubItem = 1, edit.item.pszText = partName.data();
    views->SendMessage(UM_LIST_ENDEDIT, reinterpret_cast<WPARAM>(&views->List(T::kList)), reinterpret_cast<LPARAM>(&edit));
    EXPECT_EQ(views->Drawing()->planes[1].shown, 0);
    // An empty string still has a valid data() pointer, so the handler receives empty text and not
    // a null pointer. The plane's layer becomes -1, which means none.
    edit.item.pszText = none.data();
    views->SendMessage(UM_LIST_ENDEDIT, reinterpret_cast<WPARAM>(&views->List(T::kList)), reinterpret_cast<LPARAM>(&edit));
    EXPECT_EQ(views->Drawing()->planes[1].layer, -1);

    // the copy of a plane's offset carries no turn into the layer table's paste
    std::wstring five = L"5";
    // Row 2 is planes[2], and column 2 is the first component of its offset.
    edit.item.iItem = 2, edit.item.iSubItem = 2, edit.item.pszText = five.data();
    views->SendMessage(UM_LIST_ENDEDIT, reinterpret_cast<WPARAM>(&views->List(T::kList)), reinterpret_cast<LPARAM>(&edit));
    EXPECT_EQ(views->Drawing()->planes[2].offset[0], 5);
    views->List(T::kList).SelectItem(2);
    views->OnMenu(T::kCommands, 2); // copy
    // The copy lands in the display dialog's clipboard, the one the layer table pastes from. Both
    // halves must be present before they are dereferenced below.
    ASSERT_TRUE(dialog_->Clipboard().Full());
    EXPECT_EQ(dialog_->Clipboard().translation->x, 5);
    EXPECT_EQ(dialog_->Clipboard().rotation->x, 0);

    views->OnOK();
    EXPECT_TRUE(views->IsEnded());
    EXPECT_EQ(dialog_->ThreeViews(), nullptr);
    auto mode = std::make_unique<tagGUIPackParams>();
    guiGetDxfDisplaySetting(D::kSettingMode, mode.get());
    EXPECT_EQ(mode->ints[0], D::kModeLayers);
}

// The two-point adjustment picks in its own mode; until a base point is picked the target
// cannot be typed and Move moves nothing; Cancel leaves the mode and ends it.
TEST_F(DxfDisplay, TheAdjustmentWaitsForItsBasePointAndEndsWithItsPickMode)
{
    using A = CDxfAdjust;
    load(kDrawing);
    const int outline = rowOf(L"OUTLINE");
    dialog_->FormClicked(L::kAdjust);
    A* adjust = dialog_->Adjust();
    ASSERT_NE(adjust, nullptr);
    // Opening the adjustment has already called setPickMode, and the base switch starts switched
    // on.
    EXPECT_EQ(pickMode_, PICKMODE_DXF_ADJUST);
    EXPECT_TRUE(adjust->Control(A::kPickBase).checked);
    EXPECT_FALSE(adjust->Control(A::kPickTarget).enabled);
    EXPECT_FALSE(adjust->Control(A::kTargetX).enabled);

    adjust->FormTyped(A::kTargetX, L"10");
    EXPECT_EQ(adjust->Target().x, 0) << "no target before the base point";
    // the point sources offer the frame's places, only once a base point is picked
    for (UINT id : {A::kTargetFromSource, A::kAxisFromSource, A::kAxisFromSource + 1, A::kAxisFromSource + 2}) {
        EXPECT_EQ(adjust->Control(id).items, (std::vector<std::wstring>{L"Origin", L"Corner"})) << id;
        EXPECT_FALSE(adjust->Control(id).enabled) << id;
        adjust->FormSelected(id, 1);
    }
    // Four sources were chosen and none was asked; entry 1 would have moved the target to x = 4.
    EXPECT_EQ(sourceAsked_, 0);
    EXPECT_EQ(adjust->Target().x, 0);
    EXPECT_FALSE(adjust->Control(A::kReset).visible);
    EXPECT_FALSE(adjust->Control(A::kSpare).visible);
    // the pick switches: a picture that shows whether each is on, and a tooltip saying what it picks
    const auto picture = [adjust](UINT id) { return adjust->Control(id).image; };
    ASSERT_NE(picture(A::kPickBase), nullptr);
    ASSERT_NE(picture(A::kPickTarget), nullptr);
    EXPECT_NE(picture(A::kPickBase), picture(A::kPickTarget)) << "the base switch is on, the target's off";
    EXPECT_EQ(picture(A::kPickBase)->width, 16);
    EXPECT_EQ(adjust->Control(A::kPickBase).tooltip, L"Pick the base point on the layer in the 3D view");
    EXPECT_EQ(adjust->Control(A::kPickTarget).tooltip, L"Pick the target point in the 3D view");
    // Holding the picture keeps it alive while the switch shows the other one, so the address
    // compared below cannot belong to a new image in reused memory.
    const std::shared_ptr<const TxIcon> on = picture(A::kPickBase);
    adjust->FormClicked(A::kPickBase); // off
    // Pictures are compared by address: both switches share one picture for the off state, and
    // switching on again brings back the earlier one.
    EXPECT_EQ(picture(A::kPickBase), picture(A::kPickTarget));
    adjust->FormClicked(A::kPickBase);
    EXPECT_EQ(picture(A::kPickBase), on);
    adjust->Picked(); // the view holds no pick: nothing changes
    EXPECT_FALSE(adjust->BasePicked());
    adjust->FormClicked(A::kMove);
    EXPECT_EQ(table()[outline].translation.x, 0);

    // Cancel sets a pick mode without the adjust bit, which makes the fixture's setPickMode call
    // EndPick on the display dialog; after that Adjust() returns null.
    adjust->OnCancel();
    EXPECT_EQ(pickMode_, 0);
    EXPECT_EQ(dialog_->Adjust(), nullptr);
    auto mode = std::make_unique<tagGUIPackParams>();
    guiGetDxfDisplaySetting(D::kSettingMode, mode.get());
    EXPECT_EQ(mode->ints[0], D::kModeLayers);

    // with the large image set the switches take the large strip's pictures
    dialog_.reset();
    // Changed between two dialogs, so that the new one is built with the large set: its pictures
    // are 24 wide instead of 16.
    services_.largeImages = true;
    dialog_ = std::make_unique<D>(services_);
    ASSERT_TRUE(dialog_->CreateModeless(D::IDD, nullptr));
    load(kDrawing);
    dialog_->FormClicked(L::kAdjust);
    ASSERT_NE(dialog_->Adjust(), nullptr);
    ASSERT_NE(dialog_->Adjust()->Control(A::kPickBase).image, nullptr);
    EXPECT_EQ(dialog_->Adjust()->Control(A::kPickBase).image->width, 24);
    // Leaves the pick mode while dialog_ still exists, since setPickMode calls EndPick through it.
    dialog_->Adjust()->OnCancel();
}

} // namespace
