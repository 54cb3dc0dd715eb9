// The user's shortcut keys of the six run-control commands: which command each key with
// Ctrl, Shift and Alt (the modifier slot Ctrl 1 + Shift 2 + Alt 4) gives, their conversion
// from and to accelerator entries, and the entries the program starts with.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "win_types.h"

// An accelerator entry: flags (0x01 virtual key, 0x02 no menu highlight, 0x04 Shift, 0x08
// Ctrl, 0x10 Alt), key code and command.
struct TxAccelEntry {
    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
    bool operator==(const TxAccelEntry&) const = default;
};

// Command id to command slot (0 to 5), in slot order.
using TxShortcutCommandMap = std::vector<std::pair<UINT, int32_t>>;
// Key code to the command slot of each modifier slot (-1 none), in the order the keys came.
using TxShortcutKeyMap = std::vector<std::pair<int32_t, std::array<int32_t, 8>>>;

constexpr int kTxMostShortcutKeys = 12;

TxShortcutCommandMap MakeShortcutCommandMap();
// The command's slot, or -1.
int32_t FindShortcutKeyEntry(const TxShortcutCommandMap& commands, UINT command);
// The entries in order into the key map (emptied first): an entry without a slot is skipped,
// and so is every entry once the map holds 12 keys; a later entry for the same key and
// modifiers replaces an earlier one.
void BuildShortcutKeyMap(const TxShortcutCommandMap& commands, const std::vector<TxAccelEntry>& entries,
                         TxShortcutKeyMap& keys);
// One entry per key and modifier slot with a command, in map order (the list emptied first).
void ShortcutKeyMapToAccel(const TxShortcutCommandMap& commands, const TxShortcutKeyMap& keys,
                           std::vector<TxAccelEntry>& entries);
// The program's own shortcuts of the six commands.
std::vector<TxAccelEntry> TxDefaultShortcutAccelerators();
// Whether two entry lists hold the same entries, whatever their order.
bool TxSameAccelerators(std::vector<TxAccelEntry> a, std::vector<TxAccelEntry> b);
// The entry as the window's key sequence, such as "Ctrl+Shift+F5".
std::string TxAccelKeySequence(const TxAccelEntry& entry);
