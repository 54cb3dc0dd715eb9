// The project page.
#include "options/options_project_page.h"

#include <algorithm>
#include <cwchar>

#include "app/app_strings.h"
#include "options/option_bit_boxes.h"
#include "filedlg/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "gui_engine_views.h"
#include "gui_work.h"
#include "gui_work_views.h"
#include "list_ctrl_ex.h"
#include "string_table.h"

namespace {

constexpr UINT kTextPage = 347, kTextSource = 1256, kTextMachineModel = 2281, kTextWork = 2283,
               kTextWorkFileColumn = 20151, kTextBrowseWorkFile = 2284, kTextRemoveWorkFile = 2285;
constexpr int kMachineModelSlot = 8;
constexpr int kMachineModelFileKind = 7, kWorkFileKind = 4;
constexpr int kNameColumnWidth = 60, kPathColumnWidth = 420, kListHeight = 8 * CTxListCtrlEx::kRowHeight;
constexpr DWORD kSourceBits[] = {0x1, 0x2, 0x4};
constexpr DWORD kSourceMask = 0x7;
constexpr DWORD kOpenMachineModelBit = 0x20;

constexpr TxBitBox kBoxes[] = {
    {CPrjSetting::kOpenLastNc, 0x8},
    {CPrjSetting::kProtectNc, 0x10},
    {CPrjSetting::kOpenMachineModel, kOpenMachineModelBit},
    {CPrjSetting::kSkipUnknownDefinitionLines, 0x40},
    {CPrjSetting::kShowDxf, 0x80},
    {CPrjSetting::kViewsFitShownWork, 0x100},
};

#include "options/options_project_page.txres.inc"

} // namespace

CPrjSetting::CPrjSetting(DWORD edition) : TxDynamic(IDD_OPTIONS_PROJECT), m_dwEdition(edition & kEditionMask) {}

const TxMessageMap* CPrjSetting::GetThisMessageMap()
{
    return msgmap::Chain<CPrjSetting, CTxFormDialog>({
        msgmap::OnMessage<&CPrjSetting::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CPrjSetting::OnDoubleClick>(UM_LIST_DBLCLK),
        msgmap::OnMessage<&CPrjSetting::OnDeleteKey>(UM_LIST_DELETEKEY),
    });
}

void CPrjSetting::LoadParams(const tagGUIPackParams& block)
{
    const GuiSimSwitches files{block};
    projectOptions = static_cast<DWORD>(files.bits());
    m_workFiles.clear();
    for (int slot = 0; slot < kWorkSlots; ++slot) {
        std::wstring path(files.path(slot), wcsnlen(files.path(slot), kGuiPathChars - 1));
        tagGUIPackParams work{};
        const GuiWorkName named{work};
        named.work() = slot;
        // a file of a slot that holds no work is not listed
        if (!path.empty() && guiGetWorkName(&work) == 1)
            m_workFiles.push_back({slot, std::wstring(named.name(), wcsnlen(named.name(), kGuiTextChars - 1)), path});
    }
    m_strMachineModel.assign(files.path(kMachineModelSlot), wcsnlen(files.path(kMachineModelSlot), kGuiPathChars - 1));
}

void CPrjSetting::SaveParams(tagGUIPackParams& block) const
{
    const GuiSimSwitches files{block};
    files.bits() = static_cast<int32_t>(projectOptions);
    files.mask() = -1;
    for (int slot = 0; slot < kWorkSlots; ++slot)
        files.path(slot)[0] = 0;
    for (const WorkFile& file : m_workFiles)
        std::wcsncpy(files.path(file.slot), file.path.c_str(), kGuiPathChars - 1);
    std::wcsncpy(files.path(kMachineModelSlot), m_strMachineModel.c_str(), kGuiPathChars - 1);
}

BOOL CPrjSetting::OnInitDialog()
{
    const bool sourceFixed = (m_dwEdition & kEditionPelmor) != 0;
    for (UINT id : {kTextSource, kNoWorkFiles, kRegisteredWorkFiles, kListedWorkFiles})
        Control(id).enabled = !sourceFixed;
    FillWorks();
    CTxListCtrlEx& list = List(kWorkFiles);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, L"", kNameColumnWidth);
    list.InsertColumn(1, TxshellString(kTextWorkFileColumn).c_str(), kPathColumnWidth);
    list.SetClientSize(kNameColumnWidth + kPathColumnWidth, kListHeight);
    list.m_bDblClkNotify = TRUE;
    list.m_bDeleteNotify = TRUE;
    list.SetItemCountEx(kWorkSlots);
    const BOOL result = CTxPropertyPage::OnInitDialog();
    Control(kOpenMachineModel).enabled = sourceFixed || !(m_dwEdition & kEditionBrenmo);
    MachineModelRule();
    WorkFileRule();
    return result;
}

// The works the project holds, by name, each with its slot.
void CPrjSetting::FillWorks()
{
    std::vector<std::wstring> names;
    m_workSlots.clear();
    for (int slot = 0; slot < kWorkSlots; ++slot) {
        tagGUIPackParams work{};
        const GuiWorkName named{work};
        named.work() = slot;
        if (guiGetWorkName(&work) != 1)
            continue;
        names.emplace_back(named.name(), wcsnlen(named.name(), kGuiTextChars - 1));
        m_workSlots.push_back(slot);
    }
    SetItems(kWork, std::move(names));
    Control(kWork).selection = m_workSlots.empty() ? -1 : 0;
}

