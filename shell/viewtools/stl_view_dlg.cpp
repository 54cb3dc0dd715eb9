// The STL view's forms: the model's preview, its transform and step buttons, the single and
// the divided output.
#include "viewtools/stl_view_dlg.h"

#include <cmath>
#include <cwchar>

#include "foundation/shell_status_codes.h"
#include "gui_engine.h"
#include "gui_view.h"
#include "string_table.h"

namespace {

using D = CStlViewDlg;
using V = CStlViewDivOutDlg;

constexpr int kFileKindStl = 8;
// Shape files that open in the view: STL, or STEP converted by the engine.
constexpr int kFileKindStlOrStep = 33;
constexpr long kParamStlTenTimes = 54;
constexpr size_t kPathChars = 260;
// Texts of the view tools' own range: the program's table holds other words at the numbers
// these texts would otherwise share (20141, 20558, 20571, 20572, 20608, 1941, 1190, 1086).
constexpr UINT kTextClose = 20209;
constexpr UINT kTextLoad = 28008, kTextReset = 28009, kTextDivided = 28010, kTextSave = 28011, kTextFile = 28012,
               kTextOut = 28013, kTextShift = 28014, kTextTurn = 28015, kTextStep = 28016, kTextCount = 28017,
               kTextMax = 28018, kTextMin = 28019, kTextX = 28020, kTextY = 28021, kTextZ = 28022, kTextA = 28023,
               kTextB = 28024, kTextC = 28025, kTextAxis = 28026, kTextDown = 28027, kTextUp = 28028,
               kTextPlaneX = 28029, kTextPlaneY = 28030, kTextPlaneZ = 28031, kTextPosition = 28032,
               kTextFiles = 28033, kTextFirst = 28034, kTextSecond = 28035, kTextWrite = 28036, kTextTenTimes = 28037;

#include "viewtools/stl_view_dlg.txres.inc"

// A typed number in the C locale; false when the text holds none or more than one.
bool readNumber(const std::wstring& typed, double* value)
{
    const wchar_t* begin = typed.c_str();
    while (*begin == L' ')
        ++begin;
    if (!*begin)
        return false;
    // the C library's reader follows the locale: the digits are read by hand
    double sign = 1, whole = 0, scale = 1;
    const wchar_t* p = begin;
    if (*p == L'-' || *p == L'+')
        sign = *p++ == L'-' ? -1 : 1;
    bool digits = false, point = false;
    for (; *p; ++p) {
        if (*p >= L'0' && *p <= L'9') {
            digits = true;
            if (point)
                scale /= 10, whole += (*p - L'0') * scale;
            else
                whole = whole * 10 + (*p - L'0');
        } else if (*p == L'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    while (*p == L' ')
        ++p;
    if (!digits || *p)
        return false;
    *value = sign * whole;
    return std::isfinite(*value);
}

std::wstring clipped(const std::wstring& path) { return path.size() < kPathChars ? path : path.substr(0, kPathChars - 1); }


// A number in the C locale whatever the user's locale.
std::wstring CLocaleNumber(double value, const wchar_t* format)
{
    wchar_t buffer[64];
    std::swprintf(buffer, 64, format, value);
    std::wstring s = buffer;
    for (wchar_t& c : s)
        if (c == L',')
            c = L'.';
    return s;
}

// A coordinate of the model's box: four decimals as the edits show them, and a short
// exponent form for a model far out (a file of another unit, a stray vertex), whose forty
// digits would widen the view past the screen.
std::wstring InfoNumber(double value)
{
    constexpr double kLargest = 1e7;
    return CLocaleNumber(value, std::fabs(value) < kLargest ? L"%.4f" : L"%.6g");
}

} // namespace

int16_t TxStlTenTimes()
{
    if (guiGetParamFieldU(kParamStlTenTimes) == 0)
        return 0;
    return AfxMessageBox(TxLoadString(kTextTenTimes).c_str(), MB_YESNO | MB_ICONQUESTION, kTextTenTimes) == IDYES ? 1 : 0;
}

CStlViewDlg::CStlViewDlg(TxViewToolServices services, std::function<long(CWnd*, const std::wstring&)> load,
                         CWnd* parent)
    : TxDynamic(IDD, parent, kPreview), m_services(std::move(services)), m_load(std::move(load))
{
}

CStlViewDlg::~CStlViewDlg() { m_preview.Term(); }

std::wstring CStlViewDlg::FormOkText() { return TxLoadString(kTextClose); }

std::wstring CStlViewDlg::Format(double value) const { return CLocaleNumber(value, L"%.4f"); }

BOOL CStlViewDlg::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    SetItems(kAxis, {L"X", L"Y", L"Z", L"A", L"B", L"C"});
    Control(kAxis).selection = 0;
    Control(kStep).text = L"10";
    // Enter in a value takes the value, as leaving the field does: it never closes the view
    // with the model the user is placing; Enter in the file's field loads the typed file
    for (UINT id : kValueIds)
        Control(id).keepsEnter = true;
    Control(kStep).keepsEnter = true;
    Control(kPath).keepsEnter = true;
    ShowValues();
    if (m_preview.Init(kPreviewKind) != 0 && m_services.showErrors)
        m_services.showErrors();
    EnableControls(false);
    return TRUE;
}

void CStlViewDlg::EnableControls(bool loaded)
{
    for (UINT id : kValueIds)
        Control(id).enabled = loaded;
    for (UINT id : {kShiftGroup, kRotGroup, kStepLabel, kStep, kAxis, kStepDown, kStepUp, kReset, kDivided, kSave, kOutLabel})
        Control(id).enabled = loaded;
}

void CStlViewDlg::ShowValues()
{
    for (int i = 0; i < 6; ++i)
        Control(kValueIds[i]).text = Format(m_values[i]);
}

bool CStlViewDlg::ReadValues()
{
    double read[6];
    for (int i = 0; i < 6; ++i)
        if (!readNumber(Control(kValueIds[i]).text, &read[i]))
            return false;
    std::copy(read, read + 6, m_values);
    return true;
}

void CStlViewDlg::SendValues()
{
    guiSetTransParamSTLView(&m_values[0], &m_values[1], &m_values[2], &m_values[3], &m_values[4], &m_values[5]);
    RedrawPreview(kPreview);
}

void CStlViewDlg::ShowModelInfo()
{
    long count = 0;
    txpos maximum{}, minimum{};
    if (guiGetInfoSTLView(&count, &maximum, &minimum) != 0) {
        Control(kInfo).text.clear();
        return;
    }
    const auto corner = [](const std::wstring& name, const txpos& p) {
        return name + L" ( " + InfoNumber(p.x) + L", " + InfoNumber(p.y) + L", " + InfoNumber(p.z) + L" )\n";
    };
    Control(kInfo).text = TxLoadString(kTextCount) + L" : " + std::to_wstring(count) + L"\n" +
                          corner(TxLoadString(kTextMax), maximum) + corner(TxLoadString(kTextMin), minimum);
}

void CStlViewDlg::LoadFile(const std::wstring& path)
{
    Control(kPath).text = path;
    const long result = m_load ? m_load(this, path) : static_cast<long>(kShellFailed);
    m_loaded = result == 0 ? path : std::wstring();
    if (result != 0) {
        Control(kPath).text.clear();
        EnableControls(false);
        ShowModelInfo();
    } else {
        std::fill(m_values, m_values + 6, 0.0);
        gui_reset_showSTL();
        ShowModelInfo();
        ShowValues();
        if (m_preview.PreviewId() >= 0)
            m_preview.ApplyFit(false);
        EnableControls(true);
        m_format = guiGetFormatSTLView();
    }
    if (m_services.showErrors)
        m_services.showErrors();
    RedrawPreview(kPreview);
}

void CStlViewDlg::LoadChosen(const std::wstring& path)
{
    if (!path.empty())
        LoadFile(path);
    // the tessellation chosen for this file served its conversion; the next file starts
    // from the converter's own suggestion again
    guiSetOCCSTEPParam(0, 0, L"");
}

bool CStlViewDlg::FormEnterPressed(UINT id)
{
    if (!CTxFormDialog::FormEnterPressed(id))
        return false;
    // the file shown is loaded already: Enter again keeps the model where the user placed it
    if (id == kPath && Control(kPath).text != m_loaded)
        LoadChosen(Control(kPath).text);
    return true;
}

void CStlViewDlg::StepTransform(int direction)
{
    const int axis = Control(kAxis).selection;
    if (axis < 0 || axis > 5)
        return;
    double step = 0;
    if (!readNumber(Control(kStep).text, &step))
        step = 0;
    double value = 0;
    if (!readNumber(Control(kValueIds[axis]).text, &value))
        value = m_values[axis];
    Control(kValueIds[axis]).text = Format(value + direction * step);
    if (ReadValues())
        SendValues();
}

void CStlViewDlg::FormTyped(UINT id, const std::wstring& typed)
{
    CTxFormDialog::FormTyped(id, typed);
    for (UINT value : kValueIds)
        if (id == value && ReadValues()) {
            SendValues();
            return;
        }
}

void CStlViewDlg::OnButton(UINT id)
{
    switch (id) {
    case kLoad:
        LoadChosen(m_services.chooseShapeFile ? m_services.chooseShapeFile(this, kFileKindStlOrStep, Control(kPath).text)
                                              : L"");
        break;
    case kStepDown: StepTransform(-1); break;
    case kStepUp: StepTransform(1); break;
    case kReset:
        gui_reset_showSTL();
        std::fill(m_values, m_values + 6, 0.0);
        ShowValues();
        RedrawPreview(kPreview);
        break;
    case kSave: {
        const std::wstring chosen =
            m_services.chooseSavePath ? m_services.chooseSavePath(this, kFileKindStl, L"stlout.stl") : L"";
        if (chosen.empty())
            break;
        const std::wstring path = clipped(chosen);
        const int16_t tenTimes = TxStlTenTimes();
        guiSetFormatSTLView(m_format);
        if (guiSaveSTLView(tenTimes, path.c_str(), nullptr) < 0 && m_services.showErrors)
            m_services.showErrors();
        break;
    }
    case kDivided: {
        guiSetFormatSTLView(m_format);
        CStlViewDivOutDlg(m_services, this).DoModal();
        break;
    }
    default: break;
    }
}

void CStlViewDlg::Close(INT_PTR result)
{
    m_preview.Term();
    EndDialog(result);
}

void CStlViewDlg::FormSurface(UINT id, PlatDrawSurface* surface)
{
    CTxPreviewDialog::FormSurface(id, surface);
    if (id == kPreview && surface && m_preview.PreviewId() >= 0)
        m_preview.ApplyFit(false);
}


// ---- the divided output ---------------------------------------------------------------

CStlViewDivOutDlg::CStlViewDivOutDlg(TxViewToolServices services, CWnd* parent)
    : TxDynamic(IDD, parent), m_services(std::move(services))
{
}

std::wstring CStlViewDivOutDlg::FormOkText() { return TxLoadString(kTextClose); }

BOOL CStlViewDivOutDlg::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    Control(kAxisX).checked = true;
    Control(kPosition).text = L"0";
    Control(kPosition).keepsEnter = true;
    Control(kFirst).text = L"stlout-1.stl";
    Control(kSecond).text = L"stlout-2.stl";
    return TRUE;
}

