// Variable lists, watches and their refresh for the macro debugger's panes.
#include "macro/macro_debugger.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>

#include "core/controller_select.h"
#include "core/controller_status.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "macro/calc_heidenhain.h"
#include "macro/calculator.h"
#include "macro/fanuc_cnc.h"
#include "macro/macro_debug_requests.h"
#include "macro/macro_debug_stack.h"
#include "macro/macro_eval.h"
#include "macro/variable_list_slots.h"
#include "plat_window.h"

namespace {

constexpr double kSameValue = 1e-10;

// vars is indexed by list type: 0 local, 1 common, 2 system. Only the rows and hook filters belong
// to the owner; watches hold expression text and outlive a change of controller. That is why row
// functions go through current() and watch functions through lists().
struct DebuggerLists {
    uint64_t owner = 0; // the controller object (or hook) whose storage the rows show
    tagMDBGVar vars[kMdbgVarLists];
    tagMDBGWatch watches[kMdbgWatchLists];
    // A hook's lists: the common (1) and system (2) filters its provider offers.
    VariableRangeFilters hookFilters[3];
};

// What a hook's callback fills: the list, and the numbers it takes (all when from > to).
struct CallbackTarget {
    tagMDBGVar* list = nullptr;
    bool appendRows = true;
    int32_t from = 1, to = 0;
};

// The callback has no context argument, so its target is passed through this global. It is set
// only for the length of one request, and requests must therefore not overlap.
CallbackTarget g_target;

// Whether a pane may show something: set by every call that fills a list, a watch or the
// stack, cleared by the first block that finds nothing shown. A run with the debugger
// closed then pays one test a block.
bool g_mayShowSomething = false;

DebuggerLists& lists()
{
    static DebuggerLists value;
    return value;
}

// Gives null both when there is no class object and when the object is of another class, so
// callers need only one test.
CNCFanucBase* fanucObject() { return dynamic_cast<CNCFanucBase*>(cncGetClassObject()); }

// Drops every variable row when the controller object is not the one that filled them.
DebuggerLists& current()
{
    DebuggerLists& l = lists();
    const CNC* object = cncGetClassObject();
    const CncHook hook = cncSelection().cncDialectHook;
    // A hook is identified by its address with the top bit set and an object by its recorder's
    // serial number, so the two cannot be equal while serials stay below 2^63. With no controller
    // the owner is 0.
    const uint64_t owner = hook ? (reinterpret_cast<uintptr_t>(hook) | (uint64_t{1} << 63))
                           : object ? object->recorder.Serial()
                                    : 0;
    if (l.owner != owner) {
        // Rows may point straight into the controller's storage through liveValue, so they must
        // not outlive the controller that filled them.
        for (tagMDBGVar& list : l.vars)
            list = tagMDBGVar{};
        for (VariableRangeFilters& filters : l.hookFilters)
            filters.clear();
        l.owner = owner;
    }
    return l;
}

bool validType(int type) { return type >= 0 && type < kMdbgVarLists; }
bool validWatch(int index) { return index >= 0 && index < kMdbgWatchLists; }

bool differs(int16_t kindA, double a, int16_t kindB, double b)
{
    // Two vacant readings are equal whatever their values: kind 0 with 0.0 against kind 0 with 7.0
    // is no difference, but vacant against a defined 0.0 is.
    return kindA != kindB || (kindA != 0 && std::fabs(a - b) > kSameValue);
}

void refreshRow(tagMDBGVarItem& row, bool markChanges)
{
    double value = 0.0;
    const int16_t kind = row.get_value(value) ? 1 : 0;
    row.flags = static_cast<int16_t>(row.flags & ~kMdbgRowChanged);
    // The comparison is with what the pane last showed, and that is then replaced, so a mark lasts
    // for one refresh unless the value changes again.
    if (markChanges && differs(kind, value, row.shownKind, row.shownValue))
        row.flags = static_cast<int16_t>(row.flags | kMdbgRowChanged);
    row.shownKind = kind;
    row.shownValue = value;
}

// Makes the values just filled in the basis of the next comparison, so a newly filled list does
// not light up as changed.
void takeShownValues(tagMDBGVar& list)
{
    for (tagMDBGVarItem& row : list.rows) {
        row.shownKind = row.kind;
        row.shownValue = row.value;
    }
}

long hookCallback(int16_t* defined, void*, int16_t*, const wchar_t* name, int32_t* number, double* value)
{
    // Outside a request the target list is null, and a late call changes nothing.
    if (!g_target.list || !number)
        return 0;
    tagMDBGVar& list = *g_target.list;
    const int32_t n = *number;
    // An empty list with the range 0 to 0 counts as not yet measured, so the first variable sets
    // both ends. Numbers 100, 101 and 149 give 100 to 149; without this the lowest would stay 0.
    if (list.rows.empty() && list.lowest == 0 && list.highest == 0)
        list.lowest = list.highest = n;
    list.lowest = std::min(list.lowest, n);
    list.highest = std::max(list.highest, n);
    // The range was widened before this test, so it also covers variables that get no row. When
    // 100 to 199 are asked for, number 500 moves the highest to 500 but is not appended.
    if (!g_target.appendRows || (g_target.from <= g_target.to && (n < g_target.from || n > g_target.to)))
        return 0;
    tagMDBGVarItem row;
    row.flags = kMdbgRowPresent;
    row.number = n;
    row.name = name ? name : L"";
    std::wcsncpy(row.shortName, row.name.c_str(), kVardatsNameChars - 1);
    row.kind = defined && *defined ? 1 : 0;
    row.value = value ? *value : 0.0;
    row.shownKind = row.kind;
    row.shownValue = row.value;
    list.rows.push_back(std::move(row));
    return 0;
}

long hookListRequest(int type) { return type == 0 ? kCncListLocalVariables : type == 1 ? kCncListCommonVariables : kCncListSystemVariables; }

// Asks the hook for the variables of a list; the callback records the range of numbers
// and appends the rows the target takes.
void askHook(int type, tagMDBGVar& list, bool appendRows, int32_t from, int32_t to)
{
    if (!cncSelection().cncDialectHook)
        return;
    g_target = CallbackTarget{&list, appendRows, from, to};
    static_assert(sizeof(long) >= sizeof(void*), "the callback travels in the last argument");
    evtNotify(hookListRequest(type), static_cast<long>(reinterpret_cast<intptr_t>(&hookCallback)));
    // Clearing the target ends the callback's access to a list that the caller may change or drop
    // afterwards.
    g_target = CallbackTarget{};
}

bool fillList(int type, tagMDBGVar& list)
{
    CNCFanucBase* object = fanucObject();
    // Without an object of this class the list is left as it was and the result is false.
    if (!object)
        return false;
    const bool filled = type == 0   ? object->ListLocalVariables(list)
                        : type == 1 ? object->ListCommonVariables(list)
                                    : object->ListSystemVariables(list);
    takeShownValues(list);
    return filled;
}

// The dialects whose expressions are the calculator's, not the macro evaluator's.
bool usesCalculator()
{
    const int32_t id = cncSelection().controllerId;
    return id == kControllerHeidenhain || id == kControllerTypeSiemens;
}

// Evaluates a watch with the engine's messages held back; an expression that gives no
// value marks the row not valid.
void evaluateWatch(tagMDBGWatchRow& row)
{
    row.flags = static_cast<int16_t>(row.flags & ~(kMdbgRowChanged | kMdbgWatchInvalid));
    const bool savedSilent = msgSwitches().silentEvaluation;
    msgSwitches().silentEvaluation = true;
    tagMacroEvalResult result;
    if (usesCalculator()) {
        const tagCalcValue v = calcEvaluate(row.text.c_str());
        // The calculator's answer is put into the evaluator's result form, so that the rest of the
        // method serves both; a result that is not a number counts as an error.
        result.errorCode = v.type == kCalcNumber ? 0 : -1;
        result.defined = 1;
        result.value = v.value;
    } else {
        macroEvaluate(row.text.c_str(), static_cast<long>(row.text.size()), 1.0, &result, 0);
    }
    msgSwitches().silentEvaluation = savedSilent;
    // The row keeps its last good value and only gets the mark. refreshWatches passes over marked
    // rows, so the expression is not tried again until its text is set anew.
    if (result.errorCode != 0 || row.text.empty()) {
        row.flags = static_cast<int16_t>(row.flags | kMdbgWatchInvalid);
        return;
    }
    int16_t defined = result.defined ? 1 : 0;
    double value = result.value;
    // An expression that is just one variable is read again as that variable, so the row shows its
    // own defined or vacant state. #100 alone takes this path; #100+1 contains an operation and
    // keeps the computed value.
    const int32_t single = result.variableNumber >= 0 ? result.variableNumber
                           : (result.lastVariableRead >= 0 && result.operationCount == 0) ? result.lastVariableRead
                                                                                          : -1;
    if (single >= 0) {
        tagMDBGVarItem probe;
        probe.number = single;
        defined = probe.get_value(value) ? 1 : 0;
    }
    // The row still holds the previous result here; it must be compared before the two lines below
    // overwrite it.
    if (differs(defined, value, row.defined, row.value))
        row.flags = static_cast<int16_t>(row.flags | kMdbgRowChanged);
    row.defined = defined;
    row.value = defined ? value : 0.0;
}

// The blank line for typing a new expression. The watch functions keep one at the end of a list
// once it has been opened.
tagMDBGWatchRow newEntryRow() { return tagMDBGWatchRow{static_cast<int16_t>(kMdbgWatchNewEntry | kMdbgRowPresent), 0, L"", 0.0}; }

void refreshWatches(bool keepChanges)
{
    for (tagMDBGWatch& watch : lists().watches)
        for (tagMDBGWatchRow& row : watch.rows) {
            // The blank line has no text to evaluate, and an invalid expression would only fail
            // again at each block.
            if (row.flags & (kMdbgWatchNewEntry | kMdbgWatchInvalid))
                continue;
            evaluateWatch(row);
            if (!keepChanges)
                row.flags = static_cast<int16_t>(row.flags & ~kMdbgRowChanged);
        }
}

void postRefresh()
{
    // PostMessageW queues the message and returns, so the engine does not wait for the window to
    // redraw.
    if (engState().frame)
        PostMessageW(engState().frame, kMdbgRefreshMessage, 0, 0);
}

// The watch rows of the current level read again, and the window told to show them.
void mdbgRefreshWatchList()
{
    refreshWatches(true);
    postRefresh();
}

bool anythingShown()
{
    if (mdbgStackShown())
        return true;
    const DebuggerLists& l = lists();
    for (const tagMDBGVar& list : l.vars)
        if (!list.rows.empty())
            return true;
    // A single row is only the blank entry line, so a watch list counts as shown from its second
    // row on.
    for (const tagMDBGWatch& watch : l.watches)
        if (watch.rows.size() > 1)
            return true;
    return false;
}

void setRowValue(tagMDBGVarItem& row, double value, int vacant)
{
    const int16_t kind = vacant ? 0 : 1;
    // The write takes the first route that exists: the row's own storage, then the hook, then the
    // class object. The order matches get_value, so an edit is read back from where it was
    // written.
    if (row.liveValue) {
        if (row.liveKind && *row.liveKind != kind)
            *row.liveKind = kind;
        *row.liveValue = value;
    } else if (const CncHook hook = cncSelection().cncDialectHook) {
        // A vacant edit sends a default record instead of a number, and the given value is
        // ignored.
        vardats v = vacant ? vardats{} : vardatsNumber(value);
        hook(kCncWriteVariableForView, nullptr, &v, row.number, nullptr, nullptr, 0);
    } else if (CNCFanucBase* object = fanucObject()) {
        vardats v = vacant ? vardats{} : vardatsNumber(value);
        object->WriteVariable(v, row.number);
    }
    // The edit becomes the shown value, so the next refresh does not mark the user's own input as
    // a change.
    row.shownKind = kind;
    row.shownValue = value;
}

} // namespace

