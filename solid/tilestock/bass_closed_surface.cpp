// The closed surface of a tile stock. Every tile corner is the end of up to four boards;
// the chains of one of them give the heights over which that corner lies in material. The
// corner's column (a square between the four surrounding tile centres) gets a top and a
// bottom face per interval and a wall towards each neighbour column for the heights the
// neighbour lacks. Walls are split at every height where a column around the same tile
// centre starts or ends, so faces meet edge to edge and the surface is closed. Finally each
// vertex moves from its tile centre to the mean of the outline crossings of that tile's
// boards at its height, which puts walls where the boards say the material ends.
#include "tilestock/bass_closed_surface.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>
#include <utility>

#include "sl_matrix.h"
#include "sl_vec.h"
#include "tilestock/bass_thread_pool.h"

namespace {

using Interval = std::pair<uint32_t, uint32_t>; // [low, high] in Z units
using Intervals = std::vector<Interval>;

constexpr double kPostureEpsilon = 1e-10;
// How far, in tiles, two sheets meeting on one line are moved apart.
constexpr double kSheetShift = 0.02;

bool FullBar(const BassBar& b) { return b.Position() >= kBassFullWidth; }
int32_t Length(const BassBar& b) { return std::min(b.Position(), kBassFullWidth); }
bool FromStart(const BassBar& b) { return b.Aux & kBarSign; }

// Calls visit(lower, upper) for each pair of consecutive bars of every chain of a board.
template <typename Visit>
void ForEachSegment(const BassBarVector& bars, Visit&& visit)
{
    const uint32_t n = bars.size();
    uint32_t i = 0;
    while (i < n) {
        if (!(bars[i].Aux & kBarUpperSolid)) {
            ++i;
            continue;
        }
        for (++i; i < n; ++i) {
            visit(bars[i - 1], bars[i]);
            if (!(bars[i].Aux & kBarUpperSolid)) {
                ++i;
                break;
            }
        }
    }
}

void Append(Intervals& out, uint32_t low, uint32_t high)
{
    if (high <= low)
        return;
    if (!out.empty() && out.back().second >= low)
        out.back().second = std::max(out.back().second, high);
    else
        out.emplace_back(low, high);
}

// Heights over which one end of a board lies in material: the chain segments both of whose
// bars reach that end (a full bar reaches both ends).
Intervals EndIntervals(const BassBarVector& bars, bool atStart)
{
    Intervals out;
    auto reaches = [atStart](const BassBar& b) { return FullBar(b) || FromStart(b) == atStart; };
    ForEachSegment(bars, [&](const BassBar& low, const BassBar& high) {
        if (reaches(low) && reaches(high) && (Length(low) > 0 || Length(high) > 0))
            Append(out, low.Z(), high.Z());
    });
    return out;
}

// Parts of `a` not covered by `b`; both sorted and disjoint.
Intervals Minus(const Intervals& a, const Intervals& b)
{
    Intervals out;
    for (const Interval& piece : a) {
        uint32_t from = piece.first;
        for (const Interval& cut : b) {
            if (cut.second <= from || cut.first >= piece.second)
                continue;
            if (cut.first > from)
                out.emplace_back(from, cut.first);
            from = std::max(from, cut.second);
        }
        if (from < piece.second)
            out.emplace_back(from, piece.second);
    }
    return out;
}

// The across-the-board part of a bar's face normal, (0, 0) for a floor or a top.
struct Across {
    double x = 0, y = 0;
};
Across AcrossOf(const int8_t n[3]) { return {n[0] / 127.0, n[1] / 127.0}; }
// Of a bar's two faces the one that stands most upright: the wall at a floor's edge.
Across WallFaceOf(const BassBar& b)
{
    const Across u = AcrossOf(b.U), l = AcrossOf(b.L);
    return std::hypot(u.x, u.y) >= std::hypot(l.x, l.y) ? u : l;
}

// Offset along a board, from its start, of the outline crossing at height z, in position
// units, and the wall's normal there; false when the board has no partial bar reach at
// that height. A partial bar exactly at z wins over the interpolation, so a floor meets the
// wall standing on it.
bool CrossingAt(const BassBarVector& bars, uint32_t z, double& along, Across& normal)
{
    auto offset = [](double length, bool fromStart) { return fromStart ? length : kBassFullWidth - length; };
    bool found = false;
    ForEachSegment(bars, [&](const BassBar& low, const BassBar& high) {
        for (const BassBar* b : {&low, &high}) {
            if (!found && b->Z() == z && !FullBar(*b)) {
                along = offset(Length(*b), FromStart(*b));
                normal = WallFaceOf(*b);
                found = true;
            }
        }
    });
    if (found)
        return true;
    ForEachSegment(bars, [&](const BassBar& low, const BassBar& high) {
        if (found || !(low.Z() < z && z < high.Z()) || (FullBar(low) && FullBar(high)))
            return;
        double f = static_cast<double>(z - low.Z()) / (high.Z() - low.Z());
        double length = Length(low) + f * (Length(high) - Length(low));
        along = offset(length, FromStart(FullBar(low) ? high : low));
        normal = AcrossOf(low.U);
        found = true;
    });
    return found;
}

// Where a vertex goes among the outline crossings around it. On one straight wall the
// crossings' mean lies on it. Where two walls meet (a box's corner) the mean would cut the
// corner off; the point nearest to every crossing's wall line, taken from the walls'
// normals, is the corner itself. It is used only when the walls differ clearly in
// direction and it lies within the vertex's tile, so quantised normals of one curved wall
// cannot throw a vertex off.
class CornerFit {
public:
    void Add(double x, double y, Across n)
    {
        sx_ += x, sy_ += y, ++count_;
        const double length = std::hypot(n.x, n.y);
        if (length < kUpright)
            return;
        n.x /= length, n.y /= length;
        const double offset = n.x * x + n.y * y;
        axx_ += n.x * n.x, axy_ += n.x * n.y, ayy_ += n.y * n.y;
        bx_ += n.x * offset, by_ += n.y * offset;
    }

