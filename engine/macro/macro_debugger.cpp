// Variable lists, watches and their refresh for the macro debugger's panes.
#include "macro/macro_debugger.h"

#include <cmath>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "macro/fanuc_cnc.h"
#include "macro/macro_eval.h"
#include "plat_window.h"

namespace {

constexpr double kSameValue = 1e-10;

struct DebuggerLists {
    uint64_t owner = 0; // the controller object whose storage the rows show
    tagMDBGVar vars[kMdbgVarLists];
    tagMDBGWatch watches[kMdbgWatchLists];
};

DebuggerLists& lists()
{
    static DebuggerLists value;
    return value;
}

CNCFanucBase* fanucObject() { return dynamic_cast<CNCFanucBase*>(cncGetClassObject()); }

// Drops every variable row when the controller object is not the one that filled them.
DebuggerLists& current()
{
    DebuggerLists& l = lists();
    const CNC* object = cncGetClassObject();
    const uint64_t owner = object ? object->recorder.Serial() : 0;
    if (l.owner != owner) {
        for (tagMDBGVar& list : l.vars)
            list = tagMDBGVar{};
        l.owner = owner;
    }
    return l;
}

bool validType(int type) { return type >= 0 && type < kMdbgVarLists; }
bool validWatch(int index) { return index >= 0 && index < kMdbgWatchLists; }

bool differs(int16_t kindA, double a, int16_t kindB, double b)
{
    return kindA != kindB || (kindA != 0 && std::fabs(a - b) > kSameValue);
}

// The row's variable as the controller has it now; false when vacant or unreadable.
bool readRow(const tagMDBGVarItem& row, double& value)
{
    if (row.liveValue) {
        value = *row.liveValue;
        return row.liveKind && *row.liveKind != 0;
    }
    CNCFanucBase* object = fanucObject();
    vardats v;
    if (!object || !object->ReadVariable(v, row.number))
        return false;
    value = v.value;
    return v.kind != 0;
}

void refreshRow(tagMDBGVarItem& row, bool markChanges)
{
    double value = 0.0;
    const int16_t kind = readRow(row, value) ? 1 : 0;
    row.flags = static_cast<int16_t>(row.flags & ~kMdbgRowChanged);
    if (markChanges && differs(kind, value, row.shownKind, row.shownValue))
        row.flags = static_cast<int16_t>(row.flags | kMdbgRowChanged);
    row.shownKind = kind;
    row.shownValue = value;
}

void takeShownValues(tagMDBGVar& list)
{
    for (tagMDBGVarItem& row : list.rows) {
        row.shownKind = row.kind;
        row.shownValue = row.value;
    }
}

bool fillList(int type, tagMDBGVar& list)
{
    CNCFanucBase* object = fanucObject();
    if (!object)
        return false;
    const bool filled = type == 0   ? object->ListLocalVariables(list)
                        : type == 1 ? object->ListCommonVariables(list)
                                    : object->ListSystemVariables(list);
    takeShownValues(list);
    return filled;
}

// Evaluates a watch with the engine's messages held back; an expression that gives no
// value marks the row not valid.
void evaluateWatch(tagMDBGWatchRow& row)
{
    row.flags = static_cast<int16_t>(row.flags & ~(kMdbgRowChanged | kMdbgWatchInvalid));
    const bool savedSilent = msgSwitches().silentEvaluation;
    msgSwitches().silentEvaluation = true;
    tagMacroEvalResult result;
    macroEvaluate(row.text.c_str(), static_cast<long>(row.text.size()), 1.0, &result, 0);
    msgSwitches().silentEvaluation = savedSilent;
    if (result.errorCode != 0 || row.text.empty()) {
        row.flags = static_cast<int16_t>(row.flags | kMdbgWatchInvalid);
        return;
    }
    int16_t defined = result.defined ? 1 : 0;
    double value = result.value;
    const int32_t single = result.variableNumber >= 0 ? result.variableNumber
                           : (result.lastVariableRead >= 0 && result.operationCount == 0) ? result.lastVariableRead
                                                                                          : -1;
    if (single >= 0) {
        tagMDBGVarItem probe;
        probe.number = single;
        defined = readRow(probe, value) ? 1 : 0;
    }
    if (differs(defined, value, row.defined, row.value))
        row.flags = static_cast<int16_t>(row.flags | kMdbgRowChanged);
    row.defined = defined;
    row.value = defined ? value : 0.0;
}

tagMDBGWatchRow newEntryRow() { return tagMDBGWatchRow{static_cast<int16_t>(kMdbgWatchNewEntry | kMdbgRowPresent), 0, L"", 0.0}; }

void refreshWatches(bool keepChanges)
{
    for (tagMDBGWatch& watch : lists().watches)
        for (tagMDBGWatchRow& row : watch.rows) {
            if (row.flags & (kMdbgWatchNewEntry | kMdbgWatchInvalid))
                continue;
            evaluateWatch(row);
            if (!keepChanges)
                row.flags = static_cast<int16_t>(row.flags & ~kMdbgRowChanged);
        }
}

void postRefresh()
{
    if (engState().frame)
        PostMessageW(engState().frame, kMdbgRefreshMessage, 0, 0);
}

bool anythingShown()
{
    const DebuggerLists& l = lists();
    for (const tagMDBGVar& list : l.vars)
        if (!list.rows.empty())
            return true;
    for (const tagMDBGWatch& watch : l.watches)
        if (watch.rows.size() > 1)
            return true;
    return false;
}

void setRowValue(tagMDBGVarItem& row, double value, int vacant)
{
    const int16_t kind = vacant ? 0 : 1;
    if (row.liveValue) {
        if (row.liveKind && *row.liveKind != kind)
            *row.liveKind = kind;
        *row.liveValue = value;
    } else if (CNCFanucBase* object = fanucObject()) {
        vardats v = vacant ? vardats{} : vardatsNumber(value);
        object->WriteVariable(v, row.number);
    }
    row.shownKind = kind;
    row.shownValue = value;
}

} // namespace

