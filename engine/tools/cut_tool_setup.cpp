// Set-up of the current cutting tool from the path's cutting data: mount the tool's
// station, make sure its solid exists, keep the channel's cut colour and emit the
// tool-change text once per change.
#include "tools/cut_tool_setup.h"

#include <cmath>
#include <cwchar>

#include "core/axis_table.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/message_texts.h"
#include "core/run_state.h"
#include "core/tool_state.h"
#include "motion/motion_state.h"
#include "motion/move_accounting.h"
#include "stockengine/stock_engine.h"
#include "tools/channel_tools.h"
#include "tools/cut_profile.h"
#include "tools/tool_posture.h"
#include "tx_format.h"
#include "txl_biteshape.h"
#include "txl_magazine.h"

namespace {

constexpr long kToolNumberText = 9039;
constexpr int32_t kFirstInsertKind = 1;
constexpr int32_t kLastInsertKind = 89999;
constexpr int32_t kFirstMillKindCode = 90000;
constexpr int32_t kLowestCutColour = 136;
constexpr int32_t kHighestCutColour = 255;
constexpr double kHolderNumberLimit = 100000000.0;

int32_t commandedTNumber() { return ncToolState().currentToolNumber; }

bool shapesSuppressed()
{
    const CutToolState& st = toolCutState();
    return st.suppressShapes[0] != 0 || st.suppressShapes[1] != 0;
}

// The result indexes the per-channel arrays, so a channel out of range falls back to 0.
long channelOf(const CuttingData& c)
{
    const long channel = static_cast<long>(c.toolChannel);
    return channel >= 0 && channel < kToolChannels ? channel : 0;
}

// The fraction is cut off before the range test: 255.7 gives 255, while 135.9 gives 135 and so 0.
int32_t cutColourOf(const CuttingData& c)
{
    const int32_t colour = static_cast<int32_t>(c.cutColour);
    return colour >= kLowestCutColour && colour <= kHighestCutColour ? colour : 0;
}

// The first 'T' record of that number in the channel's magazine, mounted as its station.
tagToolList* mountToolRecord(long channel, long number)
{
    const tagToolMagazine* magazine = toolChannelRecord(channel).magazine;
    if (!magazine)
        return nullptr;
    for (const tagToolList* r = magazine->toolList; r; r = r->next) {
        // Tools under other letters may share the number, so both have to match before the station
        // is mounted.
        if (r->letter != L'T' || r->number != number)
            continue;
        if (toolSetCurrentStation(channel, number) != 0)
            return nullptr;
        // The caller gets the channel's current tool as it stands after mounting, not the magazine
        // entry found by the search.
        return toolGetCurrentToolList(channel);
    }
    return nullptr;
}

void reportWithToolText(long code, int32_t toolNumber, bool report)
{
    const wchar_t* format = langGetGuiText(kToolNumberText);
    wchar_t text[64] = {};
    if (format)
        TxFormatV(text, 64, format, static_cast<int>(toolNumber));
    // The tool number is set as block text before the report. With report off no message goes out
    // and the error text is emptied instead.
    ncSetErrorBlockText(text);
    if (report)
        msgReport(code, 0, 0, kToolSetupReportFlags);
    else
        ncSetErrorText(L"");
}

// The tool-change text, reported once per change of text.
template <typename... Values>
void toolChangeText(long code, bool report, Values... values)
{
    CutToolState& st = toolCutState();
    const int32_t commanded = commandedTNumber();
    const bool changed = commanded >= 1 && commanded != st.previousTNumber;
    // The number is stored even when texts are quiet, so a change made in quiet mode is not
    // announced later.
    st.previousTNumber = commanded;
    if (st.quietToolText || !changed)
        return;
    wchar_t text[kToolChangeTextChars] = {};
    if (const wchar_t* format = langGetGuiText(code))
        TxFormatV(text, kToolChangeTextChars, format, values...);
    // Catches a return to the same tool: after T5, T0, T5 the number has changed again, but the
    // text equals the last one and is not repeated.
    if (std::wcscmp(text, st.lastChangeText) == 0)
        return;
    if (report && !ncInSearchRun())
        msgReport(code, 0, 0, kToolSetupReportFlags, values...);
    // Both buffers hold kToolChangeTextChars characters, so the copy fits. The text is kept even
    // when report is off, so a silent set-up uses up the change.
    std::wcscpy(st.lastChangeText, text);
}

// An insert without its shape gets it built here; a shape that cannot be built is
// dropped and reported.
bool ensureInsertShape(tagToolList* record)
{
    if (record->biteShape)
        return true;
    tagBiteShape* shape = txlCreateBiteShape();
    if (txlBuildBiteShape(shape, 0.0, 0.0, record) == 0)
        return true;
    record->biteShape = txlDestroyBiteShape(shape);
    return false;
}

void setupInsert(const CuttingData& c, long channel, tagToolList* record, bool report)
{
    CutToolState& st = toolCutState();
    if (!record)
        return;
    // Without its shape the insert gets neither a new cut colour nor a tool-change text; the
    // channel keeps the colour it had.
    if (!ensureInsertShape(record)) {
        reportWithToolText(kMsgInsertShapeFailed, commandedTNumber(), report);
        return;
    }
    st.cutColour[static_cast<size_t>(channel)] = cutColourOf(c);
    toolChangeText(kMsgToolChangeInsert, report, static_cast<int>(record->number), record->edgeLength,
                   record->length);
}

void rebuildMissingSolid(tagToolList* record, bool report)
{
    // An existing solid is left alone, so the rebuild costs time only for a tool that has none.
    if (!record || record->millShape || shapesSuppressed())
        return;
    // A failed rebuild can still leave a solid on the record; it is deleted so that nothing cuts
    // with it.
    if (toolRebuildShape(record) != 0 && record->millShape) {
        record->DeleteShape();
        reportWithToolText(kMsgToolSolidFailed, record->number, report);
    }
}

} // namespace

