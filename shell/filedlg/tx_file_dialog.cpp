// The program's file dialog: the file kind decides the filters offered, the one preselected
// and the default extension.
#include "filedlg/tx_file_dialog.h"

#include <algorithm>
#include <array>
#include <functional>
#include <mutex>

#include "foundation/shell_status.h"
#include "foundation/string_helpers.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_files_views.h"
#include "gui_tools.h"
#include "gui_work.h"
#include "plat_text.h"
#include "settings/option_record.h"
#include "string_table.h"

namespace {

constexpr UINT kFilterStrings[kTxFilterSlots] = {
    32783, 32784, 32785, 32786, 32787, 32788, 32789, 32790, 32791, 32792, 32793, 32794,
    32795, 32796, 32797, 32798, 32799, 32801, 32802, 32931, 32932, 32933, 32934, 33066,
    33093, 33094, 33186, 33195, 33207, 33096, 33230, 32930, 32940, 33312, 33315,
};

#include "filedlg/tx_file_dialog.txres.inc"

std::wstring stringOf(UINT id)
{
    std::wstring s;
    AfxLoadString(id, s);
    return s;
}

struct KindSlots {
    std::vector<int> open;
    std::vector<int> save; // empty: as open
};

const std::array<KindSlots, kTxFileKinds>& kindTable()
{
    static const std::array<KindSlots, kTxFileKinds> table = {{
        {{0}, {}},        {{1, 28}, {}},    {{2}, {}},  {{3}, {}},  {{4, 15}, {4, 8, 12}}, {{5, 0}, {}},
        {{6}, {}},        {{7, 29}, {29}},  {{8}, {}},  {{9}, {}},  {{10}, {}},            {{11}, {}},
        {{12}, {}},       {{13}, {}},       {{14}, {}}, {{15}, {}}, {{16}, {}},            {{17, 34}, {}},
        {{18, 0}, {}},    {{19}, {}},       {{20}, {}}, {{21}, {}}, {{22}, {}},            {{23}, {}},
        {{24}, {}},       {{8, 9, 4}, {}},  {{25}, {}}, {{0}, {}},  {{26}, {}},            {{27}, {}},
        {{30}, {}},       {{31}, {}},       {{32}, {}}, {{8, 32}, {33}},
    }};
    return table;
}

// The extension a name typed without one is given; the all-files filters give none, since a
// wildcard appended to the name would make a file literally named "name.*".
std::wstring defaultExtension(const std::wstring& extension)
{
    return extension.find(L'*') == std::wstring::npos ? extension : std::wstring();
}

// The NC program extensions the user set ("nc:tap:min"), blanks and empty entries dropped.
std::vector<std::wstring> userNcExtensions()
{
    std::vector<std::wstring> extensions;
    const std::wstring& text = Options().ncExtensions;
    for (size_t at = 0; at <= text.size();) {
        const size_t colon = std::min(text.find(L':', at), text.size());
        std::wstring extension = text.substr(at, colon - at);
        TxTrimLeftBlanks(extension);
        TxTrimRightBlanks(extension);
        if (!extension.empty())
            extensions.push_back(extension);
        at = colon + 1;
    }
    return extensions;
}

constexpr int kToolKind = 3, kStockKind = 4, kNcKind = 5, kAllFilesSlot = 0;
constexpr int32_t kTileStockModes = 0x30;

std::mutex g_folderMutex;
std::wstring g_defaultFolder;

// The text after the last separator (name) or the last dot of the name (extension).
std::wstring after(const std::wstring& text, wchar_t separator)
{
    const size_t at = text.rfind(separator);
    return at == std::wstring::npos ? std::wstring() : text.substr(at + 1);
}

void copyPath(wchar_t* out, const std::wstring& path)
{
    const size_t n = std::min(path.size(), static_cast<size_t>(kGuiPathChars - 1));
    path.copy(out, n);
    out[n] = 0;
}

// The engine's block of a path (or folder) of the kind for the selection.
tagGUIPackParams pathBlock(int kind, int selection, int32_t files, const std::wstring& path)
{
    tagGUIPackParams block{};
    const GuiPackCounts count{block};
    const GuiRegisteredPath chosen{block};
    count.ints() = 3;
    count.paths() = 1;
    chosen.kind() = kind;
    chosen.index() = selection;
    chosen.chosenFiles() = files;
    copyPath(chosen.path(), path);
    return block;
}

// Besides work files, each edition offers the stock formats its stock engine takes: model
// comparisons to open in editions 0x1 and 0x8, STL to save in 0x1 and 0x2, DXF to save in
// 0x8. The tile-stock editions thus save work files only.
void dropStockFormatsOfOtherEditions(std::vector<int>& slots, bool open)
{
    constexpr int kCompareSlot = 15, kStlSlot = 8, kDxfSlot = 12;
    const auto editions = static_cast<uint32_t>(guiBatchGetModeFlags());
    auto drop = [&slots](int slot) { std::erase(slots, slot); };
    if (open && (editions & ~0x9u))
        drop(kCompareSlot);
    if (!open && (editions & ~0x3u))
        drop(kStlSlot);
    if (!open && (editions & ~0x8u))
        drop(kDxfSlot);
}

constexpr int kBatchKind = 17, kComparisonKind = 25, kShapeKind = 33;

// The slots a kind offers beyond its table row, and the one it preselects (which may be one
// no longer offered: then the lowest offered is).
void adjustKindSlots(int kind, bool open, std::vector<int>& slots, int& preselect)
{
    constexpr int kWorkSlot = 4, kBatchAnyFormSlot = 17, kStlSlot = 8;
    if (kind == kComparisonKind)
        std::erase(slots, kWorkSlot); // a comparison is made of shapes, a stock file is none
    if (kind == kStockKind)
        dropStockFormatsOfOtherEditions(slots, open);
    if (kind == kBatchKind && !open)
        std::erase(slots, kBatchAnyFormSlot); // the program writes batch files of its own form only
    if (kind == kShapeKind && open)
        preselect = kStlSlot;
}

// A filter of several patterns: "label (p1;p2)|p1;p2|".
std::wstring filterOf(std::wstring label, const std::vector<std::wstring>& patterns)
{
    std::wstring joined;
    for (const std::wstring& pattern : patterns)
        joined += (joined.empty() ? L"" : L";") + pattern;
    TxTrimRightBlanks(label);
    return label + L" (" + joined + L")|" + joined + L"|";
}

// A slot's text split: its default extension and its filter; false when it has none.
bool slotFilter(int slot, std::wstring* extension, std::wstring* filter)
{
    const std::wstring text = stringOf(TxFilterStringId(slot));
    const size_t feed = text.find(L'\n');
    if (feed == std::wstring::npos)
        return false;
    *extension = text.substr(0, feed);
    *filter = text.substr(feed + 1);
    return true;
}

// The pattern of a slot's files: "*" for a slot of files of any name.
std::wstring slotPattern(int slot)
{
    std::wstring extension, filter;
    if (!slotFilter(slot, &extension, &filter) || extension.empty() || extension == L"*")
        return L"*";
    return L"*." + extension;
}

// A slot's description without its patterns ("Batch files").
std::wstring slotLabel(int slot)
{
    std::wstring extension, filter;
    slotFilter(slot, &extension, &filter);
    return filter.substr(0, std::min(filter.find(L'('), filter.find(L'|')));
}

constexpr UINT kProjectFilesLabel = 20475, kMachineModelsLabel = 20480;

// The kinds whose open dialog shows the files of both their formats under a filter of its
// own, listed first and preselected, so files of the earlier format are seen at once: the
// label's string (0: the current format's own label) and the slots of both formats.
struct BothFormats {
    int kind;
    UINT label;
    int current;
    int earlier;
};
constexpr BothFormats kBothFormats[] = {{1, kProjectFilesLabel, 28, 1}, {7, kMachineModelsLabel, 29, 7},
                                        {kBatchKind, 0, 34, 17}};

const BothFormats* bothFormatsOf(int kind, bool open)
{
    const auto* row = std::find_if(std::begin(kBothFormats), std::end(kBothFormats),
                                   [kind](const BothFormats& both) { return both.kind == kind; });
    return open && row != std::end(kBothFormats) ? row : nullptr;
}

} // namespace

