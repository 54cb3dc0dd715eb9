// Removing material without cutting: a whole tile, or the chain at one height on both
// boards of a tile.
#include "tilestock/bass_record.h"
#include "tilestock/board_bars.h"

SL_API int slEraseBassTile(SLbass* stock, int tile)
{
    if (!BassHasStore(stock) || tile < 0 || tile > stock->pTiles->nTileCount)
        return static_cast<int>(kSlErrGeneral);
    if (tile > 0) {
        for (int set = 0; set < 2; ++set)
            BassBoard(stock, set, tile)->clearAsErased();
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
    BassBarVector* boards[2] = {BassBoard(stock, 0, tile), BassBoard(stock, 1, tile)};
    const bool held = !boards[0]->empty() || !boards[1]->empty();
    for (BassBarVector* board : boards)
        BassEraseChainAt(*board, static_cast<uint32_t>(z));
    // the erase took the tile's last material: nothing of it begins inside the tile
    if (held && boards[0]->empty() && boards[1]->empty())
        for (BassBarVector* board : boards)
            board->clearAsErased();
    BassMarkTileEdited(*stock->pTiles, tile, column, row);
    return static_cast<int>(kSlOk);
}
