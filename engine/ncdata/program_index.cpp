// Program index over the run text: the program headers the header search finds, kept sorted
// by number; the first of two equal numbers wins.
#include "ncdata/program_index.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "core/controller_select.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "ncdata/nc_text_search.h"
#include "core/engine_status.h"
#include "win_string.h"

namespace {

// Numbers closer together than this count as one program: 100 and 100.00005 are the same, 100 and
// 100.001 are not.
constexpr double kSameNumber = 1e-4;

// The entries describe the text only while built is set and both marks below equal those of the
// loaded text.
struct IndexState {
    std::vector<ProgramIndexEntry> entries;
    bool built = false;
    int32_t prgTextVersion = 0;
    int64_t ncProgramTextEnd = -1;
};

IndexState& state()
{
    static IndexState s;
    return s;
}

int64_t blockEndFrom(int64_t position) { return prgBlockEndFrom(position); }

// The header block's program letter and name (the digits written after the letter); the
// number is the one the header search read. Blanks, skip marks and comments before the
// letter are passed over as the search passed them.
void readHeader(int64_t start, wchar_t& letter, ProgramIndexEntry& entry)
{
    const ProgramText& t = prgText();
    const wchar_t* p = prgAt(start);
    // Comments may nest, so depth counts the open ones and only a character at depth 0 can be the
    // letter. A digit 1 to 9 is passed over only directly after a slash: in "/2 O100" the loop
    // stops at the O.
    for (int depth = 0; *p && !prgIsBlockEnd(*p); ++p) {
        if (*p == t.syntax.commentStart)
            ++depth;
        else if (depth > 0 && *p == t.syntax.commentEnd)
            --depth;
        else if (depth == 0 && *p != L' ' && *p != L'\t' && *p != L'/' && !(*p >= L'1' && *p <= L'9' && p[-1] == L'/'))
            break;
    }
    letter = *p;
    entry.header = start;
    // The search leaves its number in the shared selection, so this must be read before the next
    // header is searched for.
    entry.number = cncSelection().ncAddressNumber;
    const wchar_t* first = *p ? p + 1 : p;
    const wchar_t* end = first;
    while (*end >= L'0' && *end <= L'9')
        ++end;
    // a header the dialect read as a name: the name runs to a blank, a comment or the end
    entry.named = end == first && *first && *first != L'+' && *first != L'-' && *first != L'.';
    if (entry.named)
        while (*end && *end != L' ' && *end != L'\t' && *end != L'\r' && *end != t.syntax.commentStart &&
               !prgIsBlockEnd(*end))
            ++end;
    // Leading zeros stay in the name: "O0100" gives "0100", while its number is kept apart as a
    // double.
    entry.name.assign(first, end);
}

int16_t libraryFlagAt(int64_t position)
{
    for (const TextSpan& span : prgText().libraries)
        if (position >= span.start && position <= span.end)
            return 1;
    return 0;
}

// A failed build leaves built unset, so the next look-up tries again even when the text is the
// same.
bool textChangedSinceBuild()
{
    const ProgramText& t = prgText();
    const IndexState& s = state();
    return !s.built || s.prgTextVersion != t.prgTextVersion || s.ncProgramTextEnd != t.ncProgramTextEnd;
}

// Called once for each repeated header, so three headers O100 give "O100,O100". A name is cut to
// 32 characters to fit the item, and a number loses its fraction.
void appendDuplicate(std::wstring& list, wchar_t letter, const ProgramIndexEntry& entry)
{
    wchar_t item[40];
    if (entry.named)
        std::swprintf(item, 40, L"%lc%.32ls", static_cast<wint_t>(letter), entry.name.c_str());
    else
        std::swprintf(item, 40, L"%lc%ld", static_cast<wint_t>(letter), static_cast<long>(entry.number));
    if (!list.empty())
        list += L',';
    list += item;
}

bool sameProgram(const ProgramIndexEntry& a, const ProgramIndexEntry& b)
{
    if (a.named != b.named)
        return false;
    return a.named ? lstrcmpW(a.name.c_str(), b.name.c_str()) == 0 : std::fabs(a.number - b.number) < kSameNumber;
}

} // namespace

