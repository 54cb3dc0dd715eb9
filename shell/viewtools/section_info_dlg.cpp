// The section of the height grid as a form: the output kind, the line's two points, the
// step and the output texts, and the output file.
#include "viewtools/section_info_dlg.h"

#include <cmath>
#include <cwchar>
#include <memory>

#include "gui_pick_reference.h"
#include "gui_section.h"
#include "gui_section_views.h"
#include "modal_host.h"
#include "string_table.h"
#include "tx_format.h"

namespace {

using S = CSectionInfo;
constexpr UINT kTextKindLabel = 2112, kTextMessages = 20383, kTextNewText = 20384, kTextAppendedText = 20382,
               kTextCutStock = 20385, kTextIges = 20386, kTextCalculate = 20387, kTextClose = 20209,
               kTextStart = 20343, kTextEnd = 20344, kTextX = 20574, kTextY = 2120, kTextStep = 2121,
               kTextName = 2122, kTextSeparator = 2123, kTextLineEnd = 1190, kTextLineFeed = 21330,
               kTextFile = 21331, kTextEndX = 21332, kTextEndY = 21333, kTextFromStandardPoint = 21306,
               kTextFromLastPick = 21307;

#include "viewtools/section_info_dlg.txres.inc"

// Typed points this close on both axes count as one point, which gives the section line no
// direction.
constexpr double kSamePoint = 1e-10;
// Longest texts without their terminator; OnOK adds one to each when it passes the buffer size to
// copyText.
constexpr size_t kNameChars = 63, kCodeChars = 7;
// Row of the kind list to engine kind. The order must match the texts OnInitDialog puts in the
// list, since SelectedKind and the preselection go by position alone.
constexpr S::Kind kKinds[] = {S::kMessages, S::kNewText, S::kAppendedText, S::kCutStock, S::kIges};

// Stops at the first zero or after `most` characters, so an array filled to its end without a
// terminator is not read past.
std::wstring field(const wchar_t* value, size_t most) { return std::wstring(value, wcsnlen(value, most)); }

// The size counts the terminator and must be at least 1. With size 8, a text of ten characters is
// cut to seven and a zero.
void copyText(wchar_t* to, size_t size, const std::wstring& value)
{
    std::wcsncpy(to, value.c_str(), size - 1);
    // wcsncpy writes no terminator when the text fills the count it is given.
    to[size - 1] = 0;
}

} // namespace

CSectionInfo::CSectionInfo(TxViewToolServices services, CWnd* parent)
    : TxDynamic(IDD, parent), m_services(std::move(services))
{
}

std::wstring CSectionInfo::FormOkText() { return TxLoadString(kTextCalculate); }
std::wstring CSectionInfo::FormCancelText() { return TxLoadString(kTextClose); }

long CSectionInfo::SelectedKind()
{
    // With no row selected, or one past the table, the kind falls back to messages. Row 3 gives
    // kCutStock, which is 4: the row is not the engine's number.
    const int at = Control(kKind).selection;
    return at >= 0 && at < static_cast<int>(std::size(kKinds)) ? kKinds[at] : kMessages;
}

BOOL CSectionInfo::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    auto p = std::make_unique<tagGUIPackParams>();
    const GuiSection s{*p};
    guiGetSectionInfo(p.get());
    SetItems(kKind, {TxLoadString(kTextMessages), TxLoadString(kTextNewText), TxLoadString(kTextAppendedText), TxLoadString(kTextCutStock),
                     TxLoadString(kTextIges)});
    // Row 0 stands unless the loop finds the engine's kind, so an unknown kind shows as messages.
    Control(kKind).selection = 0;
    for (size_t i = 0; i < std::size(kKinds); ++i)
        if (kKinds[i] == s.kind())
            Control(kKind).selection = static_cast<int>(i);
    const auto number = [this](double value) { return TxViewToolNumber(m_services, value); };
    Control(kStartX).text = number(s.first(0));
    Control(kStartY).text = number(s.first(1));
    Control(kEndX).text = number(s.second(0));
    Control(kEndY).text = number(s.second(1));
    Control(kStep).text = TxFormatString(L"%ld", static_cast<long>(s.step()));
    Control(kName).text = field(s.polygonName(), kGuiTextChars);
    Control(kSeparator).text = field(s.code(0), kGuiTextChars);
    Control(kLineEnd).text = field(s.code(1), kGuiTextChars);
    Control(kLineFeed).text = field(s.code(2), kGuiTextChars);
    // The user only sees this code; OnOK still sends its text back to the engine with the other
    // two.
    Control(kLineFeed).readOnly = true;
    Control(kFile).text = field(s.file(), kGuiPathChars);
    const std::vector<std::wstring> sources = {TxLoadString(kTextFromStandardPoint), TxLoadString(kTextFromLastPick)};
    SetItems(kStartMenu, sources);
    SetItems(kEndMenu, sources);
    EnableByKind();
    return TRUE;
}

