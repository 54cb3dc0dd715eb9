// The program-name index of each channel: names of the programs in its files, the start
// program and the marker program, and the name characters of programs and sequences.
#include <algorithm>
#include <cmath>
#include <cwchar>

#include "core/message_list.h"
#include "core/run_state.h"
#include "nc_data.h"
#include "ncdata/exec_start.h"
#include "ncdata/nc_channel.h"
#include "ncdata/nc_line_index.h"
#include "ncdata/nc_program_list.h"
#include "ncdata/nc_program_text.h"
#include "ncdata/program_index.h"
#include "core/engine_status.h"

namespace {

// Turns the programs known to the engine into displayable names, caches them per channel with the
// file and line of each, and answers lookups from that cache. The program list comes from a
// registered callback or, without one, from the program index of the run text; ncProgramEntryText
// formats each entry under shared settings. Lookups build a missing or empty map on demand, so
// callers need not call BuildPrgNameMap first. The start and marker programs are set through the
// same lookup and then kept as markers. Sequence names are not cached: their lines are split into
// words at each query.
constexpr size_t kNameChars = 63;
constexpr double kSameNumber = 1e-4;
constexpr double kSameKey = 1e-10;

// Null selects indexedPrograms as the source of the list.
EngineProgramListFn g_list = nullptr;

// The number after the program address: the sort key of a numbered program name.
double nameKey(const std::wstring& name)
{
    // Skips to the first digit, point or minus, so O200 gives 200. A name with none of these, or
    // where no number can be read from there, gives 0.
    size_t i = 0;
    while (i < name.size() && !(std::iswdigit(static_cast<wint_t>(name[i])) || name[i] == L'.' || name[i] == L'-'))
        ++i;
    if (i == name.size())
        return 0.0;
    wchar_t* end = nullptr;
    const double v = std::wcstod(name.c_str() + i, &end);
    return end == name.c_str() + i ? 0.0 : v;
}

enum class WordKind { Comment, Space, Skip, Letters, Number, Other };

// The words keep their exact characters, so joined in order they give the line again.
struct LineWord {
    WordKind kind;
    std::wstring text;
};

bool isLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
bool isNumberChar(wchar_t c) { return (c >= L'0' && c <= L'9') || c == L'.' || c == L'-' || c == L'+'; }

// Splits a line into comment, blank, skip, letter and number words; comments nest.
std::vector<LineWord> splitLine(const std::wstring& line)
{
    std::vector<LineWord> words;
    for (size_t i = 0; i < line.size();) {
        const size_t start = i;
        WordKind kind = WordKind::Other;
        const wchar_t c = line[i];
        // The level counts open brackets: in (A(B)C)N10 it runs 1, 2, 1, 0 and the comment ends at
        // the second closing bracket.
        if (c == L'(') {
            int level = 0;
            for (; i < line.size(); ++i) {
                level += line[i] == L'(' ? 1 : line[i] == L')' ? -1 : 0;
                if (level == 0)
                    break;
            }
            // Steps past the closing bracket. An unclosed comment has already reached the end of
            // the line, and the limit keeps the index from passing it.
            i = std::min(i + 1, line.size());
            kind = WordKind::Comment;
        } else if (c == L' ' || c == L'\t') {
            while (i < line.size() && (line[i] == L' ' || line[i] == L'\t'))
                ++i;
            kind = WordKind::Space;
        } else if (c == L'/') {
            // A digit 1 to 9 belongs to the slash: /2N10 starts with the word /2, while /0 gives
            // the slash alone.
            i += (i + 1 < line.size() && line[i + 1] >= L'1' && line[i + 1] <= L'9') ? 2 : 1;
            kind = WordKind::Skip;
        } else if (isLetter(c)) {
            while (i < line.size() && isLetter(line[i]))
                ++i;
            kind = WordKind::Letters;
        } else if (isNumberChar(c)) {
            while (i < line.size() && isNumberChar(line[i]))
                ++i;
            kind = WordKind::Number;
        } else {
            // Any other character is a word of its own, which also guarantees that the loop moves
            // on.
            ++i;
        }
        words.push_back({kind, line.substr(start, i - start)});
    }
    return words;
}

// The programs of the run text, by its program index. An index built here is let go again:
// a run builds its own with the dialect it runs under and reports what it finds wrong.
std::vector<EngineProgramEntry> indexedPrograms()
{
    std::vector<EngineProgramEntry> list;
    const bool current = ncProgramIndexCurrent();
    // An index that is already current is used as it stands and left in place; only one built here
    // is freed below. A failed build gives an empty list.
    if (!current && ncBuildProgramIndex() != 0) {
        ncSetErrorText(L""); // the duplicates' detail belongs to no message here
        return list;
    }
    // The entries are copied out before the index is freed, so the list does not depend on its
    // lifetime.
    for (const ProgramIndexEntry& e : ncProgramIndex())
        list.push_back({e.named ? e.name : std::wstring(), e.number, e.header, true, e.letter});
    if (!current)
        ncFreeProgramIndex();
    return list;
}

// A map that found no program is built again when asked: the run text may have got its
// programs (or its dialect their headers) since.
bool hasNames(const CNcDataChannel& c) { return c.names && !c.names->order.empty(); }

} // namespace

