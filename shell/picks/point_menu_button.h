// CTxPointMenuButton: a menu button whose entries are the places a point can be taken from
// instead of typing it (the origin, a work coordinate of a channel, a point of a stock),
// with a history of the points taken that undo and redo walk. The owner shows the entries,
// tells the button which one the user chose and asks it for the point.
#pragma once
#include <string>
#include <vector>

#include "gui_types.h"
#include "win_types.h"

class CTxPointMenuButton {
public:
    static constexpr int kZeroPoint = 33020, kWorkCoordinate = 33021, kStockPoint = 33245, kUndo = 33304,
                         kRedo = 33305;

    CTxPointMenuButton();
    virtual ~CTxPointMenuButton() = default;

    // The entries' texts, in menu order, and the command of each.
    const std::vector<std::wstring>& MenuTexts() const { return m_texts; }
    const std::vector<int>& MenuCommands() const { return m_commands; }
    // The entry the user chose; false for an index not in the menu or a greyed entry.
    bool Choose(int index);
    int LastCommand() const { return m_nLastCommand; }

    // The history starts over with one point, a step added drops what was undone.
    void InitUndo(const txpos& position, const txpos& rotation);
    void PushUndo(const txpos& position, const txpos& rotation);
    BOOL Undo(txpos& position, txpos& rotation);
    BOOL Redo(txpos& position, txpos& rotation);

    // Carries out the last chosen entry; TRUE when it produced a point (rotation may be null).
    BOOL GetPoint(txpos* position, txpos* rotation);

protected:
    // The label above the stocks when a point of a stock is chosen; none here.
    virtual std::wstring PositionLabel() const { return {}; }

private:
    struct Step {
        txpos position, rotation;
    };
    std::vector<std::wstring> m_texts;
    std::vector<int> m_commands;
    int m_nLastCommand = 0;
    std::vector<Step> m_history;
    size_t m_nStep = 0; // the step shown, within m_history
};