    // Moves p to the fitted point inside the tile square from (x0, y0) with side d.
    void Place(txpos& p, double x0, double y0, double d) const
    {
        if (count_ == 0)
            return;
        p.x = sx_ / count_;
        p.y = sy_ / count_;
        // The smaller eigenvalue of the normals' matrix against the larger: how far apart
        // the walls' directions are.
        const double mean = 0.5 * (axx_ + ayy_), spread = std::hypot(0.5 * (axx_ - ayy_), axy_);
        const double determinant = axx_ * ayy_ - axy_ * axy_;
        if (mean - spread < kDistinctWalls * (mean + spread) || determinant <= 0)
            return;
        const double x = (ayy_ * bx_ - axy_ * by_) / determinant, y = (axx_ * by_ - axy_ * bx_) / determinant;
        if (x < x0 || x > x0 + d || y < y0 || y > y0 + d)
            return;
        p.x = x;
        p.y = y;
    }

private:
    // A normal shorter than this across the boards belongs to a floor or a top.
    static constexpr double kUpright = 0.5;
    // Walls less than about 57 degrees apart in direction count as one (tan² of half the angle).
    static constexpr double kDistinctWalls = 0.3;
    double sx_ = 0, sy_ = 0;
    int count_ = 0;
    double axx_ = 0, axy_ = 0, ayy_ = 0, bx_ = 0, by_ = 0;
};

// Marks a band's vertex that the band before it numbered first.
constexpr uint32_t kSharedVertex = 0x80000000u;

// The triangles of one band of node rows over the band's own vertex numbers.
struct BandMesh {
    int32_t firstRow = 0;
    std::vector<txpos> points;
    std::vector<uint64_t> keys; // of each point, see Vertex
    std::unordered_map<uint64_t, uint32_t> ids;
    std::vector<std::array<uint32_t, 3>> triangles;
    // Per point: its rank among the points new in this band, or with kSharedVertex its
    // number in the band before.
    std::vector<uint32_t> index;
    uint32_t fresh = 0;
};

class ClosedSurfaceBuilder {
public:
    ClosedSurfaceBuilder(const SLbass& stock, BassClosedSurface& out)
        : stock_(stock), tiles_(*stock.pTiles), nx_(tiles_.nTileCntX), ny_(tiles_.nTileCntY), out_(out)
    {
    }

