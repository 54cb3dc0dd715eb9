// The sample file of work and jig definitions (code page 932, CR LF): a header line per
// definition (section, id, name, shape word), then a path line for shapes read from a file
// and value lines for shapes with values, each starting with "<".
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>
#include <new>
#include <string>

#include "plat_files.h"
#include "sl_text_items.h"
#include "stockcut/workjig/cwj_internal.h"
#include "tx_file.h"

namespace txl::cwj {

namespace {

// Both the reading and the writing function open the file with this code page, so text goes out
// and comes back through the same conversion.
constexpr int kCodePage = 932;
// Longest text SplitLine hands to the splitter. StorableDefinition holds value lines to the same
// length, since a longer one would lose its tail on reading.
constexpr size_t kLineChars = 256;
// A path line must be shorter than this, its leading "<" included. Reader and writer test the same
// limit.
constexpr size_t kPathLineChars = 259;
constexpr wchar_t kContinuation = L'<';
// The splitter would break a path at its blanks, so they are stored as this character.
// StorableText refuses control characters, so a path that already holds one cannot be confused
// with a replaced blank.
constexpr wchar_t kStoredBlank = L'\b'; // a blank inside a stored path
// The group is shifted up 16 bits into the code; this limit keeps the result a positive int32_t.
constexpr int32_t kMaxGroup = 0x7fff;

struct SectionInfo {
    Section section;
    const wchar_t* word;
    const tagCwjDefLang* table;
};

// The writer walks this table, so its order is the order of the sections in the file.
const SectionInfo kSections[] = {
    {Section::Stock, L"STOCK", txlCwjStockLang},
    {Section::Chuck, L"CHUCK", txlCwjChuckLang},
    {Section::Jaw, L"JAW", txlCwjJawLang},
    {Section::Jig, L"JIG", txlCwjJigLang},
};

const SectionInfo* SectionOfWord(const wchar_t* word)
{
    for (const SectionInfo& s : kSections)
        if (std::wcscmp(s.word, word) == 0)
            return &s;
    return nullptr;
}

// Splits a line (cut to the reader's line length) into its words.
int SplitLine(const std::wstring& line, tagSLitem* items)
{
    // The extra zeroed element ends the text even when wcsncpy fills all 256 characters and writes
    // no terminator itself.
    wchar_t text[kLineChars + 1] = {};
    std::wcsncpy(text, line.c_str(), kLineChars);
    return slGetItem(text, items, L'\0');
}

void CopyCut(wchar_t* to, size_t capacity, const wchar_t* from)
{
    // Longer text is cut without notice and shorter text is padded with zeros. The capacity must
    // be at least 1.
    std::wcsncpy(to, from, capacity - 1);
    to[capacity - 1] = L'\0';
}

// "<digits>@KEYWORD" of a grouped stock: the group, and the keyword through `keyword`.
// 0 without a group prefix, -1 for a prefix that is not a group number.
int32_t GroupPrefix(const wchar_t* word, const wchar_t** keyword)
{
    *keyword = word;
    // A leading 0 does not start a group, so "0@BOX" goes on whole as a keyword and fails the
    // table lookup.
    if (word[0] < L'1' || word[0] > L'9')
        return 0;
    int32_t group = 0;
    const wchar_t* p = word;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        // For "12@BOX" the group grows 1, 12 and the keyword becomes "BOX". Testing the limit
        // after each digit stops a long run of digits before the sum can overflow.
        group = group * 10 + (*p - L'0');
        if (group > kMaxGroup)
            return kTxlErrRefused;
    }
    if (*p != L'@')
        return 0; // a keyword that starts with a digit
    *keyword = p + 1;
    return group;
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// A decimal number: sign, digits with at most one point, an optional exponent.
bool IsNumber(const wchar_t* p)
{
    if (*p == L'+' || *p == L'-')
        ++p;
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "-" do not.
    int digits = 0;
    for (; IsDigit(*p); ++p)
        ++digits;
    if (*p == L'.')
        for (++p; IsDigit(*p); ++p)
            ++digits;
    if (digits == 0)
        return false;
    // An exponent sign or letter without a digit after it, as in "1e" or "1e+", makes the word
    // invalid.
    if (*p == L'e' || *p == L'E') {
        ++p;
        if (*p == L'+' || *p == L'-')
            ++p;
        if (!IsDigit(*p))
            return false;
        while (IsDigit(*p))
            ++p;
    }
    // The whole word has to be used up: "12.5mm" is refused rather than read as 12.5.
    return *p == L'\0';
}

// Reads definitions one after another and stores each in the set as soon as it is complete. An
// error stops the run, but the definitions stored before it stay in the set.
class SampleReader {
public:
    SampleReader(tagWorkJig* set, CTxFile& file) : set_(set), file_(file) {}

