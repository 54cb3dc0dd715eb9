// TOOL CALL: the tool, its axis (and so the working plane), spindle speed and feed are kept
// in a record and carried out at once, or by the program named TOOLCALL when the text has one.
#include <cmath>
#include <cwchar>

#include "controllers/heid_state.h"
#include "core/message_list.h"
#include "macro/calc_heidenhain.h"
#include "ncdata/block_words.h"

namespace {

constexpr int32_t kSiteToolCallProgram = 2;
constexpr const wchar_t* kToolCallProgram = L"TOOLCALL";

bool readField(const wchar_t* text, HeidNumber* field, bool* present)
{
    if (!heidReadNumber(text, field))
        return false;
    *present = true;
    return true;
}

// The items after the tool number; false when a number could not be read.
bool readToolItem(const wchar_t* item)
{
    HeidToolCall& t = heidState().toolCall;
    const size_t n = std::wcslen(item);
    if (n == 0)
        return true;
    if (n == 1 && (item[0] == L'X' || item[0] == L'Y' || item[0] == L'Z')) {
        t.axis = item[0];
        t.planeCode = item[0] == L'X' ? 1102 : item[0] == L'Y' ? 1101 : 1100;
        return true;
    }
    if (n >= 2 && item[0] == L'D' && item[1] == L'R') {
        HeidNumber dr;
        if (!heidReadNumber(item + 2, &dr))
            return false;
        t.dr = dr.value;
        return true;
    }
    switch (item[0]) {
    case L'M': return readField(item + 1, &t.m, &t.mPresent);
    case L'S': return readField(item + 1, &t.s, &t.sPresent);
    case L'F': return readField(item + 1, &t.f, &t.fPresent);
    default: return true;
    }
}

} // namespace

void heidResetToolCall() { heidState().toolCall = HeidToolCall{}; }

void heidToolBlock(int32_t first)
{
    if (!heidItemIs(first, L"CALL"))
        return; // TOOL DEF and the like
    heidResetToolCall();
    HeidToolCall& t = heidState().toolCall;
    if (!heidReadNumber(heidItem(first + 1), &t.tool))
        return;
    t.toolPresent = true;
    for (int32_t i = first + 2; i < heidState().itemCount; ++i)
        if (!readToolItem(heidItem(i)))
            break;
    if (!hdhProgramExists(kToolCallProgram)) {
        heidExecuteToolCall();
        return;
    }
    const HeidState& s = heidState();
    if (ncCallPushAndJump(kToolCallProgram, s.blockPosition, s.nextPosition) != 0) {
        ncSetErrorBlockText((std::wstring(s.block) + L":" + kToolCallProgram).c_str());
        msgReport(kMsgCallProgramNotFound, 0, msgLocation(kHeidMessageFunction, kSiteToolCallProgram), 0);
    }
}

void heidExecuteToolCall()
{
    HeidState& s = heidState();
    const HeidToolCall t = s.toolCall;
    for (BlockWord& w : ncBlockWords().words)
        w.present = 0;
    ncDropBlockTargets();
    heidCallKeyword(L"LENGTH_COMP_CANCEL", L'G', 49);
    s.lastTool = t.tool.value;
    heidSetWord(L'T', 1, t.tool);
    heidCallKeyword(L"TOOL_NUMBER", L'T', kNcValueNotSet);
    heidCallKeyword(L"CHANGE_TOOL", L'T', kNcValueNotSet, L"INCALL");
    heidSetLengthOffset(ncCurrentBlockWords());
    s.lengthCompActive = std::fabs(t.tool.value) > 1e-10;
    heidSetWorkingPlane(t.planeCode);
    s.toolAxis = t.axis;
    if (t.mPresent)
        heidSetWord(L'M', 2, t.m);
    if (t.sPresent)
        heidSetWord(L'S', 3, t.s);
    if (t.fPresent) {
        heidSetWord(L'F', 4, t.f);
        heidCallKeyword(L"FEEDRATE", L'F', kNcValueNotSet);
    }
    heidRunMsFunctions(ncCurrentBlockWords());
}
