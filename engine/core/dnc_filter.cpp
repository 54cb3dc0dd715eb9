// PCRE2 (32-bit code units: wchar_t is UTF-32 here) behind the DNC word filters. Compiled
// patterns are kept per thread, since the loader filters every line with the same few.
#define PCRE2_CODE_UNIT_WIDTH 32
#include "core/dnc_filter.h"

#include <pcre2.h>

#include <map>
#include <memory>

namespace {

// Work allowed per line; far above what a sane pattern needs on a 256-character block.
constexpr uint32_t kMatchLimit = 1000000;
constexpr uint32_t kDepthLimit = 10000;
// Number of compiled patterns a thread keeps before its cache is emptied.
constexpr size_t kCacheMax = 64;

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
using CodePtr = std::unique_ptr<pcre2_code, CodeDeleter>;

// Reinterprets the string's own buffer without copying, so the result is valid only while text
// lives unchanged.
PCRE2_SPTR units(const std::wstring& text) { return reinterpret_cast<PCRE2_SPTR>(text.c_str()); }

pcre2_code* compiled(const std::wstring& pattern)
{
    // One cache per thread, so no lock is needed. The cache owns the compiled code and callers get
    // a bare pointer they must not free.
    thread_local std::map<std::wstring, CodePtr> cache;
    const auto found = cache.find(pattern);
    if (found != cache.end())
        return found->second.get();
    int error = 0;
    PCRE2_SIZE offset = 0;
    CodePtr code(pcre2_compile(units(pattern), pattern.size(), 0, &error, &offset, nullptr));
    // A pattern that fails to compile is not remembered, so asking for it again compiles it again.
    if (!code)
        return nullptr;
    // Emptying the cache frees every code handed out before on this thread. A pointer from
    // compiled must therefore be used up before the next call with another pattern.
    if (cache.size() >= kCacheMax)
        cache.clear();
    return cache.emplace(pattern, std::move(code)).first->second.get();
}

} // namespace

bool dncRegexValid(const std::wstring& pattern) { return compiled(pattern) != nullptr; }

bool dncRegexReplace(const std::wstring& pattern, const std::wstring& replacement, const std::wstring& text,
                     std::wstring* out)
{
    pcre2_code* code = compiled(pattern);
    if (!code)
        return false;
    std::unique_ptr<pcre2_match_context, decltype(&pcre2_match_context_free)> context(
        pcre2_match_context_create(nullptr), pcre2_match_context_free);
    if (!context)
        return false;
    pcre2_set_match_limit(context.get(), kMatchLimit);
    pcre2_set_depth_limit(context.get(), kDepthLimit);
    // First guess at the output size; a result that outgrows it is handled by the second attempt.
    std::wstring result(text.size() + replacement.size() + 64, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        // In and out value: the buffer's capacity before the call, the result's length after it,
        // so it is set afresh for each attempt.
        PCRE2_SIZE length = result.size();
        const int rc = pcre2_substitute(code, units(text), text.size(), 0,
                                        PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, nullptr,
                                        context.get(), units(replacement), replacement.size(),
                                        reinterpret_cast<PCRE2_UCHAR*>(result.data()), &length);
        if (rc == PCRE2_ERROR_NOMEMORY) {
            // With the overflow-length option PCRE2 goes on counting after the buffer is full and
            // reports the size needed, so one retry is enough.
            result.assign(length + 1, L'\0');
            continue;
        }
        // Negative codes cover a limit that was hit and a malformed replacement. Zero means no
        // match: the text is then passed on unchanged and the call still returns true.
        if (rc < 0)
            return false;
        result.resize(length);
        *out = result;
        return true;
    }
    return false;
}
