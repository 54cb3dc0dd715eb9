// Five-axis grid sections of the cut profile: an outline that only widens is one cutting
// section, a horizontal step inward starts another, the last section's top is one pitch
// above the edge level, the axial-move envelope never narrows, and a step holder mounted
// in the multi-axis grid mode is split where it steps in.
#include <cmath>
#include <memory>
#include <vector>

#include "core/engine_state.h"
#include "engine/handlers/handler_fixture.h"
#include "tools/channel_tools.h"
#include "tools/cut_profile.h"
#include "tools/cut_profile_sections.h"
#include "tools/cut_tool_setup.h"
#include "tools/tool_files.h"

namespace {

// Feeds hand-made outlines and real holders to the section splitting and checks the number,
// heights and radii of the sections. An outline is a row of levels from the tip upwards, which
// Profile turns into a CutToolProfile; the sections then hang on that profile as a linked list.
// Splitting comes first, overlapping works on the split sections, and freeing ends it. The holder
// tests go through a tool file and a tool change instead and read the shared shape block.
struct Level {
    double r, z, sinAbove, sinBelow;
    int16_t kind;
};

// The first half of a ring row holds x and the second half y, so these two are the coordinates of
// ring point 0 and their distance from the axis is the level's radius.
double Radius(const CutToolProfile& p, int i) { return std::hypot(p.ring[i][0], p.ring[i][kProfileRing]); }

// A profile whose levels 0 .. n-1 are the given ones; the edge is the last level.
std::unique_ptr<CutToolProfile> Profile(const std::vector<Level>& levels)
{
    auto p = std::make_unique<CutToolProfile>();
    for (size_t i = 0; i < levels.size(); ++i) {
        const Level& l = levels[i];
        for (int k = 0; k < kProfileRing; ++k) {
            // Point k stands at 15 * k degrees, so k = 2 is at 30; the long factor turns degrees
            // into radians.
            p->ring[i][k] = l.r * std::cos(15.0 * k * 0.017453292519943295);
            p->ring[i][kProfileRing + k] = l.r * std::sin(15.0 * k * 0.017453292519943295);
        }
        p->hexRing[i][0] = 1.2 * l.r;
        p->z[i] = p->hexZ[i] = l.z;
        p->sinAbove[i] = p->hexSinAbove[i] = l.sinAbove;
        p->sinBelow[i] = p->hexSinBelow[i] = l.sinBelow;
        p->levelKind[i] = l.kind;
    }
    // Five levels give a levelCount and holderStart of 5, so no holder level follows, and an
    // edgeLevel of 4. The list must not be empty, or the edge level would be -1.
    p->levelCount = p->holderStart = static_cast<int>(levels.size());
    p->edgeLevel = p->tipEnd = static_cast<int>(levels.size()) - 1;
    return p;
}

// A null list counts as 0, which is how a profile without sections shows.
int Count(const CutToolProfile* s)
{
    int n = 0;
    for (; s; s = s->next)
        ++n;
    return n;
}

const CutToolProfile* Last(const CutToolProfile* s)
{
    while (s && s->next)
        s = s->next;
    return s;
}

TEST(CutProfileSections, WideningOutlineIsOneSectionAndInwardStepsStartAnother)
{
    const struct {
        const char* name;
        std::vector<Level> levels;
        int sections;
    } cases[] = {
        {"widening", {{0, 0, -1, -1, 10}, {3, 0, 0, -1, 10}, {3, 5, 0.7, 0, 10}, {6, 8, 0, 0.7, 10}, {6, 20, 0, 0, 10}}, 1},
        {"step inward",
         {{0, 0, -1, -1, 10}, {6, 0, 0, -1, 10}, {6, 10, 1, 0, 10}, {3, 10, 0, 1, 10}, {3, 20, 0, 0, 10}},
         2},
    };
    for (const auto& c : cases) {
        auto p = Profile(c.levels);
        profileSplitCuttingSections(*p);
        EXPECT_EQ(Count(p->cuttingSections), c.sections) << c.name;
        // This pointer is used again after the overlap, which must therefore raise the section in
        // place: its edge goes from 20 to 20 + 0.25.
        const CutToolProfile* last = Last(p->cuttingSections);
        ASSERT_NE(last, nullptr) << c.name;
        EXPECT_DOUBLE_EQ(last->z[last->edgeLevel], 20) << c.name;
        if (c.sections == 2) {
            // The section above the step starts closed at the step's height.
            EXPECT_DOUBLE_EQ(last->z[0], 10) << c.name;
            EXPECT_EQ(Radius(*last, 0), 0) << c.name;
            EXPECT_NEAR(Radius(*last, 1), 3, 1e-12) << c.name;
        }
        profileOverlapSections(*p, 0.25);
        EXPECT_DOUBLE_EQ(last->z[last->edgeLevel], 20.25) << c.name << ": one pitch above the edge";
        profileFreeSections(*p);
        EXPECT_EQ(p->cuttingSections, nullptr);
    }
}

TEST(CutProfileSections, AxialEnvelopeNeverNarrows)
{
    auto p = Profile({{0, 0, -1, -1, 10}, {6, 0, 0, -1, 10}, {6, 10, 1, 0, 10}, {3, 10, 0, 1, 10}, {3, 20, 0, 0, 10}});
    profileBuildAxialSections(*p);
    ASSERT_NE(p->axialSections, nullptr);
    double widest = 0;
    for (const CutToolProfile* s = p->axialSections; s; s = s->next)
        for (int i = 1; i <= s->edgeLevel; ++i) {
            EXPECT_GE(Radius(*s, i), widest - 1e-9);
            widest = std::max(widest, Radius(*s, i));
        }
    EXPECT_NEAR(widest, 6, 1e-12);
    profileFreeSections(*p);
}

class CutProfileHolderSections : public HandlerBlocks {
protected:
    // The sections are freed before the cut state is overwritten, and the grid mode is switched
    // off so that it does not reach the next test.
    void TearDown() override
    {
        engState().ncEngineModeFlags &= ~kModeGridMultiAxis;
        profileFreeSections();
        toolCutState() = CutToolState{};
        HandlerBlocks::TearDown();
    }

    // Mounts T1 in the given holder through a program block, then builds the cut profile. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    int HolderSections(const char* holder)
    {
        const std::string tools = std::string("/1 ") + holder + "\nT1 FLAT 10 50 20 1 /1\n";
        EXPECT_EQ(toolLoadTolFile(0, writeFile(tools, L"tol-").c_str(), 0), kToolOk);
        run(L"T1 M06");
        EXPECT_EQ(toolBuildCutProfile(0, 0), 0);
        return Count(toolShapeBlock().holderSections);
    }
};

TEST_F(CutProfileHolderSections, StepHoldersSplitWhereTheyStepInOnlyInTheMultiAxisGrid)
{
    EXPECT_EQ(HolderSections("STEP_HOLDER 40 30 20 30"), 0) << "not in the multi-axis grid";
    engState().ncEngineModeFlags |= kModeGridMultiAxis;
    // The same holder as before, so only the mode makes the difference. Going from 40 to 20 splits
    // it, going from 20 to 40 leaves one section, and a plain holder gets no list at all.
    EXPECT_EQ(HolderSections("STEP_HOLDER 40 30 20 30"), 2);
    EXPECT_EQ(HolderSections("STEP_HOLDER 20 30 40 30"), 1);
    EXPECT_EQ(HolderSections("STD_HOLDER 40 60"), 0);
}

} // namespace
