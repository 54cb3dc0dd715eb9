// What the macro recorder keeps per run and the report files written from it. The CSV
// files quote their text fields, so block texts with commas, quotes or a leading formula
// character stay one plain column.
#include "macro/macro_recorder.h"

#include <cstdarg>
#include <cwchar>

#include "core/program_text.h"
#include "core/run_options.h"
#include "core/run_state.h"
#include "macro/cnc_controller.h"
#include "macro/program_flow.h"
#include "ncdata/nc_program_list.h"
#include "tx_file.h"

namespace {

// Collects, block by block, which variables a run reads and stores and where it enters or leaves a
// call level, then turns the records into text reports. RecordRead, RecordWrite and RecordCall
// first ask Active whether recording is on, then charge their entries to the limit through Room.
// Entries name their block by number only; RecordBlock keeps the block's text and call level once,
// and the reports look them up when they write. Clear resets records, selection and entry count
// together, which also lets a full recorder start again.
constexpr int kCodePage932 = 932;
constexpr size_t kBlockTextChars = 511;
// The records of a run are for reading back by a person: a loop that runs millions of
// blocks would otherwise grow them by about 200 bytes a block for as long as it runs.
// Past this many entries (about 5 MB) a run records nothing more until the next reset.
constexpr size_t kMaxRecordEntries = 100'000;
constexpr int kSwitchMacroRecorder = 8; // of the temporary environment settings

// The buffer holds 1023 characters and the terminator, so the reports append block texts outside
// this call instead of passing them in.
std::wstring format(const wchar_t* pattern, ...)
{
    wchar_t buffer[1024];
    va_list args;
    va_start(args, pattern);
    std::vswprintf(buffer, sizeof buffer / sizeof buffer[0], pattern, args);
    va_end(args);
    return buffer;
}

// A CSV field: quoted, quotes doubled, and a text a spreadsheet would take as a formula
// given a leading apostrophe.
std::wstring csvField(const std::wstring& text)
{
    // For example =A"1 becomes "'=A""1", and an empty text becomes "". Only the first character
    // decides about the apostrophe.
    std::wstring out = L"\"";
    if (!text.empty() && (text[0] == L'=' || text[0] == L'+' || text[0] == L'-' || text[0] == L'@'))
        out += L'\'';
    for (wchar_t c : text) {
        if (c == L'"')
            out += L'"';
        out += c;
    }
    return out + L"\"";
}

// Opens, lets write fill the file, closes; false when any step failed.
template <typename Writer> bool writeReport(const std::wstring& path, Writer write)
{
    CTxFile file(kCodePage932);
    // A failed open returns before write runs, so the report callbacks can count on an open file.
    if (!file.OpenWrite(path.c_str()))
        return false;
    write(file);
    return file.Close();
}

int32_t currentBlockNumber() { return engRunState().blockIndex; }

std::wstring currentProgramName()
{
    const std::wstring& address = ncProgramNameSettings().address;
    // The number is padded to four digits without decimals: 12 gives O0012, while 12345 keeps all
    // its digits as O12345.
    return format(L"%ls%04.0lf", (address.empty() ? L"O" : address.substr(0, 1)).c_str(), ncCurrentProgramNumber());
}

} // namespace

// ---- records ----

const MDBGRecords::VarRecords& MDBGRecords::GetRecord(int kind) const
{
    // Kinds other than 1 and 2 get the combined list of reads and stores.
    return kind == 1 ? stores : kind == 2 ? references : accesses;
}

std::vector<std::pair<std::wstring, int>> MDBGRecords::GetVarAttrs() const
{
    // Reads and stores both enter accesses, so its names cover the other two lists; a variable
    // found in both carries both flags.
    std::vector<std::pair<std::wstring, int>> out;
    for (const auto& [name, records] : accesses)
        out.emplace_back(name, (stores.count(name) ? kMdbgVarStored : 0) | (references.count(name) ? kMdbgVarRead : 0));
    return out;
}

void MDBGRecords::Clear()
{
    accesses.clear();
    stores.clear();
    references.clear();
    readBlocks.clear();
    blocks.clear();
    // The root record keeps calls from being empty, so a block recorded before the first call gets
    // callIndex 0. It is not counted in callCounts.
    calls.assign(1, MDBGCallRecord{L"main", 0, 1});
    callCounts.clear();
}

