// Controller status formatters.
#include "core/controller_status.h"

#include "core/message_format.h"
#include "core/status_items.h"

namespace {

// Upper bound for texts built from a caller's format: applyFormat cuts its result to 255
// characters without reporting it. Texts from the statFormat functions do not pass through cut.
constexpr size_t kTextChars = 255;

// Owner of the selected formatter. It is null before the first statSelectControllerStatus and
// after statFreeControllerStatus, and statControllerStatus then returns null.
std::unique_ptr<CStatus> g_current;

std::wstring cut(std::wstring text)
{
    if (text.size() > kTextChars)
        text.resize(kTextChars);
    return text;
}

// The address text with its leading letter shown as another one.
std::wstring withLetter(const wchar_t* address, wchar_t from, wchar_t to)
{
    // A null address counts as empty text. Only the first character is compared, so with D to R
    // the address "D12" becomes "R12", while "X1" passes unchanged.
    std::wstring text(address ? address : L"");
    if (!text.empty() && text[0] == from)
        text[0] = to;
    return text;
}

std::wstring applyFormat(const wchar_t* format, const std::wstring& address, double value)
{
    // The order is part of the contract with the format texts: the address is the first argument,
    // the value the second.
    const MsgArg args[] = {MsgArg(address), MsgArg(value)};
    return cut(msgFormat(format, args, 2));
}

} // namespace

std::wstring CStatus::FormatAddressValue(const wchar_t* format, const wchar_t* address, double value)
{
    return applyFormat(format, address ? address : L"", value);
}

std::wstring CStatus::FormatAddressValue2(const wchar_t* format, const wchar_t* address, double value)
{
    // Goes through the virtual call, so a class that overrides FormatAddressValue alone changes
    // this text as well.
    return FormatAddressValue(format, address, value);
}

std::wstring CStatus::FormatWord(wchar_t letter, long value, int width) { return statFormatAddressInt(letter, value, width); }
std::wstring CStatus::FormatWord4(wchar_t letter, long value, int width) { return statFormatAddressInt(letter, value, width); }
std::wstring CStatus::FormatWord5(wchar_t letter, long value, int width) { return statFormatAddressInt(letter, value, width); }

std::wstring CStatus::FormatValueItem(wchar_t letter, double value, bool keepZeros)
{
    return statFormatAddressValue(letter, value, keepZeros);
}

std::wstring CHidenhainStatus::FormatAddressValue(const wchar_t* format, const wchar_t* address, double value)
{
    return applyFormat(format, withLetter(address, L'D', L'R'), value);
}

std::wstring CHidenhainStatus::FormatAddressValue2(const wchar_t* format, const wchar_t* address, double value)
{
    return applyFormat(format, withLetter(address, L'H', L'L'), value);
}

std::wstring CHidenhainStatus::FormatWord(wchar_t letter, long value, int width)
{
    // G words become path letters: G0 and G1 give "L", G2 and G3 give "C", any other G gives an
    // empty text. Of the remaining letters only M keeps its number. FormatWord4 and FormatWord5
    // are not overridden here and keep the base notation.
    if (letter == L'G') {
        if (value == 0 || value == 1)
            return L"L";
        if (value == 2 || value == 3)
            return L"C";
        return L"";
    }
    return letter == L'M' ? statFormatAddressInt(letter, value, width) : L"";
}

std::wstring CHidenhainStatus::FormatValueItem(wchar_t, double, bool) { return L""; }

std::wstring CSiemensStatus::FormatAddressValue2(const wchar_t* format, const wchar_t* address, double value)
{
    // The letter is swapped before the zero test, so both "H0" and "D0" come back as plain "D0",
    // without the caller's format or the value. "H5" becomes "D5" and is formatted.
    const std::wstring shown = withLetter(address, L'H', L'D');
    if (shown == L"D0")
        return shown;
    return applyFormat(format, shown, value);
}

std::wstring CSiemensStatus::FormatWord(wchar_t letter, long value, int width)
{
    return value == 49 ? L"" : statFormatAddressInt(letter, value, width);
}

std::wstring CSiemensStatus::FormatValueItem(wchar_t, double, bool) { return L""; }

std::unique_ptr<CStatus> statCreateControllerStatus(long controllerType)
{
    if (controllerType == kControllerTypeHeidenhain)
        return std::make_unique<CHidenhainStatus>();
    if (controllerType == kControllerTypeSiemens)
        return std::make_unique<CSiemensStatus>();
    return std::make_unique<CStatus>();
}

CStatus* statControllerStatus() { return g_current.get(); }
// The new formatter is built first, then the assignment destroys the old one, so a pointer taken
// earlier from statControllerStatus must not be used after this call.
void statSelectControllerStatus(long controllerType) { g_current = statCreateControllerStatus(controllerType); }
void statFreeControllerStatus() { g_current.reset(); }
