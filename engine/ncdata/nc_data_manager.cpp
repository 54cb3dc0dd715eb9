// The program store: channels and their program lists, files, lines and labels. Every
// channel number and file index that comes from the GUI or a batch is range-checked here.
#include "nc_data.h"

#include <algorithm>
#include <cwchar>

#include "core/engine_status.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "ncdata/nc_channel.h"
#include "ncdata/nc_line_index.h"
#include "ncdata/nc_program_text.h"
#include "ncdata/nc_run_text.h"
#include "tx_file_path.h"

namespace {

constexpr int32_t kFnCheckPrgName = 219;

// A valid number does not mean that the channel exists; its record is made by the first
// InsertData.
bool validChannel(long ch) { return ch >= 0 && ch < kNcChannelCount; }

// Keeps the reporter quiet for a quiet load and restores it on every way out.
class QuietScope {
public:
    // Only ever switches silence on. A scope made with false inside a silent one stays silent, and
    // the destructor puts back the value found here, so scopes can nest.
    explicit QuietScope(bool on) : m_saved(msgSwitches().silentEvaluation)
    {
        if (on)
            msgSwitches().silentEvaluation = true;
    }
    ~QuietScope() { msgSwitches().silentEvaluation = m_saved; }

private:
    bool m_saved;
};

// The label of a program of that file before any clash: its file-name part, or the name
// itself when it cannot be taken as a path.
std::wstring plainLabel(const std::wstring& fileName)
{
    CTxFilePath p;
    return p.SetPath(fileName.c_str()) ? p.GetFileName() : fileName;
}

// "name[folder/]" for a program whose label clashes with another's.
std::wstring qualifiedLabel(const std::wstring& path)
{
    CTxFilePath p;
    if (!p.SetPath(path.c_str()))
        return path;
    return p.GetFileName() + L"[" + p.GetDirectory() + L"]";
}

} // namespace

// The single store of the process, built at the first call and destroyed at program exit.
CNcDataManager& CNcDataManager::GetInstance()
{
    static CNcDataManager instance;
    return instance;
}

CNcDataManager::CNcDataManager() { Initialize(); }

CNcDataManager::~CNcDataManager() { DestroyData(); }

// Empties the store before sizing it, so it can also be called to start afresh. It leaves
// kNcChannelCount null slots, which InsertData indexes into.
void CNcDataManager::Initialize()
{
    DestroyData();
    m_channels.resize(kNcChannelCount);
}

// Afterwards the channel list has no slots, so Channel() and GetData() give null until Initialize
// sizes it again.
void CNcDataManager::DestroyData()
{
    for (long ch = 0; ch < static_cast<long>(m_channels.size()); ++ch)
        DestroyCH(ch);
    m_channels.clear();
    m_markerPrg.reset();
}

// Frees the channel's programs, markers and name map together, but keeps the slot, so the numbers
// of the other channels do not shift.
void CNcDataManager::DestroyCH(long ch)
{
    if (ch >= 0 && ch < static_cast<long>(m_channels.size()))
        m_channels[static_cast<size_t>(ch)].reset();
}

// Null covers three cases alike: a number out of range, a store without slots, and a channel that
// has had no program yet.
CNcDataChannel* CNcDataManager::Channel(long ch)
{
    return validChannel(ch) && static_cast<size_t>(ch) < m_channels.size() ? m_channels[static_cast<size_t>(ch)].get()
                                                                         : nullptr;
}

// The channel owns the program. The pointer holds until the program is removed or its channel
// destroyed; a swap or transfer moves only the owner, so it stays valid while the index changes.
CNcData* CNcDataManager::GetData(long ch, long file)
{
    CNcDataChannel* c = Channel(ch);
    if (!c || file < 0 || file >= static_cast<long>(c->programs.size()))
        return nullptr;
    return c->programs[static_cast<size_t>(file)].get();
}

const CNcData* CNcDataManager::GetNcData(long ch, long file) { return GetData(ch, file); }

// To be called after anything that changes the channel's programs or their order. It asks for a
// new dry run and drops the name map, whose entries hold file indexes and lines; CheckPrgName
// builds it anew only when it is gone.
void CNcDataManager::Modified(long ch)
{
    if (CNcDataChannel* c = Channel(ch)) {
        c->dryrunRequest = 1;
        c->names.reset();
    }
}

// ---- programs of a channel ----

