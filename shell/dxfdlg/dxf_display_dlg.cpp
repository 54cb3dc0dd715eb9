// The DXF overlay's display dialog with its two pages, and the layer information table.
#include "dxfdlg/dxf_display_dlg.h"

#include "dxfdlg/dxf_adjust_dlg.h"
#include "dxfdlg/dxf_three_view_dlg.h"

#include <algorithm>
#include <cwchar>
#include <memory>

#include "gui_dxf_views.h"
#include "gui_hole.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "foundation/user_messages.h"
#include "thread_messages.h"
#include "tx_format.h"
#include "viewtools/view_tool_services.h"
#include "workdlg/wcoord_select.h"
#include "workdlg/work_pos_select.h"

namespace {

using D = CDxfDisplay;
using L = CDxfDisplay3D;
using G = CDxfDisplayGeneral;
constexpr UINT kTextClose = 20209, kTextPath = 2061, kTextName = 20327,
               kTextReading = 40060, kTextLineWidth = 1051, kTextStep = 20608;
// Texts of this dialog without a number of their own elsewhere.
constexpr UINT kTextInfo = 25000, kTextCommands = 25001, kTextFirstCommand = 25002, kTextWhole = 25010,
               kTextFirstSource = 25011, kTextFirstValue = 25014, kTextDown = 25020, kTextUp = 25021, kTextAxis = 25022,
               kTextLayers = 25023, kTextSourceButton = 25024, kTextColour = 25025,
               kTextThreeViews = 25026, kTextAdjust = 25027;

#include "dxfdlg/dxf_display_dlg.txres.inc"

constexpr int kListWidth = 420, kListHeight = 160;

// A fresh value-initialised block for one engine call. The GuiDxf... objects are built on a
// reference to it, so it must outlive them.
std::unique_ptr<tagGUIPackParams> block() { return std::make_unique<tagGUIPackParams>(); }

// A setting's value, or with layers the drawing's number of layers.
long setting(long kind, int index = 0, bool layers = false)
{
    // The drawing's index goes in before the call; the answer is then read from the same block.
    auto p = block();
    const GuiDxfDisplay dxf{*p};
    dxf.drawing() = index;
    guiGetDxfDisplaySetting(kind, p.get());
    return layers ? dxf.layers() : dxf.value();
}

void setSetting(long kind, long value)
{
    // The shown state travels in a 16-bit field of its own, the other settings in the 32-bit
    // value.
    auto p = block();
    const GuiDxfDisplay dxf{*p};
    if (kind == D::kSettingShown)
        dxf.shown() = static_cast<int16_t>(value);
    else
        dxf.value() = static_cast<int32_t>(value);
    guiSetDxfDisplaySetting(kind, p.get());
}

std::wstring drawingPath(int index)
{
    auto p = block();
    const GuiDxfDisplay dxf{*p};
    dxf.drawing() = index;
    guiGetDxfDisplaySetting(D::kSettingPath, p.get());
    // The length is bounded, so a path that fills the whole field without a terminating zero is
    // still read within it.
    return std::wstring(dxf.file(), wcsnlen(dxf.file(), kGuiPathChars));
}

// Returns a reference for reading or writing; an axis other than 0 or 1 gives z.
double& valueOf(txpos& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

void setUpList(CTxListCtrlEx& list, std::initializer_list<std::wstring> headings)
{
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Columns go in only when there are none, so a second set-up of the same list does not double
    // them.
    if (list.GetColumnCount() == 0) {
        int column = 0;
        for (const std::wstring& heading : headings)
            list.InsertColumn(column++, heading.c_str());
    }
    list.SetClientSize(kListWidth, kListHeight);
}

} // namespace

// ---- the display dialog ---------------------------------------------------------------------

const TxMessageMap* CDxfDisplay::GetThisMessageMap()
{
    return msgmap::Chain<CDxfDisplay, CTxFormDialog>({
        msgmap::OnMessage<&CDxfDisplay::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CDxfDisplay::OnListClick>(UM_LIST_CLICK),
        msgmap::OnMessage<&CDxfDisplay::OnBeginEdit>(UM_LIST_BEGINEDIT),
        msgmap::OnMessage<&CDxfDisplay::OnEndEdit>(UM_LIST_ENDEDIT),
        msgmap::OnMessage<&CDxfDisplay::OnThreadBusy>(UM_THREAD_BUSY),
        msgmap::OnMessage<&CDxfDisplay::OnThreadResult>(UM_THREAD_RESULT),
    });
}

// Only stores the services. The engine and the controls are first touched in OnInitDialog, which
// sets up both pages; from then on the pages change the engine's data and ask this dialog to
// redraw.
CDxfDisplay::CDxfDisplay(TxDxfServices services, CWnd* parent) : TxDynamic(IDD, parent), m_services(std::move(services))
{
}

// A window left open (the program ending with the dialog shown) goes with its object: the
// toolkit's handlers reach the object.
CDxfDisplay::~CDxfDisplay()
{
    // The sub-dialogs hold a reference to this object, so their windows are closed first.
    if (m_pThreeViews)
        AfxGetBackend().CloseModeless(*m_pThreeViews);
    if (m_pAdjust)
        AfxGetBackend().CloseModeless(*m_pAdjust);
    AfxGetBackend().CloseModeless(*this);
}

// An ended dialog's object stays in m_pAdjust until the next opening; callers see it as null.
CDxfAdjust* CDxfDisplay::Adjust() const { return m_pAdjust && !m_pAdjust->IsEnded() ? m_pAdjust.get() : nullptr; }

// A sub-dialog works on the views: this dialog leaves the screen while it is open and comes
// back when its pick ends.
void CDxfDisplay::HideWhileOpen(const CDialogEx& sub)
{
    // One that has ended already must not hide this dialog, since the end that would bring it back
    // is past.
    if (!sub.IsEnded())
        AfxGetBackend().SetModelessHidden(*this, true);
}

void CDxfDisplay::OpenAdjust()
{
    if (CDxfAdjust* open = Adjust()) {
        AfxGetBackend().RaiseModeless(*open);
        return;
    }
    // What is left here is an ended dialog; its window is closed before the new object replaces
    // it.
    if (m_pAdjust)
        AfxGetBackend().CloseModeless(*m_pAdjust);
    m_pAdjust = std::make_unique<CDxfAdjust>(*this);
    m_pAdjust->CreateHandle();
    AfxGetBackend().ShowModeless(*m_pAdjust);
    HideWhileOpen(*m_pAdjust);
}

void CDxfDisplay::ApplyAdjust()
{
    CDxfAdjust* adjust = Adjust();
    // Without a picked base there is no layer to shift.
    if (!adjust || !adjust->BasePicked())
        return;
    // The shift is asked of the engine, which has the points from CDxfAdjust::ShowPoint, and not
    // read from the dialog's own offset.
    txpos translation{0, 0, 0};
    guiGetDxfAdjustTrans(&translation);
    m_layers.AddTranslation(adjust->Layer(), translation);
}

CDxfDisplay3View* CDxfDisplay::ThreeViews() const
{
    return m_pThreeViews && !m_pThreeViews->IsEnded() ? m_pThreeViews.get() : nullptr;
}

void CDxfDisplay::OpenThreeViews()
{
    if (CDxfDisplay3View* open = ThreeViews()) {
        AfxGetBackend().RaiseModeless(*open);
        return;
    }
    if (m_pThreeViews)
        AfxGetBackend().CloseModeless(*m_pThreeViews);
    m_pThreeViews = std::make_unique<CDxfDisplay3View>(*this);
    m_pThreeViews->CreateHandle();
    AfxGetBackend().ShowModeless(*m_pThreeViews);
    HideWhileOpen(*m_pThreeViews);
}

// Tests the pointer and not ThreeViews(), so the result can also be applied after that dialog has
// ended. Placements are replaced here, where AddTranslation adds to them.
void CDxfDisplay::ApplyThreeViews()
{
    if (!m_pThreeViews)
        return;
    const long entries = setting(kSettingEntries);
    auto& table = *guiGetDxfLayerDraw();
    // Bounded by the engine's entry count and by the table's size, whichever is smaller.
    for (long i = 0; i < entries && i < static_cast<long>(table.size()); ++i) {
        txpos translation{}, rotation{};
        // Only a result of 1 brings a placement; other layers keep theirs.
        if (guiGetDxf3ViewTransRot(i, &translation, &rotation) != 1)
            continue;
        table[static_cast<size_t>(i)].translation = translation;
        table[static_cast<size_t>(i)].rotation = rotation;
        // Called once both halves of the placement are in the table, as after the other placement
        // changes in this dialog.
        guiBuildDxfLayerMc(i);
    }
    ShowStatesAgain();
}

// The way back from a pick: closes the adjustment, shows this dialog again and restores the layer
// mode. It uses EndDialog and not the sub-dialog's OnCancel, which would lead back here. Calling
// it after the adjustment has ended is fine.
void CDxfDisplay::EndPick()
{
    if (m_pAdjust) {
        if (!m_pAdjust->IsEnded())
            m_pAdjust->EndDialog(IDCANCEL);
        AfxGetBackend().CloseModeless(*m_pAdjust);
    }
    AfxGetBackend().SetModelessHidden(*this, false);
    // The engine's mode and m_lDisplayMode are set together so that they agree.
    setSetting(kSettingMode, kModeLayers);
    m_lDisplayMode = kModeLayers;
    // Opening the adjustment set the current layer to -1; the table's selected row takes its place
    // again.
    guiSetDxfCurrentLayer(List(L::kList).GetSelectedItem());
    guiUpdateDxfLayerDrawDL();
    guiDxfClearPickInfo();
    RedrawViews();
    ShowStatesAgain();
}

std::wstring CDxfDisplay::FormCancelText() { return TxLoadString(kTextClose); }

std::wstring CDxfDisplay::Format(double value) const
{
    if (m_services.formatNumber)
        return m_services.formatNumber(value);
    // Without the service three decimals are shown: 1.5 reads 1.500.
    return TxFormatString(L"%.3f", value);
}

void CDxfDisplay::RedrawViews() const
{
    if (m_services.redrawViews)
        m_services.redrawViews();
}

BOOL CDxfDisplay::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    // The pages fill their lists, menus and fields first; the drawing list and the enabling below
    // come after.
    m_layers.Init();
    m_general.Init();
    {
        auto p = block();
        guiGetDxfDisplaySetting(kSettingShown, p.get());
        m_bShown = GuiDxfDisplay{*p}.shown() == 1;
    }
    AfxGetBackend().SetModelessHidden(*this, false);
    setSetting(kSettingMode, kModeLayers);
    m_lDisplayMode = kModeLayers;
    setUpList(List(kList), {TxLoadString(kTextPath), TxLoadString(kTextLayers)});
    // Comes after setUpList, because the width ratio is shared out among existing columns.
    RefillDrawings();
    m_layers.Refresh(false);