// Cutting the stock uses none of these fields, IGES takes the step and the file, messages take the
// step and the texts. Greying is for the user only: OnOK sends the greyed fields' contents too.
void CSectionInfo::EnableByKind()
{
    const long kind = SelectedKind();
    Control(kStep).enabled = kind != kCutStock;
    for (UINT id : {kName, kSeparator, kLineEnd, kLineFeed})
        Control(id).enabled = kind != kCutStock && kind != kIges;
    Control(kFile).enabled = kind != kMessages && kind != kCutStock;
}

void CSectionInfo::FormSelected(UINT id, int index)
{
    // The base class gets the event first, because EnableByKind reads the row from the control and
    // not from the index passed in.
    CTxFormDialog::FormSelected(id, index);
    if (id == kKind)
        EnableByKind();
}

void CSectionInfo::OnMenu(UINT id, int item)
{
    if (id != kStartMenu && id != kEndMenu)
        return;
    txpos point{};
    // The items follow the order of the sources list in OnInitDialog. When there is no last pick
    // to read, the return leaves both coordinates as they were.
    if (item == 0)
        point = guiGetStdPoint();
    else if (item != 1 || guiStdPickGetPick(&point) != 0)
        return;
    // the line lies in the XY plane: the point's Z is not used
    const auto number = [this](double value) { return TxViewToolNumber(m_services, value); };
    Control(id == kStartMenu ? kStartX : kEndX).text = number(point.x);
    Control(id == kStartMenu ? kStartY : kEndY).text = number(point.y);
}

void CSectionInfo::OnBrowse(UINT id)
{
    if (id != kFile || !m_services.chooseSavePath)
        return;
    // Both text kinds share one file kind. An empty path from the chooser keeps the name already
    // in the field.
    const int kind = SelectedKind() == kIges ? kIgesFileKind : kTextFileKind;
    const std::wstring path = m_services.chooseSavePath(this, kind, Control(kFile).text);
    if (!path.empty())
        Control(kFile).text = path;
}

void CSectionInfo::OnOK()
{
    const double x1 = TxLeadingNumber(Control(kStartX).text), y1 = TxLeadingNumber(Control(kStartY).text);
    const double x2 = TxLeadingNumber(Control(kEndX).text), y2 = TxLeadingNumber(Control(kEndY).text);
    // Both differences must be tiny: (0, 0) to (0, 5) has equal X but is a valid line. The return
    // comes before any engine call, so the engine's values and the last result stay unchanged.
    if (std::fabs(x1 - x2) < kSamePoint && std::fabs(y1 - y2) < kSamePoint) {
        AfxMessageBox(TxLoadString(kTextSamePoints).c_str(), MB_OK | MB_ICONERROR, kTextSamePoints);
        return;
    }
    // This is a new block, not one read back from the engine, so a value the engine is to keep has
    // to be written here.
    auto p = std::make_unique<tagGUIPackParams>();
    const GuiSection s{*p};
    const long kind = SelectedKind();
    s.kind() = static_cast<int32_t>(kind);
    s.first(0) = x1, s.first(1) = y1, s.first(2) = 0;
    s.second(0) = x2, s.second(1) = y2, s.second(2) = 0;
    s.step() = static_cast<int32_t>(TxLeadingWholeNumber(Control(kStep).text));
    copyText(s.polygonName(), kNameChars + 1, Control(kName).text);
    copyText(s.code(0), kCodeChars + 1, Control(kSeparator).text);
    copyText(s.code(1), kCodeChars + 1, Control(kLineEnd).text);
    copyText(s.code(2), kCodeChars + 1, Control(kLineFeed).text);
    copyText(s.file(), kGuiPathChars, Control(kFile).text);
    // The calculation takes no arguments: it works on the values set here, so the set must come
    // first.
    guiSetSectionInfo(p.get());
    m_lResult = guiCalcSectionInfo();
    // Only a negative result is a failure; zero points goes on and is reported as 0. The form
    // stays open either way, since nothing here calls the base class's OnOK or EndDialog.
    if (m_lResult < 0) {
        if (m_services.showErrors)
            m_services.showErrors();
        return;
    }
    if (m_services.redrawViews)
        m_services.redrawViews();
    if (m_services.updateMessages)
        m_services.updateMessages();
    if (kind != kCutStock) {
        const std::wstring found = TxLoadString(kTextPointsFound) + TxFormatString(L"%ld", m_lResult);
        AfxMessageBox(found.c_str(), MB_OK | MB_ICONINFORMATION, kTextPointsFound);
    }
}

void CSectionInfo::OnCancel()
{
    // Close is where this class ends the dialog and the engine's section work; Calculate does
    // neither, so it can be repeated.
    EndDialog(IDCANCEL);
    guiTermSectionInfo();
}
