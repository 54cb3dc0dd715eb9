// The NC code reference list read from the XML file beside the machine definition; the file is
// only read.
#include "ncpanes/nc_code_list.h"

#include <algorithm>
#include <filesystem>

#include "foundation/tx_gui_xml.h"
#include "string_table.h"
#include "plat_text.h"

namespace {

// Turns an XML file into a read-only table in two stages. CNcCodeListFile::Read takes the first
// section as the column settings and each later section as one entry. OnInitDialog then copies
// visibility and position into its descriptors, inserts the columns and sets the row count. No
// cell text is stored in the list: OnCellInfo fetches it through CellText when asked, so the
// entries must stay in place while the dialog lives.
constexpr const wchar_t* kFieldNames[CNcCodeListFile::kFields] = {L"NcCode", L"Function", L"Group", L"Note"};
constexpr int kDefaultWidths[CNcCodeListFile::kFields] = {80, 120, 80, 120};

#include "ncpanes/nc_code_list.txres.inc"

} // namespace

CNcCodeListFile::CNcCodeListFile(const std::wstring& machinePath)
{
    // Only the extension changes: "mill.dat" becomes "mill.xml" in the same folder. An empty
    // machine path leaves m_strPath empty, which Read reports as no file.
    if (!machinePath.empty())
        m_strPath = platFromUtf8(std::filesystem::path(platToUtf8(machinePath)).replace_extension(".xml").string());
    for (int f = 0; f < kFields; ++f)
        m_columns[static_cast<size_t>(f)] = {L"", true, f, kDefaultWidths[f]};
}

bool CNcCodeListFile::Read()
{
    // The error_code form keeps the check from throwing; a path that cannot be examined counts as
    // a missing file.
    std::error_code error;
    if (m_strPath.empty() || !std::filesystem::is_regular_file(platToUtf8(m_strPath), error)) {
        m_bLoaded = false;
        return false;
    }
    CTxGuiXML document;
    document.m_rootName = L"NcCodeList";
    document.Load(m_strPath.c_str());
    m_bLoaded = true;
    std::vector<std::wstring> sections;
    m_nSections = document.GetSectionNames(&sections);
    // Emptied first so that a second Read replaces the entries instead of appending to them. A
    // file without sections still counts as read and has no entries.
    m_entries.clear();
    if (sections.empty())
        return true;
    const wchar_t* header = sections.front().c_str();
    m_nFontSize = document.GetInt(header, L"FontSize", -1);
    for (int f = 0; f < kFields; ++f) {
        const std::wstring name = kFieldNames[f];
        Column& column = m_columns[static_cast<size_t>(f)];
        // Each key is a prefix plus the field name, such as "ShowGroup" or "WidthGroup". A missing
        // key leaves the column shown, at its field index, with its default width and no title.
        column.title = document.GetString(header, (L"Name" + name).c_str(), L"");
        column.shown = document.GetInt(header, (L"Show" + name).c_str(), 1) != 0;
        column.position = document.GetInt(header, (L"Pos" + name).c_str(), f);
        column.width = document.GetInt(header, (L"Width" + name).c_str(), kDefaultWidths[f]);
    }
    for (size_t s = 1; s < sections.size(); ++s) {
        NCCODELISTDATA entry;
        for (int f = 0; f < kFields; ++f)
            entry.fields[static_cast<size_t>(f)] = document.GetString(sections[s].c_str(), kFieldNames[f], L"");
        m_entries.push_back(std::move(entry));
    }
    return true;
}

const TxMessageMap* CNcCodeList::GetThisMessageMap()
{
    return msgmap::Chain<CNcCodeList, CTxFormDialog>({
        msgmap::OnMessage<&CNcCodeList::OnCellInfo>(UM_LIST_CELLINFO),
    });
}

CNcCodeList::CNcCodeList(const std::wstring& machinePath)
    : TxDynamic<CNcCodeList, CTxFormDialog, "CNcCodeList">(IDD_NC_CODE_LIST), m_file(machinePath)
{
}

BOOL CNcCodeList::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    // Indexed by d.field because the descriptors stand in another order than the file's fields.
    // Without a file they keep their built-in positions 0 to 3.
    if (m_file.Read())
        for (Descriptor& d : m_descriptors) {
            d.shown = m_file.m_columns[static_cast<size_t>(d.field)].shown;
            d.position = m_file.m_columns[static_cast<size_t>(d.field)].position;
        }
    m_nRows = static_cast<int>(m_file.m_entries.size());
    // A position past the columns present is cut to their count. With file positions 0 to 3, code
    // goes to 0, group to 1 instead of 2, then function at 1 pushes group to 2, and note lands at
    // 3.
    for (const Descriptor& d : m_descriptors)
        if (d.shown)
            List().InsertColumn(std::min(d.position, List().GetColumnCount()),
                                   m_file.m_columns[static_cast<size_t>(d.field)].title.c_str());
    // Widths need a second pass, since an insertion can still shift columns that are already
    // there.
    for (const Descriptor& d : m_descriptors)
        if (d.shown)
            List().SetColumnWidth(d.position, m_file.m_columns[static_cast<size_t>(d.field)].width);
    List().SetItemCountEx(m_nRows);
    return TRUE;
}

std::wstring CNcCodeList::CellText(int row, int column) const
{
    if (!m_file.m_bLoaded || row < 0 || row >= static_cast<int>(m_file.m_entries.size()))
        return {};
    for (const Descriptor& d : m_descriptors)
        if (d.shown && d.position == column)
            return m_file.m_entries[static_cast<size_t>(row)].fields[static_cast<size_t>(d.field)];
    return {};
}

std::vector<int> CNcCodeList::ShownFields() const
{
    std::vector<std::pair<int, int>> shown;
    for (const Descriptor& d : m_descriptors)
        if (d.shown)
            shown.push_back({d.position, d.field});
    // Pairs compare by position, then by field, so fields sharing a position come out in field
    // order.
    std::stable_sort(shown.begin(), shown.end());
    std::vector<int> fields;
    for (const auto& [position, field] : shown)
        fields.push_back(field);
    return fields;
}

LRESULT CNcCodeList::OnCellInfo(WPARAM wParam, LPARAM lParam)
{
    auto* info = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    // Requests from another control, or without an info record, are left unanswered.
    if (reinterpret_cast<CWnd*>(wParam) == &List() && info)
        info->strText = CellText(info->nItem, info->nSubItem);
    return 0;
}