    // Sampling, emitting and numbering run per band of rows on the worker pool; the mesh is
    // the same whatever the split (see Stitch).
    void Build()
    {
        BassThreadPool& pool = BassThreadPool::Instance();
        const int32_t bands = std::min(ny_ + 1, 4 * static_cast<int32_t>(std::max(1u, pool.Size())));
        nodes_.resize(static_cast<size_t>(nx_ + 1) * (ny_ + 1));
        bends_.resize(static_cast<size_t>(nx_) * ny_);
        pool.ForEachIndex(bands, [&](int32_t b) {
            for (int32_t j = BandStart(b, bands); j < BandStart(b + 1, bands); ++j)
                for (int32_t i = 0; i <= nx_; ++i)
                    nodes_[NodeIndex(i, j)] = NodeIntervals(i, j);
            for (int32_t r = BandStart(b, bands); r < std::min(ny_, BandStart(b + 1, bands)); ++r)
                for (int32_t c = 0; c < nx_; ++c)
                    bends_[static_cast<size_t>(r) * nx_ + c] = Bends(c, r);
        });
        std::vector<BandMesh> meshes(static_cast<size_t>(bands));
        pool.ForEachIndex(bands, [&](int32_t b) {
            BandMesh& band = meshes[static_cast<size_t>(b)];
            band.firstRow = BandStart(b, bands);
            for (int32_t j = band.firstRow; j < BandStart(b + 1, bands); ++j)
                for (int32_t i = 0; i <= nx_; ++i)
                    EmitColumn(i, j, band);
        });
        Stitch(meshes, pool);
    }

private:
    size_t NodeIndex(int32_t i, int32_t j) const { return static_cast<size_t>(j) * (nx_ + 1) + i; }
    bool TileExists(int32_t c, int32_t r) const { return c >= 0 && r >= 0 && c < nx_ && r < ny_; }
    // The first node row of band b of `bands`; band b ends where band b + 1 starts.
    int32_t BandStart(int32_t b, int32_t bands) const { return (ny_ + 1) * b / bands; }
    const BassBarVector& Board(int set, int32_t c, int32_t r) const
    {
        return *BassBoard(&stock_, set, BassTileNumber(tiles_, c, r));
    }

    // A corner is the start of its tile's boards and the far end of the boards of the tiles
    // to its left and below; it lies in material where any of them says so. A board the
    // build left without bars (a mesh edge running exactly through its end) would otherwise
    // cut a void column of no width into the solid.
    Intervals NodeIntervals(int32_t i, int32_t j) const
    {
        Intervals out;
        auto unite = [&out](const Intervals& more) {
            Intervals all;
            std::merge(out.begin(), out.end(), more.begin(), more.end(), std::back_inserter(all));
            out.clear();
            for (const Interval& piece : all)
                Append(out, piece.first, piece.second);
        };
        if (TileExists(i, j)) {
            unite(EndIntervals(Board(0, i, j), true));
            unite(EndIntervals(Board(1, i, j), true));
        }
        if (TileExists(i - 1, j))
            unite(EndIntervals(Board(0, i - 1, j), false));
        if (TileExists(i, j - 1))
            unite(EndIntervals(Board(1, i, j - 1), false));
        return out;
    }

    // Heights of the partial bar ends on the four boards that a vertex over tile centre
    // (c, r) averages: between two of them a crossing runs straight, so a wall zipped only
    // at column ends would cut across a bend (a drill's point meeting its bore) and stand
    // off the boards' outline. Sorted, without repeats.
    std::vector<uint32_t> Bends(int32_t c, int32_t r) const
    {
        std::vector<uint32_t> z;
        auto add = [&](const BassBarVector& bars) {
            for (uint32_t k = 0; k < bars.size(); ++k)
                if (!FullBar(bars[k]))
                    z.push_back(bars[k].Z());
        };
        add(Board(0, c, r));
        add(Board(1, c, r));
        if (r + 1 < ny_)
            add(Board(0, c, r + 1));
        if (c + 1 < nx_)
            add(Board(1, c + 1, r));
        std::sort(z.begin(), z.end());
        z.erase(std::unique(z.begin(), z.end()), z.end());
        return z;
    }

    const Intervals& Node(int32_t i, int32_t j) const
    {
        static const Intervals kNone;
        if (i < 0 || j < 0 || i > nx_ || j > ny_)
            return kNone;
        return nodes_[NodeIndex(i, j)];
    }

