// Construction, the factory rows and variable access of the OSP controller class: a name is
// asked of the commons, "EMPTY", the declared names and the running level's locals in turn.
#include "controllers/osp_cnc.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "core/controller_select.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "core/store_journal.h"
#include "core/tool_state.h"
#include "cycles/lathe_cycles.h"
#include "cycles/osp_patterns.h"
#include "handlers/arc_geometry.h"
#include "handlers/handler_support.h"
#include "handlers/length_comp.h"
#include "macro/macro_syntax.h"
#include "macro/modal_calls.h"
#include "mchdef/mch_definition.h"
#include "ncdata/block_words.h"
#include "macro/program_flow.h"

namespace {

constexpr int32_t kSiteUnknownName = 6;

// The factory joins the family list when the engine library loads, before any selection.
const bool g_ospFactoryAdded = (cncAddClassFactory(cncOspClassFactory), true);

#define ROW(text, code) {text, static_cast<int32_t>(sizeof(text) / sizeof(wchar_t) - 1), code, 0}
// The first row whose keyword equals the word wins.
const MacroKeywordRow ospStatementTable[] = {
    ROW(L"CALL", 130),  ROW(L"RTS", 133),   ROW(L"MODIN", 131), ROW(L"MODOUT", 132), ROW(L"NCYL", 4),
    ROW(L"IF", 101),    ROW(L"GOTO", 102),  ROW(L"COPY", 152),  ROW(L"COPYE", 153),  ROW(L"OMIT", 135),
    ROW(L"RSTRT", 136), ROW(L"LAA", 137),   ROW(L"ARC", 138),   ROW(L"GRDX", 139),   ROW(L"GRDY", 140),
    ROW(L"DGRDX", 141), ROW(L"DGRDY", 142), ROW(L"SQRX", 143),  ROW(L"SQRY", 144),   ROW(L"BHC", 145),
    ROW(L"FMILR", 146), ROW(L"FMILF", 147), ROW(L"PMIL", 148),  ROW(L"PMILR", 149),  ROW(L"RMILO", 150),
    ROW(L"RMILI", 151), ROW(L"MSG", 154),   ROW(L"NMSG", 155),  ROW(L"PUT", 154),    ROW(L"WRITE", 154),
    ROW(L"CALRG", 158), ROW(L"HA", 156),    ROW(L"DA", 157),    ROW(L"CHFR", 162),   ROW(L"CHFC", 163),
    ROW(L"MHPS", 999),  ROW(L"TLID", 999),  ROW(L"WHILE", 111), ROW(L"END", 113),    ROW(L"DO", 112),
    ROW(L"THEN", 105),  ROW(L"SX", 159),    ROW(L"SY", 160),    ROW(L"SZ", 161),     ROW(L"HP", 164),
    {nullptr, 0, 0, 0}};
#undef ROW

bool sameName(const vardats& record, const wchar_t* name) { return std::wcscmp(record.name, name) == 0; }

// The entry holding the name, else the first free one (which takes the name), else null.
// Its callers store into it, so it is noted as it was, for a refused block.
vardats* entryFor(std::vector<vardats>& table, const wchar_t* name)
{
    for (vardats& entry : table) {
        if (entry.name[0] == 0 || sameName(entry, name))
            ncNoteStoredSlot(entry);
        if (entry.name[0] == 0) {
            std::wcsncpy(entry.name, name, kVardatsNameChars - 1);
            return &entry;
        }
        if (sameName(entry, name))
            return &entry;
    }
    return nullptr;
}

bool isToolAddressName(const vardats& record) { return sameName(record, L"TG") || sameName(record, L"PN"); }

} // namespace

bool CNCOspBase::ToolAddressesSelectTools() { return mchIsMachineName(L"smt_ext_adr"); }

bool CNCOspBase::SelectToolByAddress(const vardats& record)
{
    if (!isToolAddressName(record) || !ToolAddressesSelectTools())
        return false;
    // TG carries the tool number in its digits 2 to 4, PN in its last two digits.
    const auto digits = static_cast<int64_t>(std::trunc(std::clamp(record.value, -1e15, 1e15)));
    const auto number = static_cast<int32_t>(sameName(record, L"TG") ? (digits % 10000) / 10 : digits % 100);
    ToolState& tool = ncToolState();
    tool.standbyToolNumber = tool.nextToolNumber;
    tool.nextToolNumber = number;
    tool.toolAddressLetter = L'T';
    tool.tWordValue = number;
    return true;
}

CNCOspBase::CNCOspBase(long controllerId, std::wstring name, std::wstring prefix, bool classicTables)
    : controllerId_(controllerId), name_(std::move(name)), prefix_(std::move(prefix)), classic_(classicTables),
      commons_(kOspCommonCount), locals_(kOspLocalEntries), arguments_(kOspLocalEntries),
      callerLocals_(kFlowLevels), callArguments_(kFlowLevels)
{
    (void)g_ospFactoryAdded;
}

