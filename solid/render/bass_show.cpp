// The tile-stock display pass: render the stock into the view's images, turn a turned
// image back to the screen, smooth coarse board images and composite the result into the
// GL frame with depth and stencil; or, picking, report the tile under the pick point.
#include "glview/bass_view.h"
#include "glview/composite.h"
#include "render/make_buffer.h"
#include "sl_geom_status.h"
#include "sl_image.h"
#include "sl_view_bass.h"
#include "tilestock/bass_record.h"

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double kSmoothFrom = 3; // pixels per tile step beyond which board images get blocky

// Pops the matrix the pass pushed, on every way out.
struct MatrixGuard {
    MatrixGuard() { glPushMatrix(); }
    ~MatrixGuard() { glPopMatrix(); }
    MatrixGuard(const MatrixGuard&) = delete;
    MatrixGuard& operator=(const MatrixGuard&) = delete;
};

struct RecordGuard {
    tagBassView* record;
    ~RecordGuard() { BassViewFree(record); }
};

uint32_t backgroundWord(const SLview* view)
{
    const float* c = view->clearColor;
    return static_cast<uint32_t>(static_cast<int>(c[0]) & 0xFF) | static_cast<uint32_t>(static_cast<int>(c[1]) & 0xFF) << 8 |
           static_cast<uint32_t>(static_cast<int>(c[2]) & 0xFF) << 16 | 0xFFu << 24;
}

void choosePickColumns(tagBassView* r, long c, long* first, long* last)
{
    double x = r->view->pickX, y = r->view->pickY;
    if (r->imageAngle != 0) {
        const double cs = std::cos(-r->imageAngle), sn = std::sin(-r->imageAngle);
        const double dx = x - r->screenCentre.x, dy = y - r->screenCentre.y;
        x = r->screenCentre.x + dx * cs - dy * sn - r->rotOrigin.x;
        y = r->screenCentre.y + dx * sn + dy * cs - r->rotOrigin.y;
    }
    r->pickColumn = static_cast<long>(x);
    r->pickRow = static_cast<long>(y);
    if (r->mode == kBassTileMode) {
        *first = r->pickColumn - c - 1;
        *last = r->pickColumn - c + 1;
    } else {
        *first = *last = r->pickColumn - static_cast<long>(r->pickColumnOffset.x + 0.5);
    }
}

// Turns the upright render image back into the screen rectangle.
void turnBack(tagBassView* r)
{
    const uint32_t background = backgroundWord(r->view);
    const float far = 1.0f;
    int32_t farBits;
    std::memcpy(&farBits, &far, sizeof farBits);
    const double cx = r->screenCentre.x - r->screenMin.x, cy = r->screenCentre.y - r->screenMin.y;
    slImageRot2D(reinterpret_cast<const int32_t*>(r->images.color), r->renderWidth, r->renderHeight, r->renderCentre[0],
                 r->renderCentre[1], reinterpret_cast<int32_t*>(r->images.colorRot), r->screenWidth, r->screenHeight, cx,
                 cy, -r->imageAngle, reinterpret_cast<const int32_t*>(&background));
    std::swap(r->images.color, r->images.colorRot);
    slImageRot2D(reinterpret_cast<const int32_t*>(r->images.depth), r->renderWidth, r->renderHeight, r->renderCentre[0],
                 r->renderCentre[1], reinterpret_cast<int32_t*>(r->images.depthRot), r->screenWidth, r->screenHeight, cx,
                 cy, -r->imageAngle, &farBits);
    std::swap(r->images.depth, r->images.depthRot);
}

void composite(const tagBassView* r, const uint32_t* color)
{
    const bool turned = r->imageAngle != 0;
    const txpos& at = turned ? r->screenMin : r->renderMin;
    const long width = turned ? r->screenWidth : r->renderWidth;
    const long height = turned ? r->screenHeight : r->renderHeight;
    if (r->view->depthComposite) {
        BassSetRasterPos(r->view, at.x, at.y, at.z);
        BassCompositeDepthStencil(color, r->images.depth, r->view->dumpFolder, at.x, at.y, at.z, width, height);
    } else {
        BassCompositePoints(color, r->images.depth, at.x, at.y, width, height);
    }
}

void runDirectly(void (*render)(void*), void* data) { render(data); }

std::atomic<SlBassImageRunner> g_imageRunner{runDirectly};

// The software part of a drawing pass: the comparison target's image, then the stock's.
struct ImageJob {
    SLbass* stock;
    tagBassView* record;
    BassMdlcmpView* compare;
    long first, last, c;
    bool failed = false;
};

void renderImages(void* data)
{
    ImageJob& job = *static_cast<ImageJob*>(data);
    tagBassView* r = job.record;
    if (job.compare) {
        r->compareSide = 1;
        if (MakeBuffer(job.compare->target, r, job.first, job.last, job.c) != 0) {
            job.failed = true;
            return;
        }
        r->compareSide = -1;
    }
    job.failed = MakeBuffer(job.stock, r, job.first, job.last, job.c) != 0;
}

