// Placeholder-by-placeholder formatting: each conversion is rebuilt with the length
// modifier that fits the argument's real type and handed to swprintf alone.
#include "core/message_format.h"

#include <cwchar>
#include <vector>

namespace {

// Expands a printf-style text one placeholder at a time, so that a mismatch costs one "?" and not
// the whole message. msgFormat copies plain text, lets parseSpec split a placeholder and hands the
// result with the next argument to convert. That one checks the argument's kind, sizes the buffer
// and calls formatOne. msgTextWithoutValues works on the unexpanded text and returns something
// that is still a format.
constexpr const wchar_t* kBadPlaceholder = L"?";

bool isFlag(wchar_t c) { return c == L'-' || c == L'+' || c == L' ' || c == L'#' || c == L'0'; }
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool isLength(wchar_t c)
{
    return c == L'h' || c == L'l' || c == L'L' || c == L'z' || c == L'j' || c == L't' || c == L'q';
}

// One conversion: flags, width and precision as written, and the conversion letter.
struct Spec {
    std::wstring flagsWidthPrecision;
    int width = 0;
    int precision = -1;
    wchar_t conversion = 0;
};

// Parses the conversion after '%' at format[i]; returns the index after it, or 0 when the
// text is not a conversion this formatter honours.
size_t parseSpec(const wchar_t* format, size_t i, Spec* spec)
{
    size_t j = i;
    while (isFlag(format[j]))
        ++j;
    const size_t widthStart = j;
    while (isDigit(format[j]))
        ++j;
    // A leading zero was already taken as a flag, so "%05d" has flag 0 and width 5. The number is
    // needed to size the buffer; the text itself is passed on as written.
    if (j > widthStart)
        spec->width = static_cast<int>(std::wcstol(format + widthStart, nullptr, 10));
    if (format[j] == L'.') {
        ++j;
        const size_t precisionStart = j;
        while (isDigit(format[j]))
            ++j;
        // A point without digits reads as precision 0, as in "%.f".
        spec->precision = static_cast<int>(std::wcstol(format + precisionStart, nullptr, 10));
    }
    // Copied before the length modifiers are skipped, which drops them: "%-8.3lf" keeps "-8.3" and
    // the conversion f.
    spec->flagsWidthPrecision.assign(format + i, format + j);
    while (isLength(format[j]))
        ++j;
    // Covers a percent sign at the end of the text as well as "%*d" and "%.*f". These stay in the
    // output as written and use up no argument.
    if (format[j] == 0 || format[j] == L'*')
        return 0;
    spec->conversion = format[j];
    return j + 1;
}

std::wstring formatOne(const std::wstring& spec, const wchar_t* length, wchar_t conversion,
                       size_t room, auto value)
{
    // The rebuilt format holds exactly one conversion: "-5" with L"ll" and d becomes "%-5lld",
    // which fits the long long passed with it.
    const std::wstring format = L"%" + spec + length + std::wstring(1, conversion);
    std::vector<wchar_t> buffer(room + 64);
    const int n = std::swprintf(buffer.data(), buffer.size(), format.c_str(), value);
    return n < 0 ? std::wstring(kBadPlaceholder) : std::wstring(buffer.data(), static_cast<size_t>(n));
}

std::wstring convert(const Spec& spec, const MsgArg* arg)
{
    if (!arg)
        return kBadPlaceholder;
    // Width and precision can both lengthen the output, so both count towards the buffer. The
    // precision is -1 when none was written and then adds nothing.
    const size_t room = static_cast<size_t>(spec.width) +
                        static_cast<size_t>(spec.precision > 0 ? spec.precision : 0) + 64;
    switch (spec.conversion) {
    case L'd': case L'i': case L'u': case L'x': case L'X': case L'o':
        if (arg->kind() != MsgArg::Kind::Integer)
            return kBadPlaceholder;
        return formatOne(spec.flagsWidthPrecision, L"ll", spec.conversion, room, arg->integer());
    case L'c': case L'C':
        if (arg->kind() != MsgArg::Kind::Integer)
            return kBadPlaceholder;
        return formatOne(spec.flagsWidthPrecision, L"l", L'c', room, static_cast<wint_t>(arg->integer()));
    case L'f': case L'F': case L'e': case L'E': case L'g': case L'G': case L'a': case L'A': {
        if (arg->kind() == MsgArg::Kind::Text)
            return kBadPlaceholder;
        // An integer is accepted for a floating-point placeholder and converted; a real number for
        // "%d" is not and prints "?".
        const double value = arg->kind() == MsgArg::Kind::Real ? arg->real()
                                                                : static_cast<double>(arg->integer());
        // %f of a huge value needs its digits' room
        return formatOne(spec.flagsWidthPrecision, L"", spec.conversion, room + 320, value);
    }
    case L's': case L'S': {
        if (arg->kind() != MsgArg::Kind::Text)
            return kBadPlaceholder;
        const wchar_t* text = arg->text() ? arg->text() : L"(null)";
        return formatOne(spec.flagsWidthPrecision, L"l", L's', room + std::wcslen(text), text);
    }
    default:
        return kBadPlaceholder;
    }
}

} // namespace

std::wstring msgFormat(const wchar_t* format, const MsgArg* args, std::size_t count)
{
    std::wstring out;
    if (!format)
        return out;
    size_t next = 0;
    for (size_t i = 0; format[i] != 0;) {
        if (format[i] != L'%') {
            out += format[i++];
            continue;
        }
        if (format[i + 1] == L'%') {
            out += L'%';
            i += 2;
            continue;
        }
        Spec spec;
        const size_t end = parseSpec(format, i + 1, &spec);
        if (end == 0) { // not a conversion: keep the text as written
            out += format[i++];
            continue;
        }
        const MsgArg* arg = next < count ? &args[next] : nullptr;
        // The argument is used up even when the conversion prints "?", so later placeholders keep
        // their own: "%p %d" with 7 and 5 gives "? 5". A literal percent sign must be doubled,
        // since "50% of" without arguments reads "% o" as a conversion and gives "50?f".
        ++next;
        out += convert(spec, arg);
        i = end;
    }
    return out;
}

std::wstring msgTextWithoutValues(const wchar_t* format)
{
    std::wstring text = format ? format : L"";
    size_t at = 0;
    // Steps over doubled percent signs to the first real placeholder. In "100%%: %s" it passes
    // index 3 and stops at 7, and the result is "100%%.".
    while ((at = text.find(L'%', at)) != std::wstring::npos && at + 1 < text.size() && text[at + 1] == L'%')
        at += 2;
    if (at == std::wstring::npos || at + 1 >= text.size())
        return text;
    // Searches backwards from the placeholder, so a ": " after it does not count. Without one
    // before it the text comes back whole, placeholders included.
    const size_t colon = text.rfind(L": ", at);
    if (colon == std::wstring::npos)
        return text;
    return text.substr(0, colon) + L".";
}
