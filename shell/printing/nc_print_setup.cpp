// The print set-up dialog: the lists of fonts, sizes, spacings and columns, the gap kept
// within 0 to 50 millimetres, and the placeholders the header and footer texts take.
#include "printing/nc_print_setup.h"
#include "foundation/shell_status.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

#include "print_device.h"
#include "string_table.h"

namespace TXNCPRINT {
namespace {

// Lets the user edit the print settings held in the dialog's public members. OnInitDialog fills
// the lists and edits from those members, and OnOK is the place that writes them back, so leaving
// the dialog another way keeps the old values. The gap edit and its spin update each other through
// FormTyped and FormMoved. A choice in a slot's menu goes through OnMenu, which notes the slot in
// m_nMenuEdit, to InsertPlaceholder, which changes the text of that edit.
constexpr UINT kTextCaption = 752, kTextFont = 2456, kTextSize = 2169, kTextSpacing = 2446, kTextColumns = 2449,
               kTextHeader = 2451, kTextFooter = 2452, kTextGap = 2454;
// Slot labels and the placeholder menu.
constexpr UINT kTextLeft = 26500, kTextCentre = 26501, kTextRight = 26502, kTextField = 26503;
constexpr UINT kTextFieldNames = 26504; // 26504-26509 the six menu entries

using D = CNcPrintSetup;
#include "printing/nc_print_setup.txres.inc"

constexpr const wchar_t* kSpacings[] = {L"0", L"1/4", L"1/2", L"3/4", L"1"};
constexpr const wchar_t* kFieldNames[] = {L"Page", L"Pages", L"Date", L"Time", L"Path", L"File"};

std::wstring number(long value)
{
    // 24 characters hold even the longest 64-bit value with its sign and the closing zero.
    wchar_t text[24];
    std::swprintf(text, std::size(text), L"%ld", value);
    return text;
}

// The entry of the list whose text is the value, -1 for none.
int indexOf(const TxFormControl& control, const std::wstring& value)
{
    for (size_t i = 0; i < control.items.size(); ++i)
        if (control.items[i] == value)
            return static_cast<int>(i);
    return kShellNoIndex;
}

// Null stands for no selection or an index beyond the list; OnOK then leaves the stored face, size
// or column count unchanged.
const std::wstring* chosen(const TxFormControl& control)
{
    return control.selection >= 0 && static_cast<size_t>(control.selection) < control.items.size()
               ? &control.items[static_cast<size_t>(control.selection)]
               : nullptr;
}

} // namespace

CNcPrintSetup::CNcPrintSetup(CWnd* parent) : TxDynamic(IDD_NC_PRINT_SETUP, parent) {}

BOOL CNcPrintSetup::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    std::vector<std::wstring> faces = AfxFixedPitchFonts();
    if (!m_strFace.empty() && indexOf(TxFormControl{.items = faces}, m_strFace) < 0)
        faces.insert(faces.begin(), m_strFace); // a stored face this machine lacks stays choosable
    SetItems(kFace, faces);
    Control(kFace).selection = indexOf(Control(kFace), m_strFace);
    std::vector<std::wstring> sizes;
    for (long size = 6; size <= 24; ++size)
        sizes.push_back(number(size));
    SetItems(kSize, std::move(sizes));
    // A stored size outside 6 to 24 has no entry and shows as no selection, but survives OK unless
    // the user picks another.
    Control(kSize).selection = indexOf(Control(kSize), number(m_nSize));
    SetItems(kSpacing, {std::begin(kSpacings), std::end(kSpacings)});
    // The spacing is stored as the index into kSpacings, not as a measure: 1 stands for "1/4" and
    // 4 for "1".
    Control(kSpacing).selection = m_nSpacing >= 0 && m_nSpacing < 5 ? m_nSpacing : -1;
    SetItems(kColumns, {L"1", L"2", L"3", L"4"});
    Control(kColumns).selection = indexOf(Control(kColumns), number(m_nColumns));
    Control(kGap).text = number(m_nGap);
    SetRange(kGapSpin, 0, 50);
    Control(kGapSpin).position = m_nGap;
    std::vector<std::wstring> fields;
    for (UINT i = 0; i < std::size(kFieldNames); ++i) {
        std::wstring text;
        // The string ids must run in the order of kFieldNames, because the item's index selects
        // both the label here and the word that is inserted.
        AfxLoadString(kTextFieldNames + i, text);
        fields.push_back(text);
    }
    for (UINT slot = 0; slot < 6; ++slot) {
        Control(kSlotFirst + slot).text = m_strSlots[slot];
        SetItems(kFieldMenuFirst + slot, fields);
    }
    return TRUE;
}

