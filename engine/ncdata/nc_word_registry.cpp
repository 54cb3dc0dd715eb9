// The NC word registry and its dump into three code-page-932 text files.
#include "ncdata/nc_word_registry.h"

#include <cmath>
#include <set>

#include "core/run_options.h"
#include "gui_ncedit.h"
#include "sl_matrix.h"
#include "tx_file.h"

namespace {

constexpr int kCodePage932 = 932;
constexpr double kWholeNumber = 1e-10;
constexpr int kRecordingSwitch = 1; // the second debug switch
// "No word exists", written in place of an empty set.
constexpr const wchar_t* kNoWord = L"ワードが存在しません";

struct WordRegistry {
    std::set<std::wstring> defined;
    std::set<std::wstring> undefined;
    std::set<std::wstring> other;
    std::wstring prefix;
};

WordRegistry& registry()
{
    static WordRegistry value;
    return value;
}

// A file that cannot be written is skipped: the dump is a diagnosis aid, not a result.
void ncWriteWordSet(const std::wstring& path, const std::set<std::wstring>& words)
{
    CTxFile file(kCodePage932);
    if (!file.OpenWrite(path.c_str()))
        return;
    if (words.empty())
        file.WriteText(kNoWord);
    for (const std::wstring& word : words)
        file.WriteTextStr(word + L"\n");
    file.Close();
}

} // namespace

std::wstring ncWordRegistryText(wchar_t letter, double value)
{
    const double whole = std::trunc(slRoundNum(value, -5));
    wchar_t text[64];
    if (std::fabs(value - whole) < kWholeNumber && std::fabs(whole) < 9.2e18)
        std::swprintf(text, 64, L"%lc%lld", static_cast<wint_t>(letter), static_cast<long long>(whole));
    else
        std::swprintf(text, 64, L"%lc%f", static_cast<wint_t>(letter), value);
    return text;
}

bool ncRecordingWords() { return runOptions().debug.switches[kRecordingSwitch] != 0; }

void ncRecordWord(wchar_t letter, double value, bool bound)
{
    if (!ncRecordingWords())
        return;
    WordRegistry& r = registry();
    std::set<std::wstring>& set = bound ? r.defined : (letter == L'G' || letter == L'M') ? r.undefined : r.other;
    set.insert(ncWordRegistryText(letter, value));
}

void ncClearWordRegistry()
{
    WordRegistry& r = registry();
    r.defined.clear();
    r.undefined.clear();
    r.other.clear();
}

void ncSetWordRegistryPrefix(const std::wstring& prefix) { registry().prefix = prefix; }

void ncDumpWordRegistry()
{
    const WordRegistry& r = registry();
    if (r.prefix.empty())
        return;
    ncWriteWordSet(r.prefix + L"nc_defined_words.txt", r.defined);
    ncWriteWordSet(r.prefix + L"nc_undefined_words.txt", r.undefined);
    ncWriteWordSet(r.prefix + L"nc_other_words.txt", r.other);
}

void guiDumpNcWordRegistry() { ncDumpWordRegistry(); }
