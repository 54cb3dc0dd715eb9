// The skip move (G31 and its kin): towards a target, stopping where the tool first touches
// a work.
#pragma once
#include <cstdint>

#include "sl_types.h"

constexpr long kMsgSkipNoAxis = -2028;
constexpr long kMsgSkipNoTouch = -7906;

struct SkipMoveSettings {
    bool warnWithoutTouch = false; // a skip move that touches nothing reports -7906
    bool keepWithoutTouch = false; // set: such a move does not store its end as the skip position
};
SkipMoveSettings& ncSkipMoveSettings();

// Where the last skip move ended (what the controllers' skip-position variables read).
struct SkipPosition {
    txpos machine{0, 0, 0};
    txpos program{0, 0, 0};
    txpos absolute{0, 0, 0};
    bool stored = false;
};
SkipPosition& ncSkipPosition();