    // opening always shows the overlay, with the holes' display and the layers' axes
    Control(kShown).checked = true;
    m_bShown = true;
    Control(kProgress).visible = false;
    setSetting(kSettingShown, 1);
    // OnCancel reverses these steps: the hole report, the holes' display and state, and the
    // layers' axes. A step added here needs its counterpart there.
    guiInitHoleReport();
    guiSetShowHole(1);
    guiInitHoleState(1);
    guiEnableDxfLayerDrawAxis(1);
    // After RefillDrawings, since the drawing list is enabled only when it has rows.
    EnableAll(true);
    RedrawViews();
    return TRUE;
}

void CDxfDisplay::RefillDrawings()
{
    CTxListCtrlEx& list = List(kList);
    // Only the number of rows is set; OnCellInfo supplies the texts when the list asks for them.
    list.SetItemCountEx(static_cast<int>(setting(kSettingDrawings)));
    // the path takes most of the width, the layer count the rest
    list.SetColumnWidthRatio({80, 20});
    ShowStatesAgain();
}

// Switches the whole dialog except the kShown box, which must stay usable so that a hidden overlay
// can be shown again. Loading disables that box separately.
void CDxfDisplay::EnableAll(bool on)
{
    for (UINT id : {kLoad, kRemove, kRemoveAll})
        Control(id).enabled = on;
    const bool rows = List(kList).GetItemCount() > 0;
    Control(kList).enabled = on && rows;
    // The form's control state and the list object each have an enabled state, so both are set.
    List(kList).EnableWindow(on && rows);
    for (UINT id : {L::kAdjust, L::kThreeViews, L::kInfo, L::kCommands, L::kList, L::kLabel})
        Control(id).enabled = on;
    List(L::kList).EnableWindow(on);
    m_general.Enable(on);
    ShowStatesAgain();
}