long CNcDataManager::InsertData(long ch, long pos)
{
    if (!validChannel(ch))
        return kNcDataBadArgument;
    if (!m_channels[static_cast<size_t>(ch)])
        m_channels[static_cast<size_t>(ch)] = std::make_unique<CNcDataChannel>();
    CNcDataChannel* c = Channel(ch);
    const long count = static_cast<long>(c->programs.size());
    // -1 appends and count itself is the same place; a larger position is refused rather than
    // clamped, unlike in TransferData.
    if (pos > count || pos < -1)
        return kNcDataNotFound;
    if (pos == -1)
        pos = count;
    c->programs.insert(c->programs.begin() + pos, std::make_unique<CNcData>());
    // The markers hold file indexes, so those from pos on have to follow the programs that just
    // moved up.
    InsertFileMarker(ch, pos);
    Modified(ch);
    // Loading an empty path gives the new program one empty text and a line index, and attaches it
    // as the run text. It has no file name or label until SetFileName is called.
    return c->programs[static_cast<size_t>(pos)]->Load(L"", 0);
}

void CNcDataManager::RemoveData(long ch, long file)
{
    CNcDataChannel* c = Channel(ch);
    if (!c || !GetData(ch, file))
        return;
    c->programs.erase(c->programs.begin() + file);
    // The programs behind the removed one have moved down by one, and the markers have to follow.
    RemoveFileMarker(ch, file);
    Modified(ch);
}

void CNcDataManager::SwapData(long ch, long a, long b)
{
    CNcDataChannel* c = Channel(ch);
    if (!c || !GetData(ch, a) || !GetData(ch, b))
        return;
    // Only the owning pointers change places, so each program keeps its text, lines and observers;
    // the markers are then swapped to match.
    std::swap(c->programs[static_cast<size_t>(a)], c->programs[static_cast<size_t>(b)]);
    SwapFileMarker(ch, a, b);
    Modified(ch);
}

void CNcDataManager::TransferData(long ch, long file, long ch2, long pos2)
{
    CNcDataChannel* from = Channel(ch);
    CNcDataChannel* to = Channel(ch2);
    if (!from || !to || !GetData(ch, file))
        return;
    std::unique_ptr<CNcData> moved = std::move(from->programs[static_cast<size_t>(file)]);
    from->programs.erase(from->programs.begin() + file);
    // Clamped after the erase, so within one channel the position counts in the list without the
    // moved program: moving program 0 of three to position 3 gives 2, the new end. The markers get
    // this clamped position too.
    pos2 = std::clamp<long>(pos2, 0, static_cast<long>(to->programs.size()));
    to->programs.insert(to->programs.begin() + pos2, std::move(moved));
    TransferFileMarker(ch, file, ch2, pos2);
    Modified(ch);
    Modified(ch2);
}

// With all at 0 library programs are left out, so that count is no upper bound for file indexes;
// use the full count to walk the list.
long CNcDataManager::GetFileCount(long ch, int all)
{
    CNcDataChannel* c = Channel(ch);
    if (!c)
        return 0;
    if (all)
        return static_cast<long>(c->programs.size());
    return static_cast<long>(std::count_if(c->programs.begin(), c->programs.end(),
                                           [](const auto& p) { return p->IsMaclib() == 0; }));
}

// Compares the whole path exactly, case included. Programs without a file name are passed over,
// and the first match gives its index.
long CNcDataManager::CheckExistNcFile(long ch, const std::wstring& path)
{
    CNcDataChannel* c = Channel(ch);
    if (!c)
        return kNcDataNotFound;
    for (size_t i = 0; i < c->programs.size(); ++i) {
        std::wstring name;
        if (c->programs[i]->GetFileName(name) && name == path)
            return static_cast<long>(i);
    }
    return kNcDataNotFound;
}

// ---- files ----

long CNcDataManager::Load(long ch, long file, const wchar_t* path, int noPathRecord, int quiet)
{
    if (!validChannel(ch))
        return kNcDataBadArgument;
    CNcData* data = GetData(ch, file);
    if (!data || !path)
        return kNcDataNotFound;
    // Silence lasts until this function returns, so it covers the name check at the end as well.
    // Only the value 1 asks for it.
    QuietScope quietScope(quiet == 1);
    // Markers and name map go before the read because CNcData::Load drops the old lines even when
    // the file cannot be opened.
    RemoveFileMarker(ch, file);
    Modified(ch);
    long rc = data->Load(path, noPathRecord);
    if (rc != 0)
        return rc;
    // Reached only after a good read, so a failed load keeps the old file name and label. The name
    // check then rebuilds the map that Modified dropped.
    SetFileName(ch, file, path);
    return CheckPrgName(ch);
}

long CNcDataManager::AppendTextFromFile(long ch, long file, const wchar_t* path)
{
    if (!validChannel(ch))
        return kNcDataBadArgument;
    CNcData* data = GetData(ch, file);
    if (!data)
        return kNcDataNotFound;
    // Drops the name map first; otherwise CheckPrgName would find the old one and return without
    // taking in the appended programs.
    Modified(ch);
    const long rc = data->AppendTextFromFile(path);
    return rc != 0 ? rc : CheckPrgName(ch);
}

