// The turned stock's comparison as a form: the target drawing, the two tolerances, the
// drawing's reference point and Compare.
#include "analysisdlg/model_comp.h"

#include <cwchar>

#include "gui_files.h"
#include "gui_modelcomp.h"
#include "gui_work.h"
#include "mfc/string_table.h"
#include "tx_format.h"

namespace {

using M = CModelComp;
// The title (314, "Model comparison"), Y and Z and Compare are the tile comparison's texts;
// Close is the program's.
constexpr UINT kTitle = 314, kTextY = 21181, kTextZ = 21182, kTextCompare = 21195, kTextClose = 20209,
               kTextPlacement = 20333;
// The program has other texts under the Parts' ids: the dialog's own (21290 on).
constexpr UINT kTextDrawing = 21290, kTextUncut = 21291, kTextGouge = 21292, kTextPointX = 21293,
               kTextNoDrawing = 21294, kTextComparing = 21295, kTextCancelling = 21296;
constexpr TxStringEntry kStrings[] = {
    {kTextDrawing, L"Target drawing"},
    {kTextUncut, L"Uncut tolerance"},
    {kTextGouge, L"Gouge tolerance"},
    {kTextPointX, L"Drawing's reference point X"},
    {kTextNoDrawing, L"Choose the target drawing to compare the turned stock with."},
    {kTextComparing, L"Comparing the turned stock with the drawing..."},
    {kTextCancelling, L"Stopping the comparison..."},
};
// The engine's operation number of the turned stock's comparison, for its progress.
constexpr int32_t kProgressComparison = 1;
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

using K = TxFormKind;
constexpr TxFormItem kItems[] = {
    {M::kDesign, K::BrowseEdit, kTextDrawing, 0, 1, 1, 5},
    {M::kUncut, K::Edit, kTextUncut, 1, 1},
    {M::kGouge, K::Edit, kTextGouge, 1, 3},
    {M::kPointX, K::Edit, kTextPointX, 2, 1},
    {M::kPointY, K::Edit, kTextY, 2, 3},
    {M::kPointZ, K::Edit, kTextZ, 2, 5},
    {M::kPointMenu, K::MenuButton, kTextPlacement, 3, 5},
    {M::kProgress, K::Label, kTextComparing, 4, 0, 1, 6},
};
[[maybe_unused]] const bool g_layoutAdded = (AfxAddFormLayout({M::IDD, kTitle, kItems}), true);

std::wstring text(UINT id)
{
    std::wstring out;
    AfxLoadString(id, out);
    return out;
}

double number(const std::wstring& shown) { return std::wcstod(shown.c_str(), nullptr); }

} // namespace

CModelComp::CModelComp(TxAnalysisServices services, CWnd* parent)
    : TxDynamic(IDD, parent), m_services(std::move(services))
{
}

std::wstring CModelComp::FormOkText() { return text(kTextCompare); }
std::wstring CModelComp::FormCancelText() { return text(kTextClose); }

std::wstring CModelComp::Shown(double value) const
{
    return m_services.formatNumber ? m_services.formatNumber(value) : TxFormatString(L"%g", value);
}

BOOL CModelComp::OnInitDialog()
{
    const BOOL result = CTxFormDialog::OnInitDialog();
    tagGUIPackParams settings{};
    guiGetModelComp(&settings);
    Control(kDesign).text = settings.paths[0];
    Control(kUncut).text = TxFormatString(L"%.2lf", settings.dbls[3]);
    Control(kGouge).text = TxFormatString(L"%.2lf", settings.dbls[0]);
    Control(kPointX).text = Shown(settings.trailDbls[18]);
    Control(kPointY).text = Shown(settings.trailDbls[19]);
    Control(kPointZ).text = Shown(settings.trailDbls[20]);
    // the drawing lies on the spindle: only its place along it can be typed
    Control(kPointX).readOnly = Control(kPointY).readOnly = true;
    Control(kPointMenu).items = m_services.pointSources ? m_services.pointSources() : std::vector<std::wstring>{};
    Control(kPointMenu).visible = !Control(kPointMenu).items.empty();
    Control(kProgress).visible = false;
    // a stock compared already is compared again only after it was reloaded
    m_bResult = settings.flags[2] == 1;
    EnableInput();
    // the engine takes the shown state, so the views draw the drawing where the dialog says
    tagGUIPackParams state{};
    state.leadInts[6] = 1;
    for (int axis = 0; axis < 3; ++axis)
        state.trailDbls[18 + axis] = settings.trailDbls[18 + axis];
    if (!Control(kDesign).text.empty()) {
        state.leadInts[4] = 1;
        Control(kDesign).text.copy(state.paths[0], kGuiPathChars - 1);
    }
    if (guiSetDesignModelComp(&state) != 0 && m_services.showErrors)
        m_services.showErrors();
    if (m_services.redrawViews)
        m_services.redrawViews();
    return result;
}