void CDxfDisplay::OnButton(UINT id)
{
    switch (id) {
    case kLoad: Load(); break;
    case kRemove: Remove(false); break;
    case kRemoveAll: Remove(true); break;
    case L::kInfo: m_layers.ShowInformation(); break;
    case L::kAdjust: OpenAdjust(); break;
    case L::kThreeViews: OpenThreeViews(); break;
    case G::kDown: m_general.Step(false); break;
    case G::kUp: m_general.Step(true); break;
    default: break;
    }
}

void CDxfDisplay::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    if (id != kShown)
        return;
    // Read after the base has handled the click.
    const bool shown = Control(kShown).checked;
    m_bShown = shown;
    setSetting(kSettingShown, shown ? 1 : 0);
    EnableAll(shown);
    guiDxfClearPickInfo();
    RedrawViews();
}

void CDxfDisplay::FormTyped(UINT id, const std::wstring& typed)
{
    CTxFormDialog::FormTyped(id, typed);
    // A change in one of the six fields applies all six, so engine, members and texts stay
    // together.
    if (id >= G::kFirstValue && id < G::kFirstValue + 6)
        m_general.Apply();
}

void CDxfDisplay::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    if (id == G::kLineWidth)
        m_general.LineWidthChosen(index);
}

void CDxfDisplay::OnMenu(UINT id, int item)
{
    // The item is a position in the array from which the page's Init built the menu, so the
    // array's order is the menu's order. Items outside it are ignored.
    if (id == L::kCommands && item >= 0 && item < static_cast<int>(std::size(L::kMenuCommands)))
        m_layers.Command(L::kMenuCommands[item]);
    else if (id == G::kSource && item >= 0 && item < static_cast<int>(std::size(G::kSourceCommands)))
        m_general.Source(G::kSourceCommands[item]);
}

