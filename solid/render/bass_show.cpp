// The tile-stock display pass: render the stock into the view's images, turn a turned
// image back to the screen, smooth coarse board images and composite the result into the
// GL frame with depth and stencil; or, picking, report the tile under the pick point.
#include "glview/bass_view.h"
#include "glview/composite.h"
#include "render/make_buffer.h"
#include "sl_geom_status.h"
#include "sl_color.h"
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

// What a set's images show: the view, pass and shading that drew them and the stock as it
// was then. Zero-filled before it is written, so two keys compare byte for byte.
struct ImageKey {
    double projection[16], modelview[16], savedProjection[16], savedModelview[16];
    int32_t viewport[4], savedViewport[4];
    int32_t width, height;
    float clearColor[4];
    int64_t flags; // as wide as a pointer: the key has no padding to compare
    const SLbass* stock;
    uint64_t serial;
    tagSLm4x4s placement, posture;
    double turn[3];
    txpos origin, bodyOrigin, minInBody, maxInBody;
    BassViewSection section;
    uint64_t shading;
};

} // namespace

// The key of a set's images and the stock's change period they include.
struct SLbassKeptImage {
    ImageKey key;
    uint64_t period;
};

namespace {

ImageKey imageKey(int flags, const SLbass* stock, const SLview* view)
{
    ImageKey k;
    std::memset(&k, 0, sizeof k);
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, k.projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, k.modelview);
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::copy(viewport, viewport + 4, k.viewport);
    std::copy(view->savedProjection, view->savedProjection + 16, k.savedProjection);
    std::copy(view->savedModelview, view->savedModelview + 16, k.savedModelview);
    std::copy(view->savedViewport, view->savedViewport + 4, k.savedViewport);
    k.width = view->width;
    k.height = view->height;
    std::copy(view->clearColor, view->clearColor + 4, k.clearColor);
    k.flags = flags;
    k.stock = stock;
    k.serial = stock->pTiles->changeLog.serial;
    k.placement = stock->MatPlacement;
    k.posture = stock->MatPosture;
    k.turn[0] = stock->dRotA;
    k.turn[1] = stock->dRotB;
    k.turn[2] = stock->dRotC;
    k.origin = stock->BassOriginInWorld;
    k.bodyOrigin = stock->BodyOriginInWorld;
    k.minInBody = stock->MinInBody;
    k.maxInBody = stock->MaxInBody;
    if (const BassViewSection* section = stock->pTiles->pViewSection)
        k.section = *section;
    slGlLight();
    k.shading = slShadingDigest();
    return k;
}

// An ordinary pass may draw again only the tiles changed since the set's images were drawn
// when everything else they show is as it was: the same view (matrices, viewport, size),
// pass flags, clear colour, lighting and colour map, and the same stock, neither rewritten
// (a new grid, a load, a build step, comparison codes) nor moved, turned or sectioned
// otherwise, with its change log reaching back to the images. Any other pass draws whole.
bool keptImageHolds(const SLbassKeptImage* kept, const ImageKey& key, const SLbass* stock, int32_t changed[4])
{
    return kept && std::memcmp(&kept->key, &key, sizeof key) == 0 &&
           BassChangedSince(*stock->pTiles, kept->period, changed);
}

// The pass drew the set's images: they include every change of the period it closes.
void keepImage(SLbassViewBuf* set, const ImageKey& key, BassTiles& tiles)
{
    BassCloseChangePeriod(tiles);
    set->kept = static_cast<SLbassKeptImage*>(std::malloc(sizeof(SLbassKeptImage)));
    if (set->kept)
        *set->kept = {key, tiles.changeLog.period};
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
    SLbassViewBuf* set = view->bassViewBuf[index];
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
    flags &= ~kBassShowIncremental;
    const bool keeps = !picking && !compare;
    ImageKey key;
    int32_t changed[4];
    if (keeps) {
        key = imageKey(flags, stock, view);
        if (keptImageHolds(set->kept, key, stock, changed))
            flags |= kBassShowIncremental;
    }
    // Whatever this pass leaves in the images, they show the kept key's frame no more.
    std::free(set->kept);
    set->kept = nullptr;
    tagBassView* r = BassViewSetUp(stock, view, static_cast<uint32_t>(flags), images, compare);
    if (!r) {
        if (picking)
            stock->pTiles->bPicked = 0;
        return kSlErrGeneral;
    }
    const RecordGuard freeRecord{r};
    if (flags & kBassShowIncremental)
        BassSetChangedArea(stock, r, changed);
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
    if (keeps)
        keepImage(set, key, *stock->pTiles);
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
