// The support package's dialog and job on the frame's job framework.
#include "setupcmds/support_package_job.h"

#include "settings/env_file.h"
#include "app/main_frame.h"
#include "settings/option_record.h"
#include "filedlg/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_tools.h"
#include "gui_vm.h"
#include "gui_attach.h"
#include "gui_attach_views.h"
#include "gui_work.h"
#include "string_table.h"
#include "nc_data.h"
#include "plat_text.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr UINT kTitle = 40118, kTextConsent = 40114, kTextPacked = 27001, kTextNotPacked = 27002;
using D = CTxGatherUserSystemDataDlg;

#include "setupcmds/support_package_job.txres.inc"

CTxshellApp* app() { return DynamicDownCast<CTxshellApp>(AfxGetApp()); }

constexpr int kSaveCurrentForm = 2;

std::wstring text(UINT id)
{
    std::wstring out;
    AfxLoadString(id, out);
    return out;
}

// A shape code with this bit reads its shape from the item's file.
constexpr int32_t kShapeFromFile = 0x80;

void addShapeFile(std::vector<std::wstring>& files, int32_t shape, const wchar_t* path)
{
    if ((shape & kShapeFromFile) != 0 && path[0] != L'\0')
        files.emplace_back(path);
}

// The files the works, jigs and chucks of every unit read their shapes from; a chuck's jaws too.
std::vector<std::wstring> workJigShapeFiles()
{
    long works = 0, jigs = 0, chucks = 0;
    guiGetAllItemCntWJ(&works, &jigs, &chucks);
    std::vector<std::wstring> files;
    const auto read = [&files](long count, long (*get)(long, long, tagWrkJigInterface*), bool jaws) {
        if (count <= 0)
            return;
        std::vector<tagWrkJigInterface> items(static_cast<size_t>(count));
        if (get(-1, count, items.data()) < 0)
            return;
        for (const tagWrkJigInterface& item : items) {
            addShapeFile(files, item.shape, item.path);
            if (jaws)
                addShapeFile(files, item.jawshape, item.jawpath);
        }
    };
    read(works, guiGetWorkParamsWJ, false);
    read(jigs, guiGetJigParamsWJ, false);
    read(chucks, guiGetChuckParamsWJ, true);
    return files;
}

// The shape files of the attachment list: one for the head kinds that read a single shape, two
// (the second when set) for those built of two.
std::vector<std::wstring> attachmentShapeFiles()
{
    constexpr uint32_t kOneFile[] = {4, 64, 0x10000001, 0x10000008};
    constexpr uint32_t kTwoFiles[] = {0x20000008, 0x20000010, 0x20000020, 0x20000080, 0x20000100, 0x20000200};
    constexpr long kKindAndFiles = 0x0F;
    std::vector<std::wstring> files;
    for (long step = 1; guiSetNextAttachlistItem(0, step, 0) == 0; step = 2) {
        tagGUIPackParams entry{};
        if (guiGetCurAttachlistData(kKindAndFiles, &entry) != 0)
            break;
        const GuiAttachEntry attachment{entry};
        const auto kind = static_cast<uint32_t>(attachment.kind());
        const bool two = std::find(std::begin(kTwoFiles), std::end(kTwoFiles), kind) != std::end(kTwoFiles);
        if (!two && std::find(std::begin(kOneFile), std::end(kOneFile), kind) == std::end(kOneFile))
            continue;
        for (int file = 0; file < (two ? 2 : 1); ++file)
            if (attachment.file(file)[0] != L'\0')
                files.emplace_back(attachment.file(file));
    }
    return files;
}

// Depth first, so a component's children come before it; each becomes current to be read.
void addComponentShapes(long component, std::vector<std::wstring>& files)
{
    for (long index = 0;; ++index) {
        const long child = guiGetVmChildCompID(component, index);
        if (child < 1)
            break;
        addComponentShapes(child, files);
    }
    guiSetCurVmCompID(component);
    tagGUIPackParams shape{};
    if (guiGetVmCompShape(&shape) >= 0 && GuiPackCounts{shape}.paths() > 0 && GuiPackShape{shape}.file()[0] != L'\0')
        files.emplace_back(GuiPackShape{shape}.file());
}

std::vector<std::wstring> machineModelShapeFiles()
{
    const long current = guiGetCurVmCompID();
    std::vector<std::wstring> files;
    addComponentShapes(0, files);
    guiSetCurVmCompID(current);
    return files;
}

bool listed(const std::vector<int>& kinds, int kind) { return std::count(kinds.begin(), kinds.end(), kind) > 0; }

} // namespace

SupportShapeFiles TxListSupportShapes(const std::vector<int>& kinds)
{
    SupportShapeFiles shapes;
    if (listed(kinds, kSupportProject))
        shapes.workJig = workJigShapeFiles();
    if (listed(kinds, kSupportIndexHead))
        shapes.attachments = attachmentShapeFiles();
    if (listed(kinds, kSupportMachineModel))
        shapes.machineModel = machineModelShapeFiles();
    return shapes;
}

CTxGatherUserSystemDataDlg::CTxGatherUserSystemDataDlg(CWnd* parent) : TxDynamic(IDD, parent) {}

BOOL CTxGatherUserSystemDataDlg::OnInitDialog()
{
    m_bConsent = Options().gatherOsVersion != 0;
    return CTxFormDialog::OnInitDialog();
}

void CTxGatherUserSystemDataDlg::DoDataExchange(TxFormExchange& exchange) { exchange.Check(kConsent, m_bConsent); }