    void EmitColumn(int32_t i, int32_t j, BandMesh& band) const
    {
        const Intervals& own = Node(i, j);
        if (own.empty())
            return;
        for (const Interval& piece : own) {
            for (bool top : {true, false}) {
                const uint32_t z = top ? piece.second : piece.first;
                const uint32_t v0 = Vertex(i - 1, j - 1, z, i, j, band), v1 = Vertex(i, j - 1, z, i, j, band);
                const uint32_t v2 = Vertex(i, j, z, i, j, band), v3 = Vertex(i - 1, j, z, i, j, band);
                band.triangles.push_back({v0, top ? v1 : v2, top ? v2 : v1});
                band.triangles.push_back({v0, top ? v2 : v3, top ? v3 : v2});
            }
        }
        // Each wall runs from tile centre A to tile centre B so that A->B x up points out.
        struct Side {
            int di, dj, ac, ar, bc, br;
        };
        static constexpr Side kSides[4] = {
            {+1, 0, 0, -1, 0, 0}, {-1, 0, -1, 0, -1, -1}, {0, +1, 0, 0, -1, 0}, {0, -1, -1, -1, 0, -1}};
        for (const Side& s : kSides) {
            for (const Interval& piece : Minus(own, Node(i + s.di, j + s.dj)))
                Wall(i + s.ac, j + s.ar, i + s.bc, j + s.br, piece, i, j, band);
        }
    }

    // Heights at which any of the four columns around tile centre (c, r) starts or ends, and
    // at which an outline crossing of the tile's boards bends.
    std::vector<uint32_t> Breaks(int32_t c, int32_t r, const Interval& span) const
    {
        std::vector<uint32_t> h{span.first, span.second};
        for (int32_t dj = 0; dj < 2; ++dj)
            for (int32_t di = 0; di < 2; ++di)
                for (const Interval& piece : Node(c + di, r + dj))
                    for (uint32_t z : {piece.first, piece.second})
                        if (z > span.first && z < span.second)
                            h.push_back(z);
        if (TileExists(c, r)) {
            const std::vector<uint32_t>& bends = bends_[static_cast<size_t>(r) * nx_ + c];
            for (auto z = std::upper_bound(bends.begin(), bends.end(), span.first);
                 z != bends.end() && *z < span.second; ++z)
                h.push_back(*z);
        }
        std::sort(h.begin(), h.end());
        h.erase(std::unique(h.begin(), h.end()), h.end());
        return h;
    }

    // A wall of column (i, j) between two tile centres, zipped up their split heights.
    void Wall(int32_t ac, int32_t ar, int32_t bc, int32_t br, const Interval& span, int32_t i, int32_t j,
              BandMesh& band) const
    {
        const std::vector<uint32_t> left = Breaks(ac, ar, span), right = Breaks(bc, br, span);
        auto onLeft = [&](size_t k) { return Vertex(ac, ar, left[k], i, j, band); };
        auto onRight = [&](size_t k) { return Vertex(bc, br, right[k], i, j, band); };
        auto triangle = [&band](uint32_t a, uint32_t b, uint32_t c) { band.triangles.push_back({a, b, c}); };
        size_t a = 0, b = 0;
        while (a + 1 < left.size() || b + 1 < right.size()) {
            const bool stepRight = a + 1 >= left.size() || (b + 1 < right.size() && right[b + 1] <= left[a + 1]);
            if (stepRight) {
                triangle(onLeft(a), onRight(b), onRight(b + 1));
                ++b;
            } else {
                triangle(onLeft(a), onRight(b), onLeft(a + 1));
                ++a;
            }
        }
    }

    // Whether material fills the column just above (lo <= z < hi) or just below z.
    static bool Above(const Intervals& column, uint32_t z)
    {
        for (const Interval& piece : column)
            if (piece.first <= z && z < piece.second)
                return true;
        return false;
    }
    static bool Below(const Intervals& column, uint32_t z)
    {
        for (const Interval& piece : column)
            if (piece.first < z && z <= piece.second)
                return true;
        return false;
    }
    static bool Crosses(const Intervals& a, const Intervals& b, uint32_t z)
    {
        return Above(a, z) != Above(b, z) || Below(a, z) != Below(b, z);
    }

