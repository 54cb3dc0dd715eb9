// Tile mode's vertex pairs for span insertion, and the bars their faces take colour and
// normal from.
#include "render/tile_pairs.h"

#include "render/pair_spans.h"

#include "sl_vec.h"

#include <cmath>

uint32_t BassPairHeader(const BassTileRenderRecord& t, BassVertexPair& pair)
{
    const BassColumnJob& job = *t.job;
    const tagBassView* r = t.view;
    const SLbass* stock = t.context->stock;
    pair.tileColumn = job.tileColumn;
    pair.tileRow = job.tileRow;
    pair.tileIndex = job.tileIndex;
    const double perTile = stock->pTiles->dInvTileSize;
    pair.absColumn = job.tileColumn + static_cast<int32_t>(stock->BassOriginInWorld.x * perTile);
    pair.absRow = job.tileRow + static_cast<int32_t>(stock->BassOriginInWorld.y * perTile);
    // The near corner: quadrant 1 one step along X, 2 along both, 3 along Y.
    const long q = r->quadrant;
    const int32_t du = q == 1 || q == 2, dv = q == 2 || q == 3;
    const double gu = job.tileColumn + du, gv = job.tileRow + dv;
    pair.worldBase = {t.tileSize * gu, t.tileSize * gv, 0};
    pair.screenBase = slvec::Add(r->baseCorner, slvec::Add(slvec::Scale(r->stepX, gu), slvec::Scale(r->stepY, gv)));
    pair.pixelColumn = job.pixelColumn;
    pair.onPlane = job.rows->onPlane;
    pair.closedSide = job.rows->closedSide;
    pair.sectionState = t.sectionState;
    return t.sectionState;
}

void BassVertexSideFromBar(const tagBassView* r, BassVertex& v, const BassBar* b, bool above)
{
    v.bar = b;
    if (above) {
        v.colourAbove = b->CU;
        v.normalAbove = BassTurnNormal(r, BassDecodeNormal(b->U));
        v.compareAbove = b->AttrU;
    } else {
        v.colourBelow = b->CL;
        v.normalBelow = BassTurnNormal(r, BassDecodeNormal(b->L));
        v.compareBelow = b->AttrL;
    }
}

bool BassFillFaceColours(const BassTileRenderRecord& t, BassVertex& v, bool upper)
{
    const BassBar* chosen = nullptr;
    for (int k = 0; k < 4; ++k) {
        const BassBoardCursor& c = *t.cursors[k];
        if (!c.active)
            continue;
        const BassBar* b = upper ? *c.upper : *c.lower;
        const bool copy = (upper ? c.upper : c.lower) == &c.nearBar ? c.nearCopy : c.farCopy;
        if (!copy) {
            chosen = b;
            break;
        }
        if (!chosen)
            chosen = b;
    }
    if (!chosen)
        return false;
    BassVertexSideFromBar(t.view, v, chosen, true);
    BassVertexSideFromBar(t.view, v, chosen, false);
    return true;
}

bool BassSideMarker(const BassBoardCursor& c)
{
    return (*c.lower)->Position() == kBassFullWidthMark && (*c.upper)->Position() == kBassFullWidthMark;
}

namespace {

// The run rule takes a first row within a tenth of a row above its vertex and the last row at
// or below its vertex. Moving the vertices along their run by that tenth (and a hair) makes
// the run hold exactly the pixel centres from its lower end up to, not including, its upper
// end: the rule GL fills polygons by, so neighbouring runs and GL's own faces share no row and
// leave none out.
void alignToCentres(BassVertex& low, BassVertex& high)
{
    constexpr double kTie = 1e-4;
    const double rows = high.screen.y - low.screen.y;
    if (rows <= 0.1)
        return;
    const txpos along = slvec::Scale(slvec::Sub(high.screen, low.screen), 1 / rows);
    low.screen = slvec::Add(low.screen, slvec::Scale(along, 0.1 - kTie));
    high.screen = slvec::Sub(high.screen, slvec::Scale(along, kTie));
    for (BassVertex* v : {&low, &high}) {
        v->row = static_cast<int32_t>(std::floor(v->screen.y));
        v->rowFraction = v->screen.y - v->row;
    }
}

} // namespace

long BassEmitTilePair(const BassTileRenderRecord& t, const BassVertex& a, const BassVertex& b, int32_t faceCase,
                      uint32_t sectionState)
{
    BassVertexPair pair{};
    const bool swap = a.screen.y < b.screen.y;
    pair.first = swap ? a : b;
    pair.second = swap ? b : a;
    alignToCentres(pair.first, pair.second);
    BassPairHeader(t, pair);
    pair.faceCase = faceCase;
    pair.sectionState = sectionState;
    return BassRenderTilePairSpans(t.view, pair, *t.job->rows);
}
