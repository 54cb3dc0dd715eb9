// The HEIDENHAIN items as NC words: the number reader, the word writer, the path-block word
// reader, the M and S functions of a block through the machine's bindings, the working plane
// with its plane mapping, the offsets, and synthetic calls of the engine's keyword handlers.
#include <charconv>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

#include "controllers/heid_state.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/nc_keyword_table.h"
#include "core/tool_state.h"
#include "handlers/handler_support.h"
#include "handlers/planes.h"
#include "macro/calc_variables.h"
#include "macro/calculator.h"
#include "ncdata/block_words.h"
#include "ncdata/keyword_dispatch.h"
#include "ncdata/parser_context.h"

namespace {

constexpr double kSame = 1e-10;

// Conversational coordinates and feeds are always in program units, never in increments.
bool isMeasureLetter(wchar_t c) { return std::wcschr(L"XYZIJKABCRFLUVW", c) != nullptr; }

bool fail()
{
    heidState().numberError = kMsgWordSyntax;
    return false;
}

double programAxis(wchar_t axis)
{
    const txpos& p = ncModal().programPos;
    return axis == L'X' ? p.x : axis == L'Y' ? p.y : p.z;
}

double programRotary(wchar_t axis)
{
    const txpos& p = ncModal().programRotary;
    return axis == L'A' ? p.x : axis == L'B' ? p.y : p.z;
}

bool readWordNumber(wchar_t letter, int32_t item, const wchar_t* text, double add = 0.0)
{
    HeidNumber n;
    if (!heidReadNumber(text, &n))
        return false;
    n.value += add;
    return heidSetWord(letter, item, n);
}

double expressionValue(const wchar_t* text)
{
    const tagCalcValue v = calcEvaluate(text);
    return v.type == kCalcNumber ? v.value : 0.0;
}

// One item of a path block; false ends the reading.
bool readPathItem(int32_t i, int32_t& fItem)
{
    HeidState& s = heidState();
    const wchar_t* item = heidItem(i);
    const size_t n = std::wcslen(item);
    if (std::wcscmp(item, L"FMAX") == 0) {
        s.rapid = true;
        return true;
    }
    if (std::wcscmp(item, L"F") == 0) {
        fItem = i;
        return true;
    }
    if (std::wcscmp(item, L"MAX") == 0 && fItem >= 0 && fItem == i - 1) {
        s.rapid = true;
        fItem = -1;
        return true;
    }
    if (n == 3 && item[0] == L'D' && item[1] == L'R' && (item[2] == L'+' || item[2] == L'-')) {
        s.clockwise = item[2] == L'-';
        return true;
    }
    if (n == 2 && item[0] == L'R' && (item[1] == L'0' || item[1] == L'L' || item[1] == L'R')) {
        s.compRequest = item[1] == L'0' ? kHeidCompCancel : item[1] == L'L' ? kHeidCompLeft : kHeidCompRight;
        return true;
    }
    if (n >= 3 && std::wcsncmp(item, L"IPA", 3) == 0) {
        const double v = expressionValue(item + 3);
        s.pa += v;
        s.paNegative = v < 0;
        return true;
    }
    if (n >= 2 && item[0] == L'I' && std::wcschr(L"XYZABC", item[1])) {
        const wchar_t axis = item[1];
        const double base = axis <= L'C' ? programRotary(axis) : programAxis(axis);
        return readWordNumber(axis, i, item + 2, base);
    }
    if (n >= 2 && item[0] == L'P' && (item[1] == L'R' || item[1] == L'A')) {
        const double v = expressionValue(item + 2);
        if (item[1] == L'R') {
            s.pr = v;
        } else {
            s.pa = v;
            s.paNegative = v < 0;
        }
        return true;
    }
    if (n >= 3 && (std::wcsncmp(item, L"LEN", 3) == 0 || std::wcsncmp(item, L"CCA", 3) == 0)) {
        (item[0] == L'L' ? s.joinLength : s.joinAngle) = expressionValue(item + 3);
        return true;
    }
    if (n >= 2 && item[0] == L'T' && std::wcschr(L"XYZ", item[1]))
        return readWordNumber(static_cast<wchar_t>(L'I' + (item[1] - L'X')), i, item + 2);
    if (n >= 1 && std::wcschr(L"ABCFRXYZ", item[0]))
        return readWordNumber(item[0], i, item + 1);
    if (n >= 1 && item[0] == L'M') {
        HeidNumber m;
        if (!heidReadNumber(item + 1, &m) || !heidSetWord(L'M', i, m))
            return false;
        if (std::fabs(m.value - 91) <= kSame)
            s.machineCoords = true;
        if (std::fabs(m.value - 99) <= kSame)
            s.cycleCall = true;
    }
    return true;
}

// Runs the functions bound to the M (or S) words given; the first failure stops them.
long runBindings(const BlockWords& words, wchar_t letter)
{
    AddressDefinition* address = nullptr;
    for (AddressDefinition* a = ncParserDefinitions().ncFunctionBindings; a; a = a->next)
        if (a->letter == letter)
            address = a;
    for (const BlockWord* w = words.word(letter); w && w->present; w = w->next) {
        bool matched = false;
        if (address) {
            for (KeywordDefinition* d = address->defs; d; d = d->next) {
                if (!d->handler)
                    continue;
                const bool same = d->kind == kDefKindCode && std::fabs(d->value - w->value) <= kSame;
                if (!same && !(letter == L'S' && d->kind == kDefKindAnyValue))
                    continue;
                const int64_t errors = msgErrorsReported();
                const long result = d->handler(words, address, d);
                ncBlockState().ncBlockStatus |= kBlockFlagHandlerRan;
                if (ncHandlerFailure(result, errors, address, d) < 0)
                    return result;
                matched = true;
                if (!same)
                    break; // a binding of any value ends the S word
            }
        }
        if (letter == L'M' && !matched) {
            if (std::fabs(w->value - 128) <= kSame)
                heidState().tcpm = true;
            else if (std::fabs(w->value - 129) <= kSame && heidState().tcpm) {
                heidState().tcpm = false;
                heidCallKeyword(L"LENGTH_COMP_CANCEL", L'G', 49);
            }
        }
    }
    return 0;
}

} // namespace

