// Reading tool offsets and work coordinates from text files with the user's line formats.
#include "textinput/text_input.h"
#include "foundation/shell_status.h"

#include <cmath>
#include <cwchar>
#include <memory>

#include "foundation/text_data_reader.h"
#include "gui_tools.h"
#include "gui_tools_views.h"
#include "gui_types.h"
#include "file_dialog.h"
#include "modal_host.h"
#include "string_table.h"
#include "tx_expression.h"
#include "textinput/text_input_file_dlg.h"

namespace {

constexpr UINT kTextOffsets = 20646, kTextCoords = 333, kTextTab = 2520, kTextComma = 2519, kTextBlank = 33077,
               kTextSkip = 27503, kTextNumber = 27502, kTextLength = 20121, kTextDiameter = 20122,
               kTextFormat = 2509, kTextFile = 27501, kTextRead = 27504, kTextNotRead = 27505;

using D = CTextInputFileDlg;
#include "textinput/text_input.txres.inc"

// The position is the axis: SetField uses kind - kItemFirstAxis as the index, and the keyword
// table in CTextInputManager's constructor follows the same order.
constexpr const wchar_t* kAxisLetters = L"XYZABCUVW";

// Replaces value by the expression's result with value put in for the variable: 5 with X*2 gives
// 10. An empty expression leaves the value as read and succeeds; on failure value is not changed.
bool convert(double& value, const std::wstring& expression, const std::wstring& variable)
{
    if (expression.empty())
        return true;
    CTxExpression evaluator;
    evaluator.m_names = {variable};
    double result = 0;
    if (!evaluator.Parse(expression) || !evaluator.CalculateWithValue(value, &result))
        return false;
    value = result;
    return true;
}

// A borrowed pointer, null until one is set. Setting another does not delete the previous one.
CTextInputManager* g_manager = nullptr;

} // namespace

int TxItemValueClass(int32_t kind)
{
    // Number kinds are picked out before the range test, which would call one lying inside the
    // range a real value.
    if (kind == kItemOffsetNumber || kind == kItemCoordNumber)
        return kValueInteger;
    if (kind > kItemDummy && kind < kItemKinds)
        return kValueReal;
    return kValueNone;
}

CTextInputManager* TxTextInputManager()
{
    return g_manager;
}

void TxSetTextInputManager(CTextInputManager* manager)
{
    g_manager = manager;
}

// ---- CTextInput ------------------------------------------------------------------------

long CTextInput::ReadFile(const std::wstring& path, const TextInputFormat& format)
{
    // Only the reader depends on the file layout; from here on delimited and fixed-width files
    // take the same path. A fixedWidth other than 0 or 1 is a failure.
    std::unique_ptr<ITxTextDataReader> reader;
    if (format.fixedWidth == 0)
        reader = std::make_unique<CTxCsvReader>(format.delimiter, format.quotation, format.mergeDelimiters != 0);
    else if (format.fixedWidth == 1)
        reader = std::make_unique<CTxFixedWidthTextDataReader>(format.headerLine);
    else
        return kShellFailed;
    if (!reader->Open(path, format.startLine))
        return kShellFailed;
    long records = 0;
    std::vector<std::wstring> fields;
    while (reader->ReadRecord(fields)) {
        // Items and fields are matched by position, and the shorter list ends the loop: three
        // items and a line of two fields set only the first two. A dummy item sets nothing but
        // still uses up its column.
        for (size_t i = 0; i < format.items.size() && i < fields.size(); ++i)
            if (format.items[i].kind != kItemDummy)
                SetField(format.items[i], fields[i]);
        // Called after each line, so the target can decide whether its fields make a record. Only
        // accepted ones are counted, and 0 is a valid result.
        if (EndRecord(static_cast<int>(fields.size())))
            ++records;
    }
    // Offsets are sent to the engine only now, after the whole file is read; coordinates have
    // already gone out record by record in EndRecord.
    Apply();
    return records;
}

bool CTextInput::ParseInteger(const std::wstring& field, long& value, const std::wstring& expression) const
{
    wchar_t* end = nullptr;
    // Reads the leading digits and ignores what follows, so 12abc gives 12 and 3.7 gives 3. Base
    // 10 is fixed, so 010 is ten and not octal.
    const long read = std::wcstol(field.c_str(), &end, 10);
    if (end == field.c_str())
        return false;
    double converted = static_cast<double>(read);
    // The expression can turn a good number into a NaN or an infinity, and casting one of those to
    // an integer is undefined, so it is refused first.
    if (!convert(converted, expression, m_variableName) || !std::isfinite(converted) ||
        std::fabs(converted) >= 9.2e18)
        return false;
    // Cut toward zero after the conversion: 5 with X/2 gives 2.5 and is stored as 2.
    value = static_cast<long>(std::trunc(converted));
    return true;
}

