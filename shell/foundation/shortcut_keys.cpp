// The shortcut keys' maps and conversions.
#include "foundation/shortcut_keys.h"
#include "foundation/shell_status.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr BYTE kVirtKey = 0x01, kNoInvert = 0x02, kShift = 0x04, kControl = 0x08, kAlt = 0x10;
constexpr int kSlotCtrl = 1, kSlotShift = 2, kSlotAlt = 4;

} // namespace

TxShortcutCommandMap MakeShortcutCommandMap()
{
    return {{32833, 0}, {32832, 1}, {32831, 2}, {32830, 3}, {33087, 4}, {32856, 5}};
}

int32_t FindShortcutKeyEntry(const TxShortcutCommandMap& commands, UINT command)
{
    for (const auto& [id, slot] : commands)
        if (id == command)
            return slot;
    return kShellNoIndex;
}

void BuildShortcutKeyMap(const TxShortcutCommandMap& commands, const std::vector<TxAccelEntry>& entries,
                         TxShortcutKeyMap& keys)
{
    keys.clear();
    for (const TxAccelEntry& entry : entries) {
        const int32_t slot = FindShortcutKeyEntry(commands, entry.cmd);
        if (slot < 0 || keys.size() >= kTxMostShortcutKeys)
            continue;
        const int modifiers = ((entry.fVirt & kControl) ? kSlotCtrl : 0) | ((entry.fVirt & kShift) ? kSlotShift : 0) |
                              ((entry.fVirt & kAlt) ? kSlotAlt : 0);
        auto found = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first == entry.key; });
        if (found == keys.end()) {
            std::array<int32_t, 8> none;
            none.fill(-1);
            found = keys.insert(keys.end(), {entry.key, none});
        }
        found->second[modifiers] = slot;
    }
}

void ShortcutKeyMapToAccel(const TxShortcutCommandMap& commands, const TxShortcutKeyMap& keys,
                           std::vector<TxAccelEntry>& entries)
{
    entries.clear();
    for (const auto& [key, slots] : keys)
        for (int modifiers = 0; modifiers < 8; ++modifiers) {
            if (slots[modifiers] < 0)
                continue;
            TxAccelEntry entry;
            entry.fVirt = static_cast<BYTE>(kVirtKey | kNoInvert | ((modifiers & kSlotCtrl) ? kControl : 0) |
                                            ((modifiers & kSlotShift) ? kShift : 0) |
                                            ((modifiers & kSlotAlt) ? kAlt : 0));
            entry.key = static_cast<WORD>(key);
            for (const auto& [id, slot] : commands)
                if (slot == slots[modifiers])
                    entry.cmd = static_cast<WORD>(id);
            entries.push_back(entry);
        }
}

std::vector<TxAccelEntry> TxDefaultShortcutAccelerators()
{
    // F5 runs, Shift+F5 stops, F10 runs one block
    return {{kVirtKey | kNoInvert, 0x74, 32832}, {kVirtKey | kNoInvert | kShift, 0x74, 32833},
            {kVirtKey | kNoInvert, 0x79, 32831}};
}

bool TxSameAccelerators(std::vector<TxAccelEntry> a, std::vector<TxAccelEntry> b)
{
    const auto order = [](const TxAccelEntry& x, const TxAccelEntry& y) {
        return std::tie(x.key, x.fVirt, x.cmd) < std::tie(y.key, y.fVirt, y.cmd);
    };
    std::sort(a.begin(), a.end(), order);
    std::sort(b.begin(), b.end(), order);
    return a == b;
}

std::string TxAccelKeySequence(const TxAccelEntry& entry)
{
    std::string text;
    if (entry.fVirt & kControl)
        text += "Ctrl+";
    if (entry.fVirt & kShift)
        text += "Shift+";
    if (entry.fVirt & kAlt)
        text += "Alt+";
    if (entry.key >= 0x70 && entry.key <= 0x87)
        return text + "F" + std::to_string(entry.key - 0x6F);
    if ((entry.key >= '0' && entry.key <= '9') || (entry.key >= 'A' && entry.key <= 'Z'))
        return text + static_cast<char>(entry.key);
    return {};
}