void CDxfDisplay::Load()
{
    std::wstring path;
    bool allLayers = false;
    // The chooser is the last condition because it asks the user: nothing is asked while a load
    // runs or when no load could be started.
    if (m_bLoading || !m_services.chooseDrawing || !m_services.startLoad || !m_services.chooseDrawing(this, path, allLayers))
        return;
    if (path.size() > 259)
        path.resize(259);
    // The job gets this dialog as its target and reports back through OnThreadBusy and
    // OnThreadResult.
    if (!path.empty())
        m_services.startLoad(this, path, allLayers);
}

// A non-zero begin marks the start of a load, zero its end. Between the two the controls are off
// and OnCancel does nothing.
LRESULT CDxfDisplay::OnThreadBusy(WPARAM, LPARAM begin)
{
    m_bLoading = begin != 0;
    Control(kShown).enabled = !m_bLoading;
    Control(kProgress).visible = m_bLoading;
    EnableAll(!m_bLoading);
    return 0;
}

// A negative result or 1 leaves lists and views alone; other results refresh them.
LRESULT CDxfDisplay::OnThreadResult(WPARAM, LPARAM result)
{
    // a refused drawing was reported by the engine and shown by the job
    if (result < 0 || result == 1)
        return 0;
    if (m_services.updateMessages)
        m_services.updateMessages();
    AfterDrawingsChanged();
    return 0;
}

// The shared refresh after a load or a removal. The row count is renewed before EnableAll, which
// depends on it, and the layer table is refreshed without scrolling.
void CDxfDisplay::AfterDrawingsChanged()
{
    guiUpdateDxfLayerDrawDL();
    guiDxfClearPickInfo();
    RedrawViews();
    RefillDrawings();
    EnableAll(Control(kShown).checked);
    m_layers.Refresh(false);
}

void CDxfDisplay::Remove(bool all)
{
    if (all) {
        guiAllUnloadDxfDisplay();
    } else {
        // With no row selected, nothing is removed.
        const int row = List(kList).GetSelectedItem();
        if (row < 0)
            return;
        // The engine unloads by path, so the row is turned into its path while the index still
        // holds.
        guiUnloadDxfDisplay(drawingPath(row).c_str());
    }
    // After a removal the row numbers may mean other drawings: with row 0 gone, the former row 1
    // is row 0. Both selections are therefore dropped.
    List(kList).ClearSelection();
    m_layers.SelectDrawing(-1);
    AfterDrawingsChanged();
}

void CDxfDisplay::OnCancel()
{
    // A running load still sends its messages to this dialog, so it cannot be closed until the
    // load is over.
    if (m_bLoading)
        return;
    guiTermHoleReport();
    guiSetShowHole(0);
    guiInitHoleState(0);
    guiSetDxfCurrentLayer(-1);
    guiEnableDxfLayerDrawAxis(0);
    // neither sub-dialog's window outlives this one's (the objects go with this one)
    if (m_pThreeViews) {
        if (!m_pThreeViews->IsEnded())
            m_pThreeViews->EndDialog(IDCANCEL);
        AfxGetBackend().CloseModeless(*m_pThreeViews);
    }
    // EndDialog is called and not the sub-dialog's OnCancel, which would leave the pick mode and
    // bring this dialog back while it is closing.
    if (m_pAdjust) {
        if (!m_pAdjust->IsEnded())
            m_pAdjust->EndDialog(IDCANCEL);
        AfxGetBackend().CloseModeless(*m_pAdjust);
    }
    // A copied placement does not last beyond the closing.
    m_clipboard = {};
    if (!IsEnded())
        EndDialog(IDCANCEL);
    // Comes last, so this method touches no member after the owner has been told.
    if (m_services.closed)
        m_services.closed();
}

LRESULT CDxfDisplay::OnCellInfo(WPARAM list, LPARAM info)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(info);
    if (!cell)
        return 0;
    // Both lists send the same message; the address in the first parameter tells them apart.
    if (reinterpret_cast<CTxListCtrlEx*>(list) == &List(L::kList))
        return m_layers.CellInfo(*cell);
    if (cell->nSubItem == 0)
        cell->strText = drawingPath(cell->nItem);
    else if (cell->nSubItem == 1)
        cell->strText = TxFormatString(L"%d", static_cast<int>(setting(kSettingLayersOf, cell->nItem, true)));
    return 0;
}

