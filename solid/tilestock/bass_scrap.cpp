// Scrap removal: a flood over the tile grid from the picked tile, spreading across a tile
// border only where the tile's boards say its material reaches that border, emptying each
// tile it visits and marking it changed for the tree refit and the Z map.
#include <vector>

#include "sl_bass_analysis.h"
#include "tilestock/bass_record.h"

namespace {

constexpr uint8_t kPositive = 1, kNegative = 2;

// The border directions that one board's bars reach: a full-width bar reaches both, a
// partial one the side its sign names.
uint8_t Reach(const BassBarVector* board)
{
    uint8_t found = 0;
    if (!board)
        return found;
    for (const BassBar& b : *board) {
        if (b.Position() == kBassFullWidth)
            found |= kPositive | kNegative;
        else
            found |= (b.Aux & kBarSign) ? kNegative : kPositive;
        if (found == (kPositive | kNegative))
            break;
    }
    return found;
}

// Layers of one board that span the board's full width; `mark` carries over between the
// two boards of a tile and is cleared only where a layer ends.
int FullLayers(const BassBarVector* board, double zStep, double tileSize, bool& mark)
{
    int count = 0;
    if (!board)
        return 0;
    for (uint32_t i = 0; i < board->size(); ++i) {
        const BassBar& e = (*board)[i];
        if (!mark && e.Position() == kBassFullWidth)
            mark = true;
        if (e.Aux & (kBarWall | kBarUpperSolid))
            continue;
        const bool last = i + 1 == board->size();
        if (last || (double((*board)[i + 1].Z()) - e.Z()) * zStep >= tileSize) {
            count += mark ? 1 : 0;
            mark = false;
        }
    }
    return count;
}

bool HasMaterial(const SLbass* stock, int32_t tile)
{
    return !BassBoard(stock, 0, tile)->empty() || !BassBoard(stock, 1, tile)->empty();
}

} // namespace

SL_API bool slIsValidBassScrap(SLbass* stock)
{
    if (!BassHasStore(stock))
        return stock != nullptr;
    const BassTiles& tiles = *stock->pTiles;
    bool mark = false;
    for (int32_t t = 1; t <= tiles.nTileCount; ++t) {
        const int x = FullLayers(BassBoard(stock, 0, t), tiles.dZStep, stock->dTileSize, mark);
        const int y = FullLayers(BassBoard(stock, 1, t), tiles.dZStep, stock->dTileSize, mark);
        if (x > 1 && y > 1)
            return false;
    }
    return true;
}

SL_API long slEraseScrapPartBass(SLbass* stock, long x, long y)
{
    if (!BassHasStore(stock))
        return kSlErrGeneral;
    BassTiles& tiles = *stock->pTiles;
    const int32_t nx = tiles.nTileCntX, ny = tiles.nTileCntY;
    if (x < 0 || y < 0 || x >= nx || y >= ny)
        return kSlErrGeneral;
    std::vector<bool> visited(static_cast<size_t>(tiles.nTileCount) + 1, false);
    std::vector<int32_t> stack{BassTileNumber(tiles, static_cast<int32_t>(x), static_cast<int32_t>(y))};
    while (!stack.empty()) {
        const int32_t t = stack.back();
        stack.pop_back();
        const int32_t column = (t - 1) % nx, row = (t - 1) / nx;
        const uint8_t alongX = Reach(BassBoard(stock, 0, t)), alongY = Reach(BassBoard(stock, 1, t));
        const struct {
            bool reached;
            int32_t column, row;
        } steps[4] = {{(alongX & kPositive) != 0, column + 1, row},
                      {(alongY & kPositive) != 0, column, row + 1},
                      {(alongX & kNegative) != 0, column - 1, row},
                      {(alongY & kNegative) != 0, column, row - 1}};
        for (const auto& s : steps) {
            if (!s.reached || s.column < 0 || s.row < 0 || s.column >= nx || s.row >= ny)
                continue;
            const int32_t n = BassTileNumber(tiles, s.column, s.row);
            if (!visited[n] && HasMaterial(stock, n))
                stack.push_back(n);
        }
        if (HasMaterial(stock, t)) {
            BassBoard(stock, 0, t)->clearAsErased();
            BassBoard(stock, 1, t)->clearAsErased();
            BassMarkTileEdited(tiles, t, column, row);
        }
        visited[t] = true;
    }
    return kSlOk;
}

SL_API long slCountBassParts(SLbass* stock)
{
    if (!BassHasStore(stock))
        return 0;
    const BassTiles& tiles = *stock->pTiles;
    const int32_t nx = tiles.nTileCntX, ny = tiles.nTileCntY;
    std::vector<bool> visited(static_cast<size_t>(tiles.nTileCount) + 1, false);
    auto reachOf = [&](int32_t t) {
        // set-0 reach in the low two bits (+x, -x), set-1 reach above them (+y, -y)
        return static_cast<uint8_t>(Reach(BassBoard(stock, 0, t)) | (Reach(BassBoard(stock, 1, t)) << 2));
    };
    long parts = 0;
    std::vector<int32_t> stack;
    for (int32_t first = 1; first <= tiles.nTileCount; ++first) {
        if (visited[first] || !HasMaterial(stock, first))
            continue;
        ++parts;
        visited[first] = true;
        stack.assign(1, first);
        while (!stack.empty()) {
            const int32_t t = stack.back();
            stack.pop_back();
            const int32_t column = (t - 1) % nx, row = (t - 1) / nx;
            const uint8_t here = reachOf(t);
            // the direction bit from t towards the neighbour, and the neighbour's back towards t
            const struct {
                uint8_t out, back;
                int32_t column, row;
            } steps[4] = {{kPositive, kNegative, column + 1, row},
                          {kPositive << 2, kNegative << 2, column, row + 1},
                          {kNegative, kPositive, column - 1, row},
                          {kNegative << 2, kPositive << 2, column, row - 1}};
            for (const auto& s : steps) {
                if (s.column < 0 || s.row < 0 || s.column >= nx || s.row >= ny)
                    continue;
                const int32_t n = BassTileNumber(tiles, s.column, s.row);
                if (visited[n] || !HasMaterial(stock, n))
                    continue;
                // joined when either side's material reaches the shared border, so that the
                // count does not depend on which tile the walk starts from
                if (!(here & s.out) && !(reachOf(n) & s.back))
                    continue;
                visited[n] = true;
                stack.push_back(n);
            }
        }
    }
    return parts;
}
