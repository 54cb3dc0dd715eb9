// The OSP system-variable table: tool offsets, modal values, tool numbers, positions, work
// offsets by work-coordinate record, constants and the alarm.
#include "controllers/osp_variables.h"

#include <algorithm>
#include <cwchar>

#include "handlers/work_offsets.h"
#include "macro/macro_engine_values.h"
#include "sl_angle.h"
#include "tools/offset_memory.h"
#include "ncdata/block_words.h"

namespace {

// Gives each OSP system variable a name, an index range and a value object, and answers reads and
// writes by name. Build fills the table, and the classic flag decides there which rows take a
// write and whether the constants become changeable doubles. A request passes Knows, then
// MapIndex, which shifts or refuses a classic index, then a clamp, and ends in ReadByName or
// WriteByName of the table. Some names stand for the same engine value through objects of the same
// class.
constexpr uint32_t kWorkCoordinateRecords = 316; // VZOF*[0] is G53; 316 itself has no record

// One axis of the work offset of every work-coordinate record; element = record.
class CTxVarWorkOriginOffsetAddress : public CTxVariables {
public:
    explicit CTxVarWorkOriginOffsetAddress(wchar_t axis) : axis_(axis) {}
    uint32_t GetCount() const override { return kWorkCoordinateRecords; }
    bool GetElement(uint32_t record, vardats& value) override
    {
        // A refused record returns before kind is set, so the caller's kind stays as it was.
        if (!workOffsetGetAxisValue(static_cast<int>(record), axis_, &value.value))
            return false;
        value.kind = 1;
        return true;
    }
    bool SetElement(uint32_t record, const vardats& value) override
    {
        if (!workOffsetSetAxisValue(static_cast<int>(record), axis_, value.value))
            return false;
        // The notice goes out only after the value is stored, so a refused record is never
        // announced as written.
        macroWorkOffsetWritten(ncCurrentBlockWords(), static_cast<int32_t>(record));
        return true;
    }

private:
    // Code from macroWorkOffsetAxisCode, handed on to the work offset calls; the letter in the
    // variable's name comes from a separate string in Build.
    wchar_t axis_;
};

// Gives all value classes one factory signature, so a constant table can hold plain function
// pointers and each Build gets new objects of its own.
template <class T>
std::unique_ptr<CTxVariables> makeValue()
{
    return std::make_unique<T>();
}

struct NamedEngineValue {
    const wchar_t* name;
    std::unique_ptr<CTxVariables> (*make)();
    // Counts for the non-classic table only; Build opens the row for writing anyway when classic_
    // is set.
    bool writable;
};

const NamedEngineValue kEngineValues[] = {
    {L"VDCOD", makeValue<CTxVarDcodeModal>, false},
    {L"VFCOD", makeValue<CTxVarFcodeModal>, false},
    {L"VHCOD", makeValue<CTxVarHcodeModal>, false},
    {L"VSCOD", makeValue<CTxVarScodeModal>, false},
    {L"VACOD", makeValue<CTxVarWorkCoordNumber>, false},
    {L"VAPAX", makeValue<CTxVarCurrentPosMachineX>, false},
    {L"VAPAY", makeValue<CTxVarCurrentPosMachineY>, false},
    {L"VAPAZ", makeValue<CTxVarCurrentPosMachineZ>, false},
    {L"VRCOX", makeValue<CTxVarCurrentPosMachineX>, false},
    {L"VRCOY", makeValue<CTxVarCurrentPosMachineY>, false},
    {L"VRCOZ", makeValue<CTxVarCurrentPosMachineZ>, false},
    {L"VSAPX", makeValue<CTxVarSkipPosMachineX>, true},
    {L"VSAPY", makeValue<CTxVarSkipPosMachineY>, true},
    {L"VSAPZ", makeValue<CTxVarSkipPosMachineZ>, true},
};

const wchar_t* const kZeroConstants[] = {L"VMOFX", L"VMOFY", L"VMOFZ", L"VDIN", L"VDOUT", L"VRSTT"};

bool named(const wchar_t* a, const wchar_t* b) { return std::wcscmp(a, b) == 0; }

bool isToolOffsetName(const wchar_t* name) { return named(name, L"VTOFH") || named(name, L"VTOFD"); }

} // namespace