LRESULT CDxfDisplay::OnListClick(WPARAM list, LPARAM info)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(info);
    if (!click)
        return 0;
    if (reinterpret_cast<CTxListCtrlEx*>(list) == &List(L::kList))
        return m_layers.Clicked(*click);
    // A click outside the rows keeps the drawing selected so far.
    if (click->nItem >= 0)
        m_layers.SelectDrawing(click->nItem);
    return 0;
}

LRESULT CDxfDisplay::OnBeginEdit(WPARAM list, LPARAM)
{
    // Gives 1 only for the layer table, and only while Idle() holds; the drawing list is never
    // edited.
    return reinterpret_cast<CTxListCtrlEx*>(list) == &List(L::kList) && Idle() ? 1 : 0;
}

LRESULT CDxfDisplay::OnEndEdit(WPARAM list, LPARAM info)
{
    const auto* edit = reinterpret_cast<const NMLVDISPINFOW*>(info);
    // A null text means the edit was cancelled, so the cell keeps its value.
    if (!edit || !edit->item.pszText || reinterpret_cast<CTxListCtrlEx*>(list) != &List(L::kList))
        return 0;
    return m_layers.EndEdit(*edit);
}

// ---- the layer table -------------------------------------------------------------------------

std::vector<COLORREF> CDxfDisplay3D::Palette() { return {0xFFFFFF, 0x0000FF, 0x00FF00, 0xFFFF00, 0xFF00FF}; }

// The engine's own table, not a copy: a write through this reference changes the layer itself. It
// is asked for on each call, so the size is current after a load or removal.
std::vector<txDxfLayerDraw>& CDxfDisplay3D::Table() const { return *guiGetDxfLayerDraw(); }

int CDxfDisplay3D::Count() const { return static_cast<int>(Table().size()); }

void CDxfDisplay3D::Init()
{
    m_palette = Palette();
    CTxListCtrlEx& list = m_owner.List(kList);
    setUpList(list, {TxLoadString(kTextName), L"X", L"Y", L"Z", L"A", L"B", L"C", TxLoadString(kTextColour)});
    // Columns count from 0: the name is 0, X to Z are 1 to 3, A to C are 4 to 6 and the colour is
    // 7. CellInfo and EndEdit rely on this order.
    list.m_aColorColumns = {7};
    // The list receives the address of m_palette, so the palette is a member and not a local.
    list.m_aColorPalettes = {&m_palette};
    list.m_nColorColumns = 5;
    list.SetItemCountEx(0);
    m_bVerticalView = guiGetEnableDxfVerticalView() != 0;
    std::vector<std::wstring> commands;
    // The command texts are numbered consecutively in the order of kMenuCommands; a command
    // inserted there needs its text at the same place.
    for (size_t i = 0; i < std::size(kMenuCommands); ++i)
        commands.push_back(TxLoadString(kTextFirstCommand + static_cast<UINT>(i)));
    m_owner.SetItems(kCommands, std::move(commands));
}

void CDxfDisplay3D::Refresh(bool scroll)
{
    CTxListCtrlEx& list = m_owner.List(kList);
    list.SetItemCountEx(Count());
    // Scrolls to the first layer that belongs to the selected drawing; without one the list stays
    // where it is.
    if (scroll) {
        const auto& table = Table();
        for (int r = 0; r < Count(); ++r)
            if (table[static_cast<size_t>(r)].drawing == m_nSelectedDrawing) {
                list.EnsureVisible(r);
                break;
            }
    }
    list.SetColumnWidthRatio({18, 12, 12, 12, 12, 12, 12, 10});
    m_owner.ShowStatesAgain();
}

void CDxfDisplay3D::SelectDrawing(int drawing)
{
    m_nSelectedDrawing = drawing;
    Refresh(true);
}

void CDxfDisplay3D::AddTranslation(long layer, const txpos& vector)
{
    // The adjustment's layer is -1 until a base is picked; such an index changes nothing.
    if (layer < 0 || layer >= Count())
        return;
    txpos& t = Table()[static_cast<size_t>(layer)].translation;
    // Adds to the present placement: x 5 moved by 15 gives 20.
    t.x += vector.x, t.y += vector.y, t.z += vector.z;
    m_owner.ShowStatesAgain();
    guiBuildDxfLayerMc(layer);
}