void CTxGatherUserSystemDataDlg::OnOK()
{
    UpdateData(true);
    Options().gatherOsVersion = m_bConsent ? 1 : 0;
    const long consent = Options().gatherOsVersion;
    CEnvFile().SaveGroup([consent](CEnvGroupWriter& writer) { writer.PutInt(L"Common", L"GatherOSVersion", consent); });
    CTxFormDialog::OnOK();
}

SupportPackageSources TxEngineSupportSources(const std::wstring& projectPath, const std::wstring& savedProject,
                                             const SupportShapeFiles& shapes)
{
    SupportPackageSources s;
    s.workJigShapes = [files = shapes.workJig] { return files; };
    s.attachmentShapes = [files = shapes.attachments] { return files; };
    s.machineShapes = [files = shapes.machineModel] { return files; };
    s.projectPath = [projectPath] { return projectPath; };
    // the project was saved on the GUI thread before the job (its save may ask the user)
    s.saveProject = [savedProject](const std::wstring& to) {
        std::error_code error;
        return !savedProject.empty() &&
               std::filesystem::copy_file(platToUtf8(savedProject), platToUtf8(to),
                                          std::filesystem::copy_options::overwrite_existing, error);
    };
    s.path = TxEngineLastPath;
    s.macroLibraryCount = [] { return static_cast<long>(guiGetMaclibSize()); };
    s.saveTools = [](long slot, const std::wstring& to) { return guiSaveTolFile(slot, to.c_str()) >= 0; };
    s.saveNcProgram = [](long channel, const std::wstring& to) {
        return CNcDataManager::GetInstance().OutPut(channel, 0, to.c_str()) >= 0;
    };
    s.saveIndexHead = [](const std::wstring& to) { return guiSaveIdxFile(to.c_str()) >= 0; };
    s.saveMachineModel = [](const std::wstring& to) {
        return guiVmSave(to.c_str(), static_cast<long>(Options().vmOptionFlags)) >= 0;
    };
    s.clearSaveFlag = [] { guiFileSetSaveFlag(0); };
    return s;
}

void CTxThreadZipProc::Run()
{
    m_nResult = BuildSupportPackage(m_request, TxEngineSupportSources(m_strProject, m_strSavedProject, m_shapes),
                                    &m_strProblem);
    if (!m_strSavedProject.empty()) {
        std::error_code error;
        std::filesystem::remove_all(std::filesystem::path(platToUtf8(m_strSavedProject)).parent_path(), error);
    }
}

CTxThreadZip::CTxThreadZip(CWnd* owner, std::vector<int> kinds)
    : CTxThreadAction(owner, kBusySupportPackage, TRUE, 1, IDS_JOB_SUPPORT_PACKAGE), m_kinds(std::move(kinds))
{
}

BOOL CTxThreadZip::Start()
{
    auto* proc = dynamic_cast<CTxThreadZipProc*>(Proc());
    CTxshellApp* app = ::app();
    if (!proc || !app)
        return FALSE;
    CTxFileDialog dialog(FALSE, m_pOwner, kKindSupportArchive, 0, FALSE, -1);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    proc->m_request.kinds = m_kinds;
    proc->m_request.dataFolder = app->m_szUserDataDir;
    proc->m_request.archive = dialog.GetPathName();
    proc->m_request.settingsFile = CEnvFile::FileName(guiGetMajorVersion());
    proc->m_request.productLine = app->ProductLine();
    proc->m_request.includeOsVersion = Options().gatherOsVersion != 0;
    proc->m_strProject = app->m_strProjectFile;
    // listed here, on the window's thread: the walks move the list cursor and the current component
    proc->m_shapes = TxListSupportShapes(m_kinds);
    if (!proc->m_strProject.empty() && listed(m_kinds, kSupportProject)) {
        // a private folder of the data folder, removed when the job is done
        const std::filesystem::path folder = std::filesystem::path(platToUtf8(app->m_szUserDataDir)) / "SupportProject";
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        std::filesystem::create_directories(folder, error);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
        const std::wstring saved =
            platFromUtf8((folder / std::filesystem::path(platToUtf8(proc->m_strProject)).filename()).string());
        if (app->SaveProject(saved, kSaveCurrentForm) >= 0)
            proc->m_strSavedProject = saved;
    }
    return CTxThreadAction::Start();
}

BOOL CTxThreadZip::End()
{
    const BOOL ended = CTxThreadAction::End();
    const auto* proc = dynamic_cast<const CTxThreadZipProc*>(Proc());
    if (proc && proc->m_nResult != -1) {
        AfxMessageBox(text(kTextPacked).c_str(), MB_ICONINFORMATION, kTextPacked);
    } else {
        const std::wstring why = proc && !proc->m_strProblem.empty() ? L"\n" + proc->m_strProblem : L"";
        AfxMessageBox((text(kTextNotPacked) + why).c_str(), MB_ICONWARNING, kTextNotPacked);
    }
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pOwner))
        frame->RefreshFilePane();
    return ended;
}

bool TxStartSupportPackage(TxFrameCore& frame, const std::vector<int>& kinds)
{
    if (frame.HasCurrentJob() || SupportKinds(kinds).empty())
        return false;
    CTxGatherUserSystemDataDlg consent(&frame.FrameWindow());
    if (consent.DoModal() != IDOK)
        return false;
    return frame.StartJob(std::make_unique<CTxThreadZip>(&frame.FrameWindow(), SupportKinds(kinds)),
                          CTxThreadZipProc::RuntimeClass()) != FALSE;
}