void CNcOspSystemVariables::Build()
{
    // The classic rows write straight into the engine values, the modal and tool numbers too.
    const bool all = classic_;
    // Letter i must match macroWorkOffsetAxisCode(i), and there must be at least kWorkOffsetAxes
    // letters. For i = 0 the row is VZOFX with order 1.
    const wchar_t* axes = L"XYZABCUVW";
    for (int i = 0; i < kWorkOffsetAxes; ++i) {
        VariableEntry& e = AddRange(0, kWorkCoordinateRecords + 1,
                                    std::make_unique<CTxVarWorkOriginOffsetAddress>(macroWorkOffsetAxisCode(i)), true);
        e.name = std::wstring(L"VZOF") + axes[i];
        e.order = i + 1;
    }
    // Taken once while building: the ranges of VTOFH and VTOFD do not follow a later change of the
    // count.
    const auto offsets = static_cast<uint32_t>(toolOffsetMemory().count());
    AddRange(1, offsets, std::make_unique<CTxVarToolLengthComp>(), true).name = L"VTOFH";
    AddRange(1, offsets, std::make_unique<CTxVarToolDiameterComp>(), true).name = L"VTOFD";
    // The groups start at 1 here, which is why MapIndex adds 1 to a classic group number.
    AddRange(1, 30, std::make_unique<CTxVarOspGcodeModal>(1, 254.0), all).name = L"VGCOD";
    AddRange(1, 30, std::make_unique<CTxVarMcodeModal>(), all).name = L"VMCOD"; // only VMCOD[1] has a value
    for (const NamedEngineValue& v : kEngineValues)
        AddRange(0, 1, v.make(), v.writable || all).name = v.name;
    for (const wchar_t* name : {L"VTLCN", L"VATOL"})
        AddRange(0, 1, std::make_unique<CTxVarLoadedToolNumberLong>(), all).name = name;
    for (const wchar_t* name : {L"VTLNN", L"VNTOL"})
        AddRange(0, 1, std::make_unique<CTxVarSelectedToolNumber>(), all).name = name;
    AddRange(0, 1, std::make_unique<CTxVarLoadedAttachmentNumber>(), all).name = L"VATNT";
    AddConstants();
    // A classic write of the alarm word keeps the value and raises no alarm.
    if (classic_)
        AddRange(0, 1, std::make_unique<CTxVarSingleDouble>(&ncMacroStore().alarmValue), true).name = L"VALRM";
    else
        AddRange(0, 1, std::make_unique<CTxVarAlarm>(), true).name = L"VALRM";
}

// Constants of the table; the classic rows keep doubles of their own instead, which a write
// changes for later reads, except VDIN and VDOUT: placeholders that read 0 and ignore writes.
void CNcOspSystemVariables::AddConstants()
{
    auto value = [&](double start) -> std::unique_ptr<CTxVariables> {
        if (!classic_)
            return std::make_unique<CTxVarConstant>(start);
        // Each classic constant owns its double, filled before the row is added, so writing 3 to
        // VPAI changes VPAI alone.
        auto own = std::make_unique<CTxVarCustomVariable>(1, false);
        own->GetData()[0] = start;
        return own;
    };
    for (const wchar_t* name : kZeroConstants) {
        const bool placeholder = named(name, L"VDIN") || named(name, L"VDOUT");
        if (placeholder)
            AddRange(0, 1, std::make_unique<CTxVarConstant>(0.0), false).name = name;
        else
            AddRange(0, 1, value(0.0), classic_).name = name;
    }
    AddRange(0, 1, value(kPi), classic_).name = L"VPAI";
}

void CNcOspSystemVariables::AfterReadByName(vardats& value)
{
    // A negative selected tool number reads as 0 under these two names, so -1 becomes 0; other
    // names keep their sign.
    if (value.value < 0.0 && (named(value.name, L"VNTOL") || named(value.name, L"VTLNN")))
        value.value = 0.0;
}

// The same flag goes to both sides: here it steers the index rules, in the table the write access
// and the constants. They must agree.
OspSystemVariables::OspSystemVariables(bool classic)
    : classic_(classic), table_(ncBuildVariableTable<CNcOspSystemVariables>(classic))
{
}

bool OspSystemVariables::Knows(const wchar_t* name) const
{
    // Exact, case-sensitive comparison over all entries; name must not be null.
    const auto& entries = table_->Entries();
    return std::any_of(entries.begin(), entries.end(), [&](const VariableEntry& e) { return e.name == name; });
}

// The classic rows count offset numbers from 1 (below 1 reads 0) and G groups from 0.
bool OspSystemVariables::MapIndex(const wchar_t* name, long index, long& mapped, bool& zero) const
{
    mapped = index;
    zero = false;
    if (!classic_)
        return true;
    // With classic rows VTOFH[0] and a bare VTOFH (-1) both set zero. VGCOD[3] becomes element 4,
    // while VGCOD[0] and a bare VGCOD both become element 1.
    if (isToolOffsetName(name))
        zero = index < 1;
    else if (named(name, L"VGCOD"))
        mapped = std::max(index, 0L) + 1;
    return true;
}

bool OspSystemVariables::Read(vardats& record, long index)
{
    if (!Knows(record.name))
        return false;
    long mapped = 0;
    bool zero = false;
    MapIndex(record.name, index, mapped, zero);
    // Answered here without the table, whose offset rows start at 1.
    if (zero) {
        record.kind = 1, record.value = 0.0, record.integerForm = 0;
        return true;
    }
    // Brings the index into the range of int32_t before the cast, since long may be wider; -1 must
    // survive because it marks a bare name.
    const auto clamped = static_cast<int32_t>(std::clamp(mapped, -1L, 1L << 30));
    return table_->ReadByName(record.name, record, clamped);
}

bool OspSystemVariables::Write(const vardats& record, long index)
{
    if (!Knows(record.name))
        return false;
    long mapped = 0;
    bool zero = false;
    MapIndex(record.name, index, mapped, zero);
    // A classic offset number below 1 is dropped, yet the call still returns true because the name
    // is known.
    if (!zero) // a bare name (no index, -1) writes element 0, as it reads
        table_->WriteByName(record.name, record, static_cast<int32_t>(std::clamp(mapped, -1L, 1L << 30)));
    return true;
}
