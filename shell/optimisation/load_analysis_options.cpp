// The cutting load analysis's options dialog.
#include "optimisation/load_analysis_options.h"

#include <cwchar>
#include <iterator>

#include "app/app_strings.h"
#include "foundation/string_helpers.h"
#include "filedlg/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "gui_files.h"
#include "gui_files_views.h"
#include "gui_load.h"
#include "gui_load_views.h"
#include "string_table.h"
#include "tx_file_path.h"

namespace {

using D = CLoadAnalysisOpt;
constexpr UINT kTextTitle = 583, kTextMaximum = 21013, kTextMinimum = 21014, kTextStep = 21015,
               kTextStepPerTurn = 21016, kTextFile = 21017, kTextNameOnly = 21018, kTextBrowse = 21019;
// The order must match m_strNumbers and the engine's value indices, because all three are walked
// with one index: 0 is the maximum feed and 3 the step per turn.
constexpr UINT kNumberIds[] = {D::kMaximumFeed, D::kMinimumFeed, D::kFeedStep, D::kFeedStepPerTurn};
// The NC program's file kind, for the folder and for browsing.
constexpr int kNcProgramKind = 5;

#include "optimisation/load_analysis_options.txres.inc"

std::wstring numberText(double value)
{
    // The number format comes from the application object when it is a CTxshellApp; under another
    // application object, or none, the plain formatter is used.
    std::wstring text;
    if (auto* app = dynamic_cast<CTxshellApp*>(AfxGetApp()))
        app->FormatNumber(value, &text, TRUE);
    else
        FormatDoubleValue(text, value);
    return text;
}

// The folder of the engine's last NC program; empty without one.
std::wstring ncProgramFolder()
{
    tagGUIPackParams block{};
    const GuiRegisteredPath registered{block};
    // The kind goes into the block before the call, as it tells the engine which path is wanted;
    // the answer comes back in the same block.
    registered.kind() = kNcProgramKind;
    if (guiGetPathName(&block) != 0 || !registered.path()[0])
        return {};
    registered.path()[kGuiPathChars - 1] = 0;
    CTxFilePath path;
    return path.SetPath(registered.path()) ? path.GetDirectory() : std::wstring();
}

} // namespace

CLoadAnalysisOpt::CLoadAnalysisOpt(CWnd* parent) : TxDynamic(IDD, parent) {}

BOOL CLoadAnalysisOpt::OnInitDialog()
{
    tagGUIPackParams block{};
    const GuiLoadOptSettings settings{block};
    guiGetLoadOptSetting(&block);
    for (size_t i = 0; i < std::size(m_strNumbers); ++i)
        m_strNumbers[i] = numberText(settings.value(static_cast<int>(i)));
    settings.programName()[kGuiPathChars - 1] = 0;
    m_strFile = settings.programName();
    m_bNameOnly = settings.inFolder() != 0;
    // With no stored name the default is proposed, and as it has no folder the name-only choice is
    // switched on whatever the engine held.
    if (m_strFile.empty()) {
        m_strFile = kDefaultFile;
        m_bNameOnly = true;
    }
    // The members are filled before the base call because ShowNameOnly then reads the controls
    // back into them.
    const BOOL result = CTxFormDialog::OnInitDialog();
    ShowNameOnly();
    return result;
}

void CLoadAnalysisOpt::DoDataExchange(TxFormExchange& exchange)
{
    for (size_t i = 0; i < std::size(kNumberIds); ++i)
        exchange.Text(kNumberIds[i], m_strNumbers[i]);
    exchange.Text(kFile, m_strFile);
    exchange.Check(kNameOnly, m_bNameOnly);
}

void CLoadAnalysisOpt::ShowNameOnly()
{
    // Edits still in the controls are read first; otherwise the write-back at the end would
    // replace them with older values.
    UpdateData(true);
    CTxFilePath file;
    if (!m_strFile.empty() && file.SetPath(m_strFile.c_str())) {
        if (m_bNameOnly) {
            m_strFile = file.GetFileName();
        } else if (const std::wstring folder = ncProgramFolder(); !folder.empty()) {
            // A bare TAPEOUT.nc becomes the program's folder followed by TAPEOUT.nc. Without a
            // known folder the name stays as it is.
            m_strFile = folder + file.GetStem() + file.GetExtension();
        }
    }
    // Browsing yields a full path, so it is offered only while a path is wanted.
    Control(kBrowse).enabled = !m_bNameOnly;
    UpdateData(false);
}

void CLoadAnalysisOpt::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    if (id == kNameOnly)
        ShowNameOnly();
}

void CLoadAnalysisOpt::OnButton(UINT id)
{
    if (id != kBrowse)
        return;
    // The write-back after choosing a file covers all fields, so numbers typed meanwhile are
    // collected here first.
    UpdateData(true);
    CTxFileDialog chooser(TRUE, this, kNcProgramKind, 0, FALSE, -1);
    if (!m_strFile.empty())
        chooser.SetInitialPath(m_strFile.c_str());
    // Cancelling, or an empty choice, keeps the present file.
    if (chooser.DoModal() != IDOK || chooser.GetPathName().empty())
        return;
    m_strFile = chooser.GetPathName();
    UpdateData(false);
}

void CLoadAnalysisOpt::OnOK()
{
    UpdateData(true);
    tagGUIPackParams block{};
    const GuiLoadOptSettings settings{block};
    // Only the leading number counts: "12.5 mm" gives 12.5, and text that starts with no number
    // gives 0.
    for (size_t i = 0; i < std::size(m_strNumbers); ++i)
        settings.value(static_cast<int>(i)) = std::wcstod(m_strNumbers[i].c_str(), nullptr);
    // The block starts zeroed and at most kGuiPathChars - 1 characters are copied, so the name
    // stays terminated even when cut. An empty field sends an empty name, for which the next
    // opening proposes the default.
    if (!m_strFile.empty())
        std::wcsncpy(settings.programName(), m_strFile.c_str(), kGuiPathChars - 1);
    settings.inFolder() = m_bNameOnly ? 1 : 0;
    guiSetLoadOptSetting(&block);
    EndDialog(IDOK);
}