UINT TxFilterStringId(int slot) { return slot >= 0 && slot < kTxFilterSlots ? kFilterStrings[slot] : 0; }

std::vector<int> TxFileKindSlots(int kind, bool open)
{
    if (kind < 0 || kind >= kTxFileKinds)
        return {};
    const KindSlots& row = kindTable()[kind];
    return open || row.save.empty() ? row.open : row.save;
}

void CTxFileDialog::SetDefaultFolder(const std::wstring& folder)
{
    std::lock_guard lock(g_folderMutex);
    g_defaultFolder = folder;
}

CTxFileDialog::CTxFileDialog(BOOL open, CWnd* parent, int kind, int selection, BOOL multiSelect, int defaultSlot,
                             BOOL noCustomControls)
    : m_nKind(kind), m_nSelection(selection), m_bNoCustomControls(noCustomControls != FALSE)
{
    SetParent(parent);
    m_bOpen = open != FALSE;
    m_bMultiSelect = m_bOpen && multiSelect;
    std::vector<int> slots = TxFileKindSlots(kind, m_bOpen);
    int preselect = slots.empty() ? kShellNoIndex : slots.back();
    adjustKindSlots(kind, m_bOpen, slots, preselect);
    // a filter of all the kind's files, or the NC programs' general filter, stays preselected
    // whatever slot the caller named
    const BothFormats* both = bothFormatsOf(kind, m_bOpen);
    const std::vector<std::wstring> ncExtensions = kind == kNcKind ? userNcExtensions() : std::vector<std::wstring>();
    if (kind == kNcKind)
        preselect = kAllFilesSlot;
    else if (!both && defaultSlot >= 0)
        preselect = defaultSlot;
    OfferSlots(slots, preselect);
    if (both) {
        const std::wstring label = both->label ? stringOf(both->label) : slotLabel(both->current);
        OfferFirst(both->current, filterOf(label, {slotPattern(both->current), slotPattern(both->earlier)}),
                   std::wstring());
    } else if (!ncExtensions.empty()) {
        constexpr int kNcSlot = 5;
        std::vector<std::wstring> patterns;
        for (const std::wstring& extension : ncExtensions)
            patterns.push_back(L"*." + extension);
        OfferFirst(kNcSlot, filterOf(slotLabel(kNcSlot), patterns), ncExtensions.front());
    }
}