void CModelComp::OnBrowse(UINT id)
{
    if (id != kDesign || m_bRunning || m_bResult || !m_services.chooseOpenPath)
        return;
    const std::wstring path = m_services.chooseOpenPath(this, kDrawingFiles, Control(kDesign).text);
    if (path.empty())
        return;
    Control(kDesign).text = path;
    tagGUIPackParams design{};
    design.leadInts[4] = 1;
    path.copy(design.paths[0], kGuiPathChars - 1);
    if (guiSetDesignModelComp(&design) != 0 && m_services.showErrors)
        m_services.showErrors();
    if (m_services.redrawViews)
        m_services.redrawViews();
    ShowStatesAgain();
}

void CModelComp::FormTyped(UINT id, const std::wstring& typed)
{
    CTxFormDialog::FormTyped(id, typed);
    if (id == kPointX || id == kPointY || id == kPointZ)
        SendPoint();
}

void CModelComp::OnMenu(UINT id, int item)
{
    txpos point{};
    if (id != kPointMenu || m_bRunning || !m_services.pointFromSource || !m_services.pointFromSource(item, point))
        return;
    // only the place along the spindle is taken: the drawing stays on the axis
    Control(kPointX).text = Shown(0);
    Control(kPointY).text = Shown(0);
    Control(kPointZ).text = Shown(point.z);
    tagGUIPackParams placed{};
    placed.leadInts[6] = 1;
    placed.trailDbls[20] = point.z;
    if (guiSetDesignModelComp(&placed) != 0 && m_services.showErrors)
        m_services.showErrors();
    if (m_services.redrawViews)
        m_services.redrawViews();
    ShowStatesAgain();
}

void CModelComp::SendPoint()
{
    tagGUIPackParams point{};
    point.leadInts[6] = 1;
    point.trailDbls[18] = number(Control(kPointX).text);
    point.trailDbls[19] = number(Control(kPointY).text);
    point.trailDbls[20] = number(Control(kPointZ).text);
    if (guiSetDesignModelComp(&point) != 0 && m_services.showErrors)
        m_services.showErrors();
    if (m_services.redrawViews)
        m_services.redrawViews();
}

void CModelComp::OnOK()
{
    if (m_bRunning || m_bResult)
        return;
    const std::wstring& path = Control(kDesign).text;
    if (path.empty()) {
        AfxMessageBox(text(kTextNoDrawing).c_str(), MB_OK | MB_ICONERROR, kTextNoDrawing);
        return;
    }
    tagGUIPackParams tolerances{};
    tolerances.dbls[0] = number(Control(kGouge).text);
    tolerances.dbls[3] = number(Control(kUncut).text);
    guiSetTolModelComp(&tolerances);
    JobBegins();
    if (!m_services.startModelComp || !m_services.startModelComp([this](long ended) { ComparisonEnded(ended); }))
        JobEnds();
    ShowStatesAgain();
}

void CModelComp::JobBegins()
{
    tagGUIPackParams progress{};
    progress.ints[0] = kProgressComparison;
    guiInitProgressWJ(&progress);
    // the engine reports the turned stock's progress itself; it says whether it can stop
    m_bCancellable = progress.flags[0] == 1 && progress.flags[1] == 1;
    m_bRunning = true;
    Control(kProgress).text = text(kTextComparing);
    Control(kProgress).visible = true;
    EnableInput();
}

void CModelComp::JobEnds()
{
    m_bRunning = false;
    Control(kProgress).visible = false;
    if (m_bCancellable)
        guiProgressCancelWJ(0);
    m_bCancellable = false;
    EnableInput();
}

void CModelComp::ComparisonEnded(long result)
{
    JobEnds();
    // cancelled or failed (the engine said why): the values stay for a correction
    if (result != 0) {
        ShowStatesAgain();
        return;
    }
    if (m_services.updateMessages)
        m_services.updateMessages();
    const std::wstring chosen =
        m_services.chooseSavePath ? m_services.chooseSavePath(this, kResultFiles, std::wstring()) : std::wstring();
    if (!chosen.empty()) {
        // an add-in bound to work saving may write the file itself and name the one to keep
        const std::wstring written = m_services.workSaveTarget ? m_services.workSaveTarget(chosen) : chosen;
        bool stored = guiFileSaveWrk(0, -1, written.c_str()) == 0 && guiFileOpenWrk(0, chosen.c_str()) == 0;
        if (m_services.refreshFiles)
            m_services.refreshFiles();
        if (!stored && m_services.showErrors)
            m_services.showErrors();
    }
    Close(IDOK);
}

// While the comparison runs, Cancel asks the engine to stop it when the engine can; the
// dialog stays until the job ends either way.
void CModelComp::OnCancel()
{
    if (!m_bRunning) {
        Close(IDCANCEL);
        return;
    }
    if (m_bCancellable) {
        guiProgressCancelWJ(1);
        Control(kProgress).text = text(kTextCancelling);
        ShowStatesAgain();
    }
}

void CModelComp::Close(INT_PTR result)
{
    guiTermModelComp();
    if (m_services.redrawViews)
        m_services.redrawViews();
    EndDialog(static_cast<int>(result));
    if (m_services.closed)
        m_services.closed();
}

void CModelComp::EnableInput()
{
    const bool editable = !m_bRunning && !m_bResult;
    Control(kDesign).enabled = editable;
    Control(kUncut).readOnly = Control(kGouge).readOnly = !editable;
    Control(kPointZ).enabled = !m_bRunning;
    Control(kPointMenu).enabled = !m_bRunning;
}