long CNcDataManager::Save(long ch, long file, const wchar_t* path)
{
    if (!validChannel(ch))
        return kNcDataBadArgument;
    CNcData* data = GetData(ch, file);
    if (!data)
        return kNcDataNotFound;
    const long rc = data->Save(path);
    if (rc != 0)
        return rc;
    data->Text()->SetChanged(false);
    // Saving under another path makes that the program's file: name and label follow. OutPut
    // leaves both as they are.
    SetFileName(ch, file, path);
    return 0;
}

long CNcDataManager::OutPut(long ch, long file, const wchar_t* path)
{
    if (!validChannel(ch))
        return kNcDataBadArgument;
    CNcData* data = GetData(ch, file);
    return data ? data->OutPut(path) : kNcDataNotFound;
}

long CNcDataManager::LoadMaclib(bool quiet)
{
    // The libraries belong to the first program of channel 0; other channels and files are not
    // looked at.
    CNcData* data = GetData(0, 0);
    if (!data)
        return kNcDataNotFound;
    const long rc = data->LoadMaclib(quiet);
    // The line index may have been rebuilt, so the bookmarks are applied again, also after a
    // failure.
    ApplyBookMark(0);
    return rc;
}

long CNcDataManager::InitObj(long)
{
    // every program owns its text; what is asked for is a fresh, empty run buffer
    NcProgramText empty;
    ncRunTextAttach(&empty, L"");
    // The empty text is a local that ends with this function, so the run buffer must not go on
    // referring to it.
    ncRunTextForget(&empty);
    return 0;
}

long CNcDataManager::CheckPrgName(long ch)
{
    CNcDataChannel* c = Channel(ch);
    if (!c)
        return kNcDataNotFound;
    // A map that exists is taken as current, which holds because Modified drops it at each change
    // it is told of.
    if (c->names)
        return 0;
    const long rc = BuildPrgNameMap(ch);
    // Only this result gets a message here; any other goes back to the caller without one.
    if (rc == kNcDataNoMap)
        msgReport(kNcDataNoMap, 0, msgLocation(kFnCheckPrgName, 1), 0);
    return rc;
}

// ---- names of a program ----

int CNcDataManager::GetLabel(long ch, long file, std::wstring& out)
{
    CNcData* d = GetData(ch, file);
    return d ? d->GetLabel(out) : 0;
}

int CNcDataManager::GetFileName(long ch, long file, std::wstring& out)
{
    CNcData* d = GetData(ch, file);
    return d ? d->GetFileName(out) : 0;
}

void CNcDataManager::SetFileName(long ch, long file, const wchar_t* path)
{
    CNcDataChannel* c = Channel(ch);
    CNcData* data = GetData(ch, file);
    // A program that was found proves that the channel exists, so c needs no check of its own
    // below.
    if (!data)
        return;
    const std::wstring fileName = path ? path : L"";
    data->SetFileName(fileName);
    // A program without a file gets the next free "newfile" name; GetNewLabel looks through all
    // channels, while the clash search below stays within this one.
    const std::wstring label = fileName.empty() ? GetNewLabel() : plainLabel(fileName);
    bool clash = false;
    for (auto& other : c->programs) {
        std::wstring otherLabel, otherFile;
        if (other.get() == data || !other->GetLabel(otherLabel))
            continue;
        other->GetFileName(otherFile);
        // a program already shown with its folder still clashes by its plain name: a third
        // program of that name, or one read again, is told apart the same way
        if ((otherFile.empty() ? otherLabel : plainLabel(otherFile)) != label)
            continue;
        // The other program changes its label as well, so that both of two files with the same
        // name show their folder. One without a file has no folder to show and keeps its label.
        other->SetLabel(otherFile.empty() ? otherLabel : qualifiedLabel(otherFile));
        clash = true;
    }
    // An empty path has no folder to add, so such a program keeps the generated label.
    data->SetLabel(clash && !fileName.empty() ? qualifiedLabel(fileName) : label);
}

// Takes the lowest free number: with newfile1 and newfile3 in use it gives newfile2, so the number
// of a closed program is used again.
std::wstring CNcDataManager::GetNewLabel()
{
    for (int n = 1;; ++n) {
        const std::wstring candidate = L"newfile" + std::to_wstring(n);
        bool used = false;
        for (auto& c : m_channels)
            if (c)
                for (auto& p : c->programs) {
                    std::wstring label;
                    if (p->GetLabel(label) && label == candidate)
                        used = true;
                }
        if (!used)
            return candidate;
    }
}

void CNcDataManager::SetShow(long ch, long file, int show)
{
    if (CNcData* d = GetData(ch, file))
        d->SetShow(show);
}

int CNcDataManager::IsShow(long ch, long file)
{
    CNcData* d = GetData(ch, file);
    return d ? d->IsShow() : 0;
}