    static bool Touches(const Intervals& column, uint32_t z)
    {
        for (const Interval& piece : column)
            if (piece.first <= z && z <= piece.second)
                return true;
        return false;
    }

    // A board with no outline at z whose end corners still differ there: the corner columns
    // come from other boards that meet the board's own at a corner lying on the outline (a
    // drill wall through a tile corner), so the outline crosses at the end that disagrees
    // with the board. Without it the vertex would move off the board's faces.
    static bool CrossingAtEnd(const Intervals& start, const Intervals& end, const BassBarVector& bars, uint32_t z,
                              double& along)
    {
        bool solid = false;
        ForEachSegment(bars, [&](const BassBar& low, const BassBar& high) {
            solid = solid || (low.Z() <= z && z <= high.Z());
        });
        const bool startDiffers = Touches(start, z) != solid, endDiffers = Touches(end, z) != solid;
        if (startDiffers == endDiffers)
            return false;
        along = startDiffers ? 0 : kBassFullWidth;
        return true;
    }

    // The sheet that column (i, j) meets at height z on the line over tile centre (c, r):
    // 0 where the columns around the line touching z are joined through a side; when only
    // two diagonal columns touch it, each keeps its own sheet (1 + its corner), so no edge
    // gets four faces.
    int Sheet(int32_t c, int32_t r, uint32_t z, int32_t i, int32_t j) const
    {
        bool present[4];
        for (int q = 0; q < 4; ++q)
            present[q] = Touches(Node(c + (q & 1), r + (q >> 1)), z);
        const bool diagonalOnly = present[0] == present[3] && present[1] == present[2] && present[0] != present[1];
        return diagonalOnly ? 1 + (i - c) + 2 * (j - r) : 0;
    }

    // The band's number of the vertex column (i, j) has at height z on the line over tile
    // centre (c, r), taken in the order the band first asks for each.
    uint32_t Vertex(int32_t c, int32_t r, uint32_t z, int32_t i, int32_t j, BandMesh& band) const
    {
        const int sheet = Sheet(c, r, z, i, j);
        const uint64_t line = static_cast<uint64_t>(r + 1) * static_cast<uint64_t>(nx_ + 2) +
                              static_cast<uint64_t>(c + 1);
        const uint64_t key = (line << 21 | z) << 3 | static_cast<uint64_t>(sheet);
        auto [it, added] = band.ids.try_emplace(key, static_cast<uint32_t>(band.points.size()));
        if (added) {
            band.points.push_back(Place(c, r, z, sheet));
            band.keys.push_back(key);
        }
        return it->second;
    }

    int32_t RowOfKey(uint64_t key) const { return static_cast<int32_t>((key >> 24) / static_cast<uint64_t>(nx_ + 2)) - 1; }

    // The bands' vertices numbered as one pass over all rows would number them: in band order,
    // each at its first use. Column (i, j) places vertices on the tile-centre rows j - 1 and j
    // only, so a band can share vertices only with the band before it, on the row just before
    // its first, and each of those is new in that band.
    void Stitch(std::vector<BandMesh>& bands, BassThreadPool& pool)
    {
        const int32_t count = static_cast<int32_t>(bands.size());
        pool.ForEachIndex(count, [&](int32_t b) {
            BandMesh& band = bands[static_cast<size_t>(b)];
            const BandMesh* before = b > 0 ? &bands[static_cast<size_t>(b) - 1] : nullptr;
            band.index.resize(band.keys.size());
            for (size_t k = 0; k < band.keys.size(); ++k) {
                if (before && RowOfKey(band.keys[k]) == band.firstRow - 1) {
                    if (auto it = before->ids.find(band.keys[k]); it != before->ids.end()) {
                        band.index[k] = it->second | kSharedVertex;
                        continue;
                    }
                }
                band.index[k] = band.fresh++;
            }
        });
        std::vector<uint32_t> firstPoint(bands.size() + 1, 0), firstTriangle(bands.size() + 1, 0);
        for (size_t b = 0; b < bands.size(); ++b) {
            firstPoint[b + 1] = firstPoint[b] + bands[b].fresh;
            firstTriangle[b + 1] = firstTriangle[b] + static_cast<uint32_t>(bands[b].triangles.size());
        }
        out_.points.resize(firstPoint.back());
        out_.triangles.resize(firstTriangle.back());
        pool.ForEachIndex(count, [&](int32_t b) {
            const BandMesh& band = bands[static_cast<size_t>(b)];
            auto global = [&](uint32_t k) {
                const uint32_t i = band.index[k];
                return i & kSharedVertex ? firstPoint[b - 1] + bands[b - 1].index[i & ~kSharedVertex]
                                         : firstPoint[b] + i;
            };
            for (uint32_t k = 0; k < band.keys.size(); ++k)
                if (!(band.index[k] & kSharedVertex))
                    out_.points[firstPoint[b] + band.index[k]] = band.points[k];
            for (size_t t = 0; t < band.triangles.size(); ++t)
                for (int corner = 0; corner < 3; ++corner)
                    out_.triangles[firstTriangle[b] + t][corner] = global(band.triangles[t][corner]);
        });
    }

