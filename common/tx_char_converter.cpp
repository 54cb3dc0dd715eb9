// ICU-backed code-page conversion. Short texts convert through stack buffers; every
// output buffer is pre-flighted, so a text whose size ICU cannot know in advance (non-BMP
// characters take two UTF-16 units) is retried in a buffer of the size ICU reports.
#include "tx_char_converter.h"

#include "small_buffer.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

namespace {

// Runs one ICU call that writes into buffer; when the buffer was too small, grows it to
// the length ICU reported and runs the call again. False when the conversion failed.
template <typename T, typename Call>
bool convertPreflighted(SmallBuffer<T>& buffer, int32_t* length, Call call)
{
    UErrorCode error = U_ZERO_ERROR;
    int32_t needed = call(buffer.data(), buffer.Capacity(), &error);
    if (error == U_BUFFER_OVERFLOW_ERROR && needed >= 0 && needed < INT32_MAX) {
        buffer.Resize(static_cast<size_t>(needed) + 1);
        error = U_ZERO_ERROR;
        needed = call(buffer.data(), buffer.Capacity(), &error);
    }
    if (U_FAILURE(error))
        return false;
    *length = needed;
    return true;
}

std::wstring wideFromUtf16(const UChar* text, int32_t length)
{
    if (length <= 0)
        return {};
    SmallBuffer<wchar_t> wide(static_cast<size_t>(length) + 1);
    int32_t wideLength = 0;
    const bool ok = convertPreflighted(wide, &wideLength, [&](wchar_t* out, int32_t capacity, UErrorCode* error) {
        int32_t produced = 0;
        u_strToWCS(out, capacity, &produced, text, length, error);
        return produced;
    });
    return ok ? std::wstring(wide.data(), static_cast<size_t>(wideLength)) : std::wstring();
}

} // namespace

std::string TxMakeConverterName(int codePage)
{
    return "windows-" + std::to_string(codePage == 0 ? kTxDefaultCodePage : codePage);
}

void CTxBaseCharConverter::SetCodePage(int codePage)
{
    m_codePage = codePage;
    m_converterName = TxMakeConverterName(codePage);
    m_secondName.clear();
}

CTxCharConverter::CTxCharConverter(int codePage)
{
    int error = 0;
    OpenConverter(codePage, &error);
}

CTxCharConverter::~CTxCharConverter()
{
    if (m_handle)
        ucnv_close(m_handle);
}

void CTxCharConverter::OpenConverter(int codePage, int* error)
{
    SetCodePage(codePage);
    UErrorCode status = U_ZERO_ERROR;
    m_handle = ucnv_open(m_converterName.c_str(), &status);
    if (U_FAILURE(status)) {
        if (m_handle)
            ucnv_close(m_handle);
        m_handle = nullptr;
    }
    *error = status;
}

std::string CTxCharConverter::ToMultiByte(const std::wstring& text)
{
    if (!m_handle || text.empty())
        return {};
    SmallBuffer<UChar> utf16(text.size() + 1);
    int32_t utf16Length = 0;
    if (!convertPreflighted(utf16, &utf16Length, [&](UChar* out, int32_t capacity, UErrorCode* error) {
            int32_t produced = 0;
            u_strFromWCS(out, capacity, &produced, text.c_str(), -1, error);
            return produced;
        }))
        return {};

    SmallBuffer<char> bytes(static_cast<size_t>(ucnv_getMaxCharSize(m_handle)) * (utf16Length + 11));
    int32_t byteLength = 0;
    if (!convertPreflighted(bytes, &byteLength, [&](char* out, int32_t capacity, UErrorCode* error) {
            return ucnv_fromUChars(m_handle, out, capacity, utf16.data(), utf16Length, error);
        }))
        return {};
    return std::string(bytes.data(), static_cast<size_t>(byteLength));
}

std::wstring CTxCharConverter::ToWide(const std::string& bytes)
{
    if (!m_handle || bytes.empty())
        return {};
    SmallBuffer<UChar> utf16((bytes.size() + 1) / static_cast<size_t>(ucnv_getMinCharSize(m_handle)) + 1);
    int32_t utf16Length = 0;
    if (!convertPreflighted(utf16, &utf16Length, [&](UChar* out, int32_t capacity, UErrorCode* error) {
            return ucnv_toUChars(m_handle, out, capacity, bytes.c_str(), -1, error);
        }))
        return {};
    return wideFromUtf16(utf16.data(), utf16Length);
}

std::wstring CTxCharConverter::ToWideN(const char* bytes, unsigned count)
{
    if (!m_handle)
        return {};
    ucnv_resetToUnicode(m_handle);
    return ToWideContinue(bytes, count, true);
}

std::wstring CTxCharConverter::ToWideContinue(const char* bytes, unsigned count, bool last)
{
    static const char kNoBytes[1] = {0};
    if (!m_handle || (!bytes && count > 0))
        return {};
    const char* source = bytes ? bytes : kNoBytes;
    const char* sourceEnd = source + count;
    SmallBuffer<UChar> utf16(static_cast<size_t>(count) * 2 + 4);
    size_t used = 0;
    for (;;) {
        UErrorCode error = U_ZERO_ERROR;
        UChar* target = utf16.data() + used;
        ucnv_toUnicode(m_handle, &target, utf16.data() + utf16.size(), &source, sourceEnd, nullptr, last, &error);
        used = static_cast<size_t>(target - utf16.data());
        // Other errors end the block: what was produced so far is kept.
        if (error != U_BUFFER_OVERFLOW_ERROR)
            break;
        utf16.Resize(utf16.size() * 2);
    }
    return wideFromUtf16(utf16.data(), static_cast<int32_t>(used));
}
