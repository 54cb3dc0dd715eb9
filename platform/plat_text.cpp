// UTF-8 <-> UTF-32 conversion for file names and other text handed to the OS.
#include "plat_text.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Excludes the surrogates 0xD800 to 0xDFFF and values above 0x10FFFF, none of which UTF-8 may
// carry.
bool isScalarValue(char32_t c) { return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF); }

void appendUtf8(std::string& out, char32_t c)
{
    // Substituted rather than dropped, so each input character still leaves a trace in the output.
    if (!isScalarValue(c))
        c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // For example 0x20AC becomes E2 82 AC: the top 4 bits go into the lead byte, then two
        // groups of 6 bits follow.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one sequence starting at bytes[i]; returns its length, or 0 when malformed.
size_t decodeOne(const std::string& bytes, size_t i, char32_t& c)
{
    // Made unsigned because a plain char may be negative, which would upset the comparisons below.
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    size_t len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        // min is the smallest code point that needs this length. C0 80 decodes to 0, below 0x80,
        // and is thus refused as overlong.
        len = 2, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        // A continuation byte without a lead byte, or a byte from 0xF8 up, can't start a sequence.
        return 0;
    }
    // The text ends inside the sequence; checking here keeps the loop below within the string.
    if (i + len > bytes.size())
        return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(bytes[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms and surrogates are malformed.
    return (c >= min && isScalarValue(c)) ? len : 0;
}

} // namespace

std::string platToUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    // Each wchar_t is taken as a whole code point. Surrogate pairs are not joined: each half
    // becomes U+FFFD.
    for (wchar_t w : text)
        appendUtf8(out, static_cast<char32_t>(w));
    return out;
}

std::string platToUtf8(const wchar_t* text)
{
    return text ? platToUtf8(std::wstring(text)) : std::string();
}

std::wstring platFromUtf8(const std::string& bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        char32_t c = 0;
        const size_t len = decodeOne(bytes, i, c);
        if (len == 0) {
            out += static_cast<wchar_t>(kReplacement);
            // Moving on by a single byte lets decoding pick up at the next valid start. The bytes
            // 41 E2 82 give A and two U+FFFD, so malformed names do not survive a round trip.
            ++i;
        } else {
            out += static_cast<wchar_t>(c);
            i += len;
        }
    }
    return out;
}