bool tagMDBGVarItem::get_value(double& value) const
{
    if (liveValue) {
        value = *liveValue;
        // The value is delivered even for a vacant variable; only the result tells the two apart.
        // Storage without a kind pointer counts as vacant.
        return liveKind && *liveKind != 0;
    }
    vardats v;
    if (cncSelection().cncDialectHook) {
        // a hook's rows hold no storage of their own: it answers the read request
        cncReadVariable(&v, number);
    } else {
        CNCFanucBase* object = fanucObject();
        // Here value is left as the caller set it, which is why refreshRow starts it at 0.0.
        if (!object || !object->ReadVariable(v, number))
            return false;
    }
    value = v.value;
    return v.kind != 0;
}

tagMDBGVar* guiGetMacroLocal()
{
    mdbgNoteShown();
    tagMDBGVar& list = current().vars[0];
    list.rows.clear();
    list.filterIndex = 0; // the local table's one filter takes every local variable
    if (cncSelection().cncDialectHook) {
        // The range is set to zero so that the callback measures it afresh; the bounds 1 and 0
        // below are an empty interval, which stands for all variables.
        list.lowest = list.highest = 0;
        askHook(0, list, true, 1, 0);
    } else {
        fillList(0, list);
    }
    return &list;
}

tagMDBGVar* guiInitMacroVar(int type)
{
    mdbgNoteShown();
    if (type != 1 && type != 2)
        return nullptr;
    DebuggerLists& l = current();
    tagMDBGVar& list = l.vars[type];
    list.rows.clear();
    if (!cncGetClassObject() || cncSelection().cncDialectHook) {
        list.lowest = list.highest = 0;
        // This request only measures the range of numbers and appends nothing. The rows come
        // later, through guiAddMacroVarFromTo or guiSetMacroVarFilter.
        askHook(type, list, false, 1, 0);
        // The filters are emptied before the provider fills them, so opening the list again does
        // not add to the old ones.
        l.hookFilters[type].clear();
        if (const VariableListProvider& provider = ncVariableListSlot(type))
            provider(l.hookFilters[type]);
    }
    return &list;
}

