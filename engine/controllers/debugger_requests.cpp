// Debugger requests of the FANUC-family hooks.
#include "controllers/debugger_requests.h"

#include <charconv>
#include <cstdio>
#include <cwchar>

#include "macro/fanuc_cnc.h"
#include "plat_text.h"

namespace {

// Every listed row carries this kind, whatever kind the record itself has; the record's own kind
// only decides the defined flag.
constexpr int16_t kListedKind = 2;

constexpr int32_t kExtendedFirst = 10000, kExtendedLast = 29999;

// Calls back for first..last; false when the callback asked to stop.
bool listRange(CNCFanucBase& cnc, FanucVariableCallback callback, int32_t first, int32_t last,
               int digits = 5)
{
    // Both ends are included. A range whose last lies below its first, as an empty block gives
    // (first + 0 - 1), makes no call and still returns true.
    for (int32_t n = first; n <= last; ++n) {
        vardats v;
        cnc.ReadVariable(v, n);
        wchar_t name[16];
        // The precision pads with zeros: 100 becomes 00100 at five digits and 10000 becomes 010000
        // at six, after the controller's variable character.
        std::swprintf(name, 16, L"%lc%0.*ld", static_cast<wint_t>(cnc.variableChar()), digits, static_cast<long>(n));
        // A variable of kind 0 is still reported, with defined 0, so the list has no gaps.
        int16_t defined = v.kind != 0 ? 1 : 0, kind = kListedKind;
        int32_t number = n;
        double value = v.value;
        // The name and the values are locals of this pass, so a callback that keeps them has to
        // copy them.
        if (callback(&defined, nullptr, &kind, name, &number, &value) == -1)
            return false;
    }
    return true;
}

// Calls back for every row of the system-variable table; false when the callback asked to stop.
bool listSystemVariables(CNCFanucBase& cnc, FanucVariableCallback callback)
{
    // The same list object goes through every filter index, so the rows gather in it; the empty
    // loop ends at the first index ListSystemVariables refuses.
    tagMDBGVar list; // every filter's rows, each number once
    for (list.filterIndex = 0; cnc.ListSystemVariables(list); ++list.filterIndex) {
    }
    for (const tagMDBGVarItem& row : list.rows) {
        int16_t defined = row.kind != 0 ? 1 : 0, kind = kListedKind;
        int32_t number = row.number;
        double value = row.value;
        if (callback(&defined, nullptr, &kind, row.shortName, &number, &value) == -1)
            return false;
    }
    return true;
}

int32_t firstLocal(const CNCFanucBase& cnc) { return static_cast<int32_t>(cnc.dialect().localFirst); }

} // namespace

// True means the request belongs here, even when a missing callback, text or value left nothing to
// do. On false fanucServeRequest goes on to the call routing, so a served request must not fall
// through to false.
bool fanucServeDebuggerRequest(CNCFanucBase& cnc, long request, wchar_t* text, void* value, long number, long extra)
{
    // Where long is narrower than a pointer the build stops here, before a cut-off callback
    // address could be called.
    static_assert(sizeof(long) >= sizeof(void*), "the callback travels in the extra argument");
    const auto callback = reinterpret_cast<FanucVariableCallback>(extra);
    switch (request) {
    case kCncListLocalVariables:
        if (callback)
            listRange(cnc, callback, firstLocal(cnc), firstLocal(cnc) + static_cast<int32_t>(cnc.dialect().localCount) - 1);
        return true;
    case kCncListCommonVariables:
        if (callback) {
            const FanucDialect& d = cnc.dialect();
            const int32_t first = static_cast<int32_t>(d.volatileCommonFirst);
            // The last number is first + count - 1: a block of 100 from #100 ends at #199.
            listRange(cnc, callback, first, first + static_cast<int32_t>(d.volatileCommonCount) - 1);
            listRange(cnc, callback, static_cast<int32_t>(d.nonVolatileFirst), static_cast<int32_t>(d.nonVolatileLast));
            if (d.listsExtraCommons)
                listRange(cnc, callback, cnc.extraCommonFirst(), cnc.extraCommonLast());
        }
        return true;
    case kCncCollectBlockVariables:
        if (text)
            cnc.CollectBlockVariables(text);
        return true;
    case kCncListSystemVariables:
        if (callback && cnc.ExtendedStoreActive()) // the store that answers first is listed first
            listRange(cnc, callback, kExtendedFirst, kExtendedLast, 6);
        if (callback)
            listSystemVariables(cnc, callback);
        return true;
    case kCncWriteVariableForView:
        // The value points to a whole vardats record, not to a plain double, and the number names
        // the variable it goes to.
        if (value)
            cnc.WriteVariable(*static_cast<const vardats*>(value), number);
        return true;
    case kCncReadCommonFile:
        cnc.ReadCommonVariables(text);
        return true;
    default:
        return false;
    }
}
