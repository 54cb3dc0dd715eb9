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

// The engine's profile of the current tool.
CutToolProfile& toolCutProfile();

// Builds the profile of the current milling tool of the channel's motion state: 0, or -1
// when the tool has no holder record (tool levels only) or its kind has no profile.
long toolBuildCutProfile(int32_t channel, int32_t motionIndex);
