// The shape dialog as a form over the shape chooser.
#include "workdlg/wrkjig_shape_dlg.h"

#include <array>
#include <filesystem>
#include <vector>

#include "mfc/modal_host.h"
#include "mfc/string_table.h"
#include "workdlg/setup_format.h"

namespace {

constexpr UINT kTextCaption = 1855, kTextKind = 20324, kTextFile = 1470, kTextNoFile = 1471;
using D = CSetWrkJigShape;

constexpr TxStringEntry kStrings[] = {
    {kTextCaption, L"Shape"},
    {kTextKind, L"Kind of shape"},
    {kTextFile, L"Shape file"},
    {kTextNoFile, L"Choose the shape file: the file named does not exist."},
};
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

// The kind buttons in two columns, the values right of them, the file below.
constexpr size_t kButtons = 15;
constexpr int kButtonRows = 8;
using K = TxFormKind;
constexpr auto kItems = [] {
    std::array<TxFormItem, 1 + kButtons + 2 * kMaxShapeValues + 1> items{};
    size_t n = 0;
    items[n++] = {D::kKindLabel, K::Label, kTextKind, 0, 0, 1, 2};
    for (size_t b = 0; b < kButtons; ++b)
        items[n++] = {static_cast<UINT>(1452 + b), K::RadioButton, static_cast<UINT>(1452 + b),
                      1 + static_cast<int>(b) % kButtonRows, static_cast<int>(b) / kButtonRows};
    for (size_t v = 0; v < kMaxShapeValues; ++v) {
        items[n++] = {static_cast<UINT>(D::kValueLabel + v), K::Label, 0, 1 + static_cast<int>(v), 2};
        items[n++] = {static_cast<UINT>(D::kValue + v), K::Edit, 0, 1 + static_cast<int>(v), 3};
    }
    items[n++] = {D::kFile, K::BrowseEdit, kTextFile, 1 + kButtonRows, 0, 1, 4};
    return items;
}();
[[maybe_unused]] const bool g_layoutAdded = (AfxAddFormLayout({D::IDD, kTextCaption, kItems}), true);

// The kinds' names are the buttons' texts.
[[maybe_unused]] const bool g_kindNamesAdded = [] {
    static std::vector<TxStringEntry> names;
    for (size_t b = 0; b < kButtons; ++b)
        names.push_back({TxShapeKinds()[b].button, TxShapeKinds()[b].name});
    AfxAddStrings(names);
    return true;
}();

} // namespace

INT_PTR CSetWrkJigShape::RunModal(int kind, bool lathe, tagGUIPackParams* block)
{
    m_nKind = kind;
    m_bLathe = lathe;
    m_pBlock = block;
    return DoModal();
}

BOOL CSetWrkJigShape::OnInitDialog()
{
    if (m_bLathe) {
        tagGUIPackParams turning{};
        turning.flags[0] = 1;
        m_chooser.SetExcludedKinds(turning);
    }
    if (m_pBlock)
        m_chooser.LoadShapeParams(*m_pBlock);
    const BOOL shown = CTxFormDialog::OnInitDialog();
    for (size_t b = 0; b < kButtons; ++b)
        Control(static_cast<UINT>(1452 + b)).enabled = m_chooser.Enabled(static_cast<int>(b));
    ShowKind();
    return shown;
}

void CSetWrkJigShape::ShowKind()
{
    if (m_chooser.Selection() < 0)
        return;
    const TxShapeKind& kind = m_chooser.Kind();
    for (size_t b = 0; b < kButtons; ++b)
        Control(static_cast<UINT>(1452 + b)).checked = static_cast<int>(b) == m_chooser.Selection();
    for (size_t v = 0; v < kMaxShapeValues; ++v) {
        TxFormControl& label = Control(static_cast<UINT>(kValueLabel + v));
        TxFormControl& edit = Control(static_cast<UINT>(kValue + v));
        const bool used = v < kind.values.size();
        label.text = used ? std::wstring(kind.values[v].name) + L": " + kind.values[v].label : L" ";
        edit.enabled = used;
        edit.text = used ? TxSetupNumberText(m_chooser.Value(v)) : L"";
    }
    TxFormControl& file = Control(kFile);
    file.enabled = TxIsFileShape(kind);
    file.text = TxIsFileShape(kind) ? m_chooser.File() : L"";
}

void CSetWrkJigShape::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    if (id >= 1452 && id < 1452 + kButtons && Control(id).checked && m_chooser.Select(static_cast<int>(id - 1452)))
        ShowKind();
    if (id == kFile && TxIsFileShape(m_chooser.Kind()))
        m_chooser.File() = Control(kFile).text;
}

void CSetWrkJigShape::FormTyped(UINT id, const std::wstring& text)
{
    CTxFormDialog::FormTyped(id, text);
    if (m_chooser.Selection() < 0)
        return;
    if (id >= kValue && id < kValue + m_chooser.Kind().values.size()) {
        const size_t item = id - kValue;
        double value = TxSetupNumber(text);
        if (m_chooser.Kind().values[item].integer)
            value = static_cast<double>(static_cast<long>(value));
        m_chooser.Value(item) = value;
    } else if (id == kFile) {
        m_chooser.File() = text;
    }
}

void CSetWrkJigShape::OnOK()
{
    if (m_chooser.Selection() < 0)
        return;
    if (TxIsFileShape(m_chooser.Kind())) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(std::filesystem::path(m_chooser.File()), error)) {
            AfxMessageBox(kTextNoFile, MB_ICONWARNING);
            return;
        }
    }
    if (m_pBlock)
        m_chooser.StoreShapeParams(*m_pBlock);
    EndDialog(IDOK);
}