long ncBuildProgramIndex()
{
    IndexState& s = state();
    ncFreeProgramIndex();
    const ProgramText& t = prgText();
    if (!prgHasBuffer())
        return 0;
    std::wstring duplicates;
    // Each search resumes behind the block of the header just found, so no header is met twice; a
    // negative position ends the loop.
    for (int64_t start = prgNextProgramHeader(t.prgTextStart + 1); start >= 0;
         start = prgNextProgramHeader(blockEndFrom(start) + 1)) {
        ProgramIndexEntry entry;
        wchar_t letter = 0;
        readHeader(start, letter, entry);
        // Finds the first entry not below the number by more than the tolerance, which is both the
        // start of the equal numbers and the place to insert.
        auto at = std::lower_bound(s.entries.begin(), s.entries.end(), entry.number,
                                   [](const ProgramIndexEntry& e, double n) { return e.number < n - kSameNumber; });
        bool duplicate = false;
        // Entries of different names, or a named and a numbered one, may share a number, so the
        // whole run of equals is compared.
        for (auto e = at; e != s.entries.end() && e->number < entry.number + kSameNumber && !duplicate; ++e)
            duplicate = sameProgram(*e, entry);
        if (duplicate) {
            appendDuplicate(duplicates, letter, entry);
            continue;
        }
        entry.library = libraryFlagAt(start);
        entry.letter = letter;
        s.entries.insert(at, std::move(entry));
    }
    // Checked only after the whole text is read, so the message lists every duplicate; the index
    // is left empty.
    if (!duplicates.empty()) {
        ncFreeProgramIndex();
        ncSetErrorText(duplicates.c_str());
        return kMsgDuplicatePrograms;
    }
    s.built = true;
    s.prgTextVersion = t.prgTextVersion;
    s.ncProgramTextEnd = t.ncProgramTextEnd;
    return 0;
}

bool ncProgramIndexCurrent() { return !textChangedSinceBuild(); }

void ncFreeProgramIndex()
{
    state().entries.clear();
    state().built = false;
}

// Unlike the look-ups this never rebuilds: it gives what the last build or free left.
const std::vector<ProgramIndexEntry>& ncProgramIndex() { return state().entries; }

// The pointer leads into the entries and dies with the next build or free, which a later look-up
// may cause once the text has changed.
const ProgramIndexEntry* ncFindProgram(double number)
{
    if (textChangedSinceBuild() && ncBuildProgramIndex() != 0)
        return nullptr;
    for (const ProgramIndexEntry& e : state().entries)
        if (!e.named && std::fabs(e.number - number) < kSameNumber)
            return &e;
    return nullptr;
}

const ProgramIndexEntry* ncFindIndexedProgramByName(const wchar_t* name)
{
    if (!name || (textChangedSinceBuild() && ncBuildProgramIndex() != 0))
        return nullptr;
    // The digits of a numbered program are its name too, compared exactly: "0100" finds O0100,
    // "100" does not.
    for (const ProgramIndexEntry& e : state().entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

int64_t ncFindProgramByName(const wchar_t* name)
{
    const ProgramIndexEntry* e = ncFindIndexedProgramByName(name);
    return e ? e->header : kNoIndex;
}

int64_t ncFindProgramByNumber(double number)
{
    const ProgramIndexEntry* e = ncFindProgram(number);
    return e ? e->header : kNoIndex;
}

int64_t ncProgramHeaderBefore(int64_t position)
{
    if (textChangedSinceBuild() && ncBuildProgramIndex() != 0)
        return kNoIndex;
    int64_t header = -1;
    // Entries are in number order, not text order, so all are scanned: with headers at 10, 500 and
    // 90, position 120 gives 90.
    for (const ProgramIndexEntry& e : state().entries)
        if (e.header <= position && e.header > header)
            header = e.header;
    return header;
}