void ncSetEngineProgramList(EngineProgramListFn fn) { g_list = fn; }

std::vector<EngineProgramEntry> ncEngineProgramList() { return g_list ? g_list() : indexedPrograms(); }

// One settings object serves all channels. Cached names keep the form they had when their map was
// built, so a changed mode or address shows only after the map is rebuilt.
ProgramNameSettings& ncProgramNameSettings()
{
    static ProgramNameSettings settings;
    return settings;
}

// Mode 1 gives the name and mode 0 the number. A hidden entry or any other mode gives an empty
// text, which BuildPrgNameMap leaves out.
std::wstring ncProgramEntryText(const EngineProgramEntry& entry)
{
    const ProgramNameSettings& s = ncProgramNameSettings();
    if (!entry.shown)
        return {};
    std::wstring text;
    if (s.mode == 1) {
        text = entry.name;
    } else if (s.mode == 0) {
        wchar_t buf[64];
        // without an address of its own the program letter of the header stands for it
        const std::wstring address = s.address.empty() && entry.letter ? std::wstring(1, entry.letter) : s.address;
        // With address O, number 100 becomes O100; with neither address nor header letter it
        // becomes a blank followed by 100.0000.
        if (!address.empty())
            std::swprintf(buf, 64, L"%ls%.0lf", address.c_str(), entry.number);
        else
            std::swprintf(buf, 64, L" %.4lf", entry.number);
        text = buf;
    }
    if (text.size() > kNameChars)
        text.resize(kNameChars);
    return text;
}

// Returns 0 even when no name was found; the empty map then counts as missing for the next lookup.
long CNcDataManager::BuildPrgNameMap(long ch)
{
    CNcDataChannel* c = Channel(ch);
    if (!c)
        return kNcDataNotFound;
    c->names.reset();
    auto map = std::make_unique<PrgNameMap>();
    const std::vector<EngineProgramEntry> list = ncEngineProgramList();
    for (size_t f = 0; f < c->programs.size(); ++f) {
        CNcData& data = *c->programs[f];
        for (const EngineProgramEntry& e : list) {
            const std::wstring text = ncProgramEntryText(e);
            if (text.empty())
                continue;
            // Stays -1 when the file has no line index or the header lies outside its text. The
            // name is still listed, but the start and marker getters treat such a line as no
            // position.
            int line = -1;
            if (data.Lines() && e.header >= 1 && e.header <= data.Text()->TextEnd())
                line = data.Lines()->FindLineByPosition(e.header);
            // the first file holding the header names it: the run text's program comes first
            if (map->map.count(text))
                continue;
            // Both containers are filled together: order keeps the sequence of the list, map
            // serves the lookup. GetPrgNameList relies on every ordered name having a map entry.
            map->order.push_back(text);
            map->map[text] = {static_cast<long>(f), line};
        }
    }
    c->names = std::move(map);
    return 0;
}

