// Which NC status items each channel's status list shows, and in which order, while the
// options sheet edits them: the items that can be added, the shown ones, and the
// macro-variable items, each of which one channel at a time may show. Nothing reaches the
// engine here; the sheet hands the records over after OK.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "gui_status.h"

class TxStatViewLayout {
public:
    // One record per channel, as the engine gave them.
    explicit TxStatViewLayout(std::vector<tagStatSettingItems> channels);

    int Channels() const { return static_cast<int>(m_channels.size()); }
    const tagStatSettingItems& Record(int channel) const { return m_channels[static_cast<size_t>(channel)]; }

    // Item indices: the ordinary items the channel can add, the shown ones in their order,
    // the macro-variable items no channel shows.
    std::vector<int> Addable(int channel) const;
    std::vector<int> Shown(int channel) const;
    std::vector<int> MacroAddable(int channel) const;
    // What the shown list says for an item: a macro-variable item's prefix and variable.
    std::wstring ShownText(int channel, int item) const;
    std::wstring Name(int channel, int item) const;

    void AddAll(int channel);
    void Add(int channel, int item);
    void Remove(int channel, int item);
    void RemoveAll(int channel);
    // The shown row exchanged with its neighbour; the row to select afterwards.
    int MoveUp(int channel, int row);
    int MoveDown(int channel, int row);
    // The engine's default items, in their default order.
    void Defaults(int channel);
    // A macro-variable item shown last with the variable number as its label.
    void AddMacro(int channel, int item, const std::wstring& number);
    // The variable numbers the channel's shown macro-variable items have.
    std::vector<long> MacroNumbers(int channel) const;

private:
    tagStatSettingItem& Entry(int channel, int item);
    // Orders made 0, 1, ... in the shown order.
    void Renumber(int channel);

    std::vector<tagStatSettingItems> m_channels;
};

bool TxIsMacroStatKind(int kind);

// What a typed macro variable number is: accepted (number: its digits alone), refused, or
// one the channel shows already.
enum class TxMacroNumber { Accepted, Refused, Duplicate };
TxMacroNumber TxCheckMacroNumber(const std::wstring& text, const std::vector<long>& used, std::wstring& number);
