// Board pairs: vertices from bars, the section cut and the walk over a board's chains.
#include "render/board_pairs.h"

#include "render/pair_spans.h"
#include "render/render_context.h"
#include "sl_geom_status.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kTiny = 1e-10;
constexpr double kOnCentre = 1e-4; // rows: the rounding of the vertex's projection
constexpr int32_t kSectionX = 601, kSectionY = 602, kSectionZ = 603;

const BassViewSection* activeSection(const SLbass* stock)
{
    const BassViewSection* s = stock->pTiles ? stock->pTiles->pViewSection : nullptr;
    return s && s->nActive ? s : nullptr;
}

// Colours and the two normals of the bar, turned by the pass's posture.
void facesFromBar(const tagBassView* r, BassVertex& v)
{
    const BassBar& b = *v.bar;
    v.colourAbove = b.CU;
    v.colourBelow = b.CL;
    v.compareAbove = b.AttrU;
    v.compareBelow = b.AttrL;
    v.interpolate = (b.Aux & kBarSmooth) != 0;
    v.normalAbove = BassTurnNormal(r, BassDecodeNormal(b.U));
    v.normalBelow = std::memcmp(b.U, b.L, 3) == 0 ? v.normalAbove : BassTurnNormal(r, BassDecodeNormal(b.L));
}

// The vertex's screen row at height z (Z units), moved across the board's flat face when
// `biased`, which folds the pair at the vertex's own row.
void placeRow(const SLbass* stock, const tagBassView* r, BassVertex& v, BassVertexPair& pair, uint32_t z, bool biased)
{
    const double zStep = stock->pTiles->dZStep;
    v.world.z = z * zStep + stock->BassOriginInWorld.z;
    v.z = static_cast<int32_t>(z);
    v.screen.z = pair.screenBase.z + z * r->zDepthStep;
    if (pair.presetRows) {
        // Seen along the vertical axis every height of the board falls on the walked row.
        v.screen.y = v.row = pair.presetRow;
        v.rowFraction = 0;
        return;
    }
    const double rowsPerLength = zStep > kTiny ? r->rowsPerZ / zStep : 0;
    double d = (v.world.z - pair.worldBase.z) * rowsPerLength + pair.screenBase.y;
    const double bias = r->sumStep.y;
    if (biased && std::fabs(bias) > kTiny) {
        const double moved = d + bias;
        if (std::floor(moved - 0.5) != std::floor(d - 0.5)) {
            pair.fold = 1;
            pair.foldRow = static_cast<int32_t>(std::floor(d - 0.5));
            pair.foldFraction = d - 0.5 - pair.foldRow;
        }
        d = moved;
    }
    v.screen.y = d;
    // Rows are sampled at their pixel centres: row k holds the exact rows from k to k + 1.
    d -= 0.5;
    // A vertex on a centre counts as just below it, GL's rule for edges through centres: the
    // row is drawn by the face above the vertex and not by the one below.
    const double centre = std::round(d);
    if (std::fabs(d - centre) <= kOnCentre)
        d = centre - kOnCentre;
    v.row = static_cast<int32_t>(std::floor(d));
    v.rowFraction = d - v.row;
}

// The bar closing its run on the walk's side carries the flat face across the board.
bool carriesFlatFace(const tagBassView* r, const BassBar& b)
{
    if (b.Aux & kBarWall)
        return false;
    return r->lowNear == 1 ? !(b.Aux & kBarLowerSolid) : r->lowNear == 0 && !(b.Aux & kBarUpperSolid);
}

void fromBarOrSection(const SLbass* stock, const tagBassView* r, BassVertex& v, BassVertexPair& pair, bool section)
{
    section ? BassSectionVertex(stock, r, v, pair) : BassVertexFromBar(stock, r, v, pair);
}

} // namespace

void BassVertexFromBar(const SLbass* stock, const tagBassView* r, BassVertex& v, BassVertexPair& pair)
{
    facesFromBar(r, v);
    v.position = v.bar->Position();
    placeRow(stock, r, v, pair, v.bar->Z(), carriesFlatFace(r, *v.bar));
}

