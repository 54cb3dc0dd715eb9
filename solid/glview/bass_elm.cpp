// Diagnostic drawing of the tile stock's bar lists as GL lines in world coordinates: the
// position lines, outlines, corner posts and normals of every sampled tile's boards.
#include "sl_view_bass.h"
#include "tilestock/bass_record.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Walks the tile grid of a stock and draws the bars of each visited tile as GL lines, just as they
// are stored. slShowBassElm picks tiles and sets and builds a TileDrawing for one board; its board
// method pairs each bar with the next matching one in the list and hands both to pair, and all
// drawing ends in line. The flag word decides at each level what is sampled, skipped and drawn.
// The stock is only read, but a current GL context is needed.
constexpr int kSample2 = 0x2000, kSample4 = 0x4000, kSample8 = 0x8000;
constexpr int kSkipSet0 = 0x400, kSkipSet1 = 0x800, kPickNames = 0x10000;
constexpr int kCornerPost = 0x20000, kOutline = 0x40000, kPositionLines = 0x80000, kNormals = 0x100000;
constexpr uint8_t kRunBits = kBarUpperSolid | kBarLowerSolid; // 0x20 run start, 0x10 run end
constexpr uint8_t kColourCodeMarked = 6;

struct Colour {
    float r, g, b;
};
constexpr Colour kWhite = {1, 1, 1}, kGrey = {0.5f, 0.5f, 0.5f}, kMarked = {1, 0, 0}, kPlain = {0.2f, 0.6f, 1.0f};

struct TileDrawing {
    const SLbass* stock;
    int flags;
    int set;
    long column, row, tile;

    double side() const { return 1 / stock->pTiles->dInvTileSize; }

    // The world point at fraction t of the board at height h (in Z units).
    txpos at(double t, uint32_t h) const
    {
        // Set 0 boards run along X and set 1 boards along Y, so t moves only one coordinate. With
        // side 2, column 3 and t 0.5, set 0 gives x = 7 plus the origin.
        const txpos& o = stock->BassOriginInWorld;
        const double d = side(), z = h / stock->pTiles->dZScale + o.z;
        return set == 0 ? txpos{(column + t) * d + o.x, row * d + o.y, z} : txpos{column * d + o.x, (row + t) * d + o.y, z};
    }

    void line(const txpos& a, const txpos& b, const Colour& c) const
    {
        // Reloaded for every line so that a GL selection hit reports the tile's number. It has to
        // come before glBegin, after which name calls are not allowed, and it needs a name already
        // pushed on the stack.
        if (flags & kPickNames)
            glLoadName(static_cast<GLuint>(tile));
        glColor3f(c.r, c.g, c.b);
        glBegin(GL_LINES);
        glVertex3d(a.x, a.y, a.z);
        glVertex3d(b.x, b.y, b.z);
        glEnd();
    }

    void post() const
    {
        const txpos& o = stock->BassOriginInWorld;
        const txpos base = {column * side() + o.x, row * side() + o.y, o.z};
        line(base, {base.x, base.y, o.z + kBassZMax / stock->pTiles->dZScale}, kGrey);
    }

    void normals(const BassBar& bar) const
    {
        // Position counts in 1024ths from the end that kBarSign selects: 256 gives t = 0.25 with
        // the bit set and 0.75 without.
        const bool fromStart = bar.Aux & kBarSign;
        const double t = fromStart ? bar.Position() / 1024.0 : 1 - bar.Position() / 1024.0;
        const txpos p = at(t, bar.Z());
        const int8_t* normal[2] = {bar.L, bar.U};
        const Colour colour[2] = {kMarked, {0, 0, 1}};
        for (int k = 0; k < 2; ++k) {
            txpos n = {static_cast<double>(normal[k][0]), static_cast<double>(normal[k][1]),
                       static_cast<double>(normal[k][2])};
            const double squared = n.x * n.x + n.y * n.y + n.z * n.z;
            // The stored components are small integers, so they are scaled to unit length here. A
            // zero normal is left alone, which avoids a division by zero and draws a line of no
            // length.
            if (std::fabs(squared - 1) > 1e-10 && squared > 0) {
                const double length = std::sqrt(squared);
                n = {n.x / length, n.y / length, n.z / length};
            }
            const double reach = side() / 2;
            line(p, {p.x + n.x * reach, p.y + n.y * reach, p.z + n.z * reach}, colour[k]);
        }
    }

