// The small requests of the FANUC family: the number written after an address letter and
// the cell in which the lathe contour cycles keep their object between blocks.
#include <cwctype>

#include "core/controller_select.h"
#include "core/program_text.h"
#include "core/text_scan.h"
#include "cycles/lathe_cycles.h"
#include "macro/fanuc_cnc.h"
#include "macro/program_flow.h"

namespace {

// The lathe cycles free their records at a reset, and jump through the program flow.
LatheCycleRelease g_latheCycleRelease = lcReleaseCycle;
const bool g_latheFlowInstalled = (lcSetProgramFlow({ncGotoWord, ncJumpToText, ncGotoLabel}), true);

bool startsNumber(wchar_t c) { return std::iswdigit(c) || c == L'+' || c == L'-'; }

} // namespace

void cncSetLatheCycleRelease(LatheCycleRelease release) { g_latheCycleRelease = release; }

// Text points at an address letter; a number counts only when the letter is not the tail
// of a word (the character before it is no letter) and a number follows it directly.
void CNCFanucBase::AddressNumericText(wchar_t* text)
{
    if (!text || !text[0] || !startsNumber(text[1]))
        return;
    // the program buffer's first character has nothing before it
    const bool atBufferStart = prgPositionOf(text) == 0;
    const bool placed = atBufferStart || (dialect_.addressNumberAtBlockStart ? prgIsBlockEnd(text[-1]) : text[-1] < L':');
    if (!placed)
        return;
    cncSelection().ncAddressNumber = scanReadNumberAt(text + 1);
}

long CNCFanucBase::GetLatheCycle()
{
    (void)g_latheFlowInstalled;
    static_assert(sizeof(long) >= sizeof(void*), "the cell's address travels in the result");
    if (!dialect_.latheCycle)
        return 0;
    return static_cast<long>(reinterpret_cast<intptr_t>(&ncLatheCycleCell));
}

void CNCFanucBase::ReleaseLatheCycle()
{
    if (ncLatheCycleCell && g_latheCycleRelease)
        g_latheCycleRelease(ncLatheCycleCell);
    ncLatheCycleCell = nullptr;
}

void CNCFanucBase::Reset() { ReleaseLatheCycle(); }

CNCFanucBase::~CNCFanucBase() { ReleaseLatheCycle(); }