std::wstring MDBGRecords::BlockText(int32_t block) const
{
    // The entry limit can leave a record whose block was not kept; its report row then has an
    // empty text.
    const auto it = blocks.find(block);
    return it == blocks.end() ? std::wstring() : it->second.text;
}

int32_t MDBGRecords::BlockLevel(int32_t block) const
{
    const auto it = blocks.find(block);
    return it == blocks.end() ? 0 : it->second.callLevel;
}

bool MDBGRecords::OutputAssigns(const std::wstring& path) const
{
    return writeReport(path, [&](CTxFile& file) {
        file.WriteTextStr(L"output stores\nvar name,ibn,nest,value,block\n");
        for (const auto& [name, records] : stores) {
            // A store of 5 to #100 in block 12 at level 1 gives "#100",12,1,5.000000,"#100=5".
            for (const MacroVarRecord& r : records)
                file.WriteTextStr(csvField(name) + format(L",%d,%d,%lf,", r.block, BlockLevel(r.block), r.value) +
                                  csvField(BlockText(r.block)) + L"\n");
            file.WriteTextStr(L"\n");
        }
    });
}

bool MDBGRecords::OutputVariablesList(const std::wstring& path) const
{
    return writeReport(path, [&](CTxFile& file) {
        file.WriteTextStr(L"var name,attr\n");
        for (const auto& [name, attrs] : GetVarAttrs())
            file.WriteTextStr(csvField(name) + L"," + ((attrs & kMdbgVarStored) ? L"A" : L"") +
                              ((attrs & kMdbgVarRead) ? L"R" : L"") + L"\n");
    });
}

bool MDBGRecords::OutputCalls(const std::wstring& path, bool withReturns) const
{
    return writeReport(path, [&](CTxFile& file) {
        file.WriteTextStr(L"output calls\n");
        std::wstring indent;
        for (const MDBGCallRecord& c : calls) {
            // The depth follows returns even when they are not printed, otherwise later calls
            // would be indented too far. A return shortens the indent before its line is written:
            // main is +, a program it calls ++, and the return to main + again.
            if (c.call)
                indent += L'+';
            else if (!indent.empty())
                indent.pop_back();
            if (c.call || withReturns)
                file.WriteTextStr(format(L"%ls%ls < [%d] ", indent.c_str(), c.program.c_str(), c.block) +
                                  BlockText(c.block) + L"\n");
        }
    });
}

bool MDBGRecords::OutputCallsList(const std::wstring& path) const
{
    return writeReport(path, [&](CTxFile& file) {
        file.WriteTextStr(L"output calls list\n");
        // The set drops repeats and sorts the names; main is among them through the root record.
        std::set<std::wstring> names;
        for (const MDBGCallRecord& c : calls)
            names.insert(c.program);
        for (const std::wstring& name : names)
            file.WriteTextStr(name + L"\n");
    });
}

// ---- recording ----

bool MDBGRecorder::Active() const
{
    return m_recording != 0 && m_entries < kMaxRecordEntries && ncInDisplayingRun();
}

bool MDBGRecorder::Room(size_t entries)
{
    if (m_entries + entries > kMaxRecordEntries) {
        // Filling the counter on a refusal keeps a smaller request from slipping in later: at
        // 99,999 a read needing 3 is refused, and Active is false from then on.
        m_entries = kMaxRecordEntries;
        return false;
    }
    m_entries += entries;
    return true;
}

void MDBGRecorder::RecordBlock()
{
    const int32_t number = currentBlockNumber();
    // The known block is tested first so that a revisit costs no room. The first visit's text and
    // level stay, even when the block later runs at another call level.
    if (m_records.blocks.count(number) || !Room(1))
        return;
    const ProgramText& t = prgText();
    MDBGBlockRecord block;
    const int64_t start = ncCurrentBlockPos();
    for (int64_t i = start; i >= 0 && i < prgCapacity(); ++i) {
        const wchar_t c = prgCharAt(i);
        const SyntaxChars& x = t.syntax;
        const bool blockEnd = c == x.endOfBlock || c == x.stopMark1 || c == x.stopMark2 || c == x.stopMark3;
        if (c == 0 || blockEnd || block.text.size() >= kBlockTextChars)
            break;
        block.text += c;
    }
    // Kept relative to the text start so that it survives a move of the text: position 501 with
    // the start at 100 is stored as 400, and Select adds the 1 back.
    block.offset = static_cast<int32_t>(start - t.prgTextStart - 1);
    block.callLevel = ncCallDepth();
    // RecordCall adds its record before it calls RecordBlock, so a block first seen there points
    // to that very call or return.
    block.callIndex = static_cast<int32_t>(m_records.calls.size()) - 1;
    m_records.blocks.emplace(number, std::move(block));
}

