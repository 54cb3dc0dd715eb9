// Collision of a facet set moving along a straight line with the stock: the set is tested
// at evenly spaced places along the move, against the tile stock or, when the stock keeps
// profile facets, against them (a hit on facets that are not current is confirmed on
// rebuilt ones).
#include <cmath>

#include "sl_bass.h"
#include "sl_bass_collision.h"
#include "sl_collision_query.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "stockcut/clearance_checks.h"
#include "txl_stock.h"

namespace {

constexpr double kMoves = 1e-4;         // a shorter move in every axis is tested at its end only
constexpr long kMaxSteps = 100000;       // places tested along one move at most

tagSLm4x4s PlacedAt(const tagSLm4x4s& placement, txpos p)
{
    tagSLm4x4s to;
    slM4x4pTransn(&to, p.x, p.y, p.z);
    return slM4x4Concate(placement, to);
}

// The box the set sweeps from start to end.
Box SweptBox(const tagfacets* facets, const tagSLm4x4s& placement, txpos start, txpos end)
{
    Box box;
    txpos lo{}, hi{};
    if (slGetMinMaxFacets(&lo, &hi, facets) != 0)
        return box;
    for (const txpos at : {start, end}) {
        const tagSLm4x4s m = PlacedAt(placement, at);
        for (int c = 0; c < 8; ++c)
            box.Add(slMultiM4x4(txpos{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z}, &m));
    }
    return box;
}

class MoveTest {
public:
    MoveTest(TXLstock* stock, tagfacets* facets, const tagSLm4x4s& placement, bool tileMode, double tolerance)
        : stock_(stock), facets_(facets), placement_(placement), tileMode_(tileMode), tolerance_(tolerance)
    {
    }

    long At(txpos p)
    {
        const tagSLm4x4s m = PlacedAt(placement_, p);
        if (tileMode_)
            return slColBassXFacets(stock_->bass, facets_, &m, tolerance_);
        long r = AgainstProfile(m);
        if (r > 0 && stock_->facetsCurrent == 0) {
            if (const long rebuilt = txlUpdateStockRvlFacet(stock_))
                return rebuilt;
            r = AgainstProfile(m);
        }
        return r;
    }

private:
    long AgainstProfile(const tagSLm4x4s& m)
    {
        tagSLm4x4s identity;
        slM4x4pReset(&identity);
        return slCollisionFacetsXFacets(stock_->profileFacets, facets_, &identity, &m, tolerance_);
    }

    TXLstock* stock_;
    tagfacets* facets_;
    const tagSLm4x4s& placement_;
    bool tileMode_;
    double tolerance_;
};

} // namespace

TXL_API long txlLinColStockXFacets(TXLstock* stock, tagfacets* facets, txpos start, txpos end,
                                   const tagSLm4x4s* placement, long forceTile, double tolerance)
{
    if (!stock || !stock->bass || !facets || !placement)
        return kTxlErrArgument;
    const bool tileMode = forceTile != 0 || !stock->profileFacets;
    const double halfTile = slGetBassTileSize(stock->bass) / 2;
    if (tileMode || !(tolerance > 0))
        tolerance = halfTile;
    if (!(tolerance > 0))
        return kTxlErrArgument; // an unformed tile stock gives no step
    start = slvec::Sub(start, stock->settingPos);
    end = slvec::Sub(end, stock->settingPos);
    const Box box = SweptBox(facets, *placement, start, end);
    if (box.min.x > box.max.x || !StockMeets(stock->bass, box, 0))
        return 0;
    const txpos move = slvec::Sub(end, start);
    long n = 0;
    if (std::fabs(move.x) >= kMoves || std::fabs(move.y) >= kMoves || std::fabs(move.z) >= kMoves) {
        const double places = std::floor(slvec::Length(move) / tolerance) + 1;
        n = places < kMaxSteps ? static_cast<long>(places) : kMaxSteps;
    }
    MoveTest test(stock, facets, *placement, tileMode, tolerance);
    for (long k = 1; k <= n; ++k)
        if (const long r = test.At(slvec::Add(start, slvec::Scale(move, static_cast<double>(k) / n))))
            return r;
    return test.At(end);
}
