// Program-text settings of the machine definition: comment delimiters and mark, the
// continuation, optional-skip and ignored characters, usable G and M codes, the DNC text
// replacements applied while a program loads, and the stamp of checked programs.
#include <algorithm>
#include <cmath>
#include <cwchar>

#include "core/dnc_filter.h"
#include "core/nc_keyword_codes.h"
#include "core/program_text.h"
#include "mchdef/mch_settings.h"
#include "sl_text_items.h"

namespace {

// Stores the settings that decide how program text is read, and answers two questions from them
// later: whether a G or M code is usable and whether a comment is an ATCDEF one.
// mchTextSettingLine sorts the lines, keeping the delimiters, continuation character and
// replacement filters in the shared ProgramText and the rest in the definition's MchProgramText.
// mchResetTextSettings restores the defaults of both and has to come before the lines, since it
// also drops the filters and usable codes.
MchProgramText& text() { return mchDef().text; }

// Positions of the double quotes of line that are not preceded by a backslash.
std::vector<size_t> delimiterQuotes(const std::wstring& line)
{
    std::vector<size_t> quotes;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == L'"' && (i == 0 || line[i - 1] != L'\\'))
            quotes.push_back(i);
    return quotes;
}

// Escapes of regex DNC words. A "\0" in a replacement gives nothing: a zero character
// would end the program text where it is inserted. In a pattern the pair is left for the
// regular-expression engine, which reads it as a zero that program text never holds.
std::wstring unescape(const std::wstring& in, bool pattern)
{
    std::wstring out;
    for (size_t i = 0; i < in.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (in[i] != L'\\' || i + 1 >= in.size()) {
            out += in[i];
            continue;
        }
        const wchar_t next = in[++i];
        switch (next) {
        case L'"': out += L'"'; break;
        case L'\\': out += L'\\'; break;
        case L'n': out += L'\n'; break;
        case L'r': out += L'\r'; break;
        case L't': out += L'\t'; break;
        case L'0':
            if (pattern)
                out += L"\\0";
            break;
        default:
            // Unknown pairs keep their backslash, so that a class such as \d still reaches the
            // regular-expression engine.
            out += L'\\';
            out += next;
        }
    }
    return out;
}

long dncWordLine(const MchLine& line)
{
    std::vector<TextFilter>& filters = prgText().filters;
    if (static_cast<int>(filters.size()) >= kMchDncWordMax)
        return mchFailLine(kMchDncTableFull);
    // The raw line is used instead of the items, so the text between the quotes is taken exactly
    // as written, spaces included.
    const std::wstring& raw = mchDef().reader.lineText;
    const std::vector<size_t> q = delimiterQuotes(raw);
    if (q.size() < 4)
        return mchFailLine(kNcDataBadArgument);
    // The first two quotes enclose the pattern and the next two the replacement. With quotes at 8,
    // 11, 13 and 17, the pattern is the 2 characters from 9 and the replacement the 3 characters
    // from 14. Further quotes are ignored.
    std::wstring pattern = raw.substr(q[0] + 1, q[1] - q[0] - 1).substr(0, kMchDncTextChars);
    std::wstring replacement = raw.substr(q[2] + 1, q[3] - q[2] - 1).substr(0, kMchDncTextChars);
    // Tested before the escapes are resolved: a regex replacement written as \0 passes here and
    // then becomes empty, which lets a filter delete what it matches.
    if (pattern.empty() || replacement.empty())
        return mchFailLine(kNcDataBadArgument);
    const bool regex = line.code() == kKwDncwordRegex;
    if (regex) {
        pattern = unescape(pattern, true);
        replacement = unescape(replacement, false);
        if (!dncRegexValid(pattern))
            return mchFailLine(kNcDataBadArgument); // a pattern that does not compile is a definition error
    }
    // Added at the end, so the filters stay in the order of their lines.
    filters.push_back({regex, pattern, replacement});
    return kMchOk;
}

// One code or a range "a-b" of USABLE_CODE; false when the item is malformed.
bool readCodeRange(const wchar_t* item, CodeRange* range)
{
    const std::wstring s(item);
    if (s.empty() || s[0] == L'-')
        return false;
    const size_t dash = s.find(L'-', 1);
    if (dash == std::wstring::npos) {
        // A single code may have decimals: 54.1 becomes a range whose two ends are both 54.1,
        // which mchCheckUsableCode recognises by the equal ends.
        const double code = mchItemDouble(item);
        if (code < 0.0)
            return false;
        *range = {code, code};
        return true;
    }
    const std::wstring low = s.substr(0, dash).substr(0, 9), high = s.substr(dash + 1).substr(0, 9);
    // Ranges take whole numbers only, because their ends are read as integers and a decimal part
    // would be lost.
    if (low.find(L'.') != std::wstring::npos || high.find(L'.') != std::wstring::npos)
        return false;
    const long a = mchItemLong(low.c_str()), b = mchItemLong(high.c_str());
    // The ends may come in either order: 89-81 is stored as 81 to 89.
    if (a < 0 || b < 0)
        return false;
    *range = {static_cast<double>(std::min(a, b)), static_cast<double>(std::max(a, b))};
    return true;
}

long usableCodeLine(const MchLine& line)
{
    std::vector<CodeRange>* list = line.is(1, L"G") ? &text().usableG : line.is(1, L"M") ? &text().usableM : nullptr;
    if (!list)
        return mchFailLine(kNcDataBadArgument);
    for (int i = 2; i < line.count; ++i) {
        CodeRange range;
        if (!readCodeRange(line.at(i), &range))
            return mchFailLine(kNcDataBadArgument);
        // Items before a malformed one stay in the list although the line fails. The order does
        // not matter, since one matching range is enough.
        list->insert(list->begin(), range);
    }
    return kMchOk;
}

