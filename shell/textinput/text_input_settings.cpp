// Reading and writing the text-input formats' groups of keys.
#include "textinput/text_input_settings.h"
#include "foundation/shell_status.h"

#include <string>
#include <vector>

#include "foundation/tx_gui_xml.h"
#include "textinput/text_input.h"
#include "tx_format.h"

namespace {

// Keeps the manager's formats as numbered groups of keys, the number being a suffix on every key
// of a group. The type key marks that a group exists, so the reader goes up from 1 until it is
// missing, and the writer clears and renumbers the groups to leave no gap. Items and expressions
// each share one key, joined by colons and matched by position. Both directions translate through
// the manager's vocabulary tables, where a row's index is the value held in the format.
constexpr const wchar_t* kCommon = L"Common";
constexpr const wchar_t* kType = L"TextInputType";
// The writer clears old groups by this list alone, so each key it writes must stand here. One left
// out, such as the expression key that is not always written, would survive into the next format
// with the same number.
constexpr const wchar_t* kKeys[] = {L"TextInputType",        L"TextInputName",       L"TextInputCsv",
                                    L"TextInputStartLine",   L"TextInputHeaderLine", L"TextInputDelimiter",
                                    L"TextInputQuotation",   L"TextInputContDelimiter", L"TextInputItem",
                                    L"TextInputItemExpression"};

// The number follows the base directly: "TextInputName" and 2 give "TextInputName2".
std::wstring keyOf(const wchar_t* base, long n)
{
    return TxFormatString(L"%s%ld", base, n);
}

// Keeps empty parts, because positions count: "A::B" gives "A", "" and "B", and an empty text
// gives one empty part.
std::vector<std::wstring> split(const std::wstring& text)
{
    std::vector<std::wstring> parts;
    size_t at = 0;
    for (;;) {
        const size_t colon = text.find(L':', at);
        parts.push_back(text.substr(at, colon == std::wstring::npos ? std::wstring::npos : colon - at));
        if (colon == std::wstring::npos)
            return parts;
        at = colon + 1;
    }
}

// The index found is used directly as kind or delimiter, so the order of the vocabulary rows must
// match those constants. Callers rely on the result for an unknown keyword being negative.
template <class Rows>
int32_t indexOf(const Rows& rows, const std::wstring& keyword)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (keyword == rows[i].keyword)
            return static_cast<int32_t>(i);
    return kShellNoIndex;
}

} // namespace

void TxReadTextInputFormats(CTxGuiXML& xml, CTextInputManager& manager)
{
    manager.RemoveFormats(kTextInputOffset);
    manager.RemoveFormats(kTextInputCoord);
    for (long n = 1;; ++n) {
        const auto key = [n](const wchar_t* base) { return keyOf(base, n); };
        const std::wstring type = xml.GetString(kCommon, key(kType).c_str(), L"");
        if (type.empty())
            return;
        // An unknown type is read as an offset format instead of ending the loop, so the groups
        // after it are still reached.
        const int32_t kind = std::max(0, indexOf(manager.m_kinds, type));
        TextInputFormat format;
        format.name = xml.GetString(kCommon, key(L"TextInputName").c_str(), L"");
        // The key states the opposite of the field: 1, also the default, means delimited and so
        // fixedWidth 0.
        format.fixedWidth = xml.GetInt(kCommon, key(L"TextInputCsv").c_str(), 1) == 1 ? 0 : 1;
        format.startLine = xml.GetInt(kCommon, key(L"TextInputStartLine").c_str(), 1);
        format.headerLine = xml.GetInt(kCommon, key(L"TextInputHeaderLine").c_str(), 0);
        // An unknown or missing separator keyword becomes 0, tab.
        format.delimiter =
            std::max(0, indexOf(manager.m_separators, xml.GetString(kCommon, key(L"TextInputDelimiter").c_str(), L"")));
        const std::wstring quotation = xml.GetString(kCommon, key(L"TextInputQuotation").c_str(), L"");
        // Only the first character counts; a missing or empty key means no quotation, not the
        // struct's default of a double quote.
        format.quotation = quotation.empty() ? 0 : quotation[0];
        format.mergeDelimiters = xml.GetInt(kCommon, key(L"TextInputContDelimiter").c_str(), 0) == 1 ? 1 : 0;
        for (const std::wstring& part : split(xml.GetString(kCommon, key(L"TextInputItem").c_str(), L"")))
            if (const int32_t item = indexOf(manager.m_itemKinds, part); item >= 0)
                format.items.push_back({item, L""});
        const std::vector<std::wstring> expressions =
            split(xml.GetString(kCommon, key(L"TextInputItemExpression").c_str(), L""));
        // Bounded by both lists, as the expression key may be missing or shorter. With two items,
        // ":X*2" leaves the first without an expression and gives "X*2" to the second.
        for (size_t j = 0; j < expressions.size() && j < format.items.size(); ++j)
            if (!expressions[j].empty())
                format.items[j].expression = expressions[j];
        manager.AddFormat(kind, format);
    }
}