LRESULT CDxfDisplay3D::CellInfo(TXLISTCELLINFO& cell)
{
    if (cell.nItem < 0 || cell.nItem >= Count())
        return 0;
    const txDxfLayerDraw& e = Table()[static_cast<size_t>(cell.nItem)];
    const double values[6] = {e.translation.x, e.translation.y, e.translation.z,
                              e.rotation.x,    e.rotation.y,    e.rotation.z};
    if (cell.nSubItem == 0) {
        cell.strText = e.name;
        cell.bButton = TRUE;
        // Only the value 1 counts as visible, here and in Clicked.
        cell.nButtonState = e.visible == 1 ? DFCS_CHECKED : 0;
    } else if (cell.nSubItem >= 1 && cell.nSubItem <= 6) {
        // Column 1 shows values[0], the X shift; column 5 shows values[4], the rotation B.
        cell.strText = m_owner.Format(values[cell.nSubItem - 1]);
        cell.nFormat = 2;
        cell.nEditKind = kListEditText;
    } else if (cell.nSubItem == 7) {
        // The table's colour is the starting value, which the engine may replace with the one it
        // draws.
        uint8_t rgb[3] = {e.red, e.green, e.blue};
        guiGetDxfLayerDrawnColour(cell.nItem, rgb);
        cell.strText = L" ";
        cell.clrBack = RGB(rgb[0], rgb[1], rgb[2]);
        cell.nEditKind = kListEditColor;
        cell.nFormat = 1;
        // Leaves early so that the selected drawing's background below does not cover the colour.
        return 0;
    }
    if (e.drawing == m_nSelectedDrawing)
        cell.clrBack = kSelectedDrawingBack;
    return 0;
}

LRESULT CDxfDisplay3D::Clicked(const TXLISTCLICK& click)
{
    if (click.nItem < 0 || click.nItem >= Count())
        return 0;
    // Only the check button toggles the layer. A click elsewhere in the row, the name included,
    // makes the layer current.
    if (click.nSubItem == 0 && click.bOnButton) {
        uint8_t& visible = Table()[static_cast<size_t>(click.nItem)].visible;
        // A value other than 1 becomes 1, so the state is 0 or 1 afterwards.
        visible = visible == 1 ? 0 : 1;
        m_owner.ShowStatesAgain();
    } else {
        guiSetDxfCurrentLayer(click.nItem);
    }
    m_owner.RedrawViews();
    return 0;
}

LRESULT CDxfDisplay3D::EndEdit(const NMLVDISPINFOW& edit)
{
    const int row = edit.item.iItem, column = edit.item.iSubItem;
    if (row < 0 || row >= Count() || !edit.item.pszText)
        return 0;
    txDxfLayerDraw& e = Table()[static_cast<size_t>(row)];
    if (column >= 1 && column <= 6) {
        const double value = TxLeadingNumber(edit.item.pszText);
        // Columns 1 to 3 go to the translation and 4 to 6 to the rotation. Column 5 gives (5 - 1)
        // % 3 = 1, the rotation's y, shown as B.
        valueOf(column <= 3 ? e.translation : e.rotation, (column - 1) % 3) = value;
        guiBuildDxfLayerMc(row);
        guiDxfClearPickInfo();
    } else if (column == 7) {
        // the colour only: the placement stays as it was
        const COLORREF colour = static_cast<COLORREF>(std::wcstoul(edit.item.pszText, nullptr, 10));
        // The text is a COLORREF in decimal, with red in the lowest byte: 255 is pure red,
        // 16711680 pure blue.
        e.red = GetRValue(colour), e.green = GetGValue(colour), e.blue = GetBValue(colour);
    } else {
        return 0;
    }
    m_owner.ShowStatesAgain();
    m_owner.RedrawViews();
    return 0;
}

void CDxfDisplay3D::AfterChange()
{
    guiDxfClearPickInfo();
    m_owner.RedrawViews();
    m_owner.ShowStatesAgain();
}