    // The vertex over tile centre (c, r) at height z, moved onto the outline and placed in
    // the stock's machine frame.
    txpos Place(int32_t c, int32_t r, uint32_t z, int sheet) const
    {
        const double d = stock_.dTileSize;
        txpos p{(c + 0.5) * d, (r + 0.5) * d, z * tiles_.dZStep};
        if (TileExists(c, r)) {
            CornerFit fit;
            // Only boards whose end corners differ in material just above or below z cross
            // the outline there; a stray partial bar elsewhere would pull vertices together.
            auto add = [&](int32_t i0, int32_t j0, bool alongX, const BassBarVector& bars) {
                const Intervals& a = Node(i0, j0);
                const Intervals& b = alongX ? Node(i0 + 1, j0) : Node(i0, j0 + 1);
                double along;
                Across normal;
                if (!Crosses(a, b, z) ||
                    (!CrossingAt(bars, z, along, normal) && !CrossingAtEnd(a, b, bars, z, along)))
                    return;
                fit.Add(i0 * d + (alongX ? along * stock_.dBarUnit : 0),
                        j0 * d + (alongX ? 0 : along * stock_.dBarUnit), normal);
            };
            add(c, r, true, Board(0, c, r));
            add(c, r, false, Board(1, c, r));
            if (r + 1 < ny_)
                add(c, r + 1, true, Board(0, c, r + 1));
            if (c + 1 < nx_)
                add(c + 1, r, false, Board(1, c + 1, r));
            fit.Place(p, c * d, r * d, d);
        }
        if (sheet > 0) {
            // Separate sheets on one line step apart towards their own corner.
            const int q = sheet - 1;
            p.x += (q & 1 ? 1 : -1) * kSheetShift * d;
            p.y += (q & 2 ? 1 : -1) * kSheetShift * d;
        }
        return ToMachine(p);
    }

    // Grid frame -> body (the grid's origin) -> posture, as cutting places its tools -> world.
    txpos ToMachine(txpos p) const
    {
        p = slvec::Add(p, stock_.BassOriginInBody);
        const bool tilted = std::fabs(stock_.dRotA) > kPostureEpsilon || std::fabs(stock_.dRotB) > kPostureEpsilon ||
                            std::fabs(stock_.dRotC) > kPostureEpsilon;
        if (tilted)
            p = slMultiM4x4(p, &stock_.MatPosture);
        return slvec::Add(p, stock_.BodyOriginInWorld);
    }

    const SLbass& stock_;
    const BassTiles& tiles_;
    const int32_t nx_, ny_;
    BassClosedSurface& out_;
    std::vector<Intervals> nodes_;
    std::vector<std::vector<uint32_t>> bends_; // per tile, see Bends
};

} // namespace

bool BassBuildTileSurface(const SLbass* stock, BassClosedSurface& out)
{
    out.points.clear();
    out.triangles.clear();
    if (!BassHasStore(stock))
        return false;
    ClosedSurfaceBuilder(*stock, out).Build();
    return true;
}

bool BassBuildClosedSurface(const SLbass* stock, BassClosedSurface& out)
{
    if (!BassBuildTileSurface(stock, out))
        return false;
    BassMergeFlatFaces(out);
    return true;
}
