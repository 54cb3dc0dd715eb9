// The least feed optimisation. While the feed optimisation (F) is on in a cutting run on
// the tile stock or the 3-axis grid, the run's blocks are queued as the lines of the
// optimised program and every cutting move is accounted with the volume the cut slot removed. When the
// queue is flushed each block that cuts gets one feed:
//   rate    = removed volume x default feed / length            (per move, mm3/min; a
//             straight cut is measured in segments of the segment distance, each a move)
//   target  = the highest rate of the move's tool in the queue
//   feed    = default feed x target / rate, the air-cut feed (F_MAX without one) where the
//             move removes nothing
// then the near-feed, Z-angle, approach, corner and material rules shape the feeds
// (opt_feed_rules.h) and the feed is kept within F_MIN and F_MAX. A block gets the lowest
// feed of its moves, taken down to the feed pitch; a rule that covers part of a block slows
// all of it. With the approach rule on, a straight cut that starts in air and meets the stock
// is written in pieces instead: in air at the air-cut feed up to the approach distance
// before the tool meets the stock, at the approach feed until its axis is half the
// diameter past that point, then at the block's feed. The default feed is the specified one
// in the specified-feed mode, else the program's. So the heaviest cut of each tool keeps its feed
// and lighter cuts speed up. Blocks in feed-per-revolution mode keep their feed, and so do
// blocks run under cutter radius compensation when the feed setting's "only without radius
// compensation" flag is set; without it they are optimised like the others.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ncdata/nc_output_block.h"

// The run queues blocks and accounts moves for the feed optimisation.
bool feedOptimizeActive();
// The run queues blocks and records their moves for the Z optimisation (3-axis grid).
bool zOptimizeActive();
// Either of them: the run driver queues each block it runs.
bool optQueueActive();
// Opens the queue's entry of the block about to run: its moves follow, and its line is the
// one the block scanner queues for it (none when the block writes nothing).
void optQueueBlock();
// Motion sinks around each executed move: they take the move's removed volume for the
// optimisation and keep the run's cut-volume accounting.
bool optBeginMoveCutVolume(int16_t motionType);
void optEndMoveCutVolume();
// While a cutting straight move is accounted the optimisation works by segments of the
// segment distance (BASEDIST): each segment is a move of its own for the removal rate, so
// the block's feed follows its heaviest segment instead of the move's average. 0 for a move
// that is not analysed so.
double optSegmentDistance(int16_t motionType);
// Closes the segment the move has reached and opens the next.
void optSegmentBoundary();
// Computes the feeds of the queued blocks and appends their lines to the optimised program.
void optFlushBlockQueue();
// The rewritten program's writer: the file opens on the first line after it was closed
// (truncated) and each line is appended with a line feed; each flush leaves the file whole on
// disk. While the debugger's trace is on the line goes to the part trace as well. False when
// the line reached no program (no rewritten-program output, no path, a refused file).
bool optOpenOutputFile(const std::wstring& line);
// Ends the optimised program: the next line starts a new one.
void optCloseOutputFile();

// Where the optimised program of an NC program goes: "<program>.opt", or "tapeout.nc" in
// its folder.
std::wstring optOutputPath(const std::wstring& program, bool tapeout);
// The feeds the last flush chose for its cutting blocks, in order (for the run's report).
const std::vector<double>& optLastFeeds();
