// The stock page's work file: chosen in the open dialog, read for the box the set-up's
// preview draws and for the settings of the stock model the engine runs, and, on a lathe,
// checked for the revolved profile a bar stock needs.
#include "workdlg/work_dlg.h"

#include "file_dialog.h"
#include "gui_work.h"
#include "gui_work_views.h"

namespace {

constexpr int kNoFile = -1;

} // namespace

void CWorkDlg::OnBrowse(UINT id)
{
    if (id == kWorkFile)
        SelectWorkFile();
    else
        CWrkJigChuckDlg::OnBrowse(id);
}

INT_PTR CWorkDlg::SelectWorkFile()
{
    std::wstring path;
    if (m_openWorkFile) {
        path = m_openWorkFile(Control(kWorkFile).text);
    } else {
        CFileDialog chooser;
        chooser.m_strInitialPath = Control(kWorkFile).text;
        if (chooser.DoModal() == IDOK)
            path = chooser.GetPathName();
    }
    if (path.empty())
        return IDCANCEL;
    if (LoadWorkFileInfo(path) != 0)
        return IDOK; // the engine told why; the file chosen before stays
    Control(kWorkFile).text = path;
    m_strWorkFile = path;
    // a lathe's stock from a file must be a bar: the user is told when it is not, and
    // the file stays chosen
    if (guiCheckRvlStock(path.c_str()) < 0 && m_showErrors)
        m_showErrors();
    m_bModified = 1;
    Changed(true, true);
    return IDOK;
}

int CWorkDlg::LoadWorkFileInfo(const std::wstring& path)
{
    const txpos none{};
    SetModelBox(&none, &none);
    if (path.empty())
        return kNoFile;
    tagGUIPackParams block{};
    if (const long failed = guiLoadModelInfo(path.c_str(), &block); failed != 0) {
        if (m_showErrors)
            m_showErrors();
        return static_cast<int>(failed);
    }
    const GuiPackCounts given{block};
    const GuiPackPoints box{block};
    const GuiWorkFileInfo file{block};
    if (given.points() >= 2) {
        const txpos min = box.get(0), max = box.get(1);
        SetModelBox(&min, &max);
    }
    TakeModelPage(); // what the user set so far, when the page shows it
    if (given.dbls() >= 2) {
        // the grid takes the file's precision, and at least the memory the file needs
        m_dPrecision = file.precision();
        const bool tooSmall = m_dBufferSize < file.memoryNeed();
        if (tooSmall)
            m_dBufferSize = file.memoryNeed();
        if (m_pPrecBufDlg)
            m_pPrecBufDlg->SetPrecisionValues(&m_dPrecision, tooSmall ? &m_dBufferSize : nullptr);
    } else if (given.ints() >= 1) {
        m_nDensity = file.density();
        if (m_pDensityDlg)
            m_pDensityDlg->SetDensityPosition(m_nDensity);
    }
    return 0;
}

void CWorkDlg::UpdateShapeSource()
{
    if (Control(kFromFile).checked)
        LoadWorkFileInfo(Control(kWorkFile).text);
    UpdateControls();
}
