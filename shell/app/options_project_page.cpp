// The project page.
#include "app/options_project_page.h"

#include <cwchar>

#include "app/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "app/option_bit_boxes.h"
#include "mfc/string_table.h"

namespace {

// Edits one switch word and nine paths that come and go in a settings block. Three of the word's
// bits form a radio choice, four are plain check boxes, and the rest pass through as loaded. The
// edition bits given at construction decide which controls can be used. LoadParams has to run
// before the dialog shows its values, and SaveParams after the exchange has stored them.
constexpr UINT kTextPage = 347, kTextSource = 1256, kTextMachineModel = 2281;
constexpr int kMachineModelSlot = 8;
constexpr int kMachineModelFileKind = 7;
// Indexed by the radio choice, so the order must follow the three radio buttons: 0 gives 0x1, 1
// gives 0x2, 2 gives 0x4.
constexpr DWORD kSourceBits[] = {0x1, 0x2, 0x4};
constexpr DWORD kSourceMask = 0x7;
constexpr DWORD kOpenMachineModelBit = 0x20;

constexpr TxBitBox kBoxes[] = {
    {CPrjSetting::kOpenLastNc, 0x8},
    {CPrjSetting::kProtectNc, 0x10},
    {CPrjSetting::kOpenMachineModel, kOpenMachineModelBit},
    {CPrjSetting::kShowDxf, 0x80},
};

constexpr TxStringEntry kStrings[] = {
    {kTextPage, L"Project"},
    {kTextSource, L"Where the works' stocks come from"},
    {CPrjSetting::kNoWorkFiles, L"No work files"},
    {CPrjSetting::kRegisteredWorkFiles, L"The work file registered for each work"},
    {CPrjSetting::kListedWorkFiles, L"The work files the project names"},
    {CPrjSetting::kOpenLastNc, L"Open the last NC program with the project"},
    {CPrjSetting::kProtectNc, L"Never save an NC program over the file it was read from"},
    {CPrjSetting::kOpenMachineModel, L"Open this machine model with the project"},
    {kTextMachineModel, L"Machine model file"},
    {CPrjSetting::kShowDxf, L"Show the DXF drawing when the project opens"},
};
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

using K = TxFormKind;
constexpr TxFormItem kItems[] = {
    {kTextSource, K::GroupBox, kTextSource, 0, 0, 4, 2},
    {CPrjSetting::kNoWorkFiles, K::RadioButton, CPrjSetting::kNoWorkFiles, 1, 0, 1, 2},
    {CPrjSetting::kRegisteredWorkFiles, K::RadioButton, CPrjSetting::kRegisteredWorkFiles, 2, 0, 1, 2},
    {CPrjSetting::kListedWorkFiles, K::RadioButton, CPrjSetting::kListedWorkFiles, 3, 0, 1, 2},
    {CPrjSetting::kOpenLastNc, K::CheckBox, CPrjSetting::kOpenLastNc, 4, 0, 1, 2},
    {CPrjSetting::kProtectNc, K::CheckBox, CPrjSetting::kProtectNc, 5, 0, 1, 2},
    {CPrjSetting::kShowDxf, K::CheckBox, CPrjSetting::kShowDxf, 6, 0, 1, 2},
    {CPrjSetting::kOpenMachineModel, K::CheckBox, CPrjSetting::kOpenMachineModel, 7, 0, 1, 2},
    {CPrjSetting::kMachineModelPath, K::BrowseEdit, kTextMachineModel, 8, 1},
};
[[maybe_unused]] const bool g_layoutAdded = (AfxAddFormLayout({IDD_OPTIONS_PROJECT, kTextPage, kItems}), true);

} // namespace

CPrjSetting::CPrjSetting(DWORD edition) : TxDynamic(IDD_OPTIONS_PROJECT), m_dwEdition(edition & kEditionMask) {}