// Carries out a menu command on the selected layer or on the whole table. Commands that leave the
// switch by break end in AfterChange; those that return have done their own, smaller refresh or
// need none.
void CDxfDisplay3D::Command(UINT command)
{
    const int selected = m_owner.List(kList).GetSelectedItem();
    // False without a selection and for a row beyond the table; the placement commands then change
    // no layer.
    const bool any = selected >= 0 && selected < Count();
    auto& table = Table();
    TxDxfPlacementClipboard& clipboard = m_owner.Clipboard();
    switch (command) {
    case kResetPlacement:
        if (any) {
            table[static_cast<size_t>(selected)].translation = {0, 0, 0};
            table[static_cast<size_t>(selected)].rotation = {0, 0, 0};
            guiBuildDxfLayerMc(selected);
        }
        break;
    case kFromWorkCoord: {
        CWCoordSelect chooser(&m_owner);
        // The chooser opens even when no layer is selected; its result is then dropped.
        if (chooser.DoModal() == IDOK && any) {
            table[static_cast<size_t>(selected)].translation = chooser.m_vPos;
            table[static_cast<size_t>(selected)].rotation = chooser.m_vSecond;
            guiBuildDxfLayerMc(selected);
        }
        break;
    }
    case kCopy:
        if (!any) {
            m_owner.ShowStatesAgain();
            return;
        }
        // Both halves are created together, so a paste finds either a whole placement or none. A
        // second copy overwrites the same two objects.
        if (!clipboard.Full()) {
            clipboard.translation = std::make_unique<txpos>();
            clipboard.rotation = std::make_unique<txpos>();
        }
        *clipboard.translation = table[static_cast<size_t>(selected)].translation;
        *clipboard.rotation = table[static_cast<size_t>(selected)].rotation;
        m_owner.ShowStatesAgain();
        return;
    case kPaste:
        // The values are copied out and the clipboard stays full, so one placement can be pasted
        // to several layers.
        if (any && clipboard.Full()) {
            table[static_cast<size_t>(selected)].translation = *clipboard.translation;
            table[static_cast<size_t>(selected)].rotation = *clipboard.rotation;
            guiBuildDxfLayerMc(selected);
        }
        break;
    case kShowAll:
    case kHideAll:
        for (txDxfLayerDraw& e : table)
            e.visible = command == kShowAll ? 1 : 0;
        break;
    case kShowSelected:
        // Without a selection selected is -1, which no row equals, so all layers are hidden.
        for (int r = 0; r < Count(); ++r)
            table[static_cast<size_t>(r)].visible = r == selected ? 1 : 0;
        break;
    case kLookAt: {
        const long view = m_owner.Services().activeView ? m_owner.Services().activeView() : -1;
        // Needs an active view and the vertical view enabled in the engine, as read in Init.
        if (view < 0 || !m_bVerticalView) {
            m_owner.ShowStatesAgain();
            return;
        }
        guiSetDxfLayerVerticalView(view, selected);
        guiFitDxfLayerView(view, selected);
        // Only the one view has changed, so it alone is repainted and AfterChange is passed over.
        if (m_owner.Services().repaintView)
            m_owner.Services().repaintView(view);
        return;
    }
    default: return;
    }
    AfterChange();
}

void CDxfDisplay3D::ShowInformation() { CDxfLayerInfo(&m_owner).DoModal(); }

// ---- the overall placement -------------------------------------------------------------------

void CDxfDisplayGeneral::Init()
{
    // The members start from the engine's placement. Later changes go the other way, from the
    // members to the engine in Send.
    m_translation = guiGetDxfDisplayTrans();
    m_rotation = guiGetDxfDisplayRot();
    ShowValues();
    m_owner.Control(kStep).text = L"10";
    m_owner.SetItems(kAxis, {L"X", L"Y", L"Z", L"A", L"B", L"C"});
    m_owner.Control(kAxis).selection = 0;
    m_owner.SetItems(kLineWidth, {TxFormatString(L"%ld", 1L), TxFormatString(L"%ld", 2L), TxFormatString(L"%ld", 3L)});
    const long width = guiGetDxfDisplayLineWidth();
    // Widths 1 to 3 are the entries 0 to 2. A width outside that range shows entry 1, which is
    // width 2, without changing the engine's setting.
    m_owner.Control(kLineWidth).selection = width >= 1 && width <= 3 ? static_cast<int>(width - 1) : 1;
    std::vector<std::wstring> sources;
    for (size_t i = 0; i < std::size(kSourceCommands); ++i)
        sources.push_back(TxLoadString(kTextFirstSource + static_cast<UINT>(i)));
    m_owner.SetItems(kSource, std::move(sources));
}

bool CDxfDisplayGeneral::Owns(UINT id) const
{
    // The six value fields have consecutive ids from kFirstValue, in the order X, Y, Z, A, B, C.
    return id == kGroup || id == kStepLabel || id == kWidthLabel || (id >= kFirstValue && id < kFirstValue + 6) ||
           id == kStep || id == kAxis || id == kDown || id == kUp || id == kLineWidth || id == kSource;
}

void CDxfDisplayGeneral::Enable(bool on)
{
    for (UINT id : {kGroup, kStep, kAxis, kDown, kUp, kLineWidth, kSource})
        m_owner.Control(id).enabled = on;
    for (UINT i = 0; i < 6; ++i)
        m_owner.Control(kFirstValue + i).enabled = on;
}

// Its order must match Apply, which reads the fields back: the first three are the translation,
// the last three the rotation.
void CDxfDisplayGeneral::ShowValues()
{
    const double values[6] = {m_translation.x, m_translation.y, m_translation.z,
                              m_rotation.x,    m_rotation.y,    m_rotation.z};
    for (UINT i = 0; i < 6; ++i)
        m_owner.Control(kFirstValue + i).text = m_owner.Format(values[i]);
}

// Passes both members to the engine, so they must be complete before the call.
void CDxfDisplayGeneral::Send()
{
    guiBuildMcDxfDisplay(m_translation, m_rotation);
    guiDxfClearPickInfo();
    m_owner.RedrawViews();
    m_owner.ShowStatesAgain();
}

