// A display pass after cuts draws again only what the cuts changed, into the images the view
// kept: the images must equal a whole frame rendered from scratch, pixel for pixel, and any
// other change (view, colours, stock, an image used for something else) draws whole.
#include "glview/bass_view.h"
#include "render/make_buffer.h"
#include "sl_bass_build.h"
#include "sl_bass_pool.h"
#include "sl_bass_subtract.h"
#include "sl_color.h"
#include "sl_view_bass.h"
#include "solid/glview/view_fixture.h"
#include "solid/tilestock/subtract_test_util.h"
#include "tilestock/bass_record.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct RecordDeleter {
    void operator()(tagBassView* r) const { BassViewFree(r); }
};
using RecordPtr = std::unique_ptr<tagBassView, RecordDeleter>;

// A box cut from the 100 x 80 x 30 block: its low corner and its size.
struct Cut {
    double x, y, z, dx, dy, dz;
};

// The view a sequence looks through: plane, zoom and the picture's roll (a turned image).
struct Look {
    long plane;
    double zoom, roll;
};

class PartialRedrawTest : public DrawingViewTest {
protected:
    static constexpr long kFreshSet = 2;

    void SetUp() override
    {
        DrawingViewTest::SetUp();
        if (IsSkipped())
            return;
        slBassThreadPoolInit(3);
        ASSERT_EQ(slBuildBassViewBuf(view_, kFreshSet + 1), 0);
        map_ = slCreateColorMap();
        slColorMap(map_);
    }

    void TearDown() override
    {
        slColorMap(nullptr);
        slDestroyColorMap(map_);
        DrawingViewTest::TearDown();
    }

    // The block on tiles of tileSize (0: the default fineness), ready to be cut.
    void buildStock(double tileSize)
    {
        stock_.reset(slCreateBass());
        FacetsPtr box(slBoxFacets(100, 80, 30));
        if (tileSize > 0)
            ASSERT_EQ(slBuildSpecBassFacets(stock_.get(), box.get(), 1, txpos{0, 0, 0}, txpos{0, 0, 0}, tileSize), 0);
        else
            ASSERT_EQ(slBuildBassFacets(stock_.get(), box.get(), 1, txpos{0, 0, 0}), 0);
        slBassSubtractInit(stock_.get());
    }

    void cut(const Cut& c)
    {
        FacetsPtr tool(slBoxFacets(c.dx, c.dy, c.dz));
        Translate(tool.get(), c.x, c.y, c.z);
        slBassSubtractSync(stock_.get(), tool.get(), nullptr);
        slBassThreadPoolWait();
    }

    void look(const Look& l)
    {
        slSetViewPlane(view_, l.plane);
        slSetViewRange(view_, 100, 80, 30, 0, 0, 0);
        if (l.zoom != 1)
            slSetViewZoom(view_, l.zoom);
        slEndDraw(view_, 0);
        ASSERT_EQ(slBeginDraw(view_, 1), 1);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0); // lit faces: the images hold their colours as well as their depths
        RollPicture(l.roll);
    }

    // A display pass into image set `set` (0, 1; kFreshSet holds whole frames).
    int show(int flags = 0, long set = 0) { return slShowBass_OLD(flags, stock_.get(), view_, set, nullptr); }

    // A whole frame from scratch into kFreshSet; the record says where its upright image lies.
    RecordPtr wholeFrame(uint32_t flags)
    {
        const SLbassViewBuf* set = view_->bassViewBuf[kFreshSet];
        RecordPtr r(BassViewSetUp(stock_.get(), view_, flags,
                                  {set->color, set->colorRot, set->depth, set->depthRot, nullptr, nullptr}, nullptr));
        if (r) {
            r->columnStep = 1;
            EXPECT_EQ(MakeBuffer(stock_.get(), r.get(), r->firstColumn, r->lastColumn,
                                 static_cast<long>(r->nearCorner.x + 0.5)),
                      0);
        }
        return r;
    }

    // The pixels of the shown set's upright image that differ from the whole frame's.
    long differingPixels(const tagBassView& whole, long set = 0) const
    {
        const SLbassViewBuf* shown = view_->bassViewBuf[set];
        const SLbassViewBuf* fresh = view_->bassViewBuf[kFreshSet];
        const bool turned = whole.imageAngle != 0;
        const uint32_t* a = turned ? shown->colorRot : shown->color;
        const uint32_t* b = turned ? fresh->colorRot : fresh->color;
        const float* da = turned ? shown->depthRot : shown->depth;
        const float* db = turned ? fresh->depthRot : fresh->depth;
        long differing = 0;
        for (long i = 0; i < whole.renderPixels; ++i)
            differing += a[i] != b[i] || std::memcmp(&da[i], &db[i], sizeof(float)) != 0;
        return differing;
    }

    BassPtr stock_;
    tagColorMap* map_ = nullptr;
};

// One step of a sequence: a cut, or a new view before the next cut.
struct Step {
    bool newView;
    Look view;
    Cut cut;
};

Step cutStep(Cut c) { return {false, {}, c}; }
Step viewStep(Look l) { return {true, l, {}}; }

struct Sequence {
    const char* name;
    Look view;
    std::vector<Step> steps;
};

const Look kIso{3, 1, 0};

