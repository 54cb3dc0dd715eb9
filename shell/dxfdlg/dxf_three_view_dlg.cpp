// The three-view placement of DXF layers and its base circle, as forms.
#include "dxfdlg/dxf_three_view_dlg.h"

#include <algorithm>
#include <memory>

#include "dxfdlg/dxf_display_dlg.h"
#include "gui_dxf_views.h"
#include "list_ctrl_ex.h"
#include "modal_host.h"
#include "string_table.h"
#include "tx_format.h"
#include "viewtools/view_tool_services.h"
#include "workdlg/wcoord_select.h"

namespace {

using T = CDxfDisplay3View;
using B = CDxfBaseCircle;
constexpr UINT kTextNotAboveZero = 40069;
constexpr UINT kTextBaseCircle = 25040, kTextPlane = 25041, kTextLayer = 25042, kTextMissing = 25043,
               kTextDiameter = 25044, kTextColourNumber = 25045, kTextBaseLayer = 25046, kTextCommands = 25047,
               kTextFirstCommand = 25048, kTextHint = 25056;

#include "dxfdlg/dxf_three_view_dlg.txres.inc"

constexpr int kListWidth = 420, kListHeight = 120;

} // namespace

// ---- base circle -------------------------------------------------------------------------------

CDxfBaseCircle::CDxfBaseCircle(std::vector<std::wstring> layerNames, CDxfDisplay& display)
    : TxDynamic(IDD, &display), m_layerNames(std::move(layerNames)), m_display(display)
{
}

BOOL CDxfBaseCircle::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    long layer = -1, colour = 1;
    double diameter = 0.5;
    guiGetBaseCircleDxfDisplay(&layer, &diameter, &colour);
    SetItems(kLayer, m_layerNames);
    Control(kLayer).selection = layer >= 0 && layer < static_cast<long>(m_layerNames.size()) ? static_cast<int>(layer) : -1;
    Control(kDiameter).text = m_display.Format(diameter);
    Control(kColour).text = TxFormatString(L"%d", static_cast<int>(colour));
    return TRUE;
}

void CDxfBaseCircle::OnOK()
{
    const int layer = Control(kLayer).selection;
    const std::wstring& diameterText = Control(kDiameter).text;
    if (layer < 0 || diameterText.empty() || Control(kColour).text.empty()) {
        AfxMessageBox(TxLoadString(kTextMissing).c_str(), MB_OK | MB_ICONERROR, kTextMissing);
        return;
    }
    const double diameter = TxLeadingNumber(diameterText);
    if (diameter < 1e-10) {
        AfxMessageBox(TxLoadString(kTextNotAboveZero).c_str(), MB_OK | MB_ICONERROR, kTextNotAboveZero);
        return;
    }
    if (guiSetBaseCircleDxfDisplay(layer, diameter, TxLeadingWholeNumber(Control(kColour).text)) < 0) {
        if (m_display.Services().showErrors)
            m_display.Services().showErrors();
        return;
    }
    EndDialog(IDOK);
}

// ---- three views -------------------------------------------------------------------------------

const TxMessageMap* CDxfDisplay3View::GetThisMessageMap()
{
    return msgmap::Chain<CDxfDisplay3View, CTxFormDialog>({
        msgmap::OnMessage<&CDxfDisplay3View::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CDxfDisplay3View::OnListClick>(UM_LIST_CLICK),
        msgmap::OnMessage<&CDxfDisplay3View::OnBeginEdit>(UM_LIST_BEGINEDIT),
        msgmap::OnMessage<&CDxfDisplay3View::OnEndEdit>(UM_LIST_ENDEDIT),
    });
}

CDxfDisplay3View::CDxfDisplay3View(CDxfDisplay& display) : TxDynamic(IDD, &display), m_display(display) {}

