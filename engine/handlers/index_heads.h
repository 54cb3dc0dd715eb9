// Index heads, attachments and index tables: the head's two angles and the table's three
// as the motion records last told them and the attachment mounted from the channel's
// attachment list.
#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "sl_types.h"

// Two angles closer than this are the same head or turret position.
constexpr double kHeadAngleTolerance = 1e-6;
constexpr int kTurretChannels = 12;

// A rotary axis of the head (slot 1 the first angle, slot 0 the second) or of a turret.
struct HeadAxisSlot {
    double current = 0.0, previous = 0.0, target = 0.0;
    int16_t moved = 0;
};

struct IndexHeadState {
    txpos headAngles{0, 0, 0};  // a, b, c: a is 0 after every head command
    txpos tableAngles{0, 0, 0}; // A, B, C of the index table
    std::array<HeadAxisSlot, 2> slots{};
    std::array<HeadAxisSlot, kTurretChannels> turrets{}; // each channel's turret angle; moved = rotated
    int32_t mountedIndex = -1; // the channel's attachment, -1 none
    int32_t mountedKind = 0;
    // Integer part of the G value of the last block that compensated the head's offset.
    long long autocompG = std::numeric_limits<long long>::min();
};
IndexHeadState& ncIndexHeadState();
// A run starts with no attachment mounted and head and table at 0.
void ncResetIndexHeadMotion();
// Whether the machine model's tool set of the channel follows tool and head changes: a set
// of a positive type that is no station carrier.
bool ncModelToolSetFollows(long channel);
// Mounts attachment index (-1: none) with the head at 0; a tool text such as "T5" then
// loads that tool. A missing attachment is reported and still zeroes the head.
long ncIndexHeadCommand(int32_t index, const std::wstring& toolText);