bool CTextInput::ParseReal(const std::wstring& field, double& value, const std::wstring& expression) const
{
    wchar_t* end = nullptr;
    // Works on a local copy, so the caller's value keeps its old content when the field or the
    // expression fails.
    double read = std::wcstod(field.c_str(), &end);
    if (end == field.c_str() || !convert(read, expression, m_variableName))
        return false;
    value = read;
    return true;
}

// ---- CTextInputOffset ------------------------------------------------------------------

void CTextInputOffset::SetField(const TextInputItem& item, const std::wstring& field)
{
    if (field.empty())
        return;
    // The parse is part of the condition, so a flag is set only when its value was really read. A
    // field that fails leaves its flag off and the later branches don't match its kind.
    if (item.kind == kItemOffsetNumber && ParseInteger(field, m_line.number, item.expression))
        m_line.flags |= kNumberRead;
    else if (item.kind == kItemOffsetLength && ParseReal(field, m_line.length, item.expression))
        m_line.flags |= kLengthRead;
    else if (item.kind == kItemOffsetDia && ParseReal(field, m_line.diameter, item.expression))
        m_line.flags |= kDiameterRead;
}

bool CTextInputOffset::EndRecord(int)
{
    // A record needs a number above 0 and at least one of the two dimensions. Number 3 with only a
    // length is kept; a heading line, whose number doesn't parse, is dropped.
    const bool record = (m_line.flags & kNumberRead) && (m_line.flags & (kLengthRead | kDiameterRead)) &&
                        m_line.number > 0;
    if (record)
        m_records.push_back(m_line);
    // Reset for refused lines too, so that no value or flag carries over into the next line.
    m_line = OffsetData{};
    return record;
}

void CTextInputOffset::Apply()
{
    constexpr long kDiameterRecord = 4, kLengthRecord = 5;
    constexpr uint32_t kDiameterGroup = 0x100000, kLengthGroup = 0x200000;
    // Adds the tool entry first; the two data calls that follow take no tool number, so they
    // depend on that add having succeeded just before.
    const auto store = [this](long recordType, long number, uint32_t group, int slot, double value) {
        if (guiAddToollist(m_channel, recordType, number, nullptr) != 0)
            return; // the engine refused this record: the next one still goes
        tagGUIPackParams block{};
        const GuiToolEntry tool{block};
        // The entry object is a view of block, so this assignment fills the block passed to the
        // next call.
        tool.dimension(slot) = value;
        guiSetCurToollistData(group, &block, nullptr, nullptr, nullptr);
        // A fresh zeroed block for the closing call with group 0, so it carries the channel and
        // not the dimension just sent.
        tagGUIPackParams finish{};
        const GuiToolEntry c{finish};
        c.channel() = static_cast<int32_t>(m_channel);
        guiSetCurToollistData(0, &finish, nullptr, nullptr, nullptr);
    };
    for (const OffsetData& record : m_records) {
        // Length and diameter are separate engine records: a line with both is stored twice,
        // length first, and a line with one only once. A dimension that was not read is never sent
        // as 0.
        if ((record.flags & kNumberRead) && (record.flags & kLengthRead))
            store(kLengthRecord, record.number, kLengthGroup, 38, record.length);
        if ((record.flags & kNumberRead) && (record.flags & kDiameterRead))
            store(kDiameterRecord, record.number, kDiameterGroup, 37, record.diameter);
    }
}

// ---- CTextInputCoord -------------------------------------------------------------------

void CTextInputCoord::SetField(const TextInputItem& item, const std::wstring& field)
{
    if (item.kind == kItemCoordNumber) {
        // A field that doesn't parse leaves m_number as it was, which is -1 if no number has been
        // read since the last delivered record.
        ParseInteger(field, m_number, item.expression);
    } else if (item.kind >= kItemFirstAxis && item.kind < kItemKinds) {
        // The kind gives the letter: kItemFirstAxis + 2 is Z. An axis enters m_values only if its
        // field parsed, so absent axes stay absent and are not passed as 0.
        double value = 0;
        if (ParseReal(field, value, item.expression))
            m_values[kAxisLetters[item.kind - kItemFirstAxis]] = value;
    }
}

bool CTextInputCoord::EndRecord(int)
{
    // Number 0 is valid here, as -1 stands for none. What was read is kept when the record is
    // incomplete, so a number on one line and its axes on the next still form one record.
    if (!m_owner || m_number < 0 || m_values.empty())
        return false;
    // The owner gets the values before they are cleared; the reset afterwards makes the next
    // record need its own number.
    m_owner(m_number, m_values);
    m_number = -1;
    m_values.clear();
    return true;
}

// ---- CTextInputManager -----------------------------------------------------------------

