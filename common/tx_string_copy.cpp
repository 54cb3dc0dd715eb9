// Bounded wide-string copy and append.
#include "tx_string_copy.h"

#include <cwchar>

// Copies and appends wide text within a buffer whose size counts characters, terminator included.
// Both calls report the outcome as a status and leave a terminated string, unless the destination
// is null or has size zero, when nothing is touched. Copying cuts overlong text whatever the count
// says: "abcdef" into size 4 leaves "abc" and kTxStrTruncated.
int unisncpy_s(wchar_t* destination, unsigned destinationSize, const wchar_t* source, unsigned /*count*/)
{
    if (!destination || destinationSize == 0)
        return kTxStrInvalid;
    if (!source) {
        destination[0] = L'\0';
        return kTxStrInvalid;
    }
    const size_t length = std::wcslen(source);
    const size_t copied = length < destinationSize ? length : destinationSize - 1;
    std::wmemcpy(destination, source, copied);
    destination[copied] = L'\0';
    return copied == length ? kTxStrOk : kTxStrTruncated;
}

int unisncat_s(wchar_t* destination, unsigned destinationSize, const wchar_t* source, unsigned count)
{
    if (!destination || destinationSize == 0)
        return kTxStrInvalid;
    const size_t used = wcsnlen(destination, destinationSize);
    if (used == destinationSize || (!source && count > 0)) {
        destination[0] = L'\0';
        return kTxStrInvalid;
    }
    // A null source with count 0 appends nothing. With size 8 holding "abcde", room is 2: four
    // more characters under kTxStrTruncate add two, while a plain count of 4 empties the
    // destination.
    const size_t wanted = !source ? 0 : count == kTxStrTruncate ? std::wcslen(source) : wcsnlen(source, count);
    const size_t room = destinationSize - 1 - used;
    if (wanted > room && count != kTxStrTruncate) {
        destination[0] = L'\0';
        return kTxStrTooLong;
    }
    const size_t copied = wanted < room ? wanted : room;
    std::wmemcpy(destination + used, source ? source : L"", copied);
    destination[used + copied] = L'\0';
    return copied == wanted ? kTxStrOk : kTxStrTruncated;
}

wchar_t _uniconv(wchar_t character)
{
    return character;
}
