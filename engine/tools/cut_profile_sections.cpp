// Five-axis grid sections of the cut profile (see the header).
#include "tools/cut_profile_sections.h"
#include "tx_math.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

// One tolerance serves heights, radii and normal sines: values closer than this count as equal,
// which is how steps at one height and smooth joins are recognised.
constexpr double kEps = 1e-10;
constexpr int16_t kKindClosedBottom = 0;

// A ring keeps its 24 x values first and its 24 y values after them, so point 0 is entries 0 and
// 24; its distance from the axis stands for the whole ring.
double Radius(const CutToolProfile& p, int i)
{
    return std::hypot(p.ring[i][0], p.ring[i][kProfileRing]);
}

double HexRadius(const CutToolProfile& p, int i)
{
    return std::hypot(p.hexRing[i][0], p.hexRing[i][kProfileHex]);
}

// Rewrites x and y only; heights, normals and sines stay as they were. Steps of 15 and 60 degrees
// close the circle with 24 and 6 points: with r = 10, point 6 lies at 90 degrees, so entry 6
// becomes about 0 and entry 30 becomes 10.
void SetRadius(CutToolProfile& p, int i, double r, double hex)
{
    for (int k = 0; k < kProfileRing; ++k) {
        p.ring[i][k] = r * std::cos(15.0 * k * kDegToRad);
        p.ring[i][kProfileRing + k] = r * std::sin(15.0 * k * kDegToRad);
    }
    for (int k = 0; k < kProfileHex; ++k) {
        p.hexRing[i][k] = hex * std::cos(60.0 * k * kDegToRad);
        p.hexRing[i][kProfileHex + k] = hex * std::sin(60.0 * k * kDegToRad);
    }
}

// Covers each per-level array of the record. An array added to CutToolProfile has to be copied
// here too, or a section would keep the source's values of level k instead of level j.
void CopyLevel(CutToolProfile& to, int k, const CutToolProfile& from, int j)
{
    std::copy_n(from.ring[j], 2 * kProfileRing, to.ring[k]);
    std::copy_n(from.ringNormalAbove[j], 2 * kProfileRing, to.ringNormalAbove[k]);
    std::copy_n(from.ringNormalBelow[j], 2 * kProfileRing, to.ringNormalBelow[k]);
    to.z[k] = from.z[j];
    to.sinAbove[k] = from.sinAbove[j];
    to.sinBelow[k] = from.sinBelow[j];
    to.levelKind[k] = from.levelKind[j];
    std::copy_n(from.hexRing[j], 2 * kProfileHex, to.hexRing[k]);
    std::copy_n(from.hexNormalAbove[j], 2 * kProfileHex, to.hexNormalAbove[k]);
    std::copy_n(from.hexNormalBelow[j], 2 * kProfileHex, to.hexNormalBelow[k]);
    to.hexZ[k] = from.hexZ[j];
    to.hexSinAbove[k] = from.hexSinAbove[j];
    to.hexSinBelow[k] = from.hexSinBelow[j];
}

// Zeroed normals with a sine of -1 describe a face that looks straight down the tool axis,
// matching the -90 degrees of NormalAngle.
void CloseBelow(CutToolProfile& s, int k)
{
    std::fill_n(s.ringNormalBelow[k], 2 * kProfileRing, 0.0);
    std::fill_n(s.hexNormalBelow[k], 2 * kProfileHex, 0.0);
    s.sinBelow[k] = s.hexSinBelow[k] = -1.0;
}

// Keeps the sections in the order they were made, which profileOverlapSections relies on when it
// compares a section with the one before it.
void Append(CutToolProfile*& head, CutToolProfile* record)
{
    CutToolProfile** tail = &head;
    while (*tail)
        tail = &(*tail)->next;
    *tail = record;
}

void FreeList(CutToolProfile*& head)
{
    while (head) {
        CutToolProfile* next = head->next;
        delete head;
        head = next;
    }
}