CTextInputManager::CTextInputManager()
{
    m_kinds = {{TxLoadString(kTextOffsets), L"OFFSET"}, {TxLoadString(kTextCoords), L"COORD"}};
    m_separators = {{TxLoadString(kTextTab), L"TAB"}, {TxLoadString(kTextComma), L"COMMA"}, {TxLoadString(kTextBlank), L"SPACE"}};
    m_itemKinds = {
        {TxLoadString(kTextSkip), L"DUMMY", 75},       {TxLoadString(kTextNumber), L"OFFSETNUMBER", 75},
        {TxLoadString(kTextLength), L"OFFSETLENGTH", 75}, {TxLoadString(kTextDiameter), L"OFFSETDIA", 75},
        {TxLoadString(kTextNumber), L"COORDNUMBER", 75},
    };
    for (const wchar_t* letter = kAxisLetters; *letter; ++letter) {
        // Separate strings are needed because a pointer into kAxisLetters would run on to its end:
        // at A it would read ABCUVW. The pointer difference picks the keyword, 3 for A.
        static const wchar_t* const kKeywords[] = {L"X", L"Y", L"Z", L"A", L"B", L"C", L"U", L"V", L"W"};
        m_itemKinds.push_back({std::wstring(1, *letter), kKeywords[letter - kAxisLetters], 50});
    }
}

void CTextInputManager::AddFormat(int32_t kind, const TextInputFormat& format)
{
    // The kind is also the index into m_formats, so an unknown one is ignored here, as in
    // RemoveFormats.
    if (kind == kTextInputOffset || kind == kTextInputCoord)
        m_formats[kind].push_back(format);
}

void CTextInputManager::RemoveFormats(int32_t kind)
{
    if (kind == kTextInputOffset || kind == kTextInputCoord)
        m_formats[kind].clear();
}

const std::vector<TextInputFormat>& CTextInputManager::Formats(int32_t kind) const
{
    // Static because a reference is returned: an unknown kind gets this lasting empty list.
    static const std::vector<TextInputFormat> kNone;
    return kind == kTextInputOffset || kind == kTextInputCoord ? m_formats[kind] : kNone;
}

// Returns the number of records read, 0 when the user cancels, and a failure value when no format
// was chosen or the file could not be read.
long CTextInputManager::InputFromFile(int32_t kind, CTextInput& target, CWnd* parent)
{
    std::vector<std::wstring> names;
    // Names are collected in list order, so the index chosen in the dialog is also the index of
    // the format.
    for (const TextInputFormat& format : Formats(kind))
        names.push_back(format.name);
    CTextInputFileDlg chooser(std::move(names), parent);
    if (chooser.DoModal() != IDOK)
        return 0;
    const std::vector<TextInputFormat>& formats = Formats(kind);
    long result = -1;
    // with no format of the kind the chosen entry names none: that is a failure
    if (chooser.m_format >= 0 && static_cast<size_t>(chooser.m_format) < formats.size()) {
        // A copy, so the format stays whole during the read even if the manager's list changes.
        const TextInputFormat format = formats[static_cast<size_t>(chooser.m_format)];
        result = target.ReadFile(chooser.m_path, format);
    }
    // A file that was read but gave no record still counts as read; only a negative result shows
    // the error.
    AfxMessageBox(result >= 0 ? kTextRead : kTextNotRead, result >= 0 ? MB_ICONINFORMATION : MB_ICONERROR);
    return result;
}

// ---- CTextInputFileDlg -----------------------------------------------------------------

CTextInputFileDlg::CTextInputFileDlg(std::vector<std::wstring> formatNames, CWnd* parent)
    : TxDynamic(IDD, parent), m_names(std::move(formatNames))
{
}

BOOL CTextInputFileDlg::OnInitDialog()
{
    // The names go in before the base class sets up the form, so the list is filled when the
    // chosen index is applied.
    SetItems(kFormat, m_names);
    return CTxFormDialog::OnInitDialog();
}

void CTextInputFileDlg::DoDataExchange(TxFormExchange& exchange)
{
    // InputFromFile reads both members once DoModal has returned IDOK; m_format is a position in
    // m_names.
    exchange.Text(kFile, m_path);
    exchange.Index(kFormat, m_format);
}

void CTextInputFileDlg::OnBrowse(UINT id)
{
    CFileDialog chooser;
    chooser.m_strFilter = L"Text files (*.txt;*.csv;*.dat)|*.txt;*.csv;*.dat|All files (*)|*|";
    chooser.m_strInitialPath = Control(id).text;
    // Only the box's text changes here, and DoDataExchange carries it into m_path. Cancelling the
    // file dialog keeps what was typed.
    if (chooser.DoModal() == IDOK && !chooser.GetPathName().empty())
        Control(id).text = chooser.GetPathName();
}
