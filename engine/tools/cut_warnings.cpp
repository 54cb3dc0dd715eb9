// The after-move cut report: every raised warning state of one work becomes one message in
// a fixed order, with the tool and the block (and for collisions the work's name) as detail.
#include "tools/cut_warnings.h"

#include <cwchar>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/message_texts.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "core/tool_state.h"
#include "gui_engine.h"
#include "txl_magazine.h"
#include "txl_tool.h"

namespace {

// Shared by the raising, reporting and resetting functions. A state goes from none to raised to
// reported, and only toolResetCutWarnings takes it back to none, so a condition that lasts over
// many moves gives one message between resets.
CutWarningStates g_warnings;

constexpr long kTextToolNumber = 9039;
constexpr uint32_t kStatusToolBit = 0x10;
constexpr uint32_t kStatusHolderBit = 0x20;
constexpr int32_t kReportFunction = 0x1A6;

// The site tells apart the places of one report function, so a message with the same code can
// still be traced to its branch.
long at(int site) { return msgLocation(kReportFunction, site); }

bool gridMode() { return (engState().ncEngineModeFlags & kModeMaskGridStock) != 0; }

void setDetail(const wchar_t* workName) { toolSetCutDetail(workName); }

void report(long code, int site) { msgReport(code, 0, at(site), 0); }

// A collision that draws the tool in its collision colour and sets a status bit.
void markCollision(uint32_t statusBit, bool countInGrid)
{
    CutWarningStates& s = g_warnings;
    // The grid count rises only for callers that ask for it and only while a grid stock is active;
    // the alarm bit and the marker are set in any case.
    if (countInGrid && gridMode())
        ++s.gridCollisionCount;
    s.engAlarmWord |= statusBit;
    s.collisionMarker = 1;
}

// The host's text is used as a format only when its one conversion is the tool number.
bool takesOneNumber(const wchar_t* format)
{
    // "T%d" passes; "%s", "%5d", "%d/%d" and a doubled percent sign are refused, as is a null
    // text. The format is later given exactly one int, so anything else could read arguments that
    // are not there.
    const wchar_t* p = format ? std::wcschr(format, L'%') : nullptr;
    return p && std::wcsncmp(p, L"%d", 2) == 0 && !std::wcschr(p + 2, L'%');
}

// Does no range check of its own; wrkReportCutWarnings rejects a bad work index before any of the
// report steps run.
int16_t& row(WarnRow r, int work) { return g_warnings.rows[r][work]; }

bool pending(int16_t state) { return state == kWarnRaised; }

void reportTurningTool(int w, const wchar_t* name)
{
    int16_t& holder = row(kWarnHolder, w);
    int16_t& rapid = row(kWarnRapidCollision, w);
    // One message serves both states. The holder's state is settled first, so a rapid collision
    // raised along with it stays raised for the next call.
    if (pending(holder) || pending(rapid)) {
        markCollision(kStatusToolBit, false);
        setDetail(name);
        report(kMsgRapidCollision, 0x01);
        (pending(holder) ? holder : rapid) = kWarnReported;
    }
    int16_t& stop = row(kWarnTurningStop, w);
    if (pending(stop)) {
        setDetail(name);
        report(kMsgTurningStop, 0x02);
        stop = kWarnReported;
    }
}

// Sideways drill, oblique chamfer and steep face-mill ramp: a cut makes them errors.
void reportToolMisuse()
{
    CutWarningStates& s = g_warnings;
    // Read before the cutter check in reportMillingTool clears cutHappened; with that step moved
    // ahead, these misuses would be reported as happening in air.
    const bool cut = s.cutHappened != 0;
    if (pending(s.sidewaysDrill)) {
        setDetail(nullptr);
        if (cut) {
            if (gridMode())
                ++s.gridCollisionCount;
            report(kMsgSidewaysDrillCut, 0x07);
            s.engAlarmWord |= kStatusToolBit;
            // The drill has a marker of its own, so this branch sets the alarm bit and grid count
            // by hand instead of calling markCollision.
            s.drillMarker = 1;
        } else {
            report(kMsgSidewaysDrillAir, 0x08);
        }
        s.sidewaysDrill = kWarnReported;
    }
    if (pending(s.obliqueChamfer)) {
        setDetail(nullptr);
        if (cut) {
            report(kMsgObliqueChamferCut, 0x11);
            markCollision(kStatusToolBit, false);
        } else {
            report(kMsgObliqueChamferAir, 0x08);
        }
        s.obliqueChamfer = kWarnReported;
    }
    if (pending(s.steepFaceMillRamp)) {
        // A steep ramp that cut nothing gives no message, yet its state is settled all the same.
        if (cut) {
            setDetail(nullptr);
            report(kMsgSteepFaceMillRamp, 0x11);
            markCollision(kStatusToolBit, false);
        }
        s.steepFaceMillRamp = kWarnReported;
    }
}

// The order decides the final collisionMarker: near misses write 0 and collisions write 1, so the
// last step wins. With holder near and holder collision both raised, the first clears the marker
// and the second sets it again. Each setDetail comes before its report, so the text is in place
// when the message is made.
void reportMillingTool(int w, const wchar_t* name, const tagToolList* tool)
{
    CutWarningStates& s = g_warnings;
    if (int16_t& near = row(kWarnHolderNear, w); pending(near)) {
        s.collisionMarker = 0;
        setDetail(name);
        report(kMsgHolderNear, 0x05);
        near = kWarnReported;
    }
    if (int16_t& holder = row(kWarnHolder, w); pending(holder)) {
        markCollision(kStatusHolderBit, true);
        setDetail(name);
        // The separate message needs both the three-axis grid and a user-defined tool; a null tool
        // gets the ordinary one.
        const bool userToolOnGrid = (engState().ncEngineModeFlags & kModeGrid3Axis) && tool && tool->kind == kToolUserDef;
        report(userToolOnGrid ? kMsgUserToolHolderCollision : kMsgHolderCollision, userToolOnGrid ? 0x03 : 0x04);
        holder = kWarnReported;
    }
    if (pending(s.gridWarning)) {
        markCollision(kStatusToolBit, true);
        setDetail(nullptr);
        report(kMsgGridWarning, 0x06);
        s.gridWarning = kWarnReported;
    }
    reportToolMisuse();
    if (int16_t& edge = row(kWarnEdgeNear, w); pending(edge)) {
        s.collisionMarker = 0;
        setDetail(name);
        report(kMsgEdgeNear, 0x0A);
        edge = kWarnReported;
    }
    if (int16_t& shank = row(kWarnFeedShank, w); pending(shank)) {
        markCollision(kStatusToolBit, true);
        setDetail(name);
        const bool userTool = tool && tool->IsUserDefToolEx();
        report(userTool ? kMsgUserToolShankCollision : kMsgFeedShankCollision, userTool ? 0x10 : 0x09);
        shank = kWarnReported;
    }
    if (int16_t& rapid = row(kWarnRapidCollision, w); pending(rapid)) {
        markCollision(kStatusToolBit, true);
        setDetail(name);
        report(kMsgRapidCollision, 0x0B);
        rapid = kWarnReported;
    }
    if ((runOptions().simSwitches & kSimCutterCheck) && s.cutHappened) {
        setDetail(nullptr);
        report(kMsgCutReport, 0x0E);
        // Cleared once reported, so the next cut report needs a new cut. With the switch off the
        // flag stays set.
        s.cutHappened = 0;
    }
    // Outside tile stock mode the state stays raised and waits.
    if (engTileStockMode() && pending(s.holderOptCollision)) {
        report(kMsgHolderOptCollision, 0x0F);
        s.holderOptCollision = kWarnReported;
    }
}

// Runs after the turning or the milling steps, so a five-axis grid warning has the last word and
// leaves the marker at 0.
void reportAnyTool(int w, const wchar_t* name)
{
    CutWarningStates& s = g_warnings;
    if (int16_t& attachment = row(kWarnAttachment, w); pending(attachment)) {
        markCollision(kStatusHolderBit, true);
        setDetail(name);
        report(kMsgAttachmentCollision, 0x0C);
        attachment = kWarnReported;
    }
    if (int16_t& grid = row(kWarnFiveAxisGrid, w); pending(grid)) {
        setDetail(name);
        report(kMsgFiveAxisGrid, 0x0D);
        s.collisionMarker = 0;
        grid = kWarnReported;
    }
}

} // namespace

