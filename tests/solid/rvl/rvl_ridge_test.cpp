// The ridge: the outer envelope of overlapping profile elements, checked by the volume
// of the union it encloses.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "sl_rvl_ops.h"
#include "tx_math.h"

namespace {

using Corners = std::vector<std::pair<double, double>>; // (z, x), clockwise

void AddPolygon(std::vector<tagRvlForms>* out, const Corners& zx)
{
    for (size_t i = 0; i < zx.size(); ++i) {
        tagRvlForms f{};
        f.kind = kRvlLine;
        f.start = txpos{zx[i].second, 0, zx[i].first};
        f.end = txpos{zx[(i + 1) % zx.size()].second, 0, zx[(i + 1) % zx.size()].first};
        f.attr = static_cast<int32_t>(out->size());
        out->push_back(f);
    }
}

double ChainVolume(tagRvlForms* chain)
{
    tagRvls* solid = slCreateRvl();
    solid->forms = chain;
    const double v = slVolumeRvl(solid);
    slDestroyRvl(solid);
    return v;
}

TEST(RvlRidge, EnvelopeOfOverlappingProfiles)
{
    struct Case {
        const char* name;
        std::vector<Corners> polygons;
        double volume;
    };
    const Case cases[] = {
        {"one rectangle", {{{0, 0}, {0, 5}, {10, 5}, {10, 0}}}, kPi * 25 * 10},
        {"two overlapping steps",
         {{{0, 0}, {0, 5}, {10, 5}, {10, 0}}, {{5, 0}, {5, 8}, {15, 8}, {15, 0}}},
         kPi * (25 * 5 + 64 * 10)},
        {"a swept insert: three squares along z",
         {{{0, 0}, {0, 4}, {4, 4}, {4, 0}}, {{2, 0}, {2, 4}, {6, 4}, {6, 0}}, {{4, 0}, {4, 4}, {8, 4}, {8, 0}}},
         kPi * 16 * 8},
    };
    // many elements, so that the walk's turns are looked up across the cells of its grid
    Case many{"forty squares along z, stepping up and down", {}, 0};
    for (int i = 0; i < 40; ++i) {
        const double z = 2.0 * i, x = i % 2 ? 5.0 : 4.0;
        many.polygons.push_back({{z, 0}, {z, x}, {z + 4, x}, {z + 4, 0}});
    }
    // the odd squares (radius 5) cover z 2..82 end to end, the even ones (4) stand out of
    // them only over 0..2
    many.volume = kPi * (16 * 2 + 25 * 80);
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back(many);
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        std::vector<tagRvlForms> elements;
        for (const Corners& p : c.polygons)
            AddPolygon(&elements, p);
        long result = 0;
        tagRvlForms* chain = slGetRidge(elements.data(), static_cast<long>(elements.size()), &result, 0.0001);
        ASSERT_NE(chain, nullptr) << result;
        EXPECT_GT(result, 0);
        double top = 0;
        for (const tagRvlForms& f : elements)
            top = std::fmax(top, f.start.x);
        // Starts and ends at the largest radius.
        EXPECT_EQ(chain->start.x, top);
        const tagRvlForms* last = chain;
        while (last->next)
            last = last->next;
        EXPECT_NEAR(last->end.x, chain->start.x, 1e-9);
        EXPECT_NEAR(last->end.z, chain->start.z, 1e-9);
        EXPECT_NEAR(ChainVolume(chain) / c.volume, 1, 1e-9);
    }
}

TEST(RvlRidge, OpenChainsFailWithNothingReturned)
{
    std::vector<tagRvlForms> elements;
    AddPolygon(&elements, {{0, 0}, {0, 5}, {10, 5}, {10, 0}});
    elements.pop_back(); // the axis element missing: the walk runs into a dead end
    long result = 0;
    EXPECT_EQ(slGetRidge(elements.data(), static_cast<long>(elements.size()), &result, 0.0001), nullptr);
    EXPECT_LT(result, 0);
}

} // namespace

namespace {

struct Seg {
    double z0, x0, z1, x1;
};

std::vector<tagRvlForms> Segments(const std::vector<Seg>& segs)
{
    std::vector<tagRvlForms> out;
    for (const Seg& s : segs) {
        tagRvlForms f{};
        f.start = txpos{s.x0, 0, s.z0};
        f.end = txpos{s.x1, 0, s.z1};
        out.push_back(f);
    }
    return out;
}

TEST(RvlOuterLoop, LoopsAroundUnorderedSegments)
{
    struct Case {
        const char* name;
        std::vector<Seg> segs;
        double volume;
    };
    const Case cases[] = {
        {"closed rectangle with stray inner pieces and one below the axis",
         {{100, 25, 100, 0}, {0, 0, 0, 25}, {30, 5, 60, 20}, {0, 25, 100, 25}, {100, 0, 0, 0}, {10, -3, 20, 5}},
         kPi * 625 * 100},
        {"open at the axis: the axis piece is added",
         {{0, 0, 0, 25}, {100, 25, 100, 0}, {0, 25, 100, 25}},
         kPi * 625 * 100},
        {"a step: the loop follows the concave corner",
         {{0, 0, 0, 25}, {0, 25, 50, 25}, {50, 25, 50, 10}, {50, 10, 100, 10}, {100, 10, 100, 0}},
         kPi * (625 * 50 + 100 * 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<tagRvlForms> segs = Segments(c.segs);
        int result = 0;
        tagRvlForms* loop = slGetOuterLoop(segs.data(), static_cast<int>(segs.size()), &result, 0.0001);
        ASSERT_NE(loop, nullptr) << result;
        int n = 0;
        for (const tagRvlForms* f = loop; f; f = f->next, ++n)
            EXPECT_EQ(f->attr, 3);
        EXPECT_EQ(result, n);
        // Pulled-in vertices stand on probe crossings, exact to the solver's tolerance.
        EXPECT_NEAR(ChainVolume(loop) / c.volume, 1, 1e-7);
    }
}

TEST(RvlOuterLoop, AxisPieceNeedsTwoEndsNearTheAxis)
{
    // Only one end near the axis: no axis piece, and the loop closes over the open side.
    const std::vector<tagRvlForms> segs = Segments({{0, 0, 0, 25}, {0, 25, 100, 25}, {100, 25, 100, 10}});
    int result = 0;
    tagRvlForms* loop = slGetOuterLoop(segs.data(), 3, &result, 0.0001);
    ASSERT_NE(loop, nullptr) << result;
    for (const tagRvlForms* f = loop; f; f = f->next)
        EXPECT_FALSE(f->start.x == 0 && f->end.x == 0 && f->start.z != f->end.z);
    slFreeRvlForm(loop);
}

} // namespace