void guiAddMacroVarFromTo(int type, int32_t from, int32_t to)
{
    mdbgNoteShown();
    if (type != 1 && type != 2)
        return;
    tagMDBGVar& list = current().vars[type];
    if (!cncSelection().cncDialectHook && fanucObject()) {
        // For the class object the bounds travel inside the list itself, so they have to be set
        // before fillList.
        list.lowest = from;
        list.highest = to;
        fillList(type, list);
        return;
    }
    const size_t before = list.rows.size();
    // The callback widens the range with each variable it is handed, so both ends are saved here
    // and put back after the request.
    const int32_t lowest = list.lowest, highest = list.highest;
    askHook(type, list, true, from, to);
    list.lowest = lowest; // the range stays the one the list was opened with
    list.highest = highest;
    // Ranges may be added in any order: 500 to 501 followed by 100 to 101 ends as 100, 101, 500,
    // 501. Rows with equal numbers keep the order in which they were added.
    if (list.rows.size() > before)
        std::stable_sort(list.rows.begin(), list.rows.end(),
                         [](const tagMDBGVarItem& a, const tagMDBGVarItem& b) { return a.number < b.number; });
}

bool guiGetMacroVarFilter(int type, std::vector<std::wstring>& names)
{
    if (type != 1 && type != 2)
        return false;
    names.clear();
    if (!cncSelection().cncDialectHook)
        if (CNCFanucBase* object = fanucObject())
            return type == 1 ? object->GetCommonVariableFilter(names) : object->GetSystemVariableFilter(names);
    // The position of a name in this list is the index that guiSetMacroVarFilter expects, so the
    // order must stay that of hookFilters.
    for (const auto& filter : current().hookFilters[type])
        names.push_back(filter->name);
    return !names.empty();
}