void CPrjSetting::WorkFileRule()
{
    const bool listed = Control(kListedWorkFiles).checked && !(m_dwEdition & kEditionPelmor);
    Control(kWorkFiles).enabled = listed;
    List(kWorkFiles).EnableWindow(listed);
    Control(kWork).enabled = listed;
    // without a work to choose there is no file to give it
    Control(kBrowseWorkFile).enabled = listed && !m_workSlots.empty();
    Control(kRemoveWorkFile).enabled = listed;
}

LRESULT CPrjSetting::OnCellInfo(WPARAM, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (cell->nItem < 0 || cell->nItem >= static_cast<int>(m_workFiles.size()))
        return 0;
    const WorkFile& file = m_workFiles[static_cast<size_t>(cell->nItem)];
    cell->strText = cell->nSubItem == 0 ? file.name : file.path;
    return 0;
}

std::wstring CPrjSetting::ChooseWorkFile(const std::wstring& proposal)
{
    CTxFileDialog chooser(TRUE, this, kWorkFileKind, 0, FALSE, -1);
    if (!proposal.empty())
        chooser.SetInitialPath(proposal.c_str());
    return chooser.DoModal() == IDOK ? chooser.GetPathName() : std::wstring();
}

void CPrjSetting::BrowseWorkFile()
{
    const int chosen = Control(kWork).selection;
    if (chosen < 0 || chosen >= static_cast<int>(m_workSlots.size()))
        return;
    const int slot = m_workSlots[static_cast<size_t>(chosen)];
    auto file = std::find_if(m_workFiles.begin(), m_workFiles.end(), [slot](const WorkFile& f) { return f.slot == slot; });
    const std::wstring path = ChooseWorkFile(file != m_workFiles.end() ? file->path : std::wstring());
    if (path.empty())
        return;
    // one file per work: choosing again replaces it
    if (file != m_workFiles.end())
        file->path = path;
    else
        m_workFiles.push_back({slot, Control(kWork).items[static_cast<size_t>(chosen)], path});
    SetModified();
}

LRESULT CPrjSetting::OnDoubleClick(WPARAM, LPARAM row)
{
    const auto index = static_cast<size_t>(row);
    if (row < 0 || index >= m_workFiles.size() || !Control(kWorkFiles).enabled)
        return 0;
    const std::wstring path = ChooseWorkFile(m_workFiles[index].path);
    if (!path.empty()) {
        m_workFiles[index].path = path;
        SetModified();
    }
    return 0;
}

void CPrjSetting::RemoveWorkFile()
{
    const int row = List(kWorkFiles).GetSelectedItem();
    if (row < 0 || row >= static_cast<int>(m_workFiles.size()))
        return;
    m_workFiles.erase(m_workFiles.begin() + row);
    SetModified();
}

LRESULT CPrjSetting::OnDeleteKey(WPARAM, LPARAM)
{
    if (Control(kWorkFiles).enabled)
        RemoveWorkFile();
    return 0;
}

void CPrjSetting::MachineModelRule()
{
    Control(kMachineModelPath).enabled = Control(kOpenMachineModel).enabled && Control(kOpenMachineModel).checked;
}

void CPrjSetting::DoDataExchange(TxFormExchange& exchange)
{
    int source = (projectOptions & 0x2) ? 1 : (projectOptions & 0x4) ? 2 : 0;
    exchange.Radio(kNoWorkFiles, source);
    TxExchangeBitBoxes(exchange, kBoxes, projectOptions);
    exchange.Text(kMachineModelPath, m_strMachineModel);
    if (!exchange.Saving())
        return;
    // exactly one source; without the listed files the project names none
    projectOptions = (projectOptions & ~kSourceMask) | kSourceBits[source >= 0 && source < 3 ? source : 0];
    if (!(projectOptions & 0x4))
        m_workFiles.clear();
}

void CPrjSetting::FormClicked(UINT id)
{
    CTxPropertyPage::FormClicked(id);
    switch (id) {
    case kOpenMachineModel: MachineModelRule(); break;
    case kNoWorkFiles:
    case kRegisteredWorkFiles:
    case kListedWorkFiles: WorkFileRule(); break;
    default: break;
    }
}

void CPrjSetting::OnButton(UINT id)
{
    if (id == kBrowseWorkFile)
        BrowseWorkFile();
    else if (id == kRemoveWorkFile)
        RemoveWorkFile();
}

void CPrjSetting::OnBrowse(UINT id)
{
    if (id != kMachineModelPath)
        return;
    CTxFileDialog chooser(TRUE, this, kMachineModelFileKind, 0, FALSE, -1);
    if (!Control(id).text.empty())
        chooser.SetInitialPath(Control(id).text.c_str());
    if (chooser.DoModal() == IDOK && !chooser.GetPathName().empty()) {
        Control(id).text = chooser.GetPathName();
        SetModified();
    }
}
