// Drawing a turned stock on a headless surface: the turn's triangles counted through GL
// feedback, whole and as a cut-away quarter, and a stock without elements.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cut/turning/turning_fixtures.h"
#include "solid/support/gl_surface_fixture.h"
#include "txl_turning.h"

namespace {

class TurnDraw : public GlSurfaceTest {
protected:
    void SetUp() override
    {
        GlSurfaceTest::SetUp();
        if (IsSkipped())
            return;
        // The whole bar in view, nothing clipped away from the feedback.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-150, 150, -150, 150, -300, 300);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override
    {
        slDestroyRvl(stock_);
        GlSurfaceTest::TearDown();
    }
    // The triangles of the round drawing, or with a corner diameter that of the hexagonal bar.
    long Triangles(long flags, long cutAway, double b, double c, double hexagon = 0)
    {
        std::vector<GLfloat> buffer(1 << 20);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        if (hexagon > 0)
            EXPECT_EQ(txlShowTurnPrismStock(flags, stock_, cutAway, b, c, 0, hexagon), 0);
        else
            EXPECT_EQ(txlShowTurnRvlStock(flags, stock_, cutAway, b, c, 0), 0);
        const GLint used = glRenderMode(GL_RENDER);
        long triangles = 0;
        for (GLint i = 0; i < used;) {
            const auto token = static_cast<GLint>(buffer[static_cast<size_t>(i)]);
            if (token != GL_POLYGON_TOKEN)
                break;
            const auto n = static_cast<GLint>(buffer[static_cast<size_t>(i) + 1]);
            triangles += n == 3;
            i += 2 + 3 * n;
        }
        return triangles;
    }
    tagRvls* stock_ = nullptr;
};

TEST_F(TurnDraw, TheTurnIsDrawnWholeOrAsACutAwaySector)
{
    stock_ = turning_test::Bar(25, 100);
    stock_->stepCount = 36;
    const long whole = Triangles(1, 0, 0, 0);
    EXPECT_GE(whole, 36 * 2 * 2) << "the bar's rim and end face in every step";
    const long quarter = Triangles(1, 1, 90, 0);
    EXPECT_GT(quarter, whole / 4 - 4);
    EXPECT_LE(quarter, whole / 4 + 16) << "a quarter of the steps and the two section faces";
    // b below c runs on past 360 degrees: from 270 round to 90 is half the turn.
    EXPECT_GT(Triangles(1, 1, 90, 270), whole / 2 - 4);
    for (const tagRvlForms* f = stock_->forms; f; f = f->next)
        EXPECT_EQ(f->auxPtr, nullptr);
}

TEST_F(TurnDraw, AStockWithoutElementsDrawsNothing)
{
    stock_ = slCreateRvl();
    EXPECT_EQ(txlShowTurnRvlStock(1, stock_, 0, 0, 0, 0), 1);
    EXPECT_EQ(txlShowTurnRvlStock(1, nullptr, 0, 0, 0, 0), 1);
    EXPECT_EQ(txlShowTurnPrismStock(1, stock_, 0, 0, 0, 0, 50), 1);
    EXPECT_EQ(txlShowTurnPrismStock(1, nullptr, 0, 0, 0, 0, 50), 1);
}

// A hexagonal bar drawn whole gives as many triangles as the round one (its rim as flat
// faces, its end faces within the flats, nothing beyond them); its cut-away sector
// runs between whole multiples of 60 degrees: from 10 to 130 degrees it is 0 to 120, a third
// of the steps and the two section faces.
TEST_F(TurnDraw, AHexagonalBarIsDrawnWholeOrBetweenItsCorners)
{
    stock_ = turning_test::Bar(25, 100);
    stock_->stepCount = 36;
    const long whole = Triangles(1, 0, 0, 0, 50);
    EXPECT_EQ(whole, Triangles(1, 0, 0, 0));
    const long third = Triangles(1, 1, 130, 10, 50);
    EXPECT_GE(third, whole / 3 + 2);
    EXPECT_LE(third, whole / 3 + 16);
    EXPECT_EQ(Triangles(1, 1, 120, 0, 50), third);
}

// An element made by a thread pass of lead 2 over the bar's length: its teeth, one per lead,
// two flanks of two triangles each in every step, come over the plain surface.
TEST_F(TurnDraw, AThreadedElementIsDrawnWithItsTeeth)
{
    stock_ = turning_test::Bar(25, 100);
    stock_->stepCount = 36;
    const long plain = Triangles(1, 0, 0, 0);
    tagRvlForms* rim = nullptr;
    for (tagRvlForms* f = stock_->forms; f; f = f->next)
        if (f->start.x > 24.9 && f->end.x > 24.9)
            rim = f;
    ASSERT_NE(rim, nullptr);
    const double lead = 2;
    std::memcpy(rim->aux.bytes + 4 * sizeof(double), &lead, sizeof lead);
    const long threaded = Triangles(1, 0, 0, 0);
    EXPECT_GE(threaded - plain, 36 * 50 * 4);
    EXPECT_LE(threaded - plain, 36 * 52 * 4);
    for (const tagRvlForms* f = stock_->forms; f; f = f->next)
        EXPECT_EQ(f->auxPtr, nullptr);
}

} // namespace
