// The comparison with a design as a form: the design, the two tolerances, the drawing's
// reference point (turned stock) or the tolerances' limits and the build of a design work
// file from a shape file (height grid), and Compare.
#include "analysisdlg/model_comp.h"

#include <cwchar>

#include "foundation/user_messages.h"
#include "gui_batch.h"
#include "gui_files.h"
#include "gui_modelcomp.h"
#include "gui_modelcomp_views.h"
#include "gui_work.h"
#include "gui_work_views.h"
#include "string_table.h"
#include "tx_format.h"

namespace {

using M = CModelComp;
// The title (314, "Model comparison"), Y and Z and Compare are the tile comparison's texts;
// Close is the program's.
constexpr UINT kTitle = 314, kTextY = 21181, kTextZ = 21182, kTextCompare = 21195, kTextClose = 20209,
               kTextPlacement = 20333;
// The program has other texts under the Parts' ids: the dialog's own (21290 on, then 21280 on).
constexpr UINT kTextDrawing = 21290, kTextUncut = 21291, kTextGouge = 21292, kTextPointX = 21293,
               kTextNoDrawing = 21294, kTextComparing = 21295, kTextCancelling = 21296, kTextLimit = 21297,
               kTextGridRefused = 21298, kTextBuildWork = 21299, kTextBuilding = 21280, kTextCompared = 21281;
// The engine's operation numbers of the comparison and of the design's build, for their
// progress.
constexpr int32_t kProgressComparison = 1, kProgressBuildWork = 2;
// The height grid's edition word (the 3-axis grid) among the engine's mode bits.
// The busy bit of the design's build job.
constexpr WPARAM kBusyBuildWork = 0x1000;
constexpr double kTiny = 1e-10;

#include "analysisdlg/model_comp.txres.inc"

double number(const std::wstring& shown) { return std::wcstod(shown.c_str(), nullptr); }

} // namespace

const TxMessageMap* CModelComp::GetThisMessageMap()
{
    return msgmap::Chain<CModelComp, CTxFormDialog>({
        msgmap::OnMessage<&CModelComp::OnThreadResult>(UM_THREAD_RESULT),
    });
}

CModelComp::CModelComp(TxAnalysisServices services, CWnd* parent)
    : TxDynamic(IDD, parent), m_services(std::move(services))
{
}

std::wstring CModelComp::FormOkText() { return TxLoadString(kTextCompare); }
std::wstring CModelComp::FormCancelText() { return TxLoadString(kTextClose); }

std::wstring CModelComp::Shown(double value) const
{
    return m_services.formatNumber ? m_services.formatNumber(value) : TxFormatString(L"%g", value);
}

BOOL CModelComp::OnInitDialog()
{
    const BOOL result = CTxFormDialog::OnInitDialog();
    m_bGrid = (guiBatchGetModeFlags() & kModeMaskGridStock) == kModeGrid3Axis;
    tagGUIPackParams settings{};
    const GuiModelCompSettings s{settings};
    guiGetModelComp(&settings);
    Control(kDesign).text = s.design();
    // a stock compared already is compared again only after it was reloaded; the height
    // grid's stock says so itself, also when it was loaded as a result
    m_bResult = s.hasResult() == 1 || (m_bGrid && s.stockCompared() == 1);
    Control(kProgress).visible = false;
    Control(kCompared).visible = m_bResult;
    if (m_bGrid)
        InitGrid(settings);
    else
        InitTurning(settings);
    EnableInput();
    return result;
}

void CModelComp::InitGrid(const tagGUIPackParams& settings)
{
    const GuiModelCompSettings s{settings};
    // a present result shows the tolerances it was made with
    Control(kUncut).text = TxFormatString(L"%.3lf", m_bResult ? s.resultUncut() : s.uncut(0));
    Control(kGouge).text = TxFormatString(L"%.3lf", m_bResult ? s.resultGouge() : s.gouge(0));
    m_dUncutLimit = s.uncutLimit();
    m_dGougeLimit = s.gougeLimit();
    Control(kUncutLimit).text = TxFormatString(TxLoadString(kTextLimit).c_str(), m_dUncutLimit);
    Control(kGougeLimit).text = TxFormatString(TxLoadString(kTextLimit).c_str(), m_dGougeLimit);
    for (UINT id : {kPointX, kPointY, kPointZ, kPointMenu})
        Control(id).visible = false;
}