long checkedStampLine(const MchLine& line)
{
    MchProgramText& t = text();
    if (line.is(1, L"COPY")) {
        t.stampReplace = 0;
        // The stamp text is cut to 9 characters and falls back to STMP unless exactly one text
        // follows COPY.
        t.stampText = line.count == 3 ? std::wstring(line.at(2)).substr(0, 9) : L"STMP";
    } else if (line.is(1, L"REPLACE")) {
        t.stampReplace = 1;
        t.stampText.clear();
        if (line.count == 3)
            t.stampBackup = line.is(2, L"NOBACKUP") ? 0 : 1;
        else if (line.count == 2)
            t.stampBackup = 1;
    } else {
        // A malformed line also switches off a stamp that an earlier line had set.
        t.stampSwitch = 0;
        return mchFailLine(kNcDataBadArgument);
    }
    t.stampSwitch = 1;
    t.stampFourth = 0;
    return kMchOk;
}

} // namespace

long mchTextSettingLine(const MchLine& line)
{
    MchProgramText& t = text();
    ProgramText& program = prgText();
    // The codes in this first switch check their own item counts and return. The rest fall through
    // to the shared count check and the second switch.
    switch (line.code()) {
    case kKwCommentdef:
        if (line.count != 3)
            return mchFailLine(kNcDataBadArgument);
        program.syntax.commentStart = line.at(1)[0];
        program.syntax.commentEnd = line.at(2)[0];
        return kMchOk;
    case kKwCommentmark:
        if (line.count != 2)
            return mchFailLine(kNcDataBadArgument);
        t.commentMark = line.at(1)[0];
        // Run after the mark is stored: it takes no argument, so the new mark can reach it only
        // through the shared settings.
        mchInitCharClasses();
        return kMchOk;
    case kKwCheckedStamp:
        return line.count < 2 ? (t.stampSwitch = 0, mchFailLine(kNcDataBadArgument)) : checkedStampLine(line);
    case kKwUsableCode: return line.count < 3 ? mchFailLine(kNcDataBadArgument) : usableCodeLine(line);
    case kKwDncword:
    case kKwDncwordRegex: return line.count < 2 ? mchFailLine(kNcDataBadArgument) : dncWordLine(line);
    default: break;
    }
    // The ignored character needs exactly one value, while the other codes accept more items than
    // they need.
    if (line.code() == kKwIgnoreCharacter ? line.count != 2 : line.count < 2)
        return mchFailLine(kNcDataBadArgument);
    switch (line.code()) {
    case kKwContinuedBlock:
        program.continuationChar = line.at(1)[0];
        program.lineContinuation = true;
        break;
    case kKwOptionalSkip: t.optionalSkip = line.at(1)[0]; break;
    case kKwIgnoreCharacter: t.ignoredChar = line.at(1)[0]; break;
    case kKwApplyDncword:
        for (int i = 1; i < line.count; ++i)
            if (mchEqualsIgnoringCase(line.at(i), L"MACLIB"))
                t.dncForMacroLibraries = 1;
        break;
    default: break;
    }
    return kMchOk;
}

void mchResetTextSettings()
{
    // Assigning a fresh object also empties the usable-code lists and the stamp settings. The
    // ProgramText fields live elsewhere and are set one by one below.
    text() = MchProgramText{};
    ProgramText& program = prgText();
    program.syntax.commentStart = L'(';
    program.syntax.commentEnd = L')';
    program.continuationChar = 0;
    program.lineContinuation = false;
    program.filters.clear();
    mchInitCharClasses();
}

namespace {
std::wstring g_lastComment;
} // namespace

const std::wstring& mchLastComment() { return g_lastComment; }

// Takes last as the close character itself, not one past it: for "(ATCDEF T1)" the text kept is
// "ATCDEF T1". Comments of other kinds are kept too, while a null pointer or a span under two
// characters leaves the previous comment in place.
int mchReadAtcDef(const wchar_t* first, const wchar_t* last)
{
    if (!first || !last || last - first + 1 < 2)
        return 0;
    g_lastComment.assign(first + 1, last); // without the open and close characters
    if (g_lastComment.size() > 63)
        g_lastComment.resize(63);
    wchar_t line[kMchLineChars + 1];
    const size_t n = std::min(g_lastComment.size(), static_cast<size_t>(kMchLineChars));
    std::wmemcpy(line, g_lastComment.data(), n);
    line[n] = 0;
    // This is the definition reader's own item buffer, so the call overwrites the items of a line
    // still being handled there.
    tagSLitem* items = mchDef().reader.items;
    const int count = slNcGetItem(line, items, prgText().syntax.commentEnd);
    return count > 0 && std::wcscmp(items[0].text, L"ATCDEF") == 0 ? 1 : 0;
}

int mchCheckUsableCode(wchar_t letter, double value)
{
    const std::vector<CodeRange>& list = letter == L'G' ? text().usableG : text().usableM;
    // An empty list means no restriction was defined, so the code passes. Letters other than G are
    // checked against the M list.
    if (list.empty())
        return 0;
    const bool whole = std::fabs(value - std::round(value)) <= 1e-6;
    for (const CodeRange& r : list) {
        // A real range accepts whole codes only: 54 to 59 takes 55 but refuses 54.1, which needs
        // an entry of its own. A single entry must match exactly.
        if (r.low != r.high ? (whole && r.low <= value && value <= r.high) : value == r.low)
            return 0;
    }
    // The refusal tells the lists apart: 1 for G and 2 for the M list.
    return letter == L'G' ? 1 : 2;
}