BOOL CDxfDisplay3View::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    m_layerNames = {std::wstring()};
    for (const txDxfLayerDraw& e : *guiGetDxfLayerDraw())
        m_layerNames.push_back(e.name);
    CTxListCtrlEx& list = List(kList);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    if (list.GetColumnCount() == 0)
        for (const std::wstring& heading : {TxLoadString(kTextPlane), TxLoadString(kTextLayer), std::wstring(L"X"), std::wstring(L"Y"),
                                            std::wstring(L"Z")})
            list.InsertColumn(list.GetColumnCount(), heading.c_str());
    list.m_aComboColumns = {1};
    list.m_aComboItems = {&m_layerNames};
    list.SetClientSize(kListWidth, kListHeight);
    std::vector<std::wstring> commands;
    for (size_t i = 0; i < std::size(kMenuCommands); ++i)
        commands.push_back(TxLoadString(kTextFirstCommand + static_cast<UINT>(i)));
    SetItems(kCommands, std::move(commands));
    // every opening starts afresh
    guiInitDxf3View();
    Refresh();
    auto mode = std::make_unique<tagGUIPackParams>();
    GuiDxfDisplay{*mode}.value() = CDxfDisplay::kModeThreeViews;
    guiSetDxfDisplaySetting(CDxfDisplay::kSettingMode, mode.get());
    m_display.RedrawViews();
    return TRUE;
}

void CDxfDisplay3View::Refresh()
{
    m_pDrawing = guiGetDxf3ViewDraw();
    m_lThreeFaces = m_pDrawing ? guiGetDxfSet3Face() : 0;
    CTxListCtrlEx& list = List(kList);
    list.SetItemCountEx(m_pDrawing ? txDxf3ViewDraw::PlaneCount : 0);
    Control(kList).enabled = m_lThreeFaces != 0;
    list.EnableWindow(m_lThreeFaces != 0);
    Control(kCommands).enabled = m_lThreeFaces != 0;
    list.SetColumnWidthRatio({20, 20, 20, 20, 20});
    ShowStatesAgain();
}

LRESULT CDxfDisplay3View::OnCellInfo(WPARAM, LPARAM info)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(info);
    if (!cell || !m_pDrawing || cell->nItem < 0 || cell->nItem >= txDxf3ViewDraw::PlaneCount)
        return 0;
    const txDxf3ViewDraw::Plane& plane = m_pDrawing->planes[cell->nItem];
    const auto& table = *guiGetDxfLayerDraw();
    const bool hasLayer = plane.layer >= 0 && plane.layer < static_cast<int32_t>(table.size());
    switch (cell->nSubItem) {
    case 0:
        cell->strText = kPlaneNames[cell->nItem];
        cell->bButton = TRUE;
        cell->nButtonState = hasLayer && plane.shown ? DFCS_CHECKED : 0;
        break;
    case 1:
        if (hasLayer)
            cell->strText = table[static_cast<size_t>(plane.layer)].name;
        // the base layer comes from the base circle only
        cell->nEditKind = cell->nItem == txDxf3ViewDraw::XY ? kListEditNone : kListEditDropList;
        break;
    case 2:
    case 3:
    case 4:
        cell->strText = m_display.Format(plane.offset[cell->nSubItem - 2]);
        cell->nFormat = 2;
        cell->nEditKind = kListEditText;
        break;
    default: break;
    }
    return 0;
}

LRESULT CDxfDisplay3View::OnListClick(WPARAM, LPARAM info)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(info);
    if (!click || !m_pDrawing || click->nItem < 0 || click->nItem >= txDxf3ViewDraw::PlaneCount)
        return 0;
    txDxf3ViewDraw::Plane& plane = m_pDrawing->planes[click->nItem];
    if (click->nSubItem == 0 && click->bOnButton) {
        if (plane.layer >= 0)
            plane.shown = plane.shown == 1 ? 0 : 1;
    } else {
        guiSetDxfCurrentLayer(plane.layer);
    }
    ShowStatesAgain();
    m_display.RedrawViews();
    return 0;
}

LRESULT CDxfDisplay3View::OnBeginEdit(WPARAM, LPARAM) { return m_display.Idle() ? 1 : 0; }