void CModelComp::InitTurning(const tagGUIPackParams& settings)
{
    const GuiModelCompSettings s{settings};
    // without a result the form starts from the tolerances a project or the last comparison
    // chose, so that they are the ones the next comparison runs with
    tagGUIPackParams chosen{};
    const GuiModelCompSettings given{chosen};
    if (s.hasResult() == 1 || guiGetModelCompT(&chosen) != 0)
        chosen = tagGUIPackParams{};
    Control(kUncut).text = TxFormatString(L"%.2lf", given.uncut(0) > 0 ? given.uncut(0) : s.uncut(0));
    Control(kGouge).text = TxFormatString(L"%.2lf", given.gouge(0) > 0 ? given.gouge(0) : s.gouge(0));
    for (UINT id : {kBuildWork, kUncutLimit, kGougeLimit})
        Control(id).visible = false;
    Control(kPointX).text = Shown(s.point(0));
    Control(kPointY).text = Shown(s.point(1));
    Control(kPointZ).text = Shown(s.point(2));
    // the drawing lies on the spindle: only its place along it can be typed
    Control(kPointX).readOnly = Control(kPointY).readOnly = true;
    Control(kPointMenu).items = m_services.pointSources ? m_services.pointSources() : std::vector<std::wstring>{};
    Control(kPointMenu).visible = !Control(kPointMenu).items.empty();
    // the engine takes the shown state, so the views draw the drawing where the dialog says
    tagGUIPackParams state{};
    const GuiModelCompSettings shown{state};
    const GuiPackCounts count{state};
    count.points() = 1;
    for (int axis = 0; axis < 3; ++axis)
        shown.point(axis) = s.point(axis);
    if (!Control(kDesign).text.empty()) {
        count.paths() = 1;
        Control(kDesign).text.copy(shown.design(), kGuiPathChars - 1);
    }
    if (guiSetDesignModelComp(&state) != 0 && m_services.showErrors)
        m_services.showErrors();
    if (m_services.redrawViews)
        m_services.redrawViews();
}

void CModelComp::OnBrowse(UINT id)
{
    if (id != kDesign || m_bRunning || m_bResult || !m_services.chooseOpenPath)
        return;
    const std::wstring path = m_services.chooseOpenPath(this, m_bGrid ? kWorkFiles : kDrawingFiles, Control(kDesign).text);
    if (path.empty())
        return;
    if (m_bGrid) {
        // the design must be a work file the engine can read; a refused one keeps the old path
        tagGUIPackParams info{};
        if (guiLoadModelInfo(path.c_str(), &info) != 0) {
            if (m_services.showErrors)
                m_services.showErrors();
        } else {
            Control(kDesign).text = path;
        }
        ShowStatesAgain();
        return;
    }
    Control(kDesign).text = path;
    tagGUIPackParams design{};
    const GuiModelCompSettings d{design};
    const GuiPackCounts count{design};
    count.paths() = 1;
    path.copy(d.design(), kGuiPathChars - 1);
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

void CModelComp::OnButton(UINT id)
{
    if (id != kBuildWork || !m_bGrid || m_bRunning || m_bResult || !m_services.chooseOpenPath ||
        !m_services.chooseSavePath || !m_services.startBuildWork)
        return;
    const std::wstring shape = m_services.chooseOpenPath(this, kShapeFiles, std::wstring());
    if (shape.empty())
        return;
    // the work file is proposed beside the shape, under its name
    const size_t slash = shape.find_last_of(L"/\\");
    std::wstring stem = shape;
    if (const size_t dot = stem.find_last_of(L'.'); dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash + 1))
        stem.resize(dot);
    const std::wstring work = m_services.chooseSavePath(this, kWorkFiles, stem);
    if (work.empty())
        return;
    m_strResultWork = work;
    m_bBuilding = true;
    JobBegins(kProgressBuildWork);
    if (!m_services.startBuildWork(this, shape, work)) {
        m_bBuilding = false;
        JobEnds();
    }
    ShowStatesAgain();
}

