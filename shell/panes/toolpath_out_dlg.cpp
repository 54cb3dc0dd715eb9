// The tool-path DXF output and plot settings as forms.
#include "panes/toolpath_out_dlg.h"

#include <cwchar>
#include <memory>

#include "gui_dxf.h"
#include "gui_engine.h"
#include "gui_engine_views.h"
#include "gui_work.h"
#include "modal_host.h"
#include "string_table.h"

namespace {

using D = CToolpathDxf;
using O = CToolpathOut;
constexpr UINT kTextCancel = 2, kTextWorkCoords = 333, kTextPlane = 20297, kTextAsThePathIs = 1979,
               kTextNoFile = 40021, kTextExternalOffset = 20696;

#include "panes/toolpath_out_dlg.txres.inc"

// A typed line width: its leading whole number, at least 1.
int32_t lineWidthOf(const std::wstring& typed)
{
    // wcstol stops at the first character that is no digit and yields 0 when it finds no number,
    // so "3.7" gives 3, while an empty text and "-2" both end as 1.
    const long width = std::wcstol(typed.c_str(), nullptr, 10);
    return width < 1 ? 1 : static_cast<int32_t>(width);
}

} // namespace

CToolpathDxf::CToolpathDxf(TxToolpathOutServices services, CWnd* parent)
    : TxDynamic(IDD, parent), m_services(std::move(services))
{
}

BOOL CToolpathDxf::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    // The box and the setting have opposite senses: m_nRapid 1 means rapid moves are written, so
    // the box is ticked at 0.
    Control(kSkipRapids).checked = m_nRapid == 0;

    std::vector<std::wstring> names;
    // Names and entry numbers are collected side by side, so a row of the list is also the index
    // into m_workEntries that OnOK uses.
    m_workEntries.clear();
    for (long entry = guiGetNextCoord(0, -1); entry >= 0; entry = guiGetNextCoord(0, entry)) {
        names.emplace_back(guiGetWorkCoordName(entry));
        m_workEntries.push_back(entry);
    }
    // Taken before SetItems is given the names by move; the vector must not be asked afterwards.
    const bool anyWork = !names.empty();
    // the external offset is rarely what the drawing should be moved by: offer the next one
    const int firstChoice = anyWork && names.size() > 1 && names[0] == TxLoadString(kTextExternalOffset) ? 1 : 0;
    SetItems(kWork, std::move(names));
    Control(kWork).selection = anyWork ? firstChoice : -1;
    Control(kUseWork).checked = false;
    Control(kUseWork).enabled = anyWork;
    EnableWorkCoordinate();
    if (!anyWork)
        Control(kWork).enabled = false;

    std::vector<std::wstring> planes{TxLoadString(kTextAsThePathIs)};
    planes.insert(planes.end(), std::begin(kPlaneNames), std::end(kPlaneNames));
    const int count = static_cast<int>(planes.size());
    SetItems(kPlane, std::move(planes));
    // The list has seven rows, 0 to 6; a stored index outside them, such as 7, falls back to the
    // first row.
    Control(kPlane).selection = m_nType >= 0 && m_nType < count ? static_cast<int>(m_nType) : 0;
    return TRUE;
}

void CToolpathDxf::EnableWorkCoordinate()
{
    const bool on = Control(kUseWork).checked;
    Control(kWorkLabel).enabled = on;
    Control(kWork).enabled = on;
}

void CToolpathDxf::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    if (id == kUseWork)
        EnableWorkCoordinate();
}

void CToolpathDxf::OnButton(UINT id)
{
    if (id == kBrowse)
        OnBrowse(kFile);
}

void CToolpathDxf::OnBrowse(UINT id)
{
    if (id != kFile || !m_services.chooseSavePath)
        return;
    // The dialog's present text is the proposal, and an empty answer (cancelled) leaves that text
    // as it was.
    const std::wstring path = m_services.chooseSavePath(this, kDxfFileKind, Control(kFile).text);
    if (!path.empty())
        Control(kFile).text = path;
}

void CToolpathDxf::OnOK()
{
    const std::wstring path = Control(kFile).text;
    if (path.empty()) {
        AfxMessageBox(TxLoadString(kTextNoFile).c_str(), MB_OK | MB_ICONERROR, kTextNoFile);
        // EndDialog is not reached, so the form stays open for a file name to be entered.
        return;
    }
    m_nRapid = 1;
    long flags = 0;
    if (Control(kSkipRapids).checked) {
        m_nRapid = 0;
        flags = kDxfSkipRapids;
    }
    // Stays -1 unless the box is ticked and the selected row has an entry in m_workEntries.
    long work = -1;
    const int chosenWork = Control(kWork).selection;
    if (Control(kUseWork).checked && chosenWork >= 0 && chosenWork < static_cast<int>(m_workEntries.size()))
        work = m_workEntries[chosenWork];
    const int plane = Control(kPlane).selection;
    m_nType = plane >= 0 ? plane : 0;
    // The plane's index shares one word with the rapid switch: YZ without rapids is kDxfSkipRapids
    // | 2. A selection of -1 must stay out of it, because OR with -1 would set every bit.
    m_nResult = guiToolpathDxfOut(path.c_str(), plane >= 0 ? flags | plane : flags, work);
    // a failed write is reported by the engine; the settings are kept all the same
    if (m_nResult != 0 && m_services.showErrors)
        m_services.showErrors();
    EndDialog(IDOK);
}

CToolpathOut::CToolpathOut(CWnd* parent) : TxDynamic(IDD, parent) {}

BOOL CToolpathOut::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    auto settings = std::make_unique<tagGUIPackParams>();
    // The view is bound to the pack before the engine fills it; its values are read after the
    // call.
    const GuiPlotOut plot{*settings};
    guiGetPlotOutSetting(settings.get());
    const int32_t width = plot.value() < 1 ? 1 : plot.value();
    m_nLineWidth = width;
    Control(kWidth).text = std::to_wstring(width);
    m_bMono = plot.on();
    Control(kMono).checked = plot.on() != 0;
    for (UINT hidden : {kSpareLabel1, kSpareLabel2, kSpareEdit})
        Control(hidden).visible = false;
    return TRUE;
}

void CToolpathOut::OnOK()
{
    m_nLineWidth = lineWidthOf(Control(kWidth).text);
    m_bMono = Control(kMono).checked ? 1 : 0;
    EndDialog(IDOK);
}
