// The parameter exchange of the tool dialogs: the groups of values chosen by a field mask
// travel between the current tool entry and the GUI's parameter block. A value the setter
// stores comes back in the same slot from the getter.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <vector>

#include "core/engine_lock.h"
#include "gui_tools.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_magazine.h"
#include "txl_tool.h"

namespace {

constexpr int32_t kBallTaper = 90013, kFlatTaper = 90014, kUserBiteCode = 80111, kUserBite = 80011;
constexpr int32_t kColourBase = 136, kColourStored = 120, kColourBytes = 256;

// The getter's counters of what it filled.
enum Counter { kCountInts = 0, kCountFloats = 1, kCountDoubles = 2, kCountTexts = 3, kCountWords = 5 };

void copyText(wchar_t* to, size_t chars, const wchar_t* from)
{
    const size_t n = std::min(chars - 1, std::wcslen(from));
    std::wmemcpy(to, from, n);
    to[n] = 0;
}

int32_t storedKind(int32_t kind)
{
    if (kind == kBallTaper || kind == kFlatTaper)
        return kToolTapered;
    return kind == kUserBiteCode ? kUserBite : kind;
}

// Colours 0 to 119 are kept offset by 136; anything else is stored as 0.
int32_t storedColour(int32_t colour) { return colour >= 0 && colour < kColourStored ? colour + kColourBase : 0; }
int32_t shownColour(int32_t stored)
{
    return stored >= kColourBase && stored < kColourBytes ? stored - kColourBase : stored;
}

struct Exchange {
    tagToolList& r;
    tagGUIPackParams& p;
};

// One group of the field mask: what the setter stores and what the getter returns.
struct Group {
    int bit;
    void (*set)(Exchange&);
    void (*get)(Exchange&);
};

const Group kGroups[] = {
    {0,
     [](Exchange& e) {
         e.r.number = e.p.ints[1];
         if (e.r.number == -2)
             copyText(e.r.name, kTxlNameChars, e.p.texts[0]);
     },
     [](Exchange& e) {
         e.p.ints[1] = e.r.number;
         copyText(e.p.texts[0], kGuiTextChars, e.r.name);
         e.p.leadInts[kCountInts] = 1;
         e.p.leadInts[kCountTexts] = 1;
     }},
    {1,
     [](Exchange& e) {
         e.r.kind = storedKind(e.p.ints[2]);
         if (!txlIsMillTool(&e.r))
             e.r.biteKind = e.r.kind;
     },
     [](Exchange& e) {
         const long taper = e.r.kind == kToolTapered ? txlGetTaperMillType(&e.r) : 0;
         e.p.ints[2] = taper != 0 ? static_cast<int32_t>(taper) : e.r.kind;
         ++e.p.leadInts[kCountInts];
     }},
    {2, [](Exchange& e) { copyText(e.r.comment, kTxlCommentChars, e.p.texts[1]); },
     [](Exchange& e) {
         copyText(e.p.texts[1], kGuiTextChars, e.r.comment);
         ++e.p.leadInts[kCountTexts];
     }},
    {3, [](Exchange& e) { e.r.cutColor = storedColour(e.p.ints[3]); },
     [](Exchange& e) { e.p.ints[3] = shownColour(e.r.cutColor); }},
    {8, [](Exchange& e) { e.r.holderNo = e.p.ints[7]; },
     [](Exchange& e) {
         e.p.ints[7] = e.r.holderNo;
         ++e.p.leadInts[kCountInts];
     }},
    {9, [](Exchange& e) { e.r.flagB = e.p.flags[0]; },
     [](Exchange& e) {
         e.p.flags[0] = e.r.flagB;
         ++e.p.leadInts[kCountWords];
     }},
    {10, [](Exchange& e) { e.r.indexNo = e.p.ints[8]; },
     [](Exchange& e) {
         e.p.ints[8] = e.r.indexNo;
         ++e.p.leadInts[kCountInts];
     }},
    {7, [](Exchange& e) { e.r.cValue = e.p.dbls[16]; },
     [](Exchange& e) {
         e.p.dbls[16] = e.r.cValue;
         ++e.p.leadInts[kCountDoubles];
     }},
    {31, [](Exchange& e) { e.r.initToolOri = e.p.dbls[52]; },
     [](Exchange& e) {
         e.p.dbls[52] = e.r.initToolOri;
         ++e.p.leadInts[kCountInts];
     }},
    {23, [](Exchange& e) { e.r.letter = static_cast<wchar_t>(e.p.flags[3]); },
     [](Exchange& e) {
         e.p.flags[3] = static_cast<int16_t>(e.r.letter);
         ++e.p.leadInts[kCountWords];
     }},
    {20, [](Exchange& e) { e.r.radiusOffset = e.p.dbls[37]; },
     [](Exchange& e) {
         e.p.dbls[37] = e.r.radiusOffset;
         ++e.p.leadInts[kCountDoubles];
     }},
    {21, [](Exchange& e) { e.r.lengthOffset = e.p.dbls[38]; },
     [](Exchange& e) {
         e.p.dbls[38] = e.r.lengthOffset;
         ++e.p.leadInts[kCountDoubles];
     }},
    {18,
     [](Exchange& e) {
         e.r.cutVolume[0] = e.p.dbls[29];
         e.r.cutVolume[1] = e.p.dbls[30];
     },
     [](Exchange& e) {
         e.p.dbls[29] = e.r.cutVolume[0];
         e.p.dbls[30] = e.r.cutVolume[1];
     }},
    {19,
     [](Exchange& e) {
         std::copy(e.p.dbls + 31, e.p.dbls + 37, e.r.cutVolume + 2);
         e.r.cutVolume[8] = e.p.ints[16] / 100.0; // a percentage in hundredths
         e.r.cutVolumeNos[0] = e.p.ints[17];
         e.r.cutVolumeNos[1] = e.p.ints[18];
         e.r.cutVolumeFlag = e.p.flags[2];
     },
     [](Exchange& e) {
         std::copy(e.r.cutVolume + 2, e.r.cutVolume + 8, e.p.dbls + 31);
         e.p.ints[16] = static_cast<int32_t>(std::round(e.r.cutVolume[8] * 1e6) / 1e4); // truncated hundredths
         e.p.ints[17] = e.r.cutVolumeNos[0];
         e.p.ints[18] = e.r.cutVolumeNos[1];
         e.p.flags[2] = e.r.cutVolumeFlag;
     }},
    {25, nullptr, [](Exchange& e) { e.p.flags[4] = txlIsMillTool(&e.r) ? 1 : 0; }},
    {27, nullptr, [](Exchange& e) { e.p.dbls[50] = e.r.dia; }},
};

bool chosen(uint32_t mask, int bit) { return (mask >> bit) & 1u; }

// Mask 0: the entry is done; D, H and P entries reach the interpreter's offset tables.
void commit(const tagToolList& entry)
{
    if (entry.letter == L'D' || entry.letter == L'H' || entry.letter == L'P')
        toolRefreshOffsetTables();
}

} // namespace

int guiSetCurToollistData(uint32_t mask, tagGUIPackParams* block, double*, std::vector<double>*,
                          std::vector<double>*)
{
    CEngineLockGuard guard;
    tagToolList* entry = toolCurrentEntry();
    if (!entry || !block)
        return -1;
    if (mask == 0) {
        commit(*entry);
        return 0;
    }
    Exchange e{*entry, *block};
    for (const Group& g : kGroups)
        if (g.set && chosen(mask, g.bit))
            g.set(e);
    return 0;
}

int guiGetCurToollistData(uint32_t mask, tagGUIPackParams* block, double*, std::vector<double>*,
                          std::vector<double>*)
{
    CEngineLockGuard guard;
    tagToolList* entry = toolCurrentEntry();
    if (!entry || !block)
        return -1;
    for (int counter : {kCountInts, kCountFloats, kCountDoubles, kCountTexts, kCountWords})
        block->leadInts[counter] = 0;
    Exchange e{*entry, *block};
    for (const Group& g : kGroups)
        if (g.get && chosen(mask, g.bit))
            g.get(e);
    return 0;
}