void CDxfDisplayGeneral::Apply()
{
    // a text that is no number places the overlay at 0 on that axis
    for (int i = 0; i < 6; ++i)
        valueOf(i < 3 ? m_translation : m_rotation, i % 3) = TxLeadingNumber(m_owner.Control(kFirstValue + i).text);
    // Writes the parsed numbers back, so the user sees what was taken from the text.
    ShowValues();
    Send();
}

void CDxfDisplayGeneral::Step(bool up)
{
    const int chosen = m_owner.Control(kAxis).selection;
    if (chosen < 0)
        return;
    // The axis entry is also the field's offset: B is entry 4 and changes kFirstValue + 4. The
    // upper bound keeps the id within the six fields.
    const UINT edit = kFirstValue + static_cast<UINT>(std::min(chosen, 5));
    const double step = TxLeadingNumber(m_owner.Control(kStep).text);
    // Counts from the shown text: 25 with a step of 10 gives 35 up and 15 down. The result is
    // formatted into the field first because Apply reads the fields.
    const double value = TxLeadingNumber(m_owner.Control(edit).text) + (up ? step : -step);
    m_owner.Control(edit).text = m_owner.Format(value);
    Apply();
}

void CDxfDisplayGeneral::Source(UINT command)
{
    switch (command) {
    case kSourceReset:
        m_translation = {0, 0, 0};
        m_rotation = {0, 0, 0};
        break;
    case kSourceWorkCoord: {
        CWCoordSelect chooser(&m_owner);
        // A cancelled chooser leaves members, fields and engine untouched.
        if (chooser.DoModal() != IDOK)
            return;
        m_translation = chooser.m_vPos;
        m_rotation = chooser.m_vSecond;
        // Converts both vectors in place, so it must run before they are shown and sent.
        guiConvertWorkTablePos(&m_translation, &m_rotation);
        break;
    }
    case kSourceStockPos: {
        CWorkPosSelect chooser(&m_owner);
        if (chooser.DoModal() != IDOK)
            return;
        m_translation = chooser.m_result;
        // The stock position brings no rotation: null is passed for it and m_rotation stays as it
        // was.
        guiConvertWorkTablePos(&m_translation, nullptr);
        break;
    }
    default: return;
    }
    ShowValues();
    Send();
}

void CDxfDisplayGeneral::LineWidthChosen(int index)
{
    if (index < 0)
        return;
    // Entry 0 is width 1, the reverse of the mapping in Init.
    guiSetDxfDisplayLineWidth(index + 1);
    m_owner.RedrawViews();
}

// ---- the layer information -------------------------------------------------------------------

const TxMessageMap* CDxfLayerInfo::GetThisMessageMap()
{
    return msgmap::Chain<CDxfLayerInfo, CTxFormDialog>({
        msgmap::OnMessage<&CDxfLayerInfo::OnCellInfo>(UM_LIST_CELLINFO),
    });
}

CDxfLayerInfo::CDxfLayerInfo(CWnd* parent) : TxDynamic(IDD, parent) {}

// Collects names and shape counts once at opening; OnCellInfo then answers from m_rows and does
// not ask the engine again.
BOOL CDxfLayerInfo::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    m_rows.clear();
    const auto& table = *guiGetDxfLayerDraw();
    for (size_t i = 0; i < table.size(); ++i) {
        Row row;
        row.name = table[i].name;
        auto p = block();
        // A layer whose count fails keeps its row with the counts a new Row has, so rows still
        // match the table's layers.
        if (guiGetLayerShapeCount(static_cast<long>(i), p.get()) == 0)
            for (int k = 0; k < kDxfShapeKinds; ++k)
                row.counts[k] = GuiDxfLayerShapes{*p}.count(k);
        m_rows.push_back(row);
    }
    CTxListCtrlEx& list = List(kList);
    setUpList(list, {TxLoadString(kTextName), L"LINE", L"ARC", L"CIRCLE", L"LWPOLYLINE", L"POLYLINE", L"POINT", L"INSERT"});
    // Set after m_rows is filled, since the list asks for cells up to this count.
    list.SetItemCountEx(static_cast<int>(m_rows.size()));
    list.SetColumnWidthRatio({16, 12, 12, 12, 12, 12, 12, 12});
    return TRUE;
}

LRESULT CDxfLayerInfo::OnCellInfo(WPARAM, LPARAM info)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(info);
    if (!cell || cell->nItem < 0 || cell->nItem >= static_cast<int>(m_rows.size()))
        return 0;
    const Row& row = m_rows[static_cast<size_t>(cell->nItem)];
    if (cell->nSubItem == 0) {
        cell->strText = row.name;
    } else if (cell->nSubItem <= kDxfShapeKinds) {
        // Column 1 shows counts[0], under LINE; the headings must therefore keep the order of the
        // engine's shape kinds.
        cell->strText = TxFormatString(L"%d", row.counts[cell->nSubItem - 1]);
        cell->nFormat = 2;
    }
    return 0;
}