// A file of 0 or more selects that file's names, and -2 leaves out those from the maclib line on;
// other negative values filter nothing. On failure the list is empty.
void CNcDataManager::GetPrgNameList(long ch, long file, std::vector<std::wstring>& out, int shownOnly)
{
    out.clear();
    CNcDataChannel* c = Channel(ch);
    if (!c || (!hasNames(*c) && BuildPrgNameMap(ch) != 0) || c->programs.empty())
        return;
    CNcData& first = *c->programs.front();
    const int maclibLine = first.GetMaclibLine();
    for (const std::wstring& name : c->names->order) {
        const PrgNameEntry& e = c->names->map.at(name);
        if (file >= 0 && e.file != file)
            continue;
        if (file == -2 && maclibLine >= 0 && e.line >= maclibLine)
            continue;
        if (shownOnly) {
            CNcData* d = GetData(ch, e.file);
            if (!d || d->IsShow() != 1)
                continue;
        }
        out.push_back(name);
    }
    // Mode 0 sorts by number, so O200 comes before O1000, which plain text order would reverse.
    if (ncProgramNameSettings().mode == 0)
        std::stable_sort(out.begin(), out.end(), [](const std::wstring& a, const std::wstring& b) {
            const double ka = nameKey(a), kb = nameKey(b);
            return std::fabs(ka - kb) > kSameKey && ka < kb;
        });
    else
        std::stable_sort(out.begin(), out.end());
}

// Returns 1 when the name is known, though its line may still be -1. On 0 the caller's file and
// line are untouched.
int CNcDataManager::GetPrgNameLine(long ch, const std::wstring& name, long& file, int& line)
{
    CNcDataChannel* c = Channel(ch);
    if (!c || (!hasNames(*c) && BuildPrgNameMap(ch) != 0))
        return 0;
    auto it = c->names->map.find(name);
    if (it == c->names->map.end())
        return 0;
    file = it->second.file;
    line = it->second.line;
    return 1;
}

int CNcDataManager::SetStartPrgName(long ch, const std::wstring& name)
{
    CNcDataChannel* c = Channel(ch);
    if (!c)
        return 0;
    c->startPrg.reset();
    // A reference to the run's own start record: the assignments below change it directly.
    ExecStart& start = runExecStart();
    if (name.empty()) {
        start.selector = -1;
        start.programName.clear();
        start.sequenceNumber = kNotSet;
    } else {
        long file = 0;
        int line = -1;
        if (!GetPrgNameLine(ch, name, file, line))
            return 0;
        c->startPrg = std::make_unique<CNcDataMarker>(this);
        c->startPrg->Set(static_cast<int>(ch), static_cast<int>(file), line, name);
        const std::vector<EngineProgramEntry> list = ncEngineProgramList();
        // The map holds no program numbers, so the entry is found again by formatting each one the
        // way the map did.
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const EngineProgramEntry& e) { return ncProgramEntryText(e) == name; });
        if (it == list.end())
            return 1;
        // a numbered program is found again by its number, a named one by its name
        start.selector = it->name.empty() ? 0 : 1;
        start.programName = it->name.empty() ? name : it->name;
        start.sequenceNumber = it->number;
    }
    prgSetExecStart();
    return 1;
}

// A start program without a known line is reported as none.
int CNcDataManager::GetStartPrgName(long ch, std::wstring& name)
{
    CNcDataChannel* c = Channel(ch);
    if (!c || !c->startPrg || c->startPrg->line < 0)
        return 0;
    name = c->startPrg->text;
    return 1;
}

int CNcDataManager::GetStartPrgName(int ch, int& file, int& line)
{
    CNcDataChannel* c = Channel(ch);
    if (!c || !c->startPrg || c->startPrg->line < 0)
        return 0;
    file = c->startPrg->file;
    line = c->startPrg->line;
    return 1;
}

// The manager holds one marker for all channels. An unknown name returns 0 with the old marker
// gone and the start program unchanged; an empty name clears the marker and, with alsoStart, the
// start program too.
int CNcDataManager::SetMarkerPrgName(long ch, const std::wstring& name, int alsoStart)
{
    m_markerPrg.reset();
    if (!name.empty()) {
        long file = 0;
        int line = -1;
        if (!GetPrgNameLine(ch, name, file, line))
            return 0;
        m_markerPrg = std::make_unique<CNcDataMarker>(this);
        m_markerPrg->Set(static_cast<int>(ch), static_cast<int>(file), line, name);
    }
    if (alsoStart)
        SetStartPrgName(ch, name);
    return 1;
}