void CStlViewDivOutDlg::OnBrowse(UINT id)
{
    if (!m_services.chooseSavePath)
        return;
    const std::wstring chosen = m_services.chooseSavePath(this, kFileKindStl, Control(id).text);
    if (!chosen.empty())
        Control(id).text = chosen;
}

long CStlViewDivOutDlg::WriteDivided()
{
    double position = 0;
    if (!readNumber(Control(kPosition).text, &position))
        return kShellFailed;
    long axis = 0;
    const UINT axes[3] = {kAxisX, kAxisY, kAxisZ};
    for (long i = 0; i < 3; ++i)
        if (Control(axes[i]).checked)
            axis = i;
    if (guiSetDivOutParamSTLView(position, axis) != 0)
        return kShellFailed;
    const std::wstring first = clipped(Control(kFirst).text), second = clipped(Control(kSecond).text);
    const int16_t tenTimes = TxStlTenTimes();
    // the engine's messages of a failed write go to the message pane
    const long result = guiSaveSTLView(tenTimes, first.c_str(), second.c_str());
    if (m_services.updateMessages)
        m_services.updateMessages();
    return result;
}

void CStlViewDivOutDlg::OnButton(UINT id)
{
    if (id == kWrite)
        WriteDivided();
}

void CStlViewDivOutDlg::OnOK()
{
    guiSetDivOutParamSTLView(0, -1);
    EndDialog(IDOK);
}