// A section record of levels first .. last of p, appended to list; returns its last level.
CutToolProfile* CopySection(const CutToolProfile& p, CutToolProfile*& list, int first, int last)
{
    std::unique_ptr<CutToolProfile> s(new (std::nothrow) CutToolProfile(p));
    if (!s)
        return nullptr;
    // The copy took over p's list pointers; the lists stay p's to free, so the section must not
    // keep them.
    s->cuttingSections = s->axialSections = s->holderSections = s->next = nullptr;
    // Level 0 came with the copy, so a section from the tip copies from level 1 on. A higher
    // section gets a new level 0 and shifts down: levels 5 to 8 become 1 to 4, with levelCount 5
    // and edgeLevel 4.
    int from = first == 0 ? 1 : first;
    if (first > 0) {
        // A closed bottom at the section's first height.
        SetRadius(*s, 0, 0.0, 0.0);
        std::fill_n(s->ringNormalAbove[0], 2 * kProfileRing, 0.0);
        std::fill_n(s->hexNormalAbove[0], 2 * kProfileHex, 0.0);
        CloseBelow(*s, 0);
        s->sinAbove[0] = s->hexSinAbove[0] = -1.0;
        s->levelKind[0] = kKindClosedBottom;
        s->z[0] = p.z[first];
        s->hexZ[0] = p.hexZ[first];
        // Two levels at one height form a flat step that the new bottom already covers, so the
        // first is left out: with 5 and 6 at one height, levels 6 to 8 become 1 to 3.
        if (first + 1 <= last && std::fabs(p.z[first + 1] - p.z[first]) < kEps)
            from = first + 1;
    }
    int k = 0;
    for (int j = from; j <= last && k + 1 < kProfileLevels; ++j)
        CopyLevel(*s, ++k, p, j);
    if (first > 0 && k >= 1)
        CloseBelow(*s, 1);
    // An open top: the normals above the last level are those below it.
    std::copy_n(s->ringNormalBelow[k], 2 * kProfileRing, s->ringNormalAbove[k]);
    std::copy_n(s->hexNormalBelow[k], 2 * kProfileHex, s->hexNormalAbove[k]);
    s->sinAbove[k] = s->sinBelow[k];
    s->hexSinAbove[k] = s->hexSinBelow[k];
    s->levelCount = k + 1;
    // The whole section counts as cutting edge; the holder callers set both values back to 0.
    s->edgeLevel = s->tipEnd = k;
    s->holderStart = 0;
    CutToolProfile* made = s.release();
    Append(list, made);
    return made;
}

// Where the section that starts at level a ends: at a corner where the outline turns inward
// or after a shrinking arc, and before a horizontal step inward (skip set).
int SectionEnd(const CutToolProfile& p, int a, int end, bool& skip)
{
    skip = false;
    bool shrinking = false;
    double widest = Radius(p, a);
    for (int i = a + 1;; ++i) {
        // Leaving here keeps the read of level i + 1 below within end.
        if (i >= end)
            return end;
        // Levels at the starting height belong to the section's flat bottom and cannot end it.
        if (std::fabs(p.z[i] - p.z[a]) < kEps)
            continue;
        const double r = Radius(p, i);
        // Equal sines on both sides mean a smooth run, not a corner. An arc step narrower than the
        // widest level so far is remembered, so the next corner ends the section even where the
        // outline turns outward.
        if (std::fabs(p.sinAbove[i] - p.sinBelow[i]) < kEps) {
            if (p.levelKind[i] == kLevelArcStep && r < widest)
                shrinking = true;
            widest = std::max(widest, r);
            continue;
        }
        widest = std::max(widest, r);
        const double next = Radius(p, i + 1);
        // With radii 0, 10, 10, 6, 6 at heights 0, 0, 20, 20, 40, the search from level 0 stops at
        // level 2 and sets skip, so the next section starts at level 3 with radius 6.
        if (r >= next && std::fabs(p.z[i] - p.z[i + 1]) < kEps) {
            skip = true;
            return i;
        }
        if (next < r - kEps || shrinking)
            return i;
    }
}

void Split(CutToolProfile& p, CutToolProfile*& list, int first, int end, bool holder)
{
    // SectionEnd returns a level above a, so the loop always advances. Without skip both
    // neighbours share level i. The records are added to what the list already holds, and nothing
    // is added when first is not below end.
    for (int a = first; a < end;) {
        bool skip = false;
        const int i = SectionEnd(p, a, end, skip);
        CutToolProfile* s = CopySection(p, list, a, i);
        if (s && holder) {
            s->edgeLevel = s->tipEnd = 0;
        }
        a = skip ? i + 1 : i;
    }
}

// The normal angle (degrees) of the outline from level a to level b.
double NormalAngle(const CutToolProfile& p, int a, int b)
{
    // A vertical wall gives 0, a 45 degree widening cone -45 and a 45 degree narrowing one 45;
    // flat steps give -90 going outward and 90 going inward.
    const double dz = p.z[b] - p.z[a], dr = Radius(p, b) - Radius(p, a);
    if (std::fabs(dz) < 1e-7)
        return dr >= 0 ? -90.0 : 90.0;
    return std::atan2(dz, dr) / kDegToRad - 90.0;
}

} // namespace

void profileFreeSections(CutToolProfile& p)
{
    FreeList(p.cuttingSections);
    FreeList(p.axialSections);
    FreeList(p.holderSections);
}

void profileFreeSections()
{
    profileFreeSections(toolShapeBlock());
}

CutToolProfile* profileCopySection(CutToolProfile& p, int first, int last)
{
    return CopySection(p, p.cuttingSections, first, last);
}