LRESULT CDxfDisplay3View::OnEndEdit(WPARAM, LPARAM info)
{
    const auto* edit = reinterpret_cast<const NMLVDISPINFOW*>(info);
    if (!edit || !edit->item.pszText || !m_pDrawing)
        return 0;
    const int p = edit->item.iItem, column = edit->item.iSubItem;
    if (p < 0 || p >= txDxf3ViewDraw::PlaneCount)
        return 0;
    txDxf3ViewDraw::Plane& plane = m_pDrawing->planes[p];
    if (column == 1) {
        const auto found = std::find(m_layerNames.begin(), m_layerNames.end(), std::wstring(edit->item.pszText));
        if (found == m_layerNames.end())
            return 0;
        const long item = static_cast<long>(found - m_layerNames.begin());
        if (item == 0) {
            plane.layer = -1;
            plane.shown = 0;
        } else if (guiCheckBaseCircleDxfDisplay(item - 1, p) == 0) {
            plane.shown = 1;
        }
        guiUpdateDxfLayerDrawDL();
    } else if (column >= 2 && column <= 4) {
        plane.offset[column - 2] = TxLeadingNumber(edit->item.pszText);
        guiBuildDxf3ViewLayerMc(p);
        guiDxfClearPickInfo();
    } else {
        return 0;
    }
    m_display.RedrawViews();
    ShowStatesAgain();
    return 0;
}

void CDxfDisplay3View::OnButton(UINT id)
{
    if (id != kBaseCircle)
        return;
    std::vector<std::wstring> names(m_layerNames.begin() + 1, m_layerNames.end());
    CDxfBaseCircle circle(std::move(names), m_display);
    if (circle.DoModal() != IDOK)
        return;
    Refresh();
    guiUpdateDxfLayerDrawDL();
    m_display.RedrawViews();
}

void CDxfDisplay3View::OnMenu(UINT id, int item)
{
    if (id == kCommands && item >= 0 && item < static_cast<int>(std::size(kMenuCommands)))
        Command(kMenuCommands[item]);
}

void CDxfDisplay3View::AfterChange()
{
    guiDxfClearPickInfo();
    m_display.RedrawViews();
    ShowStatesAgain();
}

void CDxfDisplay3View::Command(UINT command)
{
    if (!m_pDrawing)
        return;
    const int selected = List(kList).GetSelectedItem();
    const bool any = selected >= 0 && selected < txDxf3ViewDraw::PlaneCount;
    TxDxfPlacementClipboard& clipboard = m_display.Clipboard();
    const auto setOffset = [&](const txpos& to) {
        double* offset = m_pDrawing->planes[selected].offset;
        offset[0] = to.x, offset[1] = to.y, offset[2] = to.z;
        guiBuildDxf3ViewLayerMc(selected);
    };
    switch (command) {
    case kResetOffset:
        if (any)
            setOffset({0, 0, 0});
        break;
    case kFromWorkCoord: {
        CWCoordSelect chooser(this);
        if (chooser.DoModal() == IDOK && any)
            setOffset(chooser.m_vPos);
        break;
    }
    case kCopy:
        if (any) {
            if (!clipboard.Full()) {
                clipboard.translation = std::make_unique<txpos>();
                clipboard.rotation = std::make_unique<txpos>();
            }
            const double* offset = m_pDrawing->planes[selected].offset;
            *clipboard.translation = {offset[0], offset[1], offset[2]};
            // a plane's offset has no turn: a paste in the layer table clears the rotation
            *clipboard.rotation = {0, 0, 0};
        }
        return;
    case kPaste:
        if (any && clipboard.Full())
            setOffset(*clipboard.translation);
        break;
    case kShowAll:
    case kHideAll:
        for (txDxf3ViewDraw::Plane& plane : m_pDrawing->planes)
            plane.shown = command == kShowAll ? 1 : 0;
        break;
    case kShowSelected:
        for (int p = 0; p < txDxf3ViewDraw::PlaneCount; ++p)
            m_pDrawing->planes[p].shown = p == selected ? 1 : 0;
        break;
    default: return;
    }
    AfterChange();
}

void CDxfDisplay3View::OnOK()
{
    m_display.ApplyThreeViews();
    if (!IsEnded())
        EndDialog(IDOK);
    m_display.EndPick();
}

void CDxfDisplay3View::OnCancel()
{
    if (!IsEnded())
        EndDialog(IDCANCEL);
    m_display.EndPick();
}