bool heidReadNumber(const wchar_t* text, HeidNumber* out)
{
    if (!text)
        return fail();
    *out = HeidNumber{};
    std::string mantissa, exponent;
    int sign = 1, exponentSign = 1;
    bool signSeen = false, pointSeen = false, inExponent = false, exponentSignSeen = false;
    for (const wchar_t* p = text; *p; ++p) {
        const wchar_t c = *p;
        if (inExponent) {
            if ((c == L'+' || c == L'-') && !exponentSignSeen && exponent.empty()) {
                exponentSignSeen = true;
                exponentSign = c == L'-' ? -1 : 1;
            } else if (c >= L'0' && c <= L'9') {
                exponent.push_back(static_cast<char>(c));
            } else {
                return fail();
            }
        } else if (c == L'+' || c == L'-') {
            if (signSeen)
                return fail();
            signSeen = true;
            sign = c == L'-' ? -1 : 1;
        } else if (c == L'.') {
            if (pointSeen)
                return fail();
            pointSeen = true;
            mantissa.push_back('.');
        } else if (c >= L'0' && c <= L'9') {
            mantissa.push_back(static_cast<char>(c));
        } else if (c == L'E' || c == L'e') {
            inExponent = true;
        } else if (c == L'Q') {
            const long n = std::wcstol(p + 1, nullptr, 10);
            out->value = sign * calcGetVariable(n < 0 || n > 2147483647L ? -1 : static_cast<int32_t>(n));
            out->point = 1;
            return true;
        } else {
            return fail();
        }
    }
    double value = 0.0;
    if (!mantissa.empty() && mantissa != ".") {
        const std::string full = mantissa + (exponent.empty() ? "" : "e" + std::string(exponentSign < 0 ? "-" : "") + exponent);
        const auto r = std::from_chars(full.data(), full.data() + full.size(), value);
        if (r.ec == std::errc::result_out_of_range)
            value = 0.0;
    }
    out->value = sign * value;
    out->point = pointSeen || inExponent ? 1 : 0;
    return true;
}

bool heidSetWord(wchar_t letter, int32_t item, const HeidNumber& number)
{
    for (BlockWord* w = ncRewriteWord(letter); w; w = w->next) {
        if (w->present)
            continue;
        w->present = 1;
        w->hasPoint = number.point || isMeasureLetter(letter) ? 1 : 0;
        w->order = item;
        w->value = number.value;
        w->negative = number.value < 0;
        return true;
    }
    heidState().numberError = kMsgWordSyntax;
    return false;
}