tagMDBGVar* guiGetMacroLocal()
{
    tagMDBGVar& list = current().vars[0];
    list.rows.clear();
    list.filterIndex = 0; // the local table's one filter takes every local variable
    fillList(0, list);
    return &list;
}

tagMDBGVar* guiInitMacroVar(int type)
{
    if (type != 1 && type != 2)
        return nullptr;
    tagMDBGVar& list = current().vars[type];
    list.rows.clear();
    return &list;
}

tagMDBGVar* guiGetMacroVar(int type) { return validType(type) ? &current().vars[type] : nullptr; }

int32_t guiGetMacroVarCount(int type) { return validType(type) ? static_cast<int32_t>(current().vars[type].rows.size()) : 0; }

bool guiSetMacroVarFilter(int type, int32_t filterIndex)
{
    if (type != 1 && type != 2)
        return false;
    tagMDBGVar& list = current().vars[type];
    list.rows.clear();
    list.filterIndex = filterIndex;
    fillList(type, list);
    return true;
}

void guiSetValueMacroVar(int type, int32_t row, double value, int vacant)
{
    if (!validType(type))
        return;
    tagMDBGVar& list = current().vars[type];
    if (row >= 0 && static_cast<size_t>(row) < list.rows.size())
        setRowValue(list.rows[static_cast<size_t>(row)], value, vacant);
}

void guiSetValueMacroLocal(int32_t row, double value, int vacant) { guiSetValueMacroVar(0, row, value, vacant); }

tagMDBGWatch* guiInitMacroWatch(int index)
{
    if (!validWatch(index))
        return nullptr;
    tagMDBGWatch& watch = lists().watches[index];
    watch.rows.assign(1, newEntryRow());
    return &watch;
}

tagMDBGWatch* guiGetMacroWatch(int index)
{
    if (!validWatch(index))
        return nullptr;
    tagMDBGWatch& watch = lists().watches[index];
    std::erase_if(watch.rows, [](const tagMDBGWatchRow& r) { return (r.flags & kMdbgMarkedForDeletion) != 0; });
    if (watch.rows.empty() || !(watch.rows.back().flags & kMdbgWatchNewEntry))
        watch.rows.push_back(newEntryRow());
    return &watch;
}

void guiSetValueMacroWatch(int index, int32_t row, const std::wstring& text)
{
    if (!validWatch(index))
        return;
    tagMDBGWatch& watch = lists().watches[index];
    if (watch.rows.empty())
        watch.rows.push_back(newEntryRow());
    const size_t at = row < 0 || static_cast<size_t>(row) >= watch.rows.size() ? watch.rows.size() - 1 : static_cast<size_t>(row);
    tagMDBGWatchRow& target = watch.rows[at];
    const bool wasNewEntry = (target.flags & kMdbgWatchNewEntry) != 0;
    if (text.empty()) {
        if (wasNewEntry)
            target = newEntryRow();
        else
            target.flags = static_cast<int16_t>(target.flags | kMdbgMarkedForDeletion);
        return;
    }
    target.flags = static_cast<int16_t>(target.flags & ~kMdbgWatchNewEntry);
    target.text = text.substr(0, kMdbgWatchChars);
    evaluateWatch(target);
    target.flags = static_cast<int16_t>(target.flags & ~kMdbgRowChanged);
    if (wasNewEntry)
        watch.rows.push_back(newEntryRow());
}

void guiSetDeleteFlagMacroWatch(int index, int32_t row)
{
    if (!validWatch(index) || row < 0 || static_cast<size_t>(row) >= lists().watches[index].rows.size())
        return;
    tagMDBGWatchRow& target = lists().watches[index].rows[static_cast<size_t>(row)];
    if (target.flags & kMdbgWatchNewEntry)
        target = newEntryRow();
    else
        target.flags = static_cast<int16_t>(target.flags | kMdbgMarkedForDeletion);
}

void mdbgUpdateStackVars()
{
    // Nothing is shown: a run with the debugger closed pays for no reads and no messages.
    if (!anythingShown())
        return;
    for (tagMDBGVar& list : current().vars)
        for (tagMDBGVarItem& row : list.rows)
            refreshRow(row, true);
    refreshWatches(true);
    postRefresh();
}

void mdbgResetView(bool post)
{
    for (tagMDBGVar& list : current().vars)
        for (tagMDBGVarItem& row : list.rows)
            refreshRow(row, false);
    refreshWatches(false);
    if (post)
        postRefresh();
}