    void pair(const BassBar& b, const BassBar& n) const
    {
        const Colour cb = b.CL == kColourCodeMarked || b.CU == kColourCodeMarked ? kMarked : kPlain;
        const Colour cn = n.CL == kColourCodeMarked || n.CU == kColourCodeMarked ? kMarked : kPlain;
        if (b.Position() == kBassFullWidth && n.Position() == kBassFullWidth) {
            if (flags & kPositionLines) {
                line(at(0, b.Z()), at(1, b.Z()), cb);
                line(at(0, n.Z()), at(1, n.Z()), cn);
            }
            if (flags & kOutline) {
                if ((b.Aux & kRunBits) != kRunBits)
                    line(at(0, b.Z()), at(1, b.Z()), kWhite);
                if ((n.Aux & kRunBits) != kRunBits)
                    line(at(0, n.Z()), at(1, n.Z()), kWhite);
            }
            if (flags & kCornerPost)
                post();
            return;
        }
        // Both fractions count from the end that b's position is measured from.
        const bool fromStart = b.Aux & kBarSign;
        const double end = fromStart ? 0 : 1;
        const auto fraction = [&](const BassBar& bar) {
            return fromStart ? bar.Position() / 1024.0 : 1 - bar.Position() / 1024.0;
        };
        const txpos bp = at(fraction(b), b.Z()), np = at(fraction(n), n.Z());
        if (flags & kPositionLines) {
            line(at(end, b.Z()), bp, cb);
            line(at(end, n.Z()), np, cn);
        }
        if (flags & kCornerPost)
            post();
        if (flags & kOutline) {
            // A horizontal white line is drawn at b only if it carries the start bit alone, and at
            // n only if it carries the end bit alone; the edge joining the two positions is drawn
            // in either case.
            if ((b.Aux & kRunBits) == kBarUpperSolid)
                line(at(end, b.Z()), bp, kWhite);
            if ((n.Aux & kRunBits) == kBarLowerSolid)
                line(at(end, n.Z()), np, kWhite);
            line(np, bp, kWhite);
        }
    }

    void board(const BassBarVector& bars) const
    {
        for (uint32_t j = 0; j < bars.size(); ++j) {
            const BassBar& b = bars[j];
            if (flags & kNormals)
                normals(b);
            const BassBar* n = nullptr;
            // Set 0 accepts bars with kBarXBoard set, set 1 those without it; others are stepped
            // over. A bar with no match after it gets normals but no lines.
            for (uint32_t k = j + 1; k < bars.size() && !n; ++k)
                if (((bars[k].Aux & kBarXBoard) != 0) == (set == 0))
                    n = &bars[k];
            if (!n)
                continue;
            // b closes one run and n opens the next, so the space between them is empty and stays
            // undrawn, unless b carries the wall bit.
            const bool gap = (b.Aux & kRunBits) == kBarLowerSolid && (n->Aux & kRunBits) == kBarUpperSolid &&
                             !(b.Aux & kBarWall);
            if (!gap)
                pair(b, *n);
        }
    }
};

// The coarsest flag wins: with kSample2 and kSample8 both set the step is 8.
int sampleStep(int flags)
{
    return flags & kSample8 ? 8 : flags & kSample4 ? 4 : flags & kSample2 ? 2 : 1;
}

} // namespace

int slShowBassElm(int flags, const SLbass* stock, int tile)
{
    if (!stock)
        return 1;
    if (!BassHasStore(stock))
        return 0;
    const BassTiles& t = *stock->pTiles;
    const int step = sampleStep(flags);
    const bool bothSets = flags & kPickNames;
    for (long c = 0; c < t.nTileCntX; c += step)
        for (long r = 0; r < t.nTileCntY; r += step) {
            // A tile of 0 means no filter. The filter works on the sampled grid: with step 4 a
            // tile in column 5 is not reached, even if its number is asked for.
            const long index = BassTileNumber(t, static_cast<int32_t>(c), static_cast<int32_t>(r));
            if (tile != 0 && tile != index)
                continue;
            for (int set = 0; set < 2; ++set) {
                if (!bothSets && (flags & (set == 0 ? kSkipSet0 : kSkipSet1)))
                    continue;
                const BassBarVector* bars = BassBoard(stock, set, static_cast<int32_t>(index));
                if (bars)
                    TileDrawing{stock, flags, set, c, r, index}.board(*bars);
            }
        }
    return 0;
}
