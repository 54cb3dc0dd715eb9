// Removing material without cutting: a whole tile, or the chain at one height on both
// boards of a tile.
#include "tilestock/bass_record.h"
#include "tilestock/board_bars.h"

SL_API int slEraseBassTile(SLbass* stock, int tile)
{
    if (!BassHasStore(stock) || tile < 0 || tile > stock->pTiles->nTileCount)
        return static_cast<int>(kSlErrGeneral);
    for (int set = 0; set < 2; ++set)
        BassBoard(stock, set, tile)->clear();
    if (tile > 0) {
        BassTiles& tiles = *stock->pTiles;
        BassMarkTileEdited(tiles, tile, (tile - 1) % tiles.nTileCntX, (tile - 1) / tiles.nTileCntX);
    }
    return static_cast<int>(kSlOk);
}

SL_API int slEraseBassTileBoard(SLbass* stock, int column, int row, int z)
{
    if (!BassHasStore(stock))
        return static_cast<int>(kSlErrGeneral);
    BassTiles& tiles = *stock->pTiles;
    if (column < 0 || column >= tiles.nTileCntX || row < 0 || row >= tiles.nTileCntY ||
        static_cast<uint32_t>(z) > kBassZMax)
        return static_cast<int>(kSlErrGeneral);
    const int32_t tile = BassTileNumber(tiles, column, row);
    if (tile < 1 || tile > tiles.nTileCount)
        return static_cast<int>(kSlErrGeneral);
    for (int set = 0; set < 2; ++set)
        BassEraseChainAt(*BassBoard(stock, set, tile), static_cast<uint32_t>(z));
    BassMarkTileEdited(*stock->pTiles, tile, column, row);
    return static_cast<int>(kSlOk);
}