CutToolProfile* profileCopyHolderSection(CutToolProfile& p, int first, int last)
{
    CutToolProfile* s = CopySection(p, p.holderSections, first, last);
    if (s)
        s->edgeLevel = s->tipEnd = 0;
    return s;
}

void profileSplitCuttingSections(CutToolProfile& p)
{
    Split(p, p.cuttingSections, 0, std::min(p.edgeLevel, kProfileLevels - 1), false);
}

void profileSplitHolderSections(CutToolProfile& p)
{
    // levelCount is a count while edgeLevel is an index, hence the 1 taken off: 12 levels end at
    // level 11.
    Split(p, p.holderSections, p.holderStart, std::min(p.levelCount, kProfileLevels) - 1, true);
}

// Moves the level along the line through both levels, so the slope is kept. A level at z 0, radius
// 5 with its neighbour at z 10, radius 10 and a pitch of 1 goes to z -1, radius 4.5. A cone that
// would run past the axis stops at radius 0, and two levels at one height give no direction, so
// nothing moves.
void profileExtendSectionEnd(CutToolProfile& s, int level, int neighbour, double pitch)
{
    const double dz = s.z[level] - s.z[neighbour];
    if (std::fabs(dz) < kEps)
        return;
    const double sg = dz > 0 ? pitch : -pitch;
    const double dr = Radius(s, level) - Radius(s, neighbour);
    double r = Radius(s, level), hex = HexRadius(s, level);
    if (std::fabs(dr) >= kEps) {
        r += sg / std::tan(std::atan2(dz, dr));
        const double hdz = s.hexZ[level] - s.hexZ[neighbour], hdr = hex - HexRadius(s, neighbour);
        if (std::fabs(hdz) >= kEps && std::fabs(hdr) >= kEps)
            hex += sg / std::tan(std::atan2(hdz, hdr));
    }
    s.z[level] += sg;
    s.hexZ[level] += sg;
    SetRadius(s, level, std::max(r, 0.0), std::max(hex, 0.0));
}

void profileOverlapSections(CutToolProfile& p, double pitch)
{
    const CutToolProfile* previous = nullptr;
    for (CutToolProfile* s = p.cuttingSections; s; s = s->next) {
        // Level 0 of a later section is its closed bottom, so its outline starts at level 1 and
        // needs level 2 for the slope. Each call moves the levels again, so one split takes one
        // call.
        if (previous && s->levelCount > 2 && Radius(*previous, previous->edgeLevel) >= Radius(*s, 1))
            profileExtendSectionEnd(*s, 1, 2, pitch);
        if (!s->next && s->edgeLevel > 0)
            profileExtendSectionEnd(*s, s->edgeLevel, s->edgeLevel - 1, pitch);
        previous = s;
    }
}

void profileBuildAxialSections(CutToolProfile& p)
{
    std::unique_ptr<CutToolProfile> envelope(new (std::nothrow) CutToolProfile(p));
    if (!envelope)
        return;
    CutToolProfile& e = *envelope;
    // The envelope may itself end up in p's axial list, so it must not carry p's list pointers
    // along.
    e.cuttingSections = e.axialSections = e.holderSections = e.next = nullptr;
    const int last = std::min(p.edgeLevel, kProfileLevels - 1);
    double widest = 0;
    int widestLevel = 0;
    for (int i = 0; i <= last; ++i) {
        const double r = Radius(p, i);
        if (r >= widest - kEps) {
            widest = std::max(widest, r);
            widestLevel = i;
            continue;
        }
        // Inside the widest ring so far: the level moves out to it; the outline keeps the
        // height at which it comes back out.
        SetRadius(e, i, widest, HexRadius(e, widestLevel));
        // Radii 0, 10, 6, 12 become 0, 10, 10, 12. The moved level is no arc step any more: the
        // new kind gets its sines recomputed below and keeps SectionEnd from seeing a shrinking
        // arc.
        e.levelKind[i] = kLevelCorner;
    }
    for (int i = 1; i <= last; ++i) {
        if (e.levelKind[i] == kLevelArcStep)
            continue;
        const double below = NormalAngle(e, i - 1, i);
        // The top level has nothing above it; repeating the lower angle keeps it from looking like
        // a corner.
        const double above = i < last ? NormalAngle(e, i, i + 1) : below;
        e.sinBelow[i] = e.hexSinBelow[i] = std::sin(below * kDegToRad);
        e.sinAbove[i] = e.hexSinAbove[i] = std::sin(above * kDegToRad);
    }
    // The old axial list is freed only after the split, and stays in place when the envelope could
    // not be allocated. An edge level of 0 gives no sections, and then the envelope passes into
    // p's ownership.
    CutToolProfile* sections = nullptr;
    Split(e, sections, 0, last, false);
    FreeList(p.axialSections);
    if (sections)
        p.axialSections = sections;
    else
        p.axialSections = envelope.release();
}