CutWarningStates& toolCutWarnings() { return g_warnings; }

// True only for the change from none to raised. A state that is raised or already reported
// refuses, so callers can tie one-time work to the result.
bool toolRaiseWarning(int16_t& state)
{
    if (state != kWarnNone)
        return false;
    state = kWarnRaised;
    return true;
}

// A work index out of range is refused with the same false as a repeated warning.
bool toolRaiseWorkWarning(WarnRow r, int work)
{
    if (work < 0 || work >= kWarnWorks)
        return false;
    return toolRaiseWarning(g_warnings.rows[r][work]);
}

void toolResetCutWarnings(bool runReset)
{
    CutWarningStates& s = g_warnings;
    for (auto& r : s.rows)
        r.fill(kWarnNone);
    s.sidewaysDrill = s.obliqueChamfer = s.steepFaceMillRamp = s.gridWarning = kWarnNone;
    s.cutHappened = 0;
    // The two states here survive an ordinary reset, so they are reported at most once until a run
    // reset. Markers, alarm word and collision count are left alone either way.
    if (runReset)
        s.holderOptCollision = s.turningNotBuilt = kWarnNone;
}

long wrkReportCutWarnings(int work, const wchar_t* workName, const tagToolList* tool)
{
    if (work < 0 || work >= kWarnWorks)
        return 0;
    // A null tool takes the milling path, whose steps test the pointer before they use it.
    if (tool && txlIsTurnTool(tool))
        reportTurningTool(work, workName);
    else
        reportMillingTool(work, workName, tool);
    reportAnyTool(work, workName);
    return 0;
}

void toolSetCutDetail(const wchar_t* workName)
{
    // A blank keeps the tool number apart from the block's first word ("T1 G01 X110.").
    ncSetErrorText((toolDetailText() + L" ").c_str());
    // With no program loaded the detail is only the tool number, plus the work's name if one is
    // given.
    if (!prgIsEmpty())
        ncAppendErrorBlockText(prgBlockTextAt(prgCurrentBlockText(), kMsgDetailChars).c_str());
    if (workName) {
        // The text built so far is read back and set again as a whole with the name added, so this
        // step has to come last.
        std::wstring text = msgDetailText();
        text += L" / ";
        text += workName;
        ncSetErrorText(text.c_str());
    }
}

std::wstring toolDetailText() { return toolDetailText(ncToolState().currentToolNumber); }

std::wstring toolDetailText(int tool)
{
    const wchar_t* format = langGetGuiText(kTextToolNumber);
    wchar_t text[128];
    // A host text that fails the check is replaced, so the call below always has a format that
    // matches its one int; tool 12 then reads "T12".
    if (!takesOneNumber(format))
        format = L"T%d";
    std::swprintf(text, 128, format, tool);
    return text;
}