void guiSetDeleteFlagMacroVar(int type, int32_t row)
{
    if (type != 1 && type != 2)
        return;
    tagMDBGVar& list = current().vars[type];
    // Rows are only marked here, so the indices the pane holds stay valid while it marks several;
    // guiDeleteMacroVar then removes them in one go.
    if (row >= 0 && static_cast<size_t>(row) < list.rows.size())
        list.rows[static_cast<size_t>(row)].flags |= kMdbgMarkedForDeletion;
}

void guiDeleteMacroVar(int type)
{
    if (type != 1 && type != 2)
        return;
    std::erase_if(current().vars[type].rows, [](const tagMDBGVarItem& r) { return (r.flags & kMdbgMarkedForDeletion) != 0; });
}

tagMDBGVar* guiGetMacroVar(int type)
{
    mdbgNoteShown(); // the caller may add rows of its own
    return validType(type) ? &current().vars[type] : nullptr;
}

int32_t guiGetMacroVarCount(int type) { return validType(type) ? static_cast<int32_t>(current().vars[type].rows.size()) : 0; }

bool guiSetMacroVarFilter(int type, int32_t filterIndex)
{
    mdbgNoteShown();
    if (type != 1 && type != 2)
        return false;
    DebuggerLists& l = current();
    tagMDBGVar& list = l.vars[type];
    list.rows.clear();
    // The index is stored before the list is filled, because the object receives nothing but the
    // list and can learn the choice only from it.
    list.filterIndex = filterIndex;
    if (!cncSelection().cncDialectHook && fanucObject()) {
        fillList(type, list);
        return true;
    }
    const VariableRangeFilters& filters = l.hookFilters[type];
    // An index outside the filters, or a filter without bounds, leaves the list empty and still
    // returns true. Bounds of 100 and 199 are passed on as one inclusive range.
    if (filterIndex >= 0 && static_cast<size_t>(filterIndex) < filters.size()) {
        uint32_t first = 0, last = 0;
        if (filters[static_cast<size_t>(filterIndex)]->range.GetBounds(first, last))
            guiAddMacroVarFromTo(type, static_cast<int32_t>(first), static_cast<int32_t>(last));
    }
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
    mdbgNoteShown();
    if (!validWatch(index))
        return nullptr;
    tagMDBGWatch& watch = lists().watches[index];
    // All earlier expressions are discarded; the list starts again with the blank line alone.
    watch.rows.assign(1, newEntryRow());
    return &watch;
}

