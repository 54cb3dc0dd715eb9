// Drawing tools on a headless GL surface: what a tool with its holder colours, seen from
// the side in an orthographic view of one pixel per millimetre, against its silhouette.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cut/fixtures/tool_fixtures.h"
#include "cut/tooldata/tool_file_test_util.h"
#include "plat_draw_surface.h"
#include "sl_color.h"
#include "txl_biteshape.h"
#include "txl_tool.h"
#include "txl_toolshape.h"

namespace {

constexpr int kSize = 128;
constexpr double kLeft = -64, kBottom = -9; // world x and z of the surface's lower left corner

// The side silhouette of FLAT D10 L50 in a STD holder 40 x 60; the holder's polygon lies
// around its circle, so its half width is taken at the corners.
struct Silhouette {
    bool tool, holder;
    bool Inside(double x, double z, double margin) const
    {
        const double holderHalf = 20 / std::cos(5 * 3.141592653589793 / 180);
        const bool inTool = std::fabs(x) <= 5 + margin && z >= -margin && z <= 50 + margin;
        const bool inHolder = std::fabs(x) <= holderHalf + margin && z >= 50 - margin && z <= 110 + margin;
        return (tool && inTool) || (holder && inHolder);
    }
};

class ToolDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        surface_ = platCreatePbufferSurface(kSize, kSize, &error);
        if (!surface_ || !surface_->MakeCurrent())
            GTEST_SKIP() << "no headless GL context here: " << error;
        map_ = slCreateColorMap();
        slChangeColorMap(map_, 4, 255, 0, 0);
        slChangeColorMap(map_, 5, 0, 255, 0);
        slChangeColorMap(map_, 6, 0, 0, 255);
        slColorMap(map_);
        holder_.id = 12;
        holder_.kind = kHolderStd;
        holder_.values[holder_.valueCount++] = 40;
        holder_.values[holder_.valueCount++] = 60;
        tool_.holderNo = 12;
        ASSERT_EQ(txlBuildToolShape(&tool_, &holder_, 1, 0, 36), 0);
    }
    void TearDown() override
    {
        slColorMap(nullptr);
        slDestroyColorMap(map_);
        if (surface_)
            surface_->Done();
    }

    // Draws with the flags looking along +y (z up) and reads the pixels back: true where
    // something was drawn.
    std::vector<bool> Draw(long flags) { return Draw(flags, &tool_); }
    std::vector<bool> Draw(long flags, tagToolList* tool)
    {
        const std::vector<unsigned char> rgba = Render([&] { EXPECT_EQ(txlShowToolEx(flags, tool, 4, 5, 6), 0); });
        std::vector<bool> drawn(kSize * kSize);
        for (int i = 0; i < kSize * kSize; ++i)
            drawn[i] = rgba[4 * i] | rgba[4 * i + 1] | rgba[4 * i + 2];
        return drawn;
    }

    // The RGBA pixels of what draw puts into the side view.
    std::vector<unsigned char> Render(const std::function<void()>& draw)
    {
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(kLeft, kLeft + kSize, kBottom, kBottom + kSize, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotated(-90, 1, 0, 0);
        draw();
        glFinish();
        std::vector<unsigned char> rgba(4 * kSize * kSize);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    // Pixels drawn outside the silhouette grown by a pixel, and pixels left empty inside it
    // shrunk by a pixel.
    void ExpectSilhouette(const std::vector<bool>& drawn, const Silhouette& s)
    {
        int outside = 0, missing = 0, count = 0;
        for (int row = 0; row < kSize; ++row) {
            for (int col = 0; col < kSize; ++col) {
                const double x = kLeft + col + 0.5, z = kBottom + row + 0.5;
                const bool on = drawn[row * kSize + col];
                count += on;
                outside += on && !s.Inside(x, z, 1);
                missing += !on && s.Inside(x, z, -1);
            }
        }
        EXPECT_GT(count, 0);
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(missing, 0);
    }

    std::unique_ptr<PlatDrawSurface> surface_;
    tagColorMap* map_ = nullptr;
    tagHolderList holder_{};
    tagToolList tool_ = MillingTool(kToolFlat, 10, 50, 20);
};

TEST_F(ToolDisplay, ToolAndHolderColourTheirSilhouetteOnly)
{
    const struct {
        long flags;
        Silhouette silhouette;
    } cases[] = {
        {19, {true, true}},  // tool and holder, shaded
        {3, {true, true}},   // the same in lines: outlines only, so only the outside is checked
        {2, {false, true}},  // the holder alone
        {0x11, {true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        const std::vector<bool> drawn = Draw(c.flags);
        if (c.flags & 0x10) {
            ExpectSilhouette(drawn, c.silhouette);
            continue;
        }
        int outside = 0;
        for (int row = 0; row < kSize; ++row)
            for (int col = 0; col < kSize; ++col)
                outside += drawn[row * kSize + col] && !c.silhouette.Inside(kLeft + col + 0.5, kBottom + row + 0.5, 1);
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(ToolDisplay, FaceMillDrawsItsInsertRingAndShank)
{
    // a round insert of 10 whose outermost point is at radius 24, on a shank 40 x 50 from z 5
    ToolFileFixture file;
    ASSERT_EQ(file.Read("T15 FACEMILL CIRCLE 10\n<    FACEMILLSHANKTYPE_1 40 50\n<    FACEMILLSHANK_POSZ 5\n"
                        "<    FACEMILLTIP_POSX 24\n"),
              0);
    tagToolList* mill = file.magazine()->toolList;
    ASSERT_NE(mill, nullptr);
    ASSERT_EQ(mill->BuildShapeEx(), 0);
    const auto at = [](const std::vector<bool>& drawn, double x, double z) {
        return static_cast<bool>(drawn[static_cast<int>(z - kBottom) * kSize + static_cast<int>(x - kLeft)]);
    };
    const std::vector<bool> drawn = Draw(0x11, mill);
    EXPECT_TRUE(at(drawn, 0.5, 30.5)) << "the shank";
    EXPECT_TRUE(at(drawn, 22.5, 4.5)) << "the insert ring beyond the shank";
    EXPECT_FALSE(at(drawn, 22.5, 30.5)) << "beside the shank";
    EXPECT_FALSE(at(drawn, 0.5, 60.5)) << "above the shank";
    int outside = 0;
    for (int row = 0; row < kSize; ++row)
        for (int col = 0; col < kSize; ++col) {
            const double x = kLeft + col + 0.5, z = kBottom + row + 0.5;
            outside += drawn[row * kSize + col] && (std::fabs(x) > 25 || z < -1 || z > 56);
        }
    EXPECT_EQ(outside, 0);
    const std::vector<bool> holderOnly = Draw(0x12, mill);
    EXPECT_EQ(std::count(holderOnly.begin(), holderOnly.end(), true), 0) << "no holder built";
}

// The outline of a face mill: the profile on both sides of the axis, the insert in the edge
// colour (colour 6 when its lines do not join the shank's) and the shank in the shank
// colour, with the three reference points in the shank colour over it.
TEST_F(ToolDisplay, FaceMillOutlineShowsBothSidesOfItsProfile)
{
    enum Colour { kNone, kRed, kGreen, kBlue, kOther };
    const auto colourAt = [](const std::vector<unsigned char>& rgba, int col, int row) {
        const unsigned char* p = &rgba[4 * (row * kSize + col)];
        if (!(p[0] | p[1] | p[2]))
            return kNone;
        if (p[0] == 255 && !p[1] && !p[2])
            return kRed;
        if (!p[0] && p[1] == 255 && !p[2])
            return kGreen;
        return !p[0] && !p[1] && p[2] == 255 ? kBlue : kOther;
    };
    // whether the colour is drawn within a pixel of the world point (x, z)
    const auto near = [&](const std::vector<unsigned char>& rgba, double x, double z, Colour c) {
        const int col = static_cast<int>(std::floor(x - kLeft)), row = static_cast<int>(std::floor(z - kBottom));
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                if (colourAt(rgba, col + dc, row + dr) == c)
                    return true;
        return false;
    };
    const struct {
        const char* name;
        double tipPosX;
        Colour tipColour;
    } cases[] = {
        {"joined", 24, kRed},
        {"the insert beyond the shank's reach: not joined", 30, kBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolFileFixture file;
        const std::string text = "T15 FACEMILL CIRCLE 10\n<    FACEMILLSHANKTYPE_1 40 50\n<    FACEMILLSHANK_POSZ 5\n"
                                 "<    FACEMILLTIP_POSX " + std::to_string(c.tipPosX) + "\n";
        ASSERT_EQ(file.Read(text), 0);
        tagToolList* mill = file.magazine()->toolList;
        ASSERT_NE(mill, nullptr);
        ASSERT_EQ(mill->BuildShapeEx(), 0);
        const std::vector<unsigned char> rgba = Render([&] { txlShowToolOutlineEx(mill, 4, 5); });
        EXPECT_TRUE(near(rgba, -c.tipPosX, 5, c.tipColour)) << "the insert's outermost point left of the axis";
        EXPECT_TRUE(near(rgba, 20, 30, kGreen)) << "the shank's side right of the axis";
        EXPECT_TRUE(near(rgba, -20, 30, kGreen)) << "the shank's side left of the axis";
        EXPECT_TRUE(near(rgba, -10, 55, kGreen)) << "the shank's top";
        EXPECT_TRUE(near(rgba, c.tipPosX, 0, kGreen)) << "the point at the insert's reach";
        EXPECT_FALSE(near(rgba, 10, 30, kGreen) || near(rgba, -10, 30, kGreen)) << "inside the shank: lines only";
        int outside = 0, others = 0, wrongTip = 0;
        for (int row = 0; row < kSize; ++row)
            for (int col = 0; col < kSize; ++col) {
                const double x = kLeft + col + 0.5, z = kBottom + row + 0.5;
                const Colour at = colourAt(rgba, col, row);
                outside += at != kNone && (std::fabs(x) > c.tipPosX + 3 || z < -4 || z > 57);
                others += at == kOther;
                wrongTip += at == (c.tipColour == kRed ? kBlue : kRed);
            }
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(others, 0);
        EXPECT_EQ(wrongTip, 0);
    }
    const auto drawsNothing = [&](tagToolList* record) {
        const std::vector<unsigned char> rgba = Render([&] { txlShowToolOutlineEx(record, 4, 5); });
        for (int i = 0; i < kSize * kSize; ++i)
            if (rgba[4 * i] | rgba[4 * i + 1] | rgba[4 * i + 2])
                return false;
        return true;
    };
    EXPECT_TRUE(drawsNothing(&tool_)) << "a classic tool has no outline";
    EXPECT_TRUE(drawsNothing(nullptr));
}

TEST_F(ToolDisplay, ToolsWithoutASolidAndNullInsertsDrawNothing)
{
    tool_.DeleteShape();
    const std::vector<bool> drawn = Draw(19);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), true), 0);
    EXPECT_EQ(txlShowToolEx(19, nullptr, 1, 2, 3), 0);
    EXPECT_EQ(txlShowBite(19, nullptr, 1, 2), 0);
    EXPECT_EQ(txlSetBiteColor(nullptr, 1, 2), kTxlErrArgument);
    tagBiteShape* insert = txlCreateBiteShape();
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(txlSetBiteColor(insert, 300, 7), kTxlOk);
    EXPECT_EQ(insert->insertColor, 300);
    EXPECT_EQ(insert->holderColor, 7);
    txlDestroyBiteShape(insert);
}

} // namespace
