// Named views of the view calls' blocks.
#pragma once
#include "gui_pack_views.h"

// A collision detail (guiGetColDetail).
template <class Block>
struct GuiColDetail {
    Block& b;
    auto& tool() const { return b.ints[0]; }
    auto& component(int i) const { return b.ints[1 + i]; } // -1 for a stock collision
    auto& componentName(int i) const { return b.texts[i]; }
    auto& value(int i) const { return b.dbls[i]; } // distance from the tool axis, depth, feed, speed
};
template <class Block>
GuiColDetail(Block&) -> GuiColDetail<Block>;

// A main view's kept last posture as text (guiGetLastPstInfo).
template <class Block>
struct GuiLastPosture {
    Block& b;
    auto& text() const { return b.texts[0]; }
};
template <class Block>
GuiLastPosture(Block&) -> GuiLastPosture<Block>;

// The colour table of the cut-colour and colour-map calls: 32-bit colours (0x00BBGGRR) packed
// over the trailing doubles from kGuiColourTableDouble on, counted by the colour count.
constexpr int kGuiColourTableDouble = 48;
template <class Block>
struct GuiColourTable {
    Block& b;
    auto& start() const { return b.trailDbls[kGuiColourTableDouble]; }
};
template <class Block>
GuiColourTable(Block&) -> GuiColourTable<Block>;

// The cut-colour-by-feed table of guiGet/SetCutColor_F: rows 0-19 a colour, a feed and a
// switch, then the colour and switch of the rest.
constexpr int kGuiCutColourFeedRows = 20;
template <class Block>
struct GuiCutColourFeeds {
    Block& b;
    auto& colour(int row) const { return b.ints[row]; }
    auto& feed(int row) const { return b.dbls[row]; }
    auto& on(int row) const { return b.flags[row]; }
    auto& restColour() const { return b.ints[kGuiCutColourFeedRows]; }
    auto& restOn() const { return b.flags[kGuiCutColourFeedRows]; }
};
template <class Block>
GuiCutColourFeeds(Block&) -> GuiCutColourFeeds<Block>;

// The same table as texts (guiGet/SetCutColor_FEnv): 0 the colours, 1 the feeds, 2 the
// switches.
template <class Block>
struct GuiCutColourFeedTexts {
    Block& b;
    auto& text(int i) const { return b.texts[i]; }
};
template <class Block>
GuiCutColourFeedTexts(Block&) -> GuiCutColourFeedTexts<Block>;

// The user views of guiGetPstInfo: view n's posture text beside its entry.
template <class Record>
struct GuiUserViewPostures {
    Record& r;
    auto& posture(long n) const { return r.texts[n]; }
};
template <class Record>
GuiUserViewPostures(Record&) -> GuiUserViewPostures<Record>;

// The colour bands of guiGet/SetDistributionF and ...L: the band thresholds, then the range
// of the cutting steps: the least and greatest feed, or the greatest load.
constexpr int kGuiDistributionBands = 4;
template <class Block>
struct GuiDistributionBands {
    Block& b;
    auto* thresholds() const { return b.dbls; }
    auto& leastFeed() const { return b.dbls[kGuiDistributionBands]; }
    auto& greatestFeed() const { return b.dbls[kGuiDistributionBands + 1]; }
    auto& greatestLoad() const { return b.dbls[kGuiDistributionBands]; }
};
template <class Block>
GuiDistributionBands(Block&) -> GuiDistributionBands<Block>;
