// The application's project service: opening a project (the default project when it cannot
// be read) and saving the current one. The held serializer stays after an open so that a
// later save writes back the lines it did not understand.
#include <string>

#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "project/prj_serialize_manager.h"

namespace {

constexpr const wchar_t* kDefaultProjectName = L"default.prjx";
// Save kinds: 1 the oldest project form, anything else the current one.
constexpr int kSaveOldForm = 1;
constexpr int kCurrentFormMinor = 1;

} // namespace

std::wstring CTxshellApp::ProjectMachineFile() const
{
    return txProjectLoadFile(kPrjFileMachine, 0, m_strProjectFolder);
}

std::wstring CTxshellApp::DefaultProjectPath() const
{
    if (m_szUserDataDir.empty())
        return {};
    std::wstring path = m_szUserDataDir;
    if ((m_dwEnvFlags & kEnvPerEditionFolders) && !m_strEditionName.empty())
        path += m_strEditionName + L"/";
    return path + kDefaultProjectName;
}

void CTxshellApp::ShowProjectError()
{
    const std::wstring text = m_project.GetErrorText();
    if (!text.empty())
        AfxMessageBox(text.c_str(), MB_ICONERROR);
}

long CTxshellApp::OpenProjectOrDefault(const std::wstring& path)
{
    if (!path.empty()) {
        const long result = m_project.Load(path.c_str());
        if (result >= 0) {
            SetProjectPath(path);
            return result;
        }
        // A batch names the failure once, as its own error with this text; a message box
        // would repeat it on stderr at each of the batch's loads.
        if (m_dwBatchMode)
            m_strBatchProjectError = m_project.GetErrorText();
        else
            ShowProjectError();
    }
    // A batch never reads the interactive default project: it starts from a reset.
    const std::wstring fallback = m_dwBatchMode ? std::wstring() : DefaultProjectPath();
    long result = fallback.empty() ? m_project.Reset() : m_project.Load(fallback.c_str());
    if (result < 0 && !fallback.empty())
        m_project.Reset(); // nothing of a half-read default project stays in the engine
    SetProjectPath(result >= 0 ? fallback : std::wstring());
    return result;
}

long CTxshellApp::SaveProject(const std::wstring& path, int kind)
{
    const std::wstring version = txProjectVersionText(m_dwEdition);
    const bool relativePaths = (m_dwEnvFlags & kEnvAbsoluteProjectPaths) == 0;
    CTxPrjSerializeManager& manager = m_project.Manager();
    const int type = kind == kSaveOldForm ? 1 : 2;
    const long result = manager.Save(path, type, type == 1 ? 0 : kCurrentFormMinor, relativePaths, version.c_str());
    if (result < 0)
        ShowProjectError();
    return result;
}