void CTxFileDialog::OfferSlots(std::vector<int> slots, int preselect)
{
    // the highest slot first
    std::sort(slots.begin(), slots.end(), std::greater<>());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    std::wstring lastExtension;
    m_nFilterIndex = 0;
    for (const int slot : slots) {
        std::wstring filter;
        if (!slotFilter(slot, &lastExtension, &filter))
            continue; // a slot without its text offers nothing
        m_slots.push_back(slot);
        m_strFilter += filter;
        if (slot == preselect) {
            m_nFilterIndex = static_cast<int>(m_slots.size());
            m_strDefExt = defaultExtension(lastExtension);
        }
    }
    // the last filter, the lowest slot, stands in for a preselected slot the kind does not offer
    if (m_nFilterIndex == 0) {
        m_nFilterIndex = std::max<int>(1, static_cast<int>(m_slots.size()));
        m_strDefExt = defaultExtension(lastExtension);
    }
}

void CTxFileDialog::OfferFirst(int slot, const std::wstring& filter, const std::wstring& extension)
{
    m_strFilter = filter + m_strFilter;
    m_slots.insert(m_slots.begin(), slot);
    m_nFilterIndex = 1;
    m_strDefExt = extension;
}

void CTxFileDialog::SetInitialPath(const wchar_t* path)
{
    m_strInitialPath = path ? std::wstring(path).substr(0, kGuiPathChars - 1) : std::wstring();
}

void CTxFileDialog::LoadInitialFolder()
{
    tagGUIPackParams query{};
    const GuiRegisteredPath path{query};
    path.kind() = m_nKind;
    path.index() = m_nSelection;
    // the engine's internal backup of a stock is no file for the user to open or overwrite
    if (guiGetPathName(&query) == 0 && path.path()[0] && !guiCheckStdWrk(path.path())) {
        m_strInitialPath = path.path();
        return;
    }
    if (guiGetDirName(&query) == 0 && path.path()[0]) {
        m_strInitialPath = path.path();
        return;
    }
    std::lock_guard lock(g_folderMutex);
    m_strInitialPath = g_defaultFolder;
}