const std::vector<Sequence> kSequences = {
    {"pocket, then slots through the near faces that uncover the tiles behind",
     kIso,
     {cutStep({30, 20, 20, 40, 30, 10}), cutStep({-1, -1, 5, 102, 4, 26}), cutStep({-1, -1, 8, 4, 82, 23}),
      cutStep({40, 30, 0, 6, 6, 31})}},
    {"cuts at the block's corners, which lie at the image's edges",
     kIso,
     {cutStep({-1, -1, 20, 6, 6, 11}), cutStep({95, 75, 10, 6, 6, 21}), cutStep({95, -1, 0, 6, 6, 31}),
      cutStep({-1, 75, 25, 6, 6, 6})}},
    {"zoomed past the window: cuts where the block leaves it",
     {3, 3, 0},
     {cutStep({-1, -1, 20, 10, 10, 11}), cutStep({45, 35, 15, 10, 10, 16}), cutStep({90, 70, 5, 11, 11, 26})}},
    {"a turned image",
     {3, 1, 25},
     {cutStep({30, 20, 20, 40, 30, 10}), cutStep({-1, 10, 10, 30, 5, 21}), cutStep({60, -1, 22, 5, 82, 9})}},
    {"seen from above",
     {0, 1, 0},
     {cutStep({30, 20, 20, 40, 30, 10}), cutStep({-1, -1, 25, 8, 8, 6})}},
    {"the view changes between cuts",
     kIso,
     {cutStep({30, 20, 20, 40, 30, 10}), viewStep({1, 1, 0}), cutStep({10, -1, 10, 10, 20, 21}),
      viewStep({3, 1, 15}), cutStep({70, 50, 15, 10, 10, 16}), viewStep(kIso), cutStep({20, 60, 25, 5, 5, 6})}},
};

TEST_F(PartialRedrawTest, RedrawAfterEachCutEqualsAWholeFrame)
{
    for (const double tileSize : {0.0, 1.0}) {
        const uint32_t flags = tileSize > 0 ? kBassShowTileMode : 0;
        for (const Sequence& sequence : kSequences) {
            SCOPED_TRACE(std::string(sequence.name) + (tileSize > 0 ? ", tile mode" : ", board mode"));
            buildStock(tileSize);
            look(sequence.view);
            ASSERT_EQ(show(static_cast<int>(flags)), 0);
            for (size_t k = 0; k < sequence.steps.size(); ++k) {
                SCOPED_TRACE("step " + std::to_string(k));
                const Step& step = sequence.steps[k];
                if (step.newView)
                    look(step.view);
                else
                    cut(step.cut);
                ASSERT_EQ(show(static_cast<int>(flags)), 0);
                const RecordPtr whole = wholeFrame(flags);
                ASSERT_NE(whole, nullptr);
                EXPECT_EQ(differingPixels(*whole), 0);
            }
        }
    }
}

TEST_F(PartialRedrawTest, ImagesOfOneStockInTwoSetsEachTakeEveryCutSinceTheyWereDrawn)
{
    buildStock(0);
    look(kIso);
    ASSERT_EQ(show(0, 0), 0);
    ASSERT_EQ(show(0, 1), 0);
    const std::vector<Cut> cuts = {{30, 20, 20, 40, 30, 10}, {-1, -1, 5, 102, 4, 26}, {60, 50, 0, 6, 6, 31}};
    // Set 1 is drawn after every cut, set 0 after the last only: its redraw takes in the
    // cuts that set 1's passes logged.
    for (const Cut& c : cuts) {
        cut(c);
        ASSERT_EQ(show(0, 1), 0);
    }
    ASSERT_EQ(show(0, 0), 0);
    const RecordPtr whole = wholeFrame(0);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(differingPixels(*whole, 0), 0);
    EXPECT_EQ(differingPixels(*whole, 1), 0);
}

// What happens between two passes, and whether the second keeps the first's pixels where no
// tile changed.
struct Between {
    const char* name;
    std::function<void()> change;
    bool kept;
};

TEST_F(PartialRedrawTest, OnlyAnUnchangedViewAndStockKeepTheImage)
{
    constexpr int kChangedEntry = 200;
    const std::vector<Between> cases = {
        {"nothing", [] {}, true},
        {"a cut far from the marked pixel", [this] { cut({90, 70, 20, 11, 11, 11}); }, true},
        {"the view turned", [this] { look({3, 1, 10}); }, false},
        {"the clear colour", [this] { view_->clearColor[1] = 7; }, false},
        {"a colour of the map", [this] { slChangeColorMap(map_, kChangedEntry, 1, 2, 3); }, false},
        {"the stock built again", [this] { buildStock(0); }, false},
        {"the stock moved", [this] { stock_->BassOriginInWorld.x += 1e-9; }, false},
        {"a pick pass", [this] { show(kBassShowPick); }, false},
        {"the pass's flags", [this] { show(kBassShowTranslucent); }, false},
    };
    for (const Between& c : cases) {
        SCOPED_TRACE(c.name);
        buildStock(0);
        look(kIso);
        const float background[4] = {view_->clearColor[0], view_->clearColor[1], view_->clearColor[2],
                                     view_->clearColor[3]};
        ASSERT_EQ(show(), 0);
        // Mark the pixel showing the block's top near its origin corner.
        GLdouble model[16], projection[16], x, y, z;
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        ASSERT_EQ(gluProject(5, 5, 30, model, projection, viewport, &x, &y, &z), GL_TRUE);
        const RecordPtr whole = wholeFrame(0);
        ASSERT_NE(whole, nullptr);
        const long pixel = (static_cast<long>(y) - static_cast<long>(whole->renderMin.y)) * whole->renderWidth +
                           static_cast<long>(x) - static_cast<long>(whole->renderMin.x);
        ASSERT_GE(pixel, 0);
        ASSERT_LT(pixel, whole->renderPixels);
        constexpr uint32_t kMark = 0xFF123456u;
        view_->bassViewBuf[0]->color[pixel] = kMark;

        c.change();
        ASSERT_EQ(show(), 0);
        EXPECT_EQ(view_->bassViewBuf[0]->color[pixel] == kMark, c.kept);
        std::copy(background, background + 4, view_->clearColor);
        slSetDefaultColorMap(map_);
    }
}

} // namespace
