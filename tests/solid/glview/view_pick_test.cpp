#include "solid/glview/view_fixture.h"

#include <thread>
#include <vector>

namespace {

struct NamedQuad {
    GLuint name;
    double z;
};

void drawNamed(void* arg)
{
    for (const NamedQuad& q : *static_cast<std::vector<NamedQuad>*>(arg)) {
        glLoadName(q.name);
        GlViewTest::quad(-24, -24, 24, 24, q.z);
    }
}

TEST_F(GlViewTest, PickReturnsTheNearerOfTwoQuads)
{
    // Drawn in both orders: the depth decides, not the drawing order.
    for (std::vector<NamedQuad> quads : {std::vector<NamedQuad>{{1, 0}, {2, 10}}, {{2, 10}, {1, 0}}}) {
        ASSERT_EQ(slBeginPick(view_, 55, 45), 0);
        drawNamed(&quads);
        EXPECT_EQ(slEndPick(view_), 2);
        slEndDraw(view_, 0);
    }
    EXPECT_EQ(view_->pickX, 55);
    EXPECT_EQ(view_->pickY, 55);
}

TEST_F(GlViewTest, PickAwayFromEverythingFindsNothing)
{
    std::vector<NamedQuad> quads = {{1, 0}};
    for (auto [x, y] : {std::pair{5, 5}, std::pair{500, -20}}) {
        ASSERT_EQ(slBeginPick(view_, x, y), 0);
        drawNamed(&quads);
        EXPECT_EQ(slEndPick(view_), 0) << x << ", " << y;
        slEndDraw(view_, 0);
    }
}

TEST_F(GlViewTest, ManyHitsUnderTheCursorStillGiveTheNearest)
{
    // 300 records overflow the first selection buffer; the pick draws again with more room.
    std::vector<NamedQuad> quads;
    for (GLuint k = 1; k <= 300; ++k)
        quads.push_back({k, static_cast<double>((k * 37) % 300)});
    GLuint best = 0;
    double bestZ = -1;
    for (const NamedQuad& q : quads)
        if (q.z > bestZ)
            bestZ = q.z, best = q.name;
    // On a fresh thread the selection buffer is at its first size, so the retry is exercised.
    int plain = -1, retried = -1;
    std::thread([&] {
        if (slBeginPick(view_, 50, 50) == 0) {
            drawNamed(&quads);
            plain = slEndPick(view_);
        }
        retried = slPickView(view_, 50, 50, drawNamed, &quads);
        slEndDraw(view_, 0);
    }).join();
    EXPECT_EQ(plain, 0) << "the hits were expected to overflow the first buffer";
    EXPECT_EQ(retried, static_cast<int>(best));
}

} // namespace