void heidLayWord(WordOverlay& overlay, const BlockWords& words, wchar_t letter, double value)
{
    BlockWord& w = overlay.lay(letter, words.table().at(letter));
    w.present = 1;
    w.hasPoint = 1;
    w.value = value;
}

void heidReadPathWords(int32_t first)
{
    HeidState& s = heidState();
    s.machineCoords = s.cycleCall = false;
    int32_t fItem = -1;
    for (int32_t i = first; i < s.itemCount; ++i)
        if (!readPathItem(i, fItem))
            return;
}

long heidRunMsFunctions(const BlockWords& words)
{
    const long result = runBindings(words, L'M');
    return result < 0 ? result : runBindings(words, L'S');
}

void heidSetWorkingPlane(long code)
{
    ncSelectPlaneByCode(code);
    heidState().planeCode = code;
}

void heidToPlane(const double in[3], double out[3])
{
    const long code = heidState().planeCode;
    const int shift = code == kPlaneCodeZX ? 2 : code == kPlaneCodeYZ ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        out[i] = in[(i + shift) % 3];
}

void heidFromPlane(const double in[3], double out[3])
{
    const long code = heidState().planeCode;
    const int shift = code == kPlaneCodeZX ? 2 : code == kPlaneCodeYZ ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        out[(i + shift) % 3] = in[i];
}

HeidWordsWith::HeidWordsWith(const BlockWords& words, wchar_t letter, double value)
    : m_overlay(ncOverlayOf(words)), m_words(words.table(), &m_overlay)
{
    BlockWord& w = m_overlay.lay(letter, words.table().at(letter));
    w = *words.word(letter);
    w.present = 1;
    w.hasPoint = 0;
    w.value = value;
}

void heidSelectOffset(const BlockWords& words, wchar_t letter, double number, const wchar_t* compKeyword, double compCode)
{
    const HeidWordsWith offset(words, letter, number);
    heidCallKeywordWith(offset.words(), letter == L'H' ? L"SET_CUTTER_LENGTH_OFFSET" : L"SET_CUTTER_DIAMETER_OFFSET", letter,
                        kNcValueNotSet);
    if (compKeyword)
        heidCallKeywordWith(offset.words(), compKeyword, L'G', compCode);
}

void heidSetLengthOffset(const BlockWords& words, const wchar_t* compKeyword, double compCode)
{
    heidSelectOffset(words, L'H', heidState().lastTool, compKeyword, compCode);
}

void heidSetDiameterOffset(const BlockWords& words, const wchar_t* compKeyword, double compCode)
{
    heidSelectOffset(words, L'D', ncToolState().currentToolNumber, compKeyword, compCode);
}

long heidCallKeyword(const wchar_t* keyword, wchar_t letter, double code, const wchar_t* option0,
                     const wchar_t* option1, const wchar_t* option2)
{
    return heidCallKeywordWith(ncCurrentBlockWords(), keyword, letter, code, option0, option1, option2);
}

long heidCallKeywordWith(const BlockWords& words, const wchar_t* keyword, wchar_t letter, double code,
                         const wchar_t* option0, const wchar_t* option1, const wchar_t* option2)
{
    const NcKeywordRow* table = ncKeywordTable();
    const int row = mchFindKeyword(table, keyword);
    if (row < 0 || !table[row].handler)
        return 0;
    AddressDefinition address;
    address.letter = letter;
    KeywordDefinition def;
    def.value = code;
    def.kind = code == kNcValueNotSet ? kDefKindAnyValue : kDefKindCode;
    def.keywordRow = row;
    const wchar_t* options[3] = {option0, option1, option2};
    for (int i = 0; i < 3; ++i)
        if (options[i])
            std::wcsncpy(def.options[static_cast<size_t>(i)].data(), options[i], kKeywordOptionChars);
    return table[row].handler(words, &address, &def);
}

void heidCurrentPosition(double out[3])
{
    out[0] = programAxis(L'X');
    out[1] = programAxis(L'Y');
    out[2] = programAxis(L'Z');
}

void heidTarget(const BlockWords& words, double out[3])
{
    heidCurrentPosition(out);
    for (int i = 0; i < 3; ++i) {
        const BlockWord* w = words.word(static_cast<wchar_t>(L'X' + i));
        if (w->present)
            out[i] = w->value;
    }
}