    long Run()
    {
        std::wstring line;
        while (file_.ReadLine(line)) {
            const int n = SplitLine(line, items_.get());
            if (n == 0)
                continue;
            // Empty lines are skipped only between definitions. Here a definition is expected, so
            // a stray "<" line is taken for a header and fails on its word count or its section
            // word.
            const long status = n < 4 ? kCwjErrWord : ReadDefinition();
            if (status != 0)
                return status;
        }
        // Reaching the end gives this code, not 0; inside the loop 0 only means that one more
        // definition was stored.
        return kCwjReadToEnd;
    }

private:
    long ReadDefinition()
    {
        const SectionInfo* section = SectionOfWord(items_[0].text);
        if (!section)
            return kCwjErrWord;
        // Zeroing matters: values the file does not give stay 0, and the null link makes
        // txlPutStock store just this one piece.
        tagCwjDef d{};
        CopyCut(d.id, kCwjIdChars, items_[1].text);
        CopyCut(d.name, kCwjNameChars, items_[2].text);
        // This points into items_, which the next SplitLine overwrites. The keyword must therefore
        // be looked up before a path or value line is read.
        const wchar_t* keyword = items_[3].text;
        int32_t group = 0;
        // Only stocks can be grouped; in another section "2@STL" is looked up as it stands and not
        // found.
        if (section->section == Section::Stock)
            group = GroupPrefix(items_[3].text, &keyword);
        const tagCwjDefLang* row = group < 0 ? nullptr : txlCwjLangToCode(section->table, keyword);
        if (!row)
            return kCwjErrWord;
        // "1@BOX" gives 8451 | 65536 = 73987, the shape in the low 16 bits and the group above
        // them.
        d.code = row->code | (group << 16);
        // The path line comes before the value lines, in the order cwjWriteSection writes them.
        if ((d.code & kCwjFileBit) && !cwjReadPathLine(d))
            return kTxlErrRefused;
        if ((d.code & kCwjCountMask) && !cwjReadValueLines(d))
            return kTxlErrRefused;
        return Store(section->section, d);
    }

    bool cwjReadPathLine(tagCwjDef& d)
    {
        std::wstring line;
        if (!file_.ReadLine(line) || line.size() >= kPathLineChars || line.empty() || line[0] != kContinuation)
            return false;
        // Only the first word counts as the path, which is why blanks inside it must be stored
        // replaced.
        if (SplitLine(line.substr(1), items_.get()) < 1)
            return false;
        CopyCut(d.path, kCwjPathChars, items_[0].text);
        std::replace(d.path, d.path + kCwjPathChars, kStoredBlank, L' ');
        return true;
    }

    // Collects values over as many "<" lines as it takes to reach the count in the code. A value
    // beyond that count is accepted only on the line that reaches it: for code 8964 the loop ends
    // after four, and a fifth left out stays 0.
    bool cwjReadValueLines(tagCwjDef& d)
    {
        const int count = d.code & kCwjCountMask;
        const int most = StoredValueCount(d.code);
        int total = 0;
        std::wstring line;
        while (total < count) {
            if (!file_.ReadLine(line) || line.empty() || line[0] != kContinuation)
                return false;
            const int n = SplitLine(line.substr(1), items_.get());
            // Tested before the line's values are stored, so a surplus value never gets into
            // params.
            if (total + n > most)
                return false;
            for (int i = 0; i < n; ++i) {
                if (!IsNumber(items_[i].text))
                    return false;
                d.params[total++] = slAtod(items_[i].text);
            }
        }
        return true;
    }