void MDBGRecorder::RecordRead(double value, const std::wstring& name)
{
    if (!Active() || m_pauses > 0 || name.empty())
        return;
    const int32_t number = currentBlockNumber();
    std::set<int32_t>& readBlocks = m_records.readBlocks[name];
    // One read per variable and block is kept, with the value of the first; repeats in a loop add
    // nothing. The 3 entries are the block mark, the access and the reference.
    if (!readBlocks.count(number)) {
        if (!Room(3))
            return;
        readBlocks.insert(number);
        m_records.accesses[name].push_back({value, number, 0});
        m_records.references[name].push_back({value, number, 0});
    }
    RecordBlock();
}

void MDBGRecorder::RecordWrite(double value, const std::wstring& name)
{
    // Unlike reads, every store is kept, so ten passes of a loop cost 20 entries, and a pause does
    // not suppress them. Room comes last because it already charges the entries.
    if (!Active() || name.empty() || !Room(2))
        return;
    const int32_t number = currentBlockNumber();
    // the flag tells an assignment (1) from a reference (0) in the all-accesses list
    m_records.accesses[name].push_back({value, number, 1});
    m_records.stores[name].push_back({value, number, 1});
    RecordBlock();
}

void MDBGRecorder::RecordCall(uint8_t call)
{
    if (!Active() || !Room(1))
        return;
    // Taken after the level change, so a call carries the name of the program entered and a return
    // that of the program resumed.
    const std::wstring name = currentProgramName();
    m_records.calls.push_back({name, currentBlockNumber(), call});
    RecordBlock();
    if (call)
        ++m_records.callCounts[name];
}

void MDBGRecorder::Clear()
{
    // The pause depth is left alone, so a clear in the middle of a paused evaluation does not let
    // its remaining reads be recorded.
    m_records.Clear();
    m_selected = 0;
    m_entries = 0;
}

const wchar_t* MDBGRecorder::Selected() const { return m_selected > 0 ? prgAt(m_selected) : nullptr; }

bool MDBGRecorder::Select(int32_t block)
{
    // Dropped first, so a failed selection leaves none rather than the previous one.
    m_selected = 0;
    const auto it = m_records.blocks.find(block);
    const ProgramText& t = prgText();
    const int64_t at = it == m_records.blocks.end() ? -1 : t.prgTextStart + it->second.offset + 1;
    if (at < 0 || at >= prgCapacity())
        return false;
    m_selected = at;
    return true;
}

int32_t mdbgRecordingSwitch() { return runOptions().debug.switches[kSwitchMacroRecorder - 1]; }

MDBGRecorder* mdbgCurrentRecorder()
{
    CNC* object = cncGetClassObject();
    return object ? &object->recorder : nullptr;
}

void mdbgRecordCall(uint8_t call)
{
    if (MDBGRecorder* recorder = mdbgCurrentRecorder())
        recorder->RecordCall(call);
}

std::wstring mdbgVariableName(int64_t number) { return L"#" + std::to_wstring(number); }

bool guiGetMDBGRecords(MDBGRecords& out)
{
    const MDBGRecorder* recorder = mdbgCurrentRecorder();
    if (!recorder)
        return false;
    // A copy, so later recording does not change what the caller holds; without a recorder, out
    // stays untouched.
    out = recorder->Records();
    return true;
}

bool guiSetMacroRecorderObj(int32_t block)
{
    MDBGRecorder* recorder = mdbgCurrentRecorder();
    return recorder && recorder->Select(block);
}

const wchar_t* guiGetMacroRecorderObj(int* identifier)
{
    if (identifier)
        *identifier = 0;
    const MDBGRecorder* recorder = mdbgCurrentRecorder();
    return recorder ? recorder->Selected() : nullptr;
}
