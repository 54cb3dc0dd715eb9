// A tool can be asked to report the next time it removes material: a move it must not cut
// with asks, and the 5-axis grid's merge of the move's cells, or the tile stock's cut of the
// move, reports it once.
#pragma once
#include <cstdint>

class tagToolList;

constexpr long kMsgToolMustNotCut = -7907;

// The number of the tool record (the tool channel) of the current path.
int32_t zmapCurrentToolRecordIndex();
// A cutting move along the axis towards the tip (axial +1) with a cutter wider below than
// above (a T-slot cutter, a back boring bar, a user tool that narrows upwards) asks for the
// report; every other move withdraws the ask.
void grdPrepareToolAxis(tagToolList& tool, bool cutting, int16_t axial);
// After a merge that changed cells: the current tool's asked report, naming the tool and
// the block, then the ask is cleared.
void toolReportAskedContact(int32_t location);
// The same for the given tool record.
void toolReportAskedContact(tagToolList& tool, int32_t location);
