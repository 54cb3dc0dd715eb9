// The levelled profile of the current milling tool and its holder that the height-grid
// stocks cut with: up to 89 levels up the tool axis from the tip, each a 24-point ring,
// an enclosing hexagon and the outline's normals above and below the level.
#pragma once
#include <cstdint>

constexpr int kProfileLevels = 89;
constexpr int kProfileRing = 24;
constexpr int kProfileHex = 6;
constexpr int16_t kLevelPlain = 0;
constexpr int16_t kLevelCorner = 10;
constexpr int16_t kLevelArcStep = 20;

struct CutToolProfile {
    int32_t levelCount;
    int32_t edgeLevel;
    int32_t tipEnd;
    int32_t holderStart;
    double ring[kProfileLevels][2 * kProfileRing];
    double ringNormalAbove[kProfileLevels][2 * kProfileRing];
    double ringNormalBelow[kProfileLevels][2 * kProfileRing];
    double z[kProfileLevels];
    double sinAbove[kProfileLevels];
    double sinBelow[kProfileLevels];
    double cornerStepDegrees;
    int16_t levelKind[kProfileLevels];
    double hexRing[kProfileLevels][2 * kProfileHex];
    double hexNormalAbove[kProfileLevels][2 * kProfileHex];
    double hexNormalBelow[kProfileLevels][2 * kProfileHex];
    double hexZ[kProfileLevels];
    double hexSinAbove[kProfileLevels];
    double hexSinBelow[kProfileLevels];
    CutToolProfile* cuttingSections;
    CutToolProfile* axialSections;
    CutToolProfile* next;
    CutToolProfile* holderSections;
};

class tagToolList;

// The four shape values of a milling tool's record as its tool-data record carries them to
// the profile: the angle Va, the length Vl and the values Vc and Vd of its kind's rule.
struct ProfileShapeValues {
    double angle, length, c, d;
};
ProfileShapeValues toolProfileValues(const tagToolList& r);

// The engine's profile of the current tool.
CutToolProfile& toolShapeBlock();

// Most levels a user-defined outline may take (an arc takes at least five): a finer one is
// no tool the height grids can cut with.
constexpr int kUserOutlineMostLevels = 47;

// Why a user-defined tool's outline gives the height grids nothing to cut with.
enum class UserOutlineFault { kNone, kNoPoints, kTooManyLevels };
// The fault of a user-defined tool's outline as the current grid mode reads it; kNone for
// a tool of any other kind.
UserOutlineFault toolUserOutlineFault(const tagToolList& tool);

// Face mills, chamfer tools, the tapered kinds whose tool line gives no taper (ball and
// flat taper), codes of no milling kind and user-defined tools whose outline gives no
// levels: the height grids have no profile to cut with them.
bool toolHasNoGridProfile(const tagToolList& tool);

// Builds the profile of the current milling tool of the channel's motion state: 0, or -1
// when the tool has no holder record (tool levels only) or its kind has no profile.
long toolBuildCutProfile(int32_t channel, int32_t motionIndex);

// The machine definition's tool-length switch (CHANGE_TOOL with "OSG_HOLDER_LEN"): 1 when
// every milling tool reaches up to the length its H entry registers.
int16_t toolLengthTableSwitch();

// Extends the profile from its top level straight up to the length registered for the
// channel's current tool (the H entry of its tool number): -7908 when that length lies
// below the top, information 9410 when the tool was extended, nothing without a length.
void toolRingsAddLengthRow(int32_t channel);

// A point of a user-defined tool's outline: radius x, height z and the signed radius of the
// arc that ends at it (0: a straight segment).
struct ProfilePoint {
    double x = 0, z = 0, arc = 0;
    bool found = false;
};
struct udefps;

// Reads the point at `start` of the tagged outline list (pairs of entries tagged 0, each
// optionally followed by an 'R' entry) and returns the index after it. With skipNarrow,
// points narrower than `limit` are passed over. At the end of the list, or at an entry that
// is not a coordinate where one belongs, `found` stays false and `end` is returned.
int toolReadProfilePoint(const udefps* list, int start, int end, double limit, bool skipNarrow, ProfilePoint& point);

// Writes the levels of a user-defined outline from level 1 up (arcs in steps) and returns
// the last level written; the edge level is the last one at or below edgeLength. With
// skipNarrow (the three-axis grid) the outline never narrows: points narrower than the widest
// so far are passed over.
int toolRingsFromProfile(CutToolProfile& p, const udefps* list, int count, double edgeLength, bool skipNarrow);
