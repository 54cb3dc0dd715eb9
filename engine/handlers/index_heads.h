// Index heads, attachments and index tables: the head's two angles and the table's three
// as the motion records last told them, the attachment mounted on each channel, and the
// attachment entries a channel can mount.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sl_types.h"

// Attachment kinds; bit 0x20000000 marks universal heads, whose rotary axes are machine
// axes driven by axis words.
constexpr int32_t kAttachStandardHead1 = 1;
constexpr int32_t kAttachStandardHead2 = 2;
constexpr int32_t kAttachUniversalBit = 0x20000000;

// One attachment a channel can mount: its kind and the three component files.
struct AttachmentEntry {
    int32_t kind = 0;
    std::array<std::wstring, 3> componentFiles;
};

// A rotary axis of the head (slot 1 the first angle, slot 0 the second).
struct HeadAxisSlot {
    double current = 0.0, previous = 0.0, target = 0.0;
    int16_t moved = 0;
};

struct IndexHeadState {
    txpos headAngles{0, 0, 0};  // a, b, c: a is 0 after every head command
    txpos tableAngles{0, 0, 0}; // A, B, C of the index table
    std::array<HeadAxisSlot, 2> slots{};
    int32_t mountedIndex = -1; // the channel's attachment, -1 none
    int32_t mountedKind = 0;
};
IndexHeadState& ncIndexHeadState();
// The attachments of a channel by index; empty until an attachment list is read.
std::vector<AttachmentEntry>& ncChannelAttachments(int channel);
// A run starts with no attachment mounted and head and table at 0.
void ncResetIndexHeads();
// Mounts attachment index (-1: none) with the head at 0; a tool text such as "T5" then
// loads that tool. A missing attachment is reported and still zeroes the head.
long ncIndexHeadCommand(int32_t index, const std::wstring& toolText);
