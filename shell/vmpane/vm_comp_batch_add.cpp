// The batch add of machine components from the shape files of a folder.
#include "vmpane/vm_comp_batch_add.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <fnmatch.h>

#include "folder_dialog.h"
#include "string_table.h"
#include "plat_text.h"
#include "vmpane/vm_strings.h"

namespace {

// Each file kind: what the kind box shows, the patterns of its files and the shape code a
// component made from such a file gets.
struct FileKind {
    const wchar_t* description;
    const wchar_t* patterns; // separated by ";"
    long shapeCode;
};
// The position in this table is the kind number shared by the kind box, PatternsOf, ShapeCodeOf
// and m_nKind, so moving a row changes what a stored number means. kKinds must match the number of
// rows: a larger value would leave entries with null texts.
constexpr FileKind kFileKinds[CVmCompBatchAdd::kKinds] = {
    {L"STL shapes (*.stl)", L"*.stl", 11904},
    {L"DXF drawings (*.dxf)", L"*.dxf", 12416},
    {L"Revolved shapes (*.rvl)", L"*.rvl", 12160},
    {L"Swept shapes (*.swp)", L"*.swp", 12672},
    {L"STL shapes, any case (*.stl, *.STL)", L"*.stl;*.STL", 11904},
    {L"STEP models (*.stp, *.step)", L"*.stp;*.step", 13440},
};

using D = CVmCompBatchAdd;
#include "vmpane/vm_comp_batch_add.txres.inc"
// the title and the label are the pane's: their numbers name other texts in the program's table

bool lessIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    // Compares lower-case forms character by character, so "a.stl" comes before "B.stl", and a
    // name that is the beginning of another comes first.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
        return std::towlower(static_cast<wint_t>(x)) < std::towlower(static_cast<wint_t>(y));
    });
}

} // namespace

void CVmFileListCtrl::Fill(const std::wstring& folder, const std::vector<std::wstring>& patterns)
{
    // The old items and their ticks go before the folder is looked at, so an empty folder text
    // leaves an empty list.
    DeleteAllItems();
    if (folder.empty())
        return;
    std::vector<std::wstring> names;
    for (const std::wstring& pattern : patterns) {
        std::error_code error;
        std::vector<std::wstring> found;
        // With the error code passed, a folder that cannot be opened yields no entries instead of
        // an exception.
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder), error)) {
            std::error_code kindError;
            const std::string name = entry.path().filename().string();
            // fnmatch without flags respects case, so "*.stl" does not match "PART.STL"; the kind
            // with both patterns covers that. Directories are left out even when their names
            // match.
            if (!entry.is_directory(kindError) && fnmatch(platToUtf8(pattern).c_str(), name.c_str(), 0) == 0)
                found.push_back(platFromUtf8(name));
        }
        std::sort(found.begin(), found.end()); // the folder's own order is no order
        names.insert(names.end(), found.begin(), found.end());
    }
    // Sorts positions instead of the names, so each item can keep its number in finding order.
    // With "b.stl" found as 0 and "A.STL" as 1, the list shows "A.STL" with data 1, then "b.stl"
    // with data 0. The stable sort leaves names that differ just in case in finding order.
    std::vector<size_t> order(names.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&names](size_t a, size_t b) { return lessIgnoringCase(names[a], names[b]); });
    for (size_t i : order)
        SetItemData(InsertItem(names[i].c_str()), i);
}

CVmCompBatchAdd::CVmCompBatchAdd() : TxDynamic<CVmCompBatchAdd, CTxFormDialog, "CVmCompBatchAdd">(IDD_VM_COMP_BATCH_ADD)
{
}

// A number outside the table, such as -1 for no selection, gives 0.
long CVmCompBatchAdd::ShapeCodeOf(int kind) { return kind >= 0 && kind < kKinds ? kFileKinds[kind].shapeCode : 0; }

std::vector<std::wstring> CVmCompBatchAdd::PatternsOf(int kind)
{
    std::vector<std::wstring> patterns;
    if (kind < 0 || kind >= kKinds)
        return patterns;
    const std::wstring all = kFileKinds[kind].patterns;
    for (size_t start = 0;;) {
        // For "*.stp;*.step" the first separator is at 5, giving "*.stp"; the search goes on from
        // 6, finds none, and the rest, "*.step", is the last pattern. A text without a separator
        // comes back as one pattern.
        const size_t end = all.find(L';', start);
        patterns.push_back(all.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            return patterns;
        start = end + 1;
    }
}

BOOL CVmCompBatchAdd::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    SetWindowText(VmText(IDD_VM_COMP_BATCH_ADD).c_str());
    Control(kKindLabel).text = VmText(kKindLabel);
    Control(kFolder).text = m_strFolder;
    Control(kFolder).readOnly = true;
    std::vector<std::wstring> kinds;
    for (const FileKind& kind : kFileKinds)
        kinds.push_back(kind.description);
    SetItems(kKind, kinds);
    // Must be set before FillList below, which takes its patterns from this selection.
    Control(kKind).selection = 0;
    m_wndList.SetColumnTitle(VmText(kFileNameTitle));
    FillList();
    return TRUE;
}

CTreeCtrl* CVmCompBatchAdd::FormTree(UINT id) { return id == kList ? &m_wndList : nullptr; }

void CVmCompBatchAdd::FillList() { m_wndList.Fill(Control(kFolder).text, PatternsOf(Control(kKind).selection)); }

void CVmCompBatchAdd::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    // Another kind means a new list, so ticks made under the former kind are lost.
    if (id == kKind)
        FillList();
}

void CVmCompBatchAdd::OnButton(UINT id)
{
    if (id == kTickAll) {
        // The tree is flat, so walking the root's siblings reaches every item.
        for (HTREEITEM item = m_wndList.GetRootItem(); item; item = m_wndList.GetNextSiblingItem(item))
            m_wndList.SetCheck(item, TRUE);
    } else if (id == kChooseFolder) {
        CTxFolderDialog chooser(this, IDS_VM_BATCH_FOLDER_TITLE, m_strFolder);
        // Cancelling the chooser keeps the folder, the list and its ticks.
        if (chooser.DoModal() != IDOK)
            return;
        m_strFolder = chooser.m_strFolder;
        Control(kFolder).text = m_strFolder;
        FillList();
    }
}

void CVmCompBatchAdd::OnOK()
{
    const std::filesystem::path folder(Control(kFolder).text);
    // Emptied first, so a second run does not add to the paths of the first. With nothing ticked
    // it stays empty and the dialog still ends with IDOK, so the caller must expect no files.
    m_arrFiles.clear();
    for (HTREEITEM item = m_wndList.GetRootItem(); item; item = m_wndList.GetNextSiblingItem(item))
        if (m_wndList.GetCheck(item))
            m_arrFiles.push_back((folder / m_wndList.GetItemText(item)).wstring());
    m_nKind = Control(kKind).selection;
    EndDialog(IDOK);
}