bool CNcPrintSetup::InsertPlaceholder(UINT command, int selectionStart, int selectionEnd)
{
    // The noted slot is used up by this call, even a refused one; another insertion needs
    // m_nMenuEdit set again.
    const UINT edit = m_nMenuEdit;
    m_nMenuEdit = 0;
    if (edit < kSlotFirst || edit > kSlotFirst + 5 || command < kInsertPage || command > kInsertFile)
        return false;
    // The word in brackets comes from kFieldNames and not from the menu label: command 33240 is
    // index 2 and gives "&[Date]".
    std::wstring inserted = L"&[" + std::wstring(kFieldNames[command - kInsertPage]) + L"]";
    if (command == kInsertPath) // the full path: the folder, then the file name
        inserted += L"&[File]";
    std::wstring& text = Control(edit).text;
    const size_t size = text.size();
    // Negative positions count as 0 and positions beyond the text as its end. The end is never
    // before the start, so a reversed selection removes nothing. In "Page 12" with 5 to 7
    // selected, the page command gives "Page &[Page]" with the caret at 12.
    const size_t start = std::min(static_cast<size_t>(std::max(selectionStart, 0)), size);
    const size_t end = std::clamp(static_cast<size_t>(std::max(selectionEnd, 0)), start, size);
    text = text.substr(0, start) + inserted + text.substr(end);
    // the caret after the placeholder, so the next one follows it
    TxFormControl& field = Control(edit);
    field.selectionStart = field.selectionEnd = static_cast<int>(start + inserted.size());
    ++field.caretRequest;
    return true;
}

void CNcPrintSetup::OnMenu(UINT id, int item)
{
    if (id < kFieldMenuFirst || id > kFieldMenuFirst + 5 || item < 0 || item >= static_cast<int>(std::size(kFieldNames)))
        return;
    // Menu ids and edit ids run in the same slot order: menu 2462 belongs to edit 1024.
    m_nMenuEdit = kSlotFirst + (id - kFieldMenuFirst);
    // at the field's caret, over its selection; at the end of a field the user never placed
    // a caret in
    const TxFormControl& field = Control(m_nMenuEdit);
    const int end = static_cast<int>(field.text.size());
    const bool placed = field.selectionStart >= 0;
    InsertPlaceholder(kInsertPage + static_cast<UINT>(item), placed ? field.selectionStart : end,
                      placed ? field.selectionEnd : end);
}

void CNcPrintSetup::FormTyped(UINT id, const std::wstring& text)
{
    // Typing "125" leaves "12". The base call comes first because the spin position is computed
    // from the control's text; an empty text counts as 0, and "75" puts the spin at 50 while the
    // edit still shows 75.
    CTxFormDialog::FormTyped(id, id == kGap ? text.substr(0, 2) : text);
    if (id == kGap)
        Control(kGapSpin).position =
            static_cast<int>(std::clamp<long>(std::wcstol(Control(kGap).text.c_str(), nullptr, 10), 0, 50));
}

void CNcPrintSetup::FormMoved(UINT id, int position)
{
    // The text is taken from the control after the base call, not from the position passed in.
    CTxFormDialog::FormMoved(id, position);
    if (id == kGapSpin)
        Control(kGap).text = number(Control(kGapSpin).position);
}

void CNcPrintSetup::OnOK()
{
    if (const std::wstring* face = chosen(Control(kFace)))
        m_strFace = *face;
    if (const std::wstring* size = chosen(Control(kSize)))
        m_nSize = static_cast<int>(std::wcstol(size->c_str(), nullptr, 10));
    m_nSpacing = Control(kSpacing).selection;
    if (const std::wstring* columns = chosen(Control(kColumns)))
        m_nColumns = static_cast<int>(std::wcstol(columns->c_str(), nullptr, 10));
    // Clamped again here because the edit itself can hold up to 99; "75" is stored as 50.
    m_nGap = static_cast<int>(std::clamp<long>(std::wcstol(Control(kGap).text.c_str(), nullptr, 10), 0, 50));
    for (UINT slot = 0; slot < 6; ++slot)
        m_strSlots[slot] = Control(kSlotFirst + slot).text;
    EndDialog(IDOK);
}

} // namespace TXNCPRINT