int CTxFileDialog::SelectionChoices() const
{
    switch (m_nKind) {
    case kToolKind: return static_cast<int>(guiGetTUDCnt());
    case kNcKind: return static_cast<int>(guiGetChCount());
    case kStockKind: {
        if (!(guiBatchGetModeFlags() & kTileStockModes))
            return 0;
        long works = 0;
        guiGetAllItemCntWJ(&works, nullptr, nullptr);
        return static_cast<int>(works) + (m_bOpen ? 1 : 0);
    }
    default: return 0;
    }
}

std::wstring CTxFileDialog::SelectionLabel() const
{
    switch (m_nKind) {
    case kToolKind: return L"TUD:";
    case kStockKind: return L"WORK:";
    case kNcKind: return L"CH:";
    default: return L"";
    }
}

void CTxFileDialog::AddSelectionGroup()
{
    // a caller's unit, work or channel the group cannot show is left as the caller gave it
    const int choices = m_bNoCustomControls || m_bGroupAdded ? 0 : SelectionChoices();
    if (m_nSelection < 0 || m_nSelection >= choices)
        return;
    m_bGroupAdded = true;
    if (m_bOpen && m_nKind == kNcKind) {
        AddPushButton(kStoreFolder, stringOf(kStoreFolder));
        SetEvents(&m_folderButton);
    }
    std::vector<std::wstring> items;
    for (int n = 1; n <= choices; ++n)
        items.push_back(std::to_wstring(n));
    AddComboBox(kSelection, SelectionLabel(), std::move(items), m_nSelection);
}

void CTxFileDialog::StoreFolderToEngine(const std::wstring& folder, int selection) const
{
    guiSetDirName(pathBlock(m_nKind, selection, 1, folder.empty() || folder.back() == L'/' ? folder : folder + L'/'));
}

void CTxFileDialog::FolderButton::OnButtonClicked(CFileDialog& dialog, UINT id)
{
    auto* files = DynamicDownCast<CTxFileDialog>(&dialog);
    if (id != kStoreFolder || !files || dialog.m_strCurrentFolder.empty())
        return;
    // the folder goes with the channel the group shows now, the one OK would choose
    const int shown = dialog.GetComboSelection(kSelection);
    files->StoreFolderToEngine(dialog.m_strCurrentFolder, shown >= 0 ? shown : files->m_nSelection);
}

INT_PTR CTxFileDialog::DoModal()
{
    m_names.clear();
    m_extensions.clear();
    m_bPathChosen = false;
    m_bShiftAtOk = false;
    AddSelectionGroup();
    const INT_PTR result = CFileDialog::DoModal();
    if (result != IDOK || m_paths.empty())
        return result == IDOK ? IDCANCEL : result;
    if (const int chosen = GetComboSelection(kSelection); chosen >= 0)
        m_nSelection = chosen;
    for (const std::wstring& path : m_paths) {
        m_names.push_back(after(path, L'/'));
        m_extensions.push_back(after(m_names.back(), L'.'));
    }
    m_params = pathBlock(m_nKind, m_nSelection, static_cast<int32_t>(m_paths.size()), m_paths.front());
    m_bPathChosen = true;
    return IDOK;
}

int CTxFileDialog::ChosenSlot() const
{
    const int index = m_nFilterIndex - 1;
    if (index < 0 || index >= static_cast<int>(m_slots.size()))
        return kShellNoIndex;
    return m_slots[static_cast<size_t>(index)];
}

int CTxFileDialog::StorePathToEngine()
{
    if (!m_bPathChosen)
        return 0;
    guiSetPathName(m_params);
    return 1;
}

std::wstring TxChooseEnginePath(BOOL open, CWnd* parent, int kind, const std::wstring& proposal)
{
    CTxFileDialog dialog(open, parent, kind, 0, FALSE, -1);
    if (proposal.empty())
        dialog.LoadInitialFolder();
    else
        dialog.SetInitialPath(proposal.c_str());
    if (dialog.DoModal() != IDOK)
        return std::wstring();
    dialog.StorePathToEngine();
    return dialog.GetPathName();
}

std::wstring TxEngineLastPath(int kind, int selection)
{
    tagGUIPackParams query{};
    const GuiRegisteredPath path{query};
    path.kind() = kind;
    path.index() = selection;
    if (guiGetPathName(&query) != 0)
        return {};
    path.path()[kGuiPathChars - 1] = 0;
    return path.path();
}