int CNcDataManager::GetMarkerPrgName(int& ch, int& file, int& line)
{
    if (!m_markerPrg || m_markerPrg->line < 0)
        return 0;
    ch = m_markerPrg->channel;
    file = m_markerPrg->file;
    line = m_markerPrg->line;
    return 1;
}

void CNcDataManager::SetPrgNameChr(long ch, const std::vector<std::wstring>& chars, bool numeric)
{
    if (CNcDataChannel* c = Channel(ch)) {
        c->prgNameChars = chars;
        c->prgNamesNumeric = numeric ? 1 : 0;
    }
}

bool CNcDataManager::HasPrgName(long, long, int) { return false; }

long CNcDataManager::GetPrgNumber(long, long, int) { return kNcDataNotFound; }

void CNcDataManager::SetSeqNameChr(long ch, const std::wstring& chr, bool numeric)
{
    if (CNcDataChannel* c = Channel(ch)) {
        c->seqNameChar = chr;
        c->seqNamesNumeric = numeric ? 1 : 0;
    }
}

// True means the channel exists; the character itself may be empty.
bool CNcDataManager::GetSeqNameChr(long ch, std::wstring& chr)
{
    CNcDataChannel* c = Channel(ch);
    if (!c)
        return false;
    chr = c->seqNameChar;
    return true;
}

void CNcDataManager::GetPnumChr(std::wstring& out)
{
    const std::wstring& address = ncProgramNameSettings().address;
    // Falls back to O for an empty address, whereas ncProgramEntryText then takes the header's
    // letter.
    out = address.empty() ? L"O" : address;
}

// Finds the sequence name at the head of a line. Comments, blanks and skip marks may precede it;
// any other word does, as in G1 N10, and the line has no name.
bool CNcDataManager::GetSeqName(long ch, long file, int line, std::wstring& out)
{
    CNcDataChannel* c = Channel(ch);
    CNcData* data = GetData(ch, file);
    std::wstring text;
    if (!c || !data || !data->Lines() || !data->GetLine(line, text) || c->seqNameChar.empty())
        return false;
    const std::vector<LineWord> words = splitLine(text);
    size_t at = 0;
    for (; at < words.size(); ++at) {
        // A prefix test, made before the kind is looked at, so a sequence character that is no
        // letter, such as a colon, can match as well.
        if (words[at].text.rfind(c->seqNameChar, 0) == 0)
            break;
        const WordKind k = words[at].kind;
        if (k != WordKind::Comment && k != WordKind::Space && k != WordKind::Skip)
            return false;
    }
    if (at == words.size())
        return false;
    out = words[at].text;
    if (c->seqNamesNumeric) {
        // N10 splits into N and 10 and gives 10. In N 10 a blank follows the letter, so the result
        // stays N.
        if (at + 1 < words.size() && words[at + 1].kind == WordKind::Number)
            out = words[at + 1].text;
        return true;
    }
    for (size_t i = at + 1; i < words.size(); ++i) {
        if (words[i].kind != WordKind::Letters && words[i].kind != WordKind::Number)
            break;
        out = words[i].text;
    }
    return true;
}

// Searches from the line after the program's header to the end of the file, and the first match
// wins. The file and line are written only on success.
int CNcDataManager::GetSeqNameLine(long ch, const std::wstring& prgName, const std::wstring& seqName, long& file,
                                   int& line)
{
    long prgFile = 0;
    int header = -1;
    if (!GetPrgNameLine(ch, prgName, prgFile, header))
        return 0;
    CNcData* data = GetData(ch, prgFile);
    if (!data)
        return 0;
    for (int l = header + 1; l < data->GetLineCount(); ++l) {
        std::wstring name;
        if (GetSeqName(ch, prgFile, l, name) && name == seqName) {
            file = prgFile;
            line = l;
            return 1;
        }
    }
    return 0;
}