int CNcDataManager::IsMaclib(long ch, long file)
{
    CNcData* d = GetData(ch, file);
    return d ? d->IsMaclib() : 0;
}

void CNcDataManager::GetMaclibShowSetting(std::vector<int>& out)
{
    // Cleared first, so that the list comes back empty rather than stale when there is no program.
    out.clear();
    if (CNcData* d = GetData(0, 0))
        d->GetMaclibShowSetting(out);
}

// ---- lines ----

int CNcDataManager::GetLineCount(long ch, long file)
{
    CNcData* d = GetData(ch, file);
    return d ? d->GetLineCount() : 0;
}

int CNcDataManager::GetLine(long ch, long file, int line, std::wstring& out)
{
    CNcData* d = GetData(ch, file);
    return d ? d->GetLine(line, out) : 0;
}

// Without such a program the result is null and len is not written, so the pointer has to be
// checked before len is read.
wchar_t* CNcDataManager::GetLineChars(long ch, long file, int line, int& len)
{
    CNcData* d = GetData(ch, file);
    return d ? d->GetLineChars(line, len) : nullptr;
}

long CNcDataManager::GetLineLength(long ch, long file, int line)
{
    CNcData* d = GetData(ch, file);
    return d ? d->GetLineLength(line) : 0;
}

int CNcDataManager::InsertLine(long ch, long file, int line, const std::wstring& text)
{
    CNcData* d = GetData(ch, file);
    if (!d || !d->InsertLine(line, text))
        return 0;
    // Markers move only after the program has taken the line; a refused insertion must not shift
    // them.
    InsertLineMarker(ch, file, line, 1);
    Modified(ch);
    return 1;
}

int CNcDataManager::DeleteLine(long ch, long file, int line)
{
    CNcData* d = GetData(ch, file);
    if (!d || !d->DeleteLine(line))
        return 0;
    DeleteLineMarker(ch, file, line, 1);
    Modified(ch);
    return 1;
}

int CNcDataManager::InsertText(long ch, long file, int line, long col, const std::wstring& text)
{
    CNcData* d = GetData(ch, file);
    if (!d)
        return 0;
    const int n = d->InsertText(line, col, text);
    if (n > 0) {
        InsertLineMarker(ch, file, line + (col != 0 ? 1 : 0), n);
        Modified(ch);
    }
    return n;
}

int CNcDataManager::DeleteText(long ch, long file, int line, long col, int line2, long col2)
{
    CNcData* d = GetData(ch, file);
    if (!d)
        return 0;
    const int n = d->DeleteText(line, col, line2, col2);
    if (n > 0) {
        DeleteLineMarker(ch, file, line + (col != 0 ? 1 : 0), n);
        Modified(ch);
    }
    return n;
}

int CNcDataManager::SetLineText(long ch, long file, int line, const std::wstring& text)
{
    CNcData* d = GetData(ch, file);
    return d ? d->SetLineText(line, text) : 0;
}

void CNcDataManager::SetBreakPoint(long ch, long file, int line, int on)
{
    if (CNcData* d = GetData(ch, file))
        d->SetBreakPoint(line, on);
}

int CNcDataManager::IsBreakPoint(long ch, long file, int line)
{
    CNcData* d = GetData(ch, file);
    return d ? d->IsBreakPoint(line) : 0;
}

long CNcDataManager::SearchToolPath(long ch, long file, int line)
{
    CNcData* d = GetData(ch, file);
    return d ? d->SearchToolPath(line) : 0;
}

// ---- channel state ----

int CNcDataManager::IsEmpty(long ch)
{
    // -1 stands for the first channel.
    if (ch == -1)
        ch = 0;
    if (!validChannel(ch))
        return 1;
    // the interpreter's text: an empty program holds just its end-of-block character
    const ProgramText& t = prgText();
    // While a load is under way the text's limits cannot be relied on, so the answer is empty, as
    // it is without a buffer.
    if (t.prgTextVersion == kLoadSerialLoading || !prgHasBuffer())
        return 1;
    // Counts the characters behind the start, by the end of the whole text and by the end of the
    // NC program; one at most in either means empty. With the start at 1, an end of 3 gives 1 and
    // is empty, an end of 10 gives 8 and is not.
    return (t.programEnd - t.prgTextStart - 1 <= 1 || t.ncProgramTextEnd - t.prgTextStart - 1 <= 1) ? 1 : 0;
}

// A channel's record starts with the request at 1 and Modified raises it again, so it stays up
// until SetDryrunRequest clears it. A channel without a record has nothing to run and answers 0.
int CNcDataManager::CheckDryrunRequest(long ch)
{
    CNcDataChannel* c = Channel(ch);
    return c ? c->dryrunRequest : 0;
}

void CNcDataManager::SetDryrunRequest(long ch, int value)
{
    if (CNcDataChannel* c = Channel(ch))
        c->dryrunRequest = value;
}
