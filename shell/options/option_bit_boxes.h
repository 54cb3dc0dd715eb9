// Check boxes of an options page that each stand for one bit of an option word.
#pragma once
#include <span>

#include "form_dialog.h"

struct TxBitBox {
    UINT id;
    DWORD bit;
};

// Each box from its bit of the word, or the bits from the boxes; the word's other bits stay.
inline void TxExchangeBitBoxes(TxFormExchange& exchange, std::span<const TxBitBox> boxes, DWORD& word)
{
    for (const TxBitBox& box : boxes) {
        bool ticked = (word & box.bit) != 0;
        exchange.Check(box.id, ticked);
        word = ticked ? (word | box.bit) : (word & ~box.bit);
    }
}