CutToolState& toolCutState()
{
    static CutToolState state;
    return state;
}

// Splits the tool value, mounts the record, then branches by kind: inserts finish early, kind 0
// clears the offsets, negative kinds stop after the common steps, and milling kinds go on to the
// profile and the stock's prepare call. Every branch reads the state written at the top, so the
// split has to come first.
void toolSetupCurrentCutTool(bool report)
{
    if (ncInSearchRun())
        return;
    CutToolState& st = toolCutState();
    CuttingData& c = motPathMotion().cutting;
    const double factor = static_cast<double>(kToolKindFactor);
    // The value is kind times 100000000 plus the tool number: 9000100000012 gives kind 90001 and
    // number 12. Any negative value becomes kind -1.
    const int32_t kind = c.toolValue < 0 ? -1 : static_cast<int32_t>(std::trunc(c.toolValue / factor));
    const long number = static_cast<long>(std::trunc(c.toolValue - kind * factor));
    st.kind = kind;
    st.number = static_cast<int32_t>(number);
    // The number goes back into the motion's cutting data, so its later readers see it without the
    // kind.
    c.toolNumber = static_cast<double>(number);
    const long channel = channelOf(c);
    tagToolList* record = mountToolRecord(channel, number);
    // Done before the branch on kind, so inserts get their tool-life length as well.
    if (record)
        motSetToolLifeLength(static_cast<int>(number), record->cutConditionValues[kToolLifeCondition]);

    if (kind >= kFirstInsertKind && kind <= kLastInsertKind) {
        // With shapes suppressed an insert is left without colour and text too, since setupInsert
        // does all three.
        if (!shapesSuppressed())
            setupInsert(c, channel, record, report);
        return;
    }
    rebuildMissingSolid(record, report);
    if (c.toolValue < 0 && st.toolCheck == 1)
        reportWithToolText(kMsgNoCuttingTool, commandedTNumber(), report);
    st.cutColour[static_cast<size_t>(channel)] = cutColourOf(c);
    const double holder = std::trunc(c.holderNumber);
    // A holder number below 0 or from 100000000 up counts as no holder; 99999999 is the largest
    // one kept.
    st.holderNumber = holder < 0 || holder >= kHolderNumberLimit ? 0.0 : holder;
    // Kind 0 ends here with the common and the channel's offset cleared, so no offset of the tool
    // before it stays in force.
    if (kind == 0) {
        st.toolOffsetVector = {0, 0, 0};
        st.channelToolOffset[static_cast<size_t>(channel)] = {0, 0, 0};
        return;
    }
    if (kind < 0)
        return;
    if (kind < kFirstMillKindCode) {
        const double first = record ? record->edgeLength : c.edgeLength;
        const double second = record ? record->length : c.toolLength;
        toolChangeText(kMsgToolChangeInsert, report, static_cast<int>(number), first, second);
        return;
    }
    // A kind without a profile gets neither the text nor the prepare call, because the stock would
    // have no levels to cut with.
    if (toolBuildCutProfile(static_cast<int32_t>(channel), 0) == 0) {
        // The record's own diameter and edge length win over the motion's values, which serve only
        // when no record was mounted; the tool length comes from the motion either way.
        const double diameter = record ? record->GetMaxEdgeDia(false) : c.diameter;
        const double edge = record ? record->edgeLength : c.edgeLength;
        toolChangeText(kMsgToolChangeMill, report, static_cast<int>(number), diameter, c.toolLength, edge);
        // The 3-axis grid stamps the tool's footprint; the tile stock cuts with the solid alone.
        if (const auto prepare = stkSlots().prepareCuttingTool) {
            // The flag is up only during the call, so code that runs inside it can tell set-up
            // from cutting.
            st.setupInProgress = 1;
            prepare();
            st.setupInProgress = 0;
        }
    }
}
