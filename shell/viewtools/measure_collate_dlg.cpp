// The collation of measured points as a form: the file, the item separator, the items of
// X, Y and Z and the two tolerances, sent to the engine's height check on OK.
#include "viewtools/measure_collate_dlg.h"

#include <cwchar>
#include <memory>

#include "gui_files.h"
#include "gui_files_views.h"
#include "gui_work.h"
#include "gui_work_views.h"
#include "string_table.h"
#include "tx_format.h"

namespace {

using C = CMeasureCollate;
// Loads the engine's collation settings into the form and, on OK, sends the fields back and runs
// the height check. The engine keeps the settings and the file path between openings; the form
// holds them only as control texts. OnOK sends the path first, then the settings, and only then
// starts the check. The dialog ends with IDOK whatever the outcome, so a caller has to look at
// Result() to learn how the check went.
constexpr UINT kTextFile = 1087, kTextSeparator = 1088, kTextItemX = 1089, kTextItemY = 1090, kTextItemZ = 1091,
               kTextAbove = 1092, kTextBelow = 1093;

#include "viewtools/measure_collate_dlg.txres.inc"

constexpr size_t kSeparatorChars = 255;

std::wstring recordedPath()
{
    auto p = std::make_unique<tagGUIPackParams>();
    const GuiRegisteredPath found{*p};
    // Kind and index say which registered path is wanted, so they go in before the call.
    found.kind() = C::kPointFileKind;
    found.index() = 0;
    guiGetPathName(p.get());
    // The length is bounded by the buffer, so a path that fills it without a terminator is not
    // read past its end.
    return std::wstring(found.path(), wcsnlen(found.path(), kGuiPathChars));
}

} // namespace

CMeasureCollate::CMeasureCollate(TxViewToolServices services, CWnd* parent)
    : TxDynamic(IDD, parent), m_services(std::move(services))
{
}

BOOL CMeasureCollate::OnInitDialog()
{
    // The base class sets the form up first; the texts are filled in afterwards.
    CTxFormDialog::OnInitDialog();
    Control(kFile).text = recordedPath();
    auto p = std::make_unique<tagGUIPackParams>();
    const GuiMeasureCollate collate{*p};
    guiGetMeasureCollate(p.get());
    Control(kSeparator).text.assign(collate.delimiter(), wcsnlen(collate.delimiter(), kGuiTextChars));
    Control(kItemX).text = TxFormatString(L"%ld", static_cast<long>(collate.column(0)));
    Control(kItemY).text = TxFormatString(L"%ld", static_cast<long>(collate.column(1)));
    Control(kItemZ).text = TxFormatString(L"%ld", static_cast<long>(collate.column(2)));
    const auto number = [this](double value) { return TxViewToolNumber(m_services, value); };
    Control(kAboveTolerance).text = number(collate.outTolerance());
    Control(kBelowTolerance).text = number(collate.inTolerance());
    return TRUE;
}

void CMeasureCollate::OnBrowse(UINT id)
{
    // Other fields have no browsing, and without the service the button does nothing.
    if (id != kFile || !m_services.chooseOpenPath)
        return;
    const std::wstring path = m_services.chooseOpenPath(this, kPointFileKind, Control(kFile).text);
    if (!path.empty())
        Control(kFile).text = path;
}

void CMeasureCollate::OnOK()
{
    // a path typed in goes to the engine as the file to check, as a browsed one does
    const std::wstring& typed = Control(kFile).text;
    // An empty text, the path already registered or one that would not fit with its terminator is
    // not sent; the registered path then stays and the check runs with it.
    if (!typed.empty() && typed != recordedPath() && typed.size() < kGuiPathChars) {
        auto path = std::make_unique<tagGUIPackParams>();
        const GuiRegisteredPath file{*path};
        file.kind() = kPointFileKind;
        file.index() = 0;
        // Copies at most one character less than the buffer holds, so the zeroed block keeps its
        // terminator.
        std::wcsncpy(file.path(), typed.c_str(), kGuiPathChars - 1);
        guiSetPathName(*path);
    }
    auto p = std::make_unique<tagGUIPackParams>();
    // A fresh block: the separator, the three columns and both tolerances are all written before
    // it is sent.
    const GuiMeasureCollate collate{*p};
    const std::wstring separator = Control(kSeparator).text.substr(0, kSeparatorChars);
    std::wcsncpy(collate.delimiter(), separator.c_str(), kGuiTextChars - 1);
    collate.column(0) = static_cast<int32_t>(TxLeadingWholeNumber(Control(kItemX).text));
    collate.column(1) = static_cast<int32_t>(TxLeadingWholeNumber(Control(kItemY).text));
    collate.column(2) = static_cast<int32_t>(TxLeadingWholeNumber(Control(kItemZ).text));
    collate.outTolerance() = TxLeadingNumber(Control(kAboveTolerance).text);
    collate.inTolerance() = TxLeadingNumber(Control(kBelowTolerance).text);
    guiSetMeasureCollate(p.get());
    // Runs on the settings just stored, so it must stay behind guiSetMeasureCollate.
    m_lResult = guiZfmatchingGo();
    if (m_services.updateMessages)
        m_services.updateMessages();
    // Only a negative result brings up the error list; the messages are refreshed in either case.
    if (m_lResult < 0 && m_services.showErrors)
        m_services.showErrors();
    EndDialog(IDOK);
}