void BassSectionNormal(BassVertex& v, const SLbass* stock, const tagBassView* r, BassVertexPair& pair)
{
    const BassViewSection* s = activeSection(stock);
    if (!s)
        return;
    v.colourAbove = v.colourBelow = static_cast<uint32_t>(s->nColour);
    pair.capMode = 1;
    const double sign = s->nReverse ? -1 : 1;
    const txpos n = s->nAxis == kSectionX ? txpos{sign, 0, 0} : txpos{0, sign, 0};
    v.normalBelow = v.normalAbove = BassTurnNormal(r, n);
}

void BassSectionVertex(const SLbass* stock, const tagBassView* r, BassVertex& v, BassVertexPair& pair)
{
    const BassViewSection* s = activeSection(stock);
    facesFromBar(r, v);
    const bool reversed = s && s->nReverse;
    if (s) {
        if (reversed) {
            v.colourBelow = static_cast<uint32_t>(s->nColour);
            v.normalBelow = BassTurnNormal(r, {0, 0, -1});
            pair.capMode = 3;
        } else {
            v.colourAbove = static_cast<uint32_t>(s->nColour);
            v.normalAbove = BassTurnNormal(r, {0, 0, 1});
            pair.capMode = 2;
        }
    }
    const bool biased = (r->lowNear == 1 && reversed) || (r->lowNear == 0 && !reversed);
    v.position = kBassFullWidth;
    placeRow(stock, r, v, pair, static_cast<uint32_t>(std::max(0L, r->sectionZ)), biased);
}

long BassMakePairVertices(const SLbass* stock, const tagBassView* r, BassVertexPair& pair)
{
    pair.fold = 0;
    pair.foldRow = 0;
    pair.foldFraction = 0;
    pair.capMode = 0;
    BassVertex &a = pair.first, &b = pair.second;
    const BassViewSection* s = activeSection(stock);
    if (s && s->nAxis == kSectionZ) {
        const long c = r->sectionZ;
        const long za = a.bar->Z(), zb = b.bar->Z();
        if (!s->nReverse) {
            if (za > c)
                return kSlErrGeneral;
            fromBarOrSection(stock, r, b, pair, zb >= c);
            BassVertexFromBar(stock, r, a, pair);
        } else {
            if (za <= c && zb < c)
                return kSlErrGeneral;
            fromBarOrSection(stock, r, a, pair, za <= c);
            BassVertexFromBar(stock, r, b, pair);
        }
        return 0;
    }
    BassVertexFromBar(stock, r, b, pair);
    BassVertexFromBar(stock, r, a, pair);
    if (s && (s->nAxis == kSectionX || s->nAxis == kSectionY) && pair.sectionNormal == 1) {
        BassSectionNormal(a, stock, r, pair);
        BassSectionNormal(b, stock, r, pair);
    }
    return 0;
}

long BassRenderBoardPairs(const SLbass* stock, tagBassView* r, BassVertexPair& pair, BassFreeRowList& list)
{
    const uint32_t n = pair.barCount;
    auto draw = [&](uint32_t i, uint32_t j) -> bool {
        pair.first = {};
        pair.second = {};
        pair.first.bar = pair.bars[i];
        pair.second.bar = pair.bars[j];
        pair.firstIndex = i;
        pair.secondIndex = j;
        if (BassMakePairVertices(stock, r, pair) != 0)
            return true;
        return BassRenderPairSpans(r, pair, list) == 0 && !BassFreeRowsEmpty(list);
    };
    if (r->lowNear == 1) {
        // A run opener is paired with the bar after it; an opener that ends the board has no
        // partner: the board breaks the chain rules.
        for (uint32_t i = 0; i < n; ++i)
            if (pair.bars[i]->Aux & kBarUpperSolid) {
                if (i + 1 >= n)
                    return kBassMalformedBoard;
                if (!draw(i, i + 1))
                    return kSlErrGeneral;
            }
        return 0;
    }
    for (uint32_t i = n; i-- > 1;)
        if ((pair.bars[i]->Aux & kBarLowerSolid) && !draw(i - 1, i))
            return kSlErrGeneral;
    return 0;
}
