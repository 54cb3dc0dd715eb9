// Milling tools against the resolution of the works' tile stocks: a tool thinner than a
// work's tiles, or whose cutting edge is shorter than them, cannot cut that work faithfully.
#pragma once

class tagToolList;

constexpr long kMsgToolFinerThanStock = -3006;     // as an error
constexpr long kMsgEdgeShorterThanStock = -3007;   // as an error
constexpr long kMsgToolFinerThanStockWarn = -7015;
constexpr long kMsgEdgeShorterThanStockWarn = -7020;

// Reports the works too coarse for one milling tool (other tools are not checked), as
// errors or as warnings.
void wrkCheckMillToolsForStock(const tagToolList* tool, bool asError);
// The check at a tool load: tile mode only, never in a search run, as warnings while a
// continuous or single-block run goes on and as errors otherwise.
void wrkCheckLoadedToolForStock(const tagToolList* tool);
// Asks the next run reset to check the tools used since the previous reset against the
// works as they are then (after the stock's resolution changed).
void wrkRequestUsedToolCheck();
// At a run reset: the requested check of the used tools, as errors (tile mode).
void toolCheckMagazinesAtReset();
// At a run reset, after the check: the used-tool lists start empty.
void wrkFreeUsedToolLists();
