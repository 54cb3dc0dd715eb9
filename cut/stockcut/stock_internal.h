// Helpers shared by the stock object's files inside the cutting library.
#pragma once

struct TXLstock;

// Frees the profile and its facets.
void StockDropProfile(TXLstock* stock);
// Frees the tile stock, the profile and its facets; the object itself stays.
void StockDropAll(TXLstock* stock);