    long Store(Section section, const tagCwjDef& d)
    {
        tagCwjDef** list = ListOf(set_, section);
        // The lookup takes a writable id, so it works on a copy and the definition stays const.
        wchar_t id[kCwjIdChars];
        CopyCut(id, kCwjIdChars, d.id);
        tagCwjDef* existing = cwjListFind(*list, id, kCwjIdChars); // a split word never holds a line feed
        // A definition with a known id is overwritten in place, which keeps its position in the
        // list and pointers to it valid.
        if (existing && (section != Section::Stock || txlCwjGroup(d.code) == 0))
            return txlCopyCwjCells(existing, &d); // an ungrouped record: nothing to allocate
        // A stock that moves to another group first leaves its old place, together with the pieces
        // after it in its old group. With an equal group nothing is erased and the new piece is
        // added, so pieces of one group may share an id.
        if (existing && txlCwjGroup(existing->code) != txlCwjGroup(d.code))
            txlEraseStock(set_, existing);
        return Put(section, &d) ? 0 : kCwjErrMemory;
    }

    tagCwjDef* Put(Section section, const tagCwjDef* d)
    {
        switch (section) {
        case Section::Stock: return txlPutStock(set_, d);
        case Section::Chuck: return txlPutChuck(set_, d);
        case Section::Jaw: return txlPutJaw(set_, d);
        case Section::Jig: return txlPutJig(set_, d);
        }
        return nullptr;
    }

    tagWorkJig* set_;
    CTxFile& file_;
    // One buffer serves every line; each SplitLine replaces the words of the one before.
    std::unique_ptr<tagSLitem[]> items_{new tagSLitem[kSlItemsPerLine]};
};

// A word of the header as the splitter reads it back: in double quotes when it holds a
// blank or nothing at all.
std::wstring HeaderWord(const wchar_t* text)
{
    const std::wstring word(text);
    // The ideographic space is tested too. An empty word becomes a pair of quotes, so the words
    // after it keep their positions in the header.
    if (!word.empty() && word.find_first_of(L" \t\x3000") == std::wstring::npos)
        return word;
    return L"\"" + word + L"\"";
}

// Values are rounded to three decimals, so 0.0004 is stored as 0.000. The widest double needs
// about 315 characters in this format, which the buffer holds.
std::wstring ValueLine(const tagCwjDef& d)
{
    std::wstring line(1, kContinuation);
    line += L" ";
    wchar_t value[400];
    for (int i = 0; i < StoredValueCount(d.code); ++i) {
        std::swprintf(value, 400, L" %.3f", d.params[i]);
        line += value;
    }
    return line;
}

// Text the reader gives back as it was: no double quotes, no control characters.
bool StorableText(const wchar_t* text)
{
    for (const wchar_t* c = text; *c; ++c)
        if (*c == L'"' || *c < L' ' || *c == 0x7f)
            return false;
    return true;
}

std::wstring StoredPath(const wchar_t* path)
{
    std::wstring stored(path);
    std::replace(stored.begin(), stored.end(), L' ', kStoredBlank);
    return stored;
}

bool StorableDefinition(const tagCwjDef& d, const tagCwjDefLang* table)
{
    // The table test also protects cwjWriteHeaderLine, which uses the row it finds without a null
    // check.
    if (!txlCwjCodeToLang(table, d.code & kCwjShapeMask) || !StorableText(d.id) || !StorableText(d.name))
        return false;
    // The 2 stands for the "<" and the blank in front of the path: 257 characters make a line of
    // 259, which the reader refuses.
    if ((d.code & kCwjFileBit) && (!d.path[0] || !StorableText(d.path) || StoredPath(d.path).size() + 2 >= kPathLineChars))
        return false;
    // An infinity or NaN would be printed as a word that IsNumber rejects on reading.
    for (int i = 0; i < StoredValueCount(d.code); ++i)
        if (!std::isfinite(d.params[i]))
            return false;
    return !(d.code & kCwjCountMask) || ValueLine(d).size() <= kLineChars;
}

class SampleWriter {
public:
    explicit SampleWriter(CTxFile& file) : file_(file) {}

