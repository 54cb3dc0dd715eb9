// Named views of the report blocks.
#pragma once
#include "gui_pack_views.h"

// A report asked for by kind: its headings (guiGetReportHeader), its row count
// (guiGetReportListCnt) and its rows one by one (guiGetReport).
template <class Block>
struct GuiReportQuery {
    Block& b;
    auto& kind() const { return b.ints[0]; }
    auto& extra() const { return b.ints[1]; }
    auto& rowStart() const { return b.ints[2]; } // 0 starts the row list, -1 goes on
    auto& rowList() const { return b.ints[3]; }
    auto& width(int c) const { return b.ints[c]; } // of a heading
    auto& text(int c) const { return b.texts[c]; } // a heading, or a row's cell
    auto& optimisedToolFile() const { return b.flags[0]; } // of the headings
    auto& totalRow() const { return b.flags[0]; }          // of a row
};
template <class Block>
GuiReportQuery(Block&) -> GuiReportQuery<Block>;

// The times of guiGetReportTime.
template <class Block>
struct GuiReportTimes {
    Block& b;
    auto& time(int i) const { return b.dbls[i]; } // total, cutting, rapid, the rest, tool change
    auto& total() const { return b.dbls[0]; }
    auto& rest() const { return b.dbls[3]; }
    auto& toolChange() const { return b.dbls[4]; }
};
template <class Block>
GuiReportTimes(Block&) -> GuiReportTimes<Block>;

// The items of guiGet/SetReportItem and guiGet/SetHoleReportItem, item i by item i (counted
// by the integer, text and flag counts).
template <class Block>
struct GuiReportItems {
    Block& b;
    auto& column(int i) const { return b.ints[i]; } // -1 hidden
    auto& kind(int i) const { return b.flags[i]; } // 1: the user chooses the item
    auto& name(int i) const { return b.texts[i]; }
    auto& reportKind() const { return b.ints[0]; } // in, of guiGetReportItem
};
template <class Block>
GuiReportItems(Block&) -> GuiReportItems<Block>;

// The report dialog's settings of guiGet/SetReportEnv.
template <class Block>
struct GuiReportEnv {
    Block& b;
    auto& processReport() const { return b.flags[0]; } // 1 the process report, 0 the cutting history
    auto& columns() const { return b.texts[0]; }
    auto& decimals() const { return b.ints[0]; }
};
template <class Block>
GuiReportEnv(Block&) -> GuiReportEnv<Block>;
