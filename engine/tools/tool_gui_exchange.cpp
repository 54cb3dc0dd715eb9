// The parameter exchange of the tool dialogs: the groups of values chosen by a field mask
// travel between the current tool entry (or the preview tool) and the GUI's parameter
// block. A value the setter stores comes back in the same slot from the getter.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

#include "core/cut_colors.h"
#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/run_options.h"
#include "gui_tools.h"
#include "sl_matrix.h"
#include "tools/channel_tools.h"
#include "tools/cut_profile.h"
#include "tools/tool_files.h"
#include "tools/tool_gui_state.h"
#include "tools/tool_usage.h"
#include "txl_formulas.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "txl_toolshape.h"
#include "core/engine_status.h"

namespace {

// Upper bound, not included, of the stored colours that shownColour turns back into dialog
// colours.
constexpr int32_t kColourBytes = 256;
// Point limits of the two profile editors and the highest arc count accepted for a milling
// profile. The points arrive as flat triples, so a milling profile may span 129 doubles and a bite
// profile 135.
constexpr int kUserToolPoints = 43, kUserBitePoints = 45, kProfileArcLimit = 47;
constexpr double kZero = 1e-10;

// The getter's counters of what it filled.
enum Counter { kCountInts = 0, kCountFloats = 1, kCountDoubles = 2, kCountTexts = 3, kCountWords = 5, kCountTail = 6 };

// Cuts the text to chars - 1 characters and terminates it, so the target is a valid string even
// when the source is longer. `chars` must be at least 1, because 0 would wrap around in the
// subtraction.
void copyText(wchar_t* to, size_t chars, const wchar_t* from)
{
    const size_t n = std::min(chars - 1, std::wcslen(from));
    std::wmemcpy(to, from, n);
    to[n] = 0;
}

// Folds the dialog's finer kinds into the kinds the record keeps. The ball or flat variant of a
// taper is not lost: the getter of bit 1 works it out again through txlGetTaperMillType.
// kBiteUserDef2 comes back as kBiteUserDef.
int32_t storedKind(int32_t kind)
{
    if (kind == kToolBallTaper || kind == kToolFlatTaper)
        return kToolTapered;
    return kind == kBiteUserDef2 ? kBiteUserDef : kind;
}

// Colours 0 to 119 are kept offset by 136; anything else is stored as 0.
int32_t storedColour(int32_t colour) { return colour >= 0 && colour < kCutColourCount ? colour + kCutColourFirstEntry : 0; }
// Undoes storedColour: colour 5 is stored as 141 and shown as 5 again. Entries below the first cut
// colour pass unchanged, so a stored 0 and a stored 136 both show as 0.
int32_t shownColour(int32_t stored)
{
    return stored >= kCutColourFirstEntry && stored < kColourBytes ? stored - kCutColourFirstEntry : stored;
}

// Single-precision values travel bit for bit in integer slots.
int32_t floatBits(float value)
{
    // memcpy copies the representation without the aliasing trouble of a pointer cast. A plain
    // conversion would turn 0.75 into 0.
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
// Inverse of floatBits; the slot must hold a float's bit pattern, not an integer value.
float bitsFloat(int32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The record's eleven dimensions; dim[6] and dim[7] carry nothing.
double* dimension(tagToolList& r, int i)
{
    switch (i) {
    case 0: return &r.dia;
    case 1: return &r.length;
    case 2: return &r.edgeLength;
    case 3: return &r.param1;
    case 4: return &r.param2;
    case 5: return &r.shankDia;
    case 8: return &r.param3;
    case 9: return &r.param4;
    case 10: return &r.param5;
    default: return nullptr;
    }
}
// Gives a reference for any index. One without a field lands on a shared scratch value that is
// zeroed on each such access, so reading it gives 0 and a value written to it is dropped.
double& dim(tagToolList& r, int i)
{
    static double unused;
    double* d = dimension(r, i);
    return d ? *d : (unused = 0.0);
}

// What one exchange works on, borrowed from the caller for the length of the call. `points`, `tip`
// and `shank` may be null; the groups that use them check first.
struct Exchange {
    tagToolList& r;
    tagGUIPackParams& p;
    double* points;
    std::vector<double>* tip;
    std::vector<double>* shank;
};

// Milling dimensions: pairs of {slot, dim}, both ways, by the kind the dialog names.
struct DimPair {
    // `slot` indexes the block's dbls, `dim` the indices of dimension().
    int slot, dim;
};
// setDimensions and getDimensions both walk this table, so a changed pair stays symmetrical. A
// dimension missing from a row is derived elsewhere: the drill's edge length comes from its angle,
// the ball taper's diameter from slots 3 and 6. Kinds without a row, kToolUserDef among them, copy
// nothing here.
std::vector<DimPair> millPairs(int32_t kind)
{
    switch (kind) {
    case kToolFlat: case kToolBall: case kToolTap: case kToolBore: case kToolMill: return {{0, 0}, {1, 1}, {2, 2}};
    case kToolBullnose: return {{0, 0}, {1, 1}, {2, 2}, {6, 8}};
    case kToolTapered: return {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {6, 8}};
    case kToolStepTaper: return {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 8}, {6, 9}};
    case kToolTSlot: case kToolBackBore: return {{0, 0}, {1, 1}, {2, 2}, {3, 8}, {6, 9}};
    case kToolTSlot2: return {{0, 0}, {1, 1}, {2, 2}, {3, 8}, {4, 9}};
    case kToolDrill: return {{0, 0}, {1, 1}};
    case kToolBallTaper: return {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {6, 8}};
    case kToolFlatTaper: return {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    // The chamfer tool swaps the usual places: slot 6 becomes the record's diameter and slot 0
    // goes to param4. Its edge length is computed in setDimensions.
    case kToolChamfer: return {{0, 9}, {1, 1}, {4, 3}, {6, 0}};
    default: return {};
    }
}

} // namespace

// Insert values in the order of the insert line, from these slots; -1 a zero.
std::vector<int> toolInsertSlots(int32_t kind)
{
    switch (kind) {
    case kBiteOuterCut: return {0, 4, 9, 1, 8, 2};
    case kBiteOuterProfile: return {4, 9, 1, 8, 2};
    case kBiteOuterGroove: case kBiteOuterThread: return {4, 9, 8, 2};
    case kBiteInnerCut: return {0, 2, 6, 5, 1, 8, 3, 4, 7};
    case kBiteInnerProfile: return {9, 3, 2, 0, 6, 1, 8, 4, 5, 7};
    case kBiteInnerGroove: case kBiteInnerThread: return {2, 0, 5, 1, 7, 3, 4, 6};
    case kBiteLDrill: return {7, 9, 4, 0, -1, -1, -1};
    case kBiteInnerDrill: return {7, 9, 4, -1, -1, -1};
    default: return {};
    }
}

namespace {

std::vector<int> insertSlots(int32_t kind) { return toolInsertSlots(kind); }

// Looks at the two coordinates alone; a radius in p[2] does not keep a point from counting as
// zero.
bool isZeroPoint(const double* p) { return std::fabs(p[0]) <= kZero && std::fabs(p[1]) <= kZero; }

// Collects entries of a user profile, at most 96; false when one more would not fit.
struct ProfileEntries {
    std::vector<udefps> items;
    // Letter 0 marks a bare coordinate; other entries carry the character code of their letter.
    // Values are narrowed to single precision here.
    bool Add(int32_t letter, double value)
    {
        if (items.size() >= static_cast<size_t>(kTxlProfileItems))
            return false;
        items.push_back({letter, static_cast<float>(value)});
        return true;
    }
    // Adds two coordinates and, when the radius is not zero, an 'R' entry: {10, 5, 2} takes three
    // entries, {10, 5, 0} two. On false the list may end in half a point, so callers stop adding
    // at that moment.
    bool AddPoint(const double* p)
    {
        if (!Add(0, p[0]) || !Add(0, p[1]))
            return false;
        return std::fabs(p[2]) <= kZero || Add('R', p[2]);
    }
};

// Turns the dialog's points into packed profile entries. The record's edgeLength must already be
// set, because the ring check reads it. The outcome goes to the engine-wide overflow flag, which
// is cleared first so that an earlier failure does not linger.
void setUserTool(Exchange& e)
{
    int16_t& overflow = toolProfileOverflow();
    overflow = 0;
    ProfileEntries profile;
    bool full = false;
    for (int i = 0; e.points && i < kUserToolPoints && !full; ++i) {
        const double* p = e.points + 3 * i;
        // A zero point ends the list, except in first place, where a profile may start at the
        // origin.
        if (i > 0 && isZeroPoint(p))
            break;
        full = !profile.AddPoint(p);
    }
    // A list that is exactly full is refused too: 32 points with a radius make 96 entries and set
    // the flag. The function then leaves before packing, so the record's packed profile stays as
    // it was.
    if (full || profile.items.size() >= static_cast<size_t>(kTxlProfileItems)) {
        overflow = 1;
        return;
    }
    // The levels are scratch space for counting: nothing but the returned number is used, and they
    // are freed on return.
    auto levels = std::make_unique<CutToolProfile>();
    std::memset(levels.get(), 0, sizeof(CutToolProfile));
    // Too many arcs set the flag but, unlike too many entries, do not stop the profile from being
    // packed below.
    if (toolRingsFromProfile(*levels, profile.items.data(), static_cast<int>(profile.items.size()),
                             e.r.edgeLength, false) > kProfileArcLimit)
        overflow = 1;
    txlPackUdefPrm(&e.r, profile.items.data(), static_cast<long>(profile.items.size()));
}

// Packs whatever was collected, even when the list ran full; the overflow flag tells the dialog
// that the profile is incomplete. Without points the list is empty.
void setUserBite(Exchange& e)
{
    std::vector<udefps> items;
    toolProfileOverflow() = toolCollectBiteProfile(e.p, e.points, items) ? 0 : 1;
    txlPackUdefPrm(&e.r, items.data(), static_cast<long>(items.size()));
}

// Reads a packed user profile back into point triples and the edge slots.
void getUserProfile(Exchange& e, int maxPoints)
{
    udefps items[kTxlProfileItems + 1];
    // The entries lie in two arrays, the first kTxlBiteSlots of them in biteParams and the rest in
    // biteParams2. They are joined so that a point split across the border is read like the
    // others.
    const long n = std::min<long>(e.r.biteParamCount + e.r.biteParam2Count, kTxlProfileItems);
    for (long i = 0; i < n; ++i)
        items[i] = i < kTxlBiteSlots ? e.r.biteParams[i].item : e.r.biteParams2[i - kTxlBiteSlots].item;
    int point = 0;
    for (long i = 0; i < n && point < maxPoints;) {
        const udefps& it = items[i];
        if (it.letter == -1)
            break;
        if (it.letter == 0 && i + 1 < n && items[i + 1].letter == 0) {
            // Without a point buffer the walk still goes on, because the edge values found between
            // the points have to reach their slots.
            double* p = e.points ? e.points + 3 * point : nullptr;
            if (p) {
                p[0] = items[i].value;
                p[1] = items[i + 1].value;
                p[2] = 0.0;
            }
            i += 2;
            if (i < n && items[i].letter == 'R') {
                if (p)
                    p[2] = items[i].value;
                ++i;
            }
            ++point;
            continue;
        }
        switch (it.letter) {
        case 'H': case 'L':
            // The edge entry follows the point it belongs to, and `point` has already moved on,
            // hence the minus one.
            e.p.ints[5] = point - 1;
            e.p.ints[6] = it.letter == 'L' ? 1 : 0;
            e.p.dbls[8] = it.value;
            break;
        case 'D': e.p.dbls[7] = it.value; break;
        case 'A': e.p.dbls[0] = it.value; break;
        default: break;
        }
        // Steps over one entry, including letters without a slot and a coordinate that has no
        // partner, so the loop cannot stall.
        ++i;
    }
}

} // namespace

// Builds the entry list of a turning profile, placing the edge values directly behind the point
// that ints[5] names, which is where getUserProfile looks for them. On false `items` holds what
// fitted and may end within a group.
bool toolCollectBiteProfile(const tagGUIPackParams& p, const double* points, std::vector<udefps>& items)
{
    ProfileEntries profile;
    bool ok = true;
    for (int i = 0; points && i < kUserBitePoints && ok; ++i) {
        const double* q = points + 3 * i;
        // A single zero point can belong to a bite profile, so it takes two in a row to end it. At
        // the last index one is enough, and testing the index first keeps the read of q + 3 inside
        // the 45 points.
        if (isZeroPoint(q) && (i + 1 >= kUserBitePoints || isZeroPoint(q + 3)))
            break;
        ok = profile.AddPoint(q);
        if (ok && i == p.ints[5]) {
            // Zero in ints[6] selects the three-entry form H, D, A; any other value writes one L
            // entry.
            if (p.ints[6] == 0)
                ok = profile.Add('H', p.dbls[8]) && profile.Add('D', p.dbls[7]) && profile.Add('A', p.dbls[0]);
            else
                ok = profile.Add('L', p.dbls[8]);
        }
    }
    items = std::move(profile.items);
    return ok;
}

namespace {

// Stores the dimensions by the kind in ints[4], which the caller must fill even when bit 1 is not
// sent. Order matters in the milling part: the pairs come first, then the values derived from the
// slots, then the shank diameter, which reads both.
void setDimensions(Exchange& e)
{
    const int32_t kind = e.p.ints[4];
    // Clearing first keeps values of a previous kind from surviving in fields the new kind does
    // not use. Index 10 is not cleared. For a tap this wipes indices 3, 4, 8 and 9, so bit 4
    // without bit 11 leaves those at zero.
    for (int i : {0, 1, 2, 3, 4, 5, 8, 9})
        dim(e.r, i) = 0.0;
    if (kind == kBiteUserDef || kind == kBiteUserDef2) {
        setUserBite(e);
        return;
    }
    if (kind < kFirstMillKind) {
        const std::vector<int> slots = insertSlots(kind);
        // A turning kind without slots keeps its old insert values and count.
        if (slots.empty())
            return;
        e.r.biteParamCount = static_cast<int32_t>(slots.size());
        for (size_t i = 0; i < slots.size(); ++i)
            e.r.biteParams[i].value = slots[i] < 0 ? 0.0 : e.p.dbls[slots[i]];
        return;
    }
    for (const DimPair& d : millPairs(kind))
        dim(e.r, d.dim) = e.p.dbls[d.slot];
    switch (kind) {
    // The dialog gives the drill's angle in slot 2, while the record keeps an edge length;
    // getDimensions converts it back.
    case kToolDrill: e.r.edgeLength = txlGetDrillEdgeLen(e.p.dbls[2], e.p.dbls[0], e.p.dbls[1]); break;
    case kToolBallTaper: e.r.dia = txlGetTaperBallDia(e.p.dbls[3], e.p.dbls[6]); break;
    case kToolChamfer:
        // Reuses the drill formula with the full tip angle and the difference of the two
        // diameters: slot 4 = 45, slot 6 = 20 and slot 0 = 4 pass an angle of 90 and a diameter of
        // 16.
        e.r.edgeLength = txlGetDrillEdgeLen((90.0 - e.p.dbls[4]) * 2.0, e.p.dbls[6] - e.p.dbls[0], e.p.dbls[1]);
        break;
    case kToolUserDef:
        // Must come before setUserTool, which passes the record's edge length to the ring check.
        e.r.edgeLength = slRoundNum(e.p.dbls[6], -5);
        setUserTool(e);
        break;
    default: break;
    }
    // Stays after the switch, because the ball taper's diameter is not known until then.
    e.r.shankDia = txlGetShankDia(kind, dim(e.r, 0), dim(e.r, 4), dim(e.r, 3), dim(e.r, 9), dim(e.r, 8), dim(e.r, 8));
}

// Mirror of setDimensions. The caller names the kind in ints[4], so a taper can be read in its
// ball or flat form although the record knows just the tapered kind. Slots the kind does not use
// are left as they were, and no counters are raised.
void getDimensions(Exchange& e)
{
    const int32_t kind = e.p.ints[4];
    if (kind == kBiteUserDef || kind == kBiteUserDef2) {
        getUserProfile(e, kUserBitePoints);
        return;
    }
    if (kind < kFirstMillKind) {
        const std::vector<int> slots = insertSlots(kind);
        // Bounded by the record's own count as well, so a record with fewer values than the kind
        // expects leaves the remaining slots untouched.
        for (size_t i = 0; i < slots.size() && i < static_cast<size_t>(e.r.biteParamCount); ++i)
            if (slots[i] >= 0)
                e.p.dbls[slots[i]] = e.r.biteParams[i].value;
        return;
    }
    for (const DimPair& d : millPairs(kind))
        e.p.dbls[d.slot] = dim(e.r, d.dim);
    if (kind == kToolDrill) {
        e.p.dbls[2] = txlGetDrillAngle(e.r.edgeLength, e.r.dia);
        e.p.dbls[4] = e.r.edgeLength;
    } else if (kind == kToolUserDef) {
        e.p.dbls[6] = e.r.edgeLength;
        getUserProfile(e, kUserToolPoints);
    }
}

} // namespace

// The insert extra values by letter: the slots in stored order.
std::vector<int> toolInsertExtraSlots(int32_t letter)
{
    switch (letter) {
    case 'L': case 'Q': return {27, 28, 26};
    case 'R': return {26};
    case 'S': case 'T': return {28, 26};
    default: return {};
    }
}

namespace {
// Null until a source is registered; toolUsage then answers with a value-initialised ToolUsage.
ToolUsageSource g_usageSource = nullptr;
} // namespace

void toolSetUsageSource(ToolUsageSource source) { g_usageSource = source; }

ToolUsage toolUsage(int32_t toolNumber) { return g_usageSource ? g_usageSource(toolNumber) : ToolUsage{}; }

namespace {

std::vector<int> extraSlots(int32_t letter) { return toolInsertExtraSlots(letter); }

// Read-only group: counters measured by the usage source, and the lengths the optimisation would
// give. The times and the cut length are narrowed to float and travel as bits in integer slots.
void getUsage(Exchange& e)
{
    const ToolUsage usage = toolUsage(e.r.number);
    e.p.ints[32] = floatBits(static_cast<float>(usage.runTime));
    e.p.ints[33] = floatBits(static_cast<float>(usage.cutTime));
    e.p.ints[34] = floatBits(static_cast<float>(usage.cutLength));
    const RunOptions& o = runOptions();
    // The edge counterpart of toolOptimLength: an allowance of 2 and an optimisation edge value of
    // 30 show 32. With the kOptF output off, or on tile stock, the slot is 0.
    e.p.dbls[14] = (o.optOutputs & kOptF) && !engTileStockMode() ? e.r.edgeAllowance + o.optValues[kOptEdge] : 0.0;
    e.p.dbls[15] = toolOptimLength(e.r);
    e.p.leadInts[kCountFloats] += 3;
    e.p.leadInts[kCountDoubles] += 2;
}

// OPT_PARAMETER's six values in slot order: the record's first, fourth, second, fifth,
// third and sixth.
constexpr int kOptSlots[6] = {0, 3, 1, 4, 2, 5};

// One group of the field mask: what the setter stores and what the getter returns.
struct Group {
    int bit;
    void (*set)(Exchange&);
    void (*get)(Exchange&);
};

// In the setter's order: later groups overwrite what earlier ones set (the TAP hole
// values of bit 11 and the length of bit 24 over the dimensions of bit 4).
const Group kGroups[] = {
    {0,
     [](Exchange& e) {
         e.r.number = e.p.ints[1];
         // The name is taken over for number -2 alone; with other numbers the text slot is ignored
         // and the record keeps its name.
         if (e.r.number == -2)
             copyText(e.r.name, kTxlNameChars, e.p.texts[0]);
     },
     [](Exchange& e) {
         e.p.ints[1] = e.r.number;
         copyText(e.p.texts[0], kGuiTextChars, e.r.name);
         // Plain assignment instead of counting up works because this group stands first in the
         // table; moved further down, it would erase the counts of the groups before it.
         e.p.leadInts[kCountInts] = 1;
         e.p.leadInts[kCountTexts] = 1;
     }},
    {1,
     [](Exchange& e) {
         // The new kind has to be in the record before txlIsMillTool looks at it. Bit 11 further
         // down also decides by this field, so this group must stay ahead of it.
         e.r.kind = storedKind(e.p.ints[2]);
         if (!txlIsMillTool(&e.r))
             e.r.biteKind = e.r.kind;
     },
     [](Exchange& e) {
         // Restores the ball or flat kind that storedKind folded away; 0 means the plain tapered
         // kind is shown.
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
    {13, [](Exchange& e) { e.r.biteSub = e.p.ints[12]; },
     [](Exchange& e) {
         e.p.ints[12] = e.r.biteSub;
         ++e.p.leadInts[kCountInts];
     }},
    {15, [](Exchange& e) { e.r.biteSideLetter = e.p.ints[13]; },
     [](Exchange& e) {
         e.p.ints[13] = e.r.biteSideLetter;
         ++e.p.leadInts[kCountInts];
     }},
    // the explicit cutter position travels only while the host's start-up option is on
    {26,
     [](Exchange& e) {
         if (!engStartup().flag(kFlagCutterPosition))
             return;
         e.r.hasCutterXyz = e.p.flags[6];
         std::copy(e.p.trailDbls, e.p.trailDbls + 3, e.r.cutterXyz);
     },
     [](Exchange& e) {
         if (!engStartup().flag(kFlagCutterPosition))
             return;
         e.p.flags[6] = e.r.hasCutterXyz;
         std::copy(e.r.cutterXyz, e.r.cutterXyz + 3, e.p.trailDbls);
         ++e.p.leadInts[kCountTail];
     }},
    {16, [](Exchange& e) { e.r.hand = e.p.ints[14]; },
     [](Exchange& e) {
         e.p.ints[14] = e.r.hand;
         ++e.p.leadInts[kCountInts];
     }},
    {14, [](Exchange& e) { e.r.setAngle = e.p.dbls[25]; },
     [](Exchange& e) {
         e.p.dbls[25] = e.r.setAngle;
         ++e.p.leadInts[kCountDoubles];
     }},
    {31, [](Exchange& e) { e.r.initToolOri = e.p.dbls[52]; },
     [](Exchange& e) {
         e.p.dbls[52] = e.r.initToolOri;
         ++e.p.leadInts[kCountInts];
     }},
    {23, [](Exchange& e) { e.r.letter = static_cast<wchar_t>(e.p.flags[3]); },
     [](Exchange& e) {
         // The letter passes through a 16-bit flag. It matters beyond display: commit() decides by
         // it whether the offset tables are rebuilt and whether a solid may be built.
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
    {22,
     [](Exchange& e) {
         e.r.pOffsetNo = e.p.ints[19];
         // Eight single-precision offsets in ints[41] to ints[48], as bit patterns.
         for (int i = 0; i < 8; ++i)
             e.r.pOffsets[i] = bitsFloat(e.p.ints[41 + i]);
     },
     [](Exchange& e) {
         e.p.ints[19] = e.r.pOffsetNo;
         for (int i = 0; i < 8; ++i)
             e.p.ints[41 + i] = floatBits(e.r.pOffsets[i]);
         e.p.leadInts[kCountInts] += 1;
         e.p.leadInts[kCountFloats] += 8;
     }},
    {17,
     [](Exchange& e) {
         // The letter comes from ints[15] of the block, not from the record. An unknown letter
         // leaves the stored values and their count alone.
         const std::vector<int> slots = extraSlots(e.p.ints[15]);
         if (slots.empty())
             return;
         e.r.biteParam2Count = static_cast<int32_t>(slots.size());
         for (size_t i = 0; i < slots.size(); ++i)
             e.r.biteParams2[i].value = e.p.dbls[slots[i]];
     },
     [](Exchange& e) {
         // When the caller leaves ints[15] at 0, the record's own letter picks the slots.
         const std::vector<int> slots = extraSlots(e.p.ints[15] ? e.p.ints[15] : e.r.biteSideLetter);
         for (size_t i = 0; i < slots.size() && i < static_cast<size_t>(e.r.biteParam2Count); ++i)
             e.p.dbls[slots[i]] = e.r.biteParams2[i].value;
     }},
    {4, setDimensions, getDimensions},
    {5, nullptr, getUsage},
    {6,
     [](Exchange& e) {
         // Ten doubles in a row are split over two arrays: slots 40 to 42 go to cutCondition, 43
         // to 48 to the first six cutConditionValues, and 49 to the seventh.
         std::copy(e.p.dbls + 40, e.p.dbls + 43, e.r.cutCondition);
         std::copy(e.p.dbls + 43, e.p.dbls + 49, e.r.cutConditionValues);
         e.r.cutConditionFlag2 = e.p.flags[5];
         e.r.cutConditionValues[6] = e.p.dbls[49];
     },
     [](Exchange& e) {
         std::copy(e.r.cutCondition, e.r.cutCondition + 3, e.p.dbls + 40);
         std::copy(e.r.cutConditionValues, e.r.cutConditionValues + 6, e.p.dbls + 43);
         e.p.flags[5] = e.r.cutConditionFlag2;
         e.p.dbls[49] = e.r.cutConditionValues[6];
     }},
    {11,
     [](Exchange& e) {
         std::copy(e.p.ints + 9, e.p.ints + 12, e.r.cutConditionNos);
         e.r.cutConditionFlag1 = e.p.flags[1];
         e.r.sameHole = e.p.flags[8];
         if (e.r.kind == kToolDrill)
             e.r.cutDepthQ = e.p.dbls[51];
         if (e.r.kind == kToolTap) {
             // A tap reuses the general dimension fields: slots 17 to 21 go to param3, param4,
             // param5, param1 and param2. Bit 4 zeroes four of these, so this group has to run
             // after it.
             const int dims[5] = {8, 9, 10, 3, 4};
             for (int i = 0; i < 5; ++i)
                 dim(e.r, dims[i]) = e.p.dbls[17 + i];
         }
     },
     [](Exchange& e) {
         std::copy(e.r.cutConditionNos, e.r.cutConditionNos + 3, e.p.ints + 9);
         e.p.flags[1] = e.r.cutConditionFlag1;
         e.p.flags[8] = e.r.sameHole;
         e.p.leadInts[kCountInts] += 3;
         if (e.r.kind == kToolDrill)
             e.p.dbls[51] = e.r.cutDepthQ;
         if (e.r.kind == kToolTap) {
             const int dims[5] = {8, 9, 10, 3, 4};
             for (int i = 0; i < 5; ++i)
                 e.p.dbls[17 + i] = dim(e.r, dims[i]);
             e.p.leadInts[kCountDoubles] += 5;
         }
     }},
    {12,
     [](Exchange& e) {
         for (int i = 0; i < 6; ++i)
             e.r.optParams[kOptSlots[i]] = bitsFloat(e.p.ints[35 + i]);
         e.r.fValue = e.p.dbls[22];
         e.r.wValue = e.p.dbls[23];
         e.r.vValue = e.p.dbls[24];
     },
     [](Exchange& e) {
         for (int i = 0; i < 6; ++i)
             e.p.ints[35 + i] = floatBits(e.r.optParams[kOptSlots[i]]);
         e.p.dbls[22] = e.r.fValue;
         e.p.dbls[23] = e.r.wValue;
         e.p.dbls[24] = e.r.vValue;
         e.p.leadInts[kCountFloats] += 6;
         e.p.leadInts[kCountDoubles] += 3;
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
         // For example 1250 in the slot is stored as 12.5.
         e.r.cutVolume[8] = e.p.ints[16] / 100.0; // a percentage in hundredths
         e.r.cutVolumeNos[0] = e.p.ints[17];
         e.r.cutVolumeNos[1] = e.p.ints[18];
         e.r.cutVolumeFlag = e.p.flags[2];
     },
     [](Exchange& e) {
         std::copy(e.r.cutVolume + 2, e.r.cutVolume + 8, e.p.dbls + 31);
         // Rounding at a finer scale first keeps binary fractions from losing a unit: 0.29 * 100
         // is just below 29 and would truncate to 28, while 290000 / 1e4 gives 29. Digits beyond
         // the hundredths are still cut off.
         e.p.ints[16] = static_cast<int32_t>(std::round(e.r.cutVolume[8] * 1e6) / 1e4); // truncated hundredths
         e.p.ints[17] = e.r.cutVolumeNos[0];
         e.p.ints[18] = e.r.cutVolumeNos[1];
         e.p.flags[2] = e.r.cutVolumeFlag;
     }},
    {24, [](Exchange& e) { e.r.length = e.p.dbls[39]; }, [](Exchange& e) { e.p.dbls[39] = e.r.length; }},
    {25, nullptr, [](Exchange& e) { e.p.flags[4] = txlIsMillTool(&e.r) ? 1 : 0; }},
    {27, nullptr, [](Exchange& e) { e.p.dbls[50] = e.r.dia; }},
    {28,
     [](Exchange& e) {
         // A missing vector counts as an empty one. The call gets a local copy, so the caller's
         // values stay as they were.
         std::vector<double> values = e.shank ? *e.shank : std::vector<double>();
         e.r.SetFacemillShankParams(e.p.ints[20], values);
     },
     [](Exchange& e) {
         e.p.ints[20] = e.r.shankType;
         if (e.shank)
             *e.shank = e.r.shankParams;
     }},
    {29,
     [](Exchange& e) {
         // Same handling as the shank values: null means empty, and the caller's vector is not
         // touched.
         std::vector<double> values = e.tip ? *e.tip : std::vector<double>();
         e.r.SetFacemillTipParams(e.p.ints[21], values);
         e.r.tipFillet = e.p.dbls[53];
     },
     [](Exchange& e) {
         e.p.ints[21] = e.r.tipType;
         if (e.tip)
             *e.tip = e.r.tipParams;
         e.p.dbls[53] = e.r.tipFillet;
     }},
    {30,
     [](Exchange& e) {
         e.r.shankPosZ = e.p.dbls[54];
         e.r.tipPosX = e.p.dbls[55];
         e.r.tipAngle = e.p.dbls[56];
         e.r.rampingAngle = e.p.dbls[57];
         e.r.checkRamping = static_cast<wchar_t>(e.p.flags[7]);
     },
     [](Exchange& e) {
         e.p.dbls[54] = e.r.shankPosZ;
         e.p.dbls[55] = e.r.tipPosX;
         e.p.dbls[56] = e.r.tipAngle;
         e.p.dbls[57] = e.r.rampingAngle;
         e.p.flags[7] = static_cast<int16_t>(e.r.checkRamping);
     }},
};

bool chosen(uint32_t mask, int bit) { return (mask >> bit) & 1u; }

// Runs the chosen setters in table order, whatever order the dialog thinks of the bits in. The
// record is changed, but views, offset tables and the solid wait for the commit with mask 0.
void setGroups(Exchange& e, uint32_t mask)
{
    for (const Group& g : kGroups)
        if (g.set && chosen(mask, g.bit))
            g.set(e);
    // The line forms are rebuilt once all groups are stored. Bit 30 carries values of both shank
    // and tip, so it triggers both conversions even without bits 28 and 29.
    if (chosen(mask, 28) || chosen(mask, 30))
        e.r.FacemillShankTypeToLine();
    if (chosen(mask, 29) || chosen(mask, 30))
        e.r.FacemillTipTypeToLine();
}

// Mask 0: the entry is done. Its view row follows it, D, H and P entries reach the
// interpreter's offset tables, and the mounted tool without a solid gets one.
int commit(long channel, tagToolList& entry)
{
    toolViewRefreshEntry(channel, entry);
    if (entry.letter == L'D' || entry.letter == L'H' || entry.letter == L'P')
        toolRefreshOffsetTables();
    int result = 0;
    // Channels outside the range have no record and skip the solid; the view and the offset tables
    // are still brought up to date.
    const ChannelToolRecord* record = channel >= 0 && channel < kToolChannels ? &toolChannelRecord(channel) : nullptr;
    // The mounted tool is recognised by address, so another entry with the same number does not
    // match. An entry that already has a solid keeps it: a commit does not rebuild it.
    if (record && entry.letter == L'T' && record->station.tool == &entry && !entry.IsMillShapeBuilt() &&
        txlIsMillTool(&entry)) {
        entry.millShape = txlCreateToolShape();
        // A failed build removes the half-made shape, so the entry counts as having no solid and a
        // later commit can try again.
        if (!entry.millShape || toolBuildShape(channel, &entry) != kToolOk) {
            entry.DeleteShape();
            result = -1;
        }
    }
    // Runs after a failed build as well, because the row itself was refreshed and may belong
    // elsewhere in the order.
    toolViewSort(channel);
    return result;
}

} // namespace

// A dialog sends its values in one or more calls with a mask and finishes with mask 0, which
// commits. That last call needs the channel in ints[0]. Without a current entry or a block it
// returns kEngFailed, and a solid that cannot be built makes the commit return -1.
int guiSetCurToollistData(uint32_t mask, tagGUIPackParams* block, double* points, std::vector<double>* tipValues,
                          std::vector<double>* shankValues)
{
    CEngineLockGuard guard;
    tagToolList* entry = toolCurrentEntry();
    if (!entry || !block)
        return kEngFailed;
    if (mask == 0)
        return commit(block->ints[0], *entry);
    Exchange e{*entry, *block, points, tipValues, shankValues};
    setGroups(e, mask);
    return 0;
}

// Fills the block from the current entry. The block is also input: bit 4 reads the kind from
// ints[4] and bit 17 the letter from ints[15], so the caller sets these first.
int guiGetCurToollistData(uint32_t mask, tagGUIPackParams* block, double* points, std::vector<double>* tipValues,
                          std::vector<double>* shankValues)
{
    CEngineLockGuard guard;
    tagToolList* entry = toolCurrentEntry();
    if (!entry || !block)
        return kEngFailed;
    // The groups add to these counters, so they start from 0 on each call.
    for (int counter : {kCountInts, kCountFloats, kCountDoubles, kCountTexts, kCountWords})
        block->leadInts[counter] = 0;
    Exchange e{*entry, *block, points, tipValues, shankValues};
    for (const Group& g : kGroups)
        if (g.get && chosen(mask, g.bit))
            g.get(e);
    return 0;
}

// Reads the dimensions of a tool other than the current entry. Just ints[4] is needed as input;
// `points` may be null, and no counters are set.
void toolExchangeGetDimensions(tagToolList& tool, tagGUIPackParams& block, double* points)
{
    Exchange e{tool, block, points, nullptr, nullptr};
    getDimensions(e);
}

// Same setters as for a real entry, applied to the preview tool. Mask 0 does nothing here: there
// is no commit, so views and offset tables are not touched.
void guiSetPreviewToolParam(uint32_t mask, tagGUIPackParams* block, double* points, std::vector<double>* tipValues,
                            std::vector<double>* shankValues)
{
    CEngineLockGuard guard;
    if (!block || mask == 0)
        return;
    Exchange e{toolPreviewTool(), *block, points, tipValues, shankValues};
    setGroups(e, mask);
}