tagMDBGWatch* guiGetMacroWatch(int index)
{
    mdbgNoteShown();
    if (!validWatch(index))
        return nullptr;
    tagMDBGWatch& watch = lists().watches[index];
    // Rows marked for deletion disappear here, when the pane fetches the list, so row numbers do
    // not shift while it is still editing.
    std::erase_if(watch.rows, [](const tagMDBGWatchRow& r) { return (r.flags & kMdbgMarkedForDeletion) != 0; });
    if (watch.rows.empty() || !(watch.rows.back().flags & kMdbgWatchNewEntry))
        watch.rows.push_back(newEntryRow());
    return &watch;
}

void guiSetValueMacroWatch(int index, int32_t row, const std::wstring& text)
{
    mdbgNoteShown();
    if (!validWatch(index))
        return;
    tagMDBGWatch& watch = lists().watches[index];
    if (watch.rows.empty())
        watch.rows.push_back(newEntryRow());
    // A row number outside the list means the last row, normally the blank entry line: with three
    // rows, -1 and 7 both lead to row 2.
    const size_t at = row < 0 || static_cast<size_t>(row) >= watch.rows.size() ? watch.rows.size() - 1 : static_cast<size_t>(row);
    tagMDBGWatchRow& target = watch.rows[at];
    const bool wasNewEntry = (target.flags & kMdbgWatchNewEntry) != 0;
    // Emptying an existing expression marks it for deletion; on the blank entry line it just
    // restores the blank.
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
    // A newly typed expression differs from the row's old value without anything having changed in
    // the program, so the mark is taken off again.
    target.flags = static_cast<int16_t>(target.flags & ~kMdbgRowChanged);
    // Filling the blank line uses it up, so another is added. This has to come last, as push_back
    // may move the rows and leave target dangling.
    if (wasNewEntry)
        watch.rows.push_back(newEntryRow());
}

void guiSetDeleteFlagMacroWatch(int index, int32_t row)
{
    if (!validWatch(index) || row < 0 || static_cast<size_t>(row) >= lists().watches[index].rows.size())
        return;
    tagMDBGWatchRow& target = lists().watches[index].rows[static_cast<size_t>(row)];
    // The entry line is not deleted but blanked, so there is still a place to type.
    if (target.flags & kMdbgWatchNewEntry)
        target = newEntryRow();
    else
        target.flags = static_cast<int16_t>(target.flags | kMdbgMarkedForDeletion);
}

void mdbgNoteShown() { g_mayShowSomething = true; }

bool mdbgMayShowSomething() { return g_mayShowSomething; }

void mdbgUpdateStackVars()
{
    // Nothing is shown: a run with the debugger closed pays for no reads and no messages.
    if (!g_mayShowSomething)
        return;
    // The full look at all lists is made only while the flag is set. Finding nothing clears it,
    // and later blocks stop at the first test until a pane calls mdbgNoteShown again.
    if (!anythingShown()) {
        g_mayShowSomething = false;
        return;
    }
    // The window is notified once, by mdbgRefreshWatchList at the end, when the stack, the rows
    // and the watches all hold their new values. Going through current() first drops rows of a
    // controller no longer selected, so their storage is not read.
    mdbgRefreshStack(true);
    for (tagMDBGVar& list : current().vars)
        for (tagMDBGVarItem& row : list.rows)
            refreshRow(row, true);
    mdbgRefreshWatchList();
}

namespace {

// Null until a dialect installs its function; mdbgResetView then leaves this step out.
void (*g_dialectViewReset)() = nullptr;

} // namespace

void mdbgSetDialectViewReset(void (*reset)()) { g_dialectViewReset = reset; }

void mdbgResetView(bool post)
{
    // After a reset all values are read again without marks, so they become the basis against
    // which the first block's changes are shown. Invalid watches are passed over here as well.
    mdbgResetStack();
    for (tagMDBGVar& list : current().vars)
        for (tagMDBGVarItem& row : list.rows)
            refreshRow(row, false);
    refreshWatches(false);
    if (g_dialectViewReset)
        g_dialectViewReset();
    // A caller that passes false gets the lists renewed without a message to the window.
    if (post)
        postRefresh();
}