void CPrjSetting::LoadParams(const tagGUIPackParams& block)
{
    m_dwSwitches = static_cast<DWORD>(block.ints[0]);
    // The bounded length keeps the read inside the slot even when a path fills it without a
    // terminator.
    for (int i = 0; i < kWorkSlots; ++i)
        m_workFiles[i].assign(block.paths[i], wcsnlen(block.paths[i], kGuiPathChars - 1));
    m_strMachineModel.assign(block.paths[kMachineModelSlot], wcsnlen(block.paths[kMachineModelSlot], kGuiPathChars - 1));
}

void CPrjSetting::SaveParams(tagGUIPackParams& block) const
{
    block.ints[0] = static_cast<int32_t>(m_dwSwitches);
    // All 32 mask bits are set, so the whole word counts, including bits without a control here,
    // such as 0x40, which go back as they were loaded.
    block.ints[1] = -1;
    // the works' files stand as the engine gave them: the page lists none of its own
    for (int i = 0; i < kWorkSlots; ++i)
        std::wcsncpy(block.paths[i], m_workFiles[i].c_str(), kGuiPathChars - 1);
    // At most kGuiPathChars - 1 characters are written and the slot's last one is left alone, so
    // the block must arrive with that character zero.
    std::wcsncpy(block.paths[kMachineModelSlot], m_strMachineModel.c_str(), kGuiPathChars - 1);
}

BOOL CPrjSetting::OnInitDialog()
{
    const bool sourceFixed = (m_dwEdition & kEditionPelmor) != 0;
    for (UINT id : {kTextSource, kNoWorkFiles, kRegisteredWorkFiles, kListedWorkFiles})
        Control(id).enabled = !sourceFixed;
    const BOOL result = CTxPropertyPage::OnInitDialog();
    // The box is disabled in one case only: kEditionBrenmo set and kEditionPelmor not. The rule
    // for the path reads this state, so it is applied afterwards.
    Control(kOpenMachineModel).enabled = sourceFixed || !(m_dwEdition & kEditionBrenmo);
    MachineModelRule();
    return result;
}

void CPrjSetting::MachineModelRule()
{
    Control(kMachineModelPath).enabled = Control(kOpenMachineModel).enabled && Control(kOpenMachineModel).checked;
}

void CPrjSetting::DoDataExchange(TxFormExchange& exchange)
{
    // Bit 0x2 wins over 0x4, and no bit at all counts as the first choice. With 0x8C loaded the
    // third button is chosen; picking the second one saves (0x8C & ~0x7) | 0x2 = 0x8A.
    int source = (m_dwSwitches & 0x2) ? 1 : (m_dwSwitches & 0x4) ? 2 : 0;
    exchange.Radio(kNoWorkFiles, source);
    TxExchangeBitBoxes(exchange, kBoxes, m_dwSwitches);
    exchange.Text(kMachineModelPath, m_strMachineModel);
    if (!exchange.Saving())
        return;
    // exactly one source; without the listed files the project names none
    m_dwSwitches = (m_dwSwitches & ~kSourceMask) | kSourceBits[source >= 0 && source < 3 ? source : 0];
    // The paths are gone from the page after this; choosing the listed files again later saves
    // empty slots until LoadParams fills them anew.
    if (!(m_dwSwitches & 0x4))
        m_workFiles.fill(std::wstring());
}

void CPrjSetting::FormClicked(UINT id)
{
    // The base class handles the click first, so that the rule then reads the box's new state.
    CTxPropertyPage::FormClicked(id);
    if (id == kOpenMachineModel)
        MachineModelRule();
}

void CPrjSetting::OnBrowse(UINT id)
{
    if (id != kMachineModelPath)
        return;
    CTxFileDialog chooser(TRUE, this, kMachineModelFileKind, 0, FALSE, -1);
    if (!Control(id).text.empty())
        chooser.SetInitialPath(Control(id).text.c_str());
    if (chooser.DoModal() == IDOK && !chooser.GetPathName().empty()) {
        // Only the control's text changes here; m_strMachineModel follows at the next saving
        // exchange. Cancelling leaves both the text and the modified mark as they were.
        Control(id).text = chooser.GetPathName();
        SetModified();
    }
}
