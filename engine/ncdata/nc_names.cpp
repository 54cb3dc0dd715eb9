// The program-name index of each channel: names of the programs in its files, the start
// program and the marker program, and the name characters of programs and sequences.
#include <algorithm>
#include <cmath>
#include <cwchar>

#include "nc_channel.h"
#include "nc_data.h"
#include "nc_line_index.h"
#include "nc_program_list.h"
#include "nc_program_text.h"
#include "run_driver.h"
#include "run_state.h"

namespace {

constexpr size_t kNameChars = 63;
constexpr double kSameNumber = 1e-4;
constexpr double kSameKey = 1e-10;

EngineProgramListFn g_list = nullptr;

// The number after the program address: the sort key of a numbered program name.
double nameKey(const std::wstring& name)
{
    size_t i = 0;
    while (i < name.size() && !(std::iswdigit(static_cast<wint_t>(name[i])) || name[i] == L'.' || name[i] == L'-'))
        ++i;
    if (i == name.size())
        return 0.0;
    wchar_t* end = nullptr;
    const double v = std::wcstod(name.c_str() + i, &end);
    return end == name.c_str() + i ? 0.0 : v;
}

} // namespace

void ncSetEngineProgramList(EngineProgramListFn fn) { g_list = fn; }

std::vector<EngineProgramEntry> ncEngineProgramList() { return g_list ? g_list() : std::vector<EngineProgramEntry>{}; }

ProgramNameSettings& ncProgramNameSettings()
{
    static ProgramNameSettings settings;
    return settings;
}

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
        if (!s.address.empty())
            std::swprintf(buf, 64, L"%ls%.0lf", s.address.c_str(), entry.number);
        else
            std::swprintf(buf, 64, L" %.4lf", entry.number);
        text = buf;
    }
    if (text.size() > kNameChars)
        text.resize(kNameChars);
    return text;
}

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
            int line = -1;
            if (data.Lines() && e.header >= 1 && e.header <= data.Text()->TextEnd())
                line = data.Lines()->FindLineByPtr(data.Text()->Data() + e.header);
            if (!map->map.count(text))
                map->order.push_back(text);
            map->map[text] = {static_cast<long>(f), line};
        }
    }
    c->names = std::move(map);
    return 0;
}

void CNcDataManager::GetPrgNameList(long ch, long file, std::vector<std::wstring>& out, int shownOnly)
{
    out.clear();
    CNcDataChannel* c = Channel(ch);
    if (!c || (!c->names && BuildPrgNameMap(ch) != 0) || c->programs.empty())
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
    if (ncProgramNameSettings().mode == 0)
        std::stable_sort(out.begin(), out.end(), [](const std::wstring& a, const std::wstring& b) {
            const double ka = nameKey(a), kb = nameKey(b);
            return std::fabs(ka - kb) > kSameKey && ka < kb;
        });
    else
        std::stable_sort(out.begin(), out.end());
}

int CNcDataManager::GetPrgNameLine(long ch, const std::wstring& name, long& file, int& line)
{
    CNcDataChannel* c = Channel(ch);
    if (!c || (!c->names && BuildPrgNameMap(ch) != 0))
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
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const EngineProgramEntry& e) { return ncProgramEntryText(e) == name; });
        if (it == list.end())
            return 1;
        start.selector = 1;
        start.programName = it->name.empty() ? name : it->name;
        start.sequenceNumber = it->number;
    }
    prgSetExecStart();
    return 1;
}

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

long CNcDataManager::GetPrgNumber(long, long, int) { return -1; }

void CNcDataManager::SetSeqNameChr(long ch, const std::wstring& chr, bool numeric)
{
    if (CNcDataChannel* c = Channel(ch)) {
        c->seqNameChar = chr;
        c->seqNamesNumeric = numeric ? 1 : 0;
    }
}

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
    out = address.empty() ? L"O" : address;
}