// Renders a drawing pass's images through the runner, from a copy of the view's settings:
// whatever changes the view meanwhile, the image is of the view as the pass set it up.
bool renderDrawnImages(ImageJob& job)
{
    SLview settings = *job.record->view;
    SLview* const view = job.record->view;
    job.record->view = &settings;
    g_imageRunner.load()(renderImages, &job);
    job.record->view = view;
    return !job.failed;
}

} // namespace

void slSetBassImageRunner(SlBassImageRunner runner) { g_imageRunner = runner ? runner : runDirectly; }

int slShowBass_OLD(int flags, SLbass* stock, SLview* view, long index, BassMdlcmpView* compare)
{
    // Every image comes from the view's own set: a missing set never borrows another
    // view's images, which may have been freed with it.
    if (!stock || !stock->pTiles || !view || index < 0 || index >= kSlViewBufSets)
        return kSlErrGeneral;
    const SLbassViewBuf* set = view->bassViewBuf[index];
    if (!set || !set->color || !set->colorRot || !set->depth || !set->depthRot)
        return kSlErrGeneral;
    BassPassImages images = {set->color, set->colorRot, set->depth, set->depthRot, nullptr, nullptr};
    if (compare) {
        if (!view->mdlCmpBuf || !view->mdlCmpRotBuf || !compare->target)
            return kSlErrGeneral;
        images.mdlCmp = view->mdlCmpBuf;
        images.mdlCmpRot = view->mdlCmpRotBuf;
    }
    const bool picking = flags & kBassShowPick;
    const MatrixGuard matrix;
    tagBassView* r = BassViewSetUp(stock, view, static_cast<uint32_t>(flags), images, compare);
    if (!r) {
        if (picking)
            stock->pTiles->bPicked = 0;
        return kSlErrGeneral;
    }
    const RecordGuard freeRecord{r};
    r->bass = stock;
    r->columnStep = 1;
    const long c = static_cast<long>(r->nearCorner.x + 0.5);
    long first = r->firstColumn, last = r->lastColumn;
    if (picking) {
        choosePickColumns(r, c, &first, &last);
        stock->pTiles->bPicked = 0;
    } else {
        view->bassShowMode = static_cast<uint32_t>(r->mode);
    }

    ImageJob job{stock, r, compare, first, last, c};
    if (picking)
        renderImages(&job); // a pick pass reads the view's pick state and reports into the stock
    else if (!renderDrawnImages(job))
        return kSlErrNoMemory;
    if (job.failed)
        return kSlErrNoMemory;
    if (r->imageAngle != 0)
        turnBack(r);

    uint32_t* smoothed = nullptr;
    const double s = std::max(r->stepAbs[0], r->stepAbs[3]);
    if (r->mode == kBassBoardMode && s > kSmoothFrom) {
        const bool turned = r->imageAngle != 0;
        const long width = turned ? r->screenWidth : r->renderWidth;
        const long height = turned ? r->screenHeight : r->renderHeight;
        smoothed = static_cast<uint32_t*>(std::malloc(static_cast<size_t>(width) * height * sizeof(uint32_t)));
        if (!smoothed)
            return kSlErrGeneral;
        std::memcpy(smoothed, r->images.color, static_cast<size_t>(width) * height * sizeof(uint32_t));
        BassSmoothBlocks(smoothed, width, height, static_cast<long>(s));
    }

    if (picking) {
        if (r->pickFound) {
            stock->pTiles->bPicked = 1;
            stock->pTiles->nPickX = static_cast<int32_t>(r->pickTileColumn);
            stock->pTiles->nPickY = static_cast<int32_t>(r->pickTileRow);
            stock->pTiles->nPickZ = static_cast<int32_t>(r->pickZ);
        }
    } else {
        composite(r, smoothed ? smoothed : r->images.color);
    }
    std::free(smoothed);
    stock->pTiles->DirtyWindow[0] = -1;
    return 0;
}

int slGetBassPickUnit(const SLbass* stock, long* column, long* row, long* zUnit)
{
    if (!stock || !stock->pTiles)
        return kSlErrGeneral;
    if (!stock->pTiles->bPicked)
        return 0;
    if (column)
        *column = stock->pTiles->nPickX;
    if (row)
        *row = stock->pTiles->nPickY;
    if (zUnit)
        *zUnit = stock->pTiles->nPickZ;
    return 1;
}

int slGetBassPick(const SLbass* stock, long* column, long* row, double* z)
{
    long unit = 0;
    const int picked = slGetBassPickUnit(stock, column, row, &unit);
    if (picked == 1 && z)
        *z = stock->BassOriginInWorld.z + stock->pTiles->dZStep * unit;
    return picked;
}