    void cwjWriteSection(const SectionInfo& section, const tagCwjDef* list)
    {
        for (const tagCwjDef* d = list; d; d = d->next) {
            cwjWriteHeaderLine(section, *d);
            if (d->code & kCwjFileBit)
                file_.WriteTextStr(std::wstring(1, kContinuation) + L" " + StoredPath(d->path) + L"\n");
            if (d->code & kCwjCountMask)
                cwjWriteValueLine(*d);
        }
    }

private:
    void cwjWriteHeaderLine(const SectionInfo& section, const tagCwjDef& d)
    {
        const tagCwjDefLang* row = txlCwjCodeToLang(section.table, d.code & kCwjShapeMask);
        std::wstring shape = row->keyword;
        // Groups are renumbered from 1 as they are met: stored groups 7, 7, 3 are written as 1, 1,
        // 2. Ungrouped stocks in between leave both counters alone.
        if (const int32_t group = txlCwjGroup(d.code)) {
            if (group != lastGroup_)
                ++number_;
            lastGroup_ = group;
            shape = std::to_wstring(number_) + L"@" + shape;
        }
        file_.WriteTextStr(std::wstring(section.word) + L" " + HeaderWord(d.id) + L" " + HeaderWord(d.name) + L" " +
                           shape + L"\n");
    }

    void cwjWriteValueLine(const tagCwjDef& d) { file_.WriteTextStr(ValueLine(d) + L"\n"); }

    CTxFile& file_;
    int32_t lastGroup_ = 0;
    long number_ = 0;
};

// Checks the whole set before the file is opened. The const_cast only satisfies ListOf; nothing is
// changed.
bool Storable(const tagWorkJig* set)
{
    for (const SectionInfo& s : kSections)
        for (const tagCwjDef* d = *ListOf(const_cast<tagWorkJig*>(set), s.section); d; d = d->next)
            if (!StorableDefinition(*d, s.table))
                return false;
    return true;
}

} // namespace

int StoredValueCount(int32_t code)
{
    // The group bits go first, or a grouped cylinder would not match the plain codes below.
    const int32_t shape = code & kCwjShapeMask;
    const int count = shape & kCwjCountMask;
    // BuildPrimitive reads p[0] to p[4] for 8964, and the profile of the two jaws reaches p[7].
    const bool oneMore = shape == 8964 || shape == 20743 || shape == 20999; // cylinder ex, jaws
    return oneMore ? count + 1 : count;
}

} // namespace txl::cwj

using namespace txl::cwj;

// The set is not emptied first: definitions from the file are merged into it by id. A file read
// through to its end returns kCwjReadToEnd.
long txlLoadWorkJig(tagWorkJig* set, const wchar_t* path)
{
    if (!set || !path)
        return kTxlErrArgument;
    CTxFile file(kCodePage);
    if (platIsDirectory(path) || !file.OpenIfExists(path))
        return kCwjCannotOpen;
    SampleReader reader(set, file);
    const long status = reader.Run();
    file.Close();
    return status;
}

long txlRestoreWorkJig(tagWorkJig* set, const wchar_t* path)
{
    if (!set || !path)
        return kTxlErrArgument;
    if (!Storable(set))
        return kCwjErrWord; // nothing is written: the file keeps what it held
    // Asked before OpenWrite, which may create the file and so hide which of the two errors
    // applies.
    const bool existed = platPathExists(path);
    CTxFile file(kCodePage);
    if (platIsDirectory(path) || !file.OpenWrite(path))
        return existed ? kTxlErrOpen : kTxlErrCreate;
    SampleWriter writer(file);
    for (const SectionInfo& s : kSections)
        writer.cwjWriteSection(s, *ListOf(set, s.section));
    // The result of closing decides success, so a failure reported only there still reaches the
    // caller.
    return file.Close() ? 0 : kTxlErrOpen;
}