void TxWriteTextInputFormats(CTxGuiXML& xml, const CTextInputManager& manager)
{
    CTxXMLSection* common = xml.FindSection(kCommon);
    // Without this, two formats written over three stored groups would leave the third to be read
    // back. Each pass removes its own type key and then tests the next number, so the loop ends at
    // the first gap.
    for (long n = 1; common && xml.FindItem(common, keyOf(kType, n).c_str()); ++n)
        for (const wchar_t* base : kKeys)
            xml.SetKey(common, keyOf(base, n).c_str(), nullptr);
    // Runs on across both kinds: two offset formats and one coordinate format become 1, 2 and 3.
    // Starting again for the second kind would overwrite the first.
    long n = 1;
    for (int32_t kind = 0; kind < kTextInputKinds; ++kind)
        for (const TextInputFormat& format : manager.Formats(kind)) {
            const auto put = [&xml, n](const wchar_t* base, const std::wstring& value) {
                xml.WriteString(kCommon, keyOf(base, n).c_str(), value.c_str());
            };
            std::wstring items, expressions;
            bool anyExpression = false;
            for (size_t i = 0; i < format.items.size(); ++i) {
                const TextInputItem& item = format.items[i];
                const bool known = item.kind >= 0 && static_cast<size_t>(item.kind) < manager.m_itemKinds.size();
                // An unknown kind still writes a keyword, so the items after it keep their places.
                items += (i ? L":" : L"") + std::wstring(known ? manager.m_itemKinds[item.kind].keyword : L"DUMMY");
                expressions += (i ? L":" : L"") + item.expression;
                anyExpression |= !item.expression.empty();
            }
            const bool knownDelimiter = format.delimiter >= 0 && format.delimiter < 3;
            put(L"TextInputType", manager.m_kinds[kind].keyword);
            put(L"TextInputName", format.name);
            put(L"TextInputCsv", format.fixedWidth == 0 ? L"1" : L"0");
            put(L"TextInputStartLine", std::to_wstring(format.startLine));
            put(L"TextInputHeaderLine", std::to_wstring(format.headerLine));
            // A delimiter outside 0 to 2 is written as the third separator, blank, which is also
            // how the dialog shows it.
            put(L"TextInputDelimiter", manager.m_separators[knownDelimiter ? format.delimiter : 2].keyword);
            put(L"TextInputQuotation", format.quotation ? std::wstring(1, format.quotation) : std::wstring());
            put(L"TextInputContDelimiter", format.mergeDelimiters ? L"1" : L"0");
            put(L"TextInputItem", items);
            // Left out when no item has an expression; the reader takes a missing key as all
            // empty.
            if (anyExpression)
                put(L"TextInputItemExpression", expressions);
            ++n;
        }
}