CNCOspBase::~CNCOspBase()
{
    ReleaseLatheCycle();
    if (ncLengthWordCheck() == &CNCOspBase::HWordSelectsWorkOffset)
        ncSetLengthWordCheck(nullptr);
}

void CNCOspBase::Initialise()
{
    // The offset count is the machine definition's, so the table is built for each run.
    system_ = std::make_unique<OspSystemVariables>(classic_);
    NameWorkCoordinates(lastWorkRow_, workRowFormat_);
    // Installed for each run: the object a new selection replaces removes it on its way out.
    ncSetLengthWordCheck(&CNCOspBase::HWordSelectsWorkOffset);
    macroInstallNamedSyntax(mchIsMachineName(L"SUBTYPE_VNN") ? 'h' : 'g', prefix_.c_str(), ospStatementTable);
}

void CNCOspBase::ReleaseLatheCycle()
{
    if (ncLatheCycleCell)
        lcReleaseCycle(ncLatheCycleCell);
    ncLatheCycleCell = nullptr;
}

void CNCOspBase::Reset() { ReleaseLatheCycle(); }

long CNCOspBase::GetLatheCycle()
{
    static_assert(sizeof(long) >= sizeof(void*), "the cell's address travels in the result");
    return static_cast<long>(reinterpret_cast<intptr_t>(&ncLatheCycleCell));
}

void CNCOspBase::FullReset()
{
    macroDialectSlots().strict = 0;
    ResetVariableTables();
    collectingArguments_ = false;
    pendingLetter_ = 0;
    copy_.reset();
    copyPending_ = copyEndPending_ = false;
    ospResetSpecialCycle();
    ncResetProgramFlow();
    ReleaseLatheCycle();
}

void CNCOspBase::ResetVariableTables()
{
    for (vardats& entry : locals_)
        entry = vardats{};
    // The commons of the classic tables live in the object; the others are non-volatile.
    if (classic_)
        for (vardats& entry : commons_)
            entry = vardats{};
    for (auto& [name, value] : named_)
        value = OspNamedValue{};
    for (vardats& entry : arguments_)
        entry = vardats{};
}

void CNCOspBase::EndOfBlock(InsertedBlock& inserted)
{
    OspSpecialCycleState& cycle = ospSpecialCycleWords();
    if (cycle.code != 0) {
        // A modal program runs at every point of a pattern: each run of the block makes one
        // point, and the program's return runs the block again for the next. OMIT and RSTRT
        // are no patterns: stepping them would empty the list of points to leave out.
        const bool pattern = cycle.code >= kOspLaa && cycle.code <= kOspBoltHoleCircle;
        if (pattern && ncModalCallAfterMovePending()) {
            if (cycle.passCount < 0) {
                cycle.passCount = ospCountSpecialCyclePasses();
                cycle.passIndex = 1;
            }
            ospRunSpecialCycle(ncCurrentBlockWords());
            if (cycle.passCount < cycle.passIndex || cycle.passIndex < 0) {
                cycle.code = 0;
                cycle.passCount = cycle.passIndex = -1;
                ospRunSpecialCycle(ncCurrentBlockWords()); // empties the OMIT list
            }
        } else {
            ospRunSpecialCycle(ncCurrentBlockWords());
        }
        cycle.code = 0;
    }
    if (copyPending_)
        OpenCopyRange(inserted);
    else if (copyEndPending_ && copy_)
        EndCopyRepetition(inserted);
    copyPending_ = copyEndPending_ = false;
    collectingArguments_ = false;
    pendingLetter_ = 0;
    ncArcSettings().radiusSignFlip = 0; // CALRG holds for its own block
}

bool CNCOspBase::ParseCommonName(const wchar_t* name, long index, long& number) const
{
    const size_t length = prefix_.size();
    if (std::wcsncmp(name, prefix_.c_str(), length) != 0 || std::wcslen(name) < length)
        return false;
    const wchar_t* rest = name + length;
    if (*rest == 0) {
        number = index;
        return true;
    }
    if (*rest < L'0' || *rest > L'9')
        return false;
    number = 0;
    for (; *rest >= L'0' && *rest <= L'9' && number <= commonCount_; ++rest)
        number = number * 10 + (*rest - L'0');
    return true;
}