LRESULT CModelComp::OnThreadResult(WPARAM busy, LPARAM result)
{
    if (!m_bBuilding)
        return 0;
    m_bBuilding = false;
    JobEnds();
    // a failed build was shown by the job; the design stays as it was
    if (result >= 0 && result != 1 && (busy & kBusyBuildWork)) {
        if (m_services.updateMessages)
            m_services.updateMessages();
        Control(kDesign).text = m_strResultWork;
    }
    ShowStatesAgain();
    return 0;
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
    const GuiModelCompSettings p{placed};
    const GuiPackCounts count{placed};
    count.points() = 1;
    p.point(2) = point.z;
    if (guiSetDesignModelComp(&placed) != 0 && m_services.showErrors)
        m_services.showErrors();
    if (m_services.redrawViews)
        m_services.redrawViews();
    ShowStatesAgain();
}

void CModelComp::SendPoint()
{
    tagGUIPackParams point{};
    const GuiModelCompSettings p{point};
    const GuiPackCounts count{point};
    count.points() = 1;
    p.point(0) = number(Control(kPointX).text);
    p.point(1) = number(Control(kPointY).text);
    p.point(2) = number(Control(kPointZ).text);
    if (guiSetDesignModelComp(&point) != 0 && m_services.showErrors)
        m_services.showErrors();
    if (m_services.redrawViews)
        m_services.redrawViews();
}

void CModelComp::OnOK()
{
    if (m_bRunning || m_bResult)
        return;
    const std::wstring path = Control(kDesign).text;
    const double uncut = number(Control(kUncut).text), gouge = number(Control(kGouge).text);
    if (m_bGrid ? !StartGrid(path, uncut, gouge) : path.empty()) {
        if (!m_bGrid)
            AfxMessageBox(TxLoadString(kTextNoDrawing).c_str(), MB_OK | MB_ICONERROR, kTextNoDrawing);
        return;
    }
    tagGUIPackParams tolerances{};
    const GuiModelCompSettings t{tolerances};
    t.gouge(0) = gouge;
    t.uncut(0) = uncut;
    guiSetTolModelComp(&tolerances);
    JobBegins(kProgressComparison);
    if (!m_services.startModelComp || !m_services.startModelComp([this](long ended) { ComparisonEnded(ended); }))
        JobEnds();
    ShowStatesAgain();
}

// The height grid's design and tolerances checked and the design handed to the engine;
// false (the user told why) when they cannot be compared.
bool CModelComp::StartGrid(const std::wstring& path, double uncut, double gouge)
{
    if (path.empty() || uncut - m_dUncutLimit > kTiny || gouge - m_dGougeLimit > kTiny) {
        AfxMessageBox(TxLoadString(kTextGridRefused).c_str(), MB_OK | MB_ICONERROR, kTextGridRefused);
        return false;
    }
    tagGUIPackParams design{};
    const GuiModelCompSettings d{design};
    const GuiPackCounts count{design};
    count.paths() = 1;
    path.copy(d.design(), kGuiPathChars - 1);
    if (guiSetDesignModelComp(&design) != 0) {
        if (m_services.showErrors)
            m_services.showErrors();
        return false;
    }
    return true;
}

void CModelComp::JobBegins(int32_t operation)
{
    tagGUIPackParams progress{};
    const GuiStockProgress p{progress};
    p.operation() = operation;
    guiInitProgressWJ(&progress);
    // the engine says whether it reports the job's progress itself and can stop it
    m_bCancellable = p.shown() == 1 && p.cancellable() == 1;
    m_bRunning = true;
    Control(kProgress).text = TxLoadString(operation == kProgressBuildWork ? kTextBuilding : kTextComparing);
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
    const bool cancelled = result == 1;
    if (!cancelled && m_services.updateMessages)
        m_services.updateMessages();
    // cancelled or failed: the values stay for a correction, and a failure shows the
    // engine's reasons now, not at some later action
    if (result != 0) {
        if (!cancelled && m_services.showErrors)
            m_services.showErrors();
        ShowStatesAgain();
        return;
    }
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
    // the job's end is no input to the window: it learns here that the dialog has ended
    ShowStatesAgain();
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
        Control(kProgress).text = TxLoadString(kTextCancelling);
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
    Control(kBuildWork).enabled = editable;
}