bool CNCOspBase::ReadNamedVariable(vardats& record, long index, bool noArguments)
{
    if (record.name[0] == 0)
        return false;
    long number = 0;
    if (ParseCommonName(record.name, index, number)) {
        const bool exists = number >= 1 && number <= commonCount_;
        const vardats stored = exists ? commons_[static_cast<size_t>(number - 1)] : vardats{};
        record.kind = stored.kind;
        record.value = stored.value;
        record.integerForm = stored.integerForm;
        if (exists)
            recorder.RecordRead(record.value, record.name);
        return true;
    }
    if (system_ && system_->Read(record, index))
        return true;
    if (sameName(record, L"EMPTY")) {
        record.kind = 0, record.value = 0.0, record.integerForm = 0;
        return true;
    }
    if (isToolAddressName(record) && ToolAddressesSelectTools()) {
        record.kind = 1, record.value = ncToolState().currentToolNumber, record.integerForm = 1;
        return true;
    }
    if (auto it = named_.find(record.name); it != named_.end()) {
        record.value = it->second.value;
        record.integerForm = it->second.integerForm;
        record.kind = it->second.defined ? 1 : 0;
        return true;
    }
    if (!noArguments) {
        for (const vardats& entry : locals_) {
            if (entry.name[0] == 0)
                break;
            if (sameName(entry, record.name)) {
                record.kind = entry.kind, record.value = entry.value, record.integerForm = entry.integerForm;
                recorder.RecordRead(record.value, record.name);
                return true;
            }
        }
    }
    record.value = 0.0;
    record.kind = 0;
    if (macroDialectSlots().strict && record.name[0] != L'P')
        record.integerForm = 0;
    // A misspelt name would leave its word without a value, so a move would silently go
    // nowhere. Names beginning with P are call arguments a caller may leave out.
    if (strictEvaluation_ && record.name[0] != L'P') {
        ncSetErrorText(record.name);
        msgReport(kMsgNoSuchVariable, 0, msgLocation(kFnOspStatements, kSiteUnknownName), 0);
    }
    return false;
}

bool CNCOspBase::WriteNamedVariable(const vardats& record, long index)
{
    if (record.name[0] == 0 || sameName(record, L"EMPTY"))
        return true; // nothing to store, and nothing refused
    long number = 0;
    if (ParseCommonName(record.name, index, number)) {
        if (number < 1 || number > commonCount_)
            return true; // no such common variable: the write is dropped, as the control does
        vardats& entry = commons_[static_cast<size_t>(number - 1)];
        ncNoteStoredSlot(entry);
        entry.kind = record.kind, entry.value = record.value, entry.integerForm = record.integerForm;
        recorder.RecordWrite(record.value, record.name);
        return true;
    }
    if (system_ && system_->Knows(record.name))
        return system_->Write(record, index);
    if (auto it = named_.find(record.name); it != named_.end()) {
        ncNoteStoredSlot(it->second);
        it->second = record.kind == 0 ? OspNamedValue{} : OspNamedValue{record.value, record.integerForm, true};
        return true;
    }
    if (SelectToolByAddress(record))
        return true;
    vardats* entry = entryFor(locals_, record.name);
    if (!entry)
        return false;
    entry->kind = record.kind, entry->value = record.value, entry->integerForm = record.integerForm;
    recorder.RecordWrite(record.value, record.name);
    return true;
}

void CNCOspBase::ReadVariable(void* data, long number)
{
    if (data)
        ReadNamedVariable(*static_cast<vardats*>(data), number, false);
}

bool CNCOspBase::WriteLocalVariable(const void* record, long /*number*/)
{
    if (!record)
        return false;
    const vardats& value = *static_cast<const vardats*>(record);
    vardats* entry = value.name[0] ? entryFor(locals_, value.name) : nullptr;
    if (entry)
        entry->kind = value.kind, entry->value = value.value, entry->integerForm = value.integerForm;
    return true;
}

uint8_t CNCOspBase::ArcPermitted()
{
    wchar_t first = L'X', second = L'Y';
    switch (ncModal().planeCode) {
    case kPlaneZX: first = L'Z', second = L'X'; break;
    case kPlaneYZ: first = L'Y', second = L'Z'; break;
    default: break;
    }
    if (ncWordPresent(first) && ncWordPresent(second))
        return 1;
    const SearchRunStatementScope toldByTheRun; // the search run before it only counts it
    ncSetErrorBlockText(prgAt(ncCurrentBlockPos()));
    msgReport(kMsgOspPlaneWordMissing, 0, msgLocation(kFnOspStatements, 5), 0);
    return 0;
}

std::unique_ptr<CNC> cncOspClassFactory(long controllerId, const std::vector<std::wstring>& /*options*/)
{
    switch (controllerId) {
    case 14: case 15: case 16: case 17: return std::make_unique<CNCOsp7000>();
    case 18: case 21: return std::make_unique<CNCOspMultusL>();
    case 20: return std::make_unique<CNCOspMultus>();
    case 29: return std::make_unique<CNCOspM>();
    case 30: return std::make_unique<CNCOspL>();
    default: return nullptr;
    }
}
