// The pick list as the pick pane reads it: what the views' picks found since picking
// started, and the details the engine works out for them on request (which move and tool
// cut a picked point of the grid stock; which passes drilled a picked hole).
#pragma once
#include <cstdint>

#include "gui_types.h"

// Starts picking with the mode word (pick-tool bits 0x3FF0000 with the attribute in the low
// byte): a new pick sequence, the list emptied. 0, or -1 for a word without a pick-tool bit.
GUI_API long guiInitPickTxView(long mode);
// Ends picking; the attribute's low byte is kept. 0.
GUI_API long guiTermPickTxView();
// The attribute a view tool picks with (its low byte: what kind of element it wants),
// kept beside the running pick's tool bits. 0.
GUI_API long guiSetPickAttr(long attribute);
// The pick mode word and the number of picked elements; either pointer may be null. 0.
GUI_API long guiGetPickInfo(int32_t* attribute, int32_t* count);
// Appends element index's data to the pack: ints = kind bits, reference (the work); points
// (trailDbls in threes) = picked point, the face normal, start, end, centre; dbls 0-3; the
// name at the pack's current text index (leadInts[0]). 0, or -1 for a bad index or pack.
GUI_API long guiGetPickElm(long index, tagGUIPackParams* pack);
// Works out the detail records of the picked elements that have none yet: a point on a grid
// stock by replaying the run's moves for the one that left it, a picked hole by replaying
// them for the passes down its axis. The number of elements with a detail.
GUI_API long guiBuildPickDetail();
// Element index's detail record. kind: the element's kind bits. F0 turning move; F1 the tool
// axis normal to the move; F2 the point lies off the tool's axis (E5 the distance, Q1 the
// axis at the point's height); F3 the record has a contact or holes; F4 the point lies above
// the cutting part (E9 how far); F5 0. N0 the tool number; N1 bit 0: holes (E6 the hole's
// depth, Q3 its entrance; guiGetPickHole); N2 1 for an arc move (E7 its radius). E1 feed,
// E2 spindle speed, E0 = E1 / E2, E3 the tool's radius, E4 = E0^2 / (8 E3), E8 and E10 0.
// Q0 the tool tip (on the 5-axis grid the tool surface's point there; no axis distance),
// Q2 the picked point, Q4 the tool axis, Q5 the move's direction, Q6 and
// Q7 its start and end. A null output is skipped. 0, or -1 for a bad index or no detail.
GUI_API long guiGetPickDetail(long index, int32_t* kind, int16_t flags[6], int32_t numbers[3], double values[11],
                              txpos points[8]);
// The block of the newest picked element whose detail names one (the move that cut the point,
// a hole's first pass), in the run text: the program store finds its line
// (CNcDataManager::GetRunTextLineOf). *channel 0, or -1 and null when no detail names one.
GUI_API const wchar_t* guiGetPickedObj(int32_t* channel);
// The number of passes of the element's hole in *count (0 without one). 0, or -1 for a bad
// index.
GUI_API long guiGetPickHole(long index, int32_t* count);
// Pass hole of the element: tool, feed, spindle speed, the block's text and the tool's name
// ("-" without one), each text at most 511 characters. 0, also past the last pass (nothing
// written); -1 for a bad index or no detail.
GUI_API long guiGetPickHoleDetail(long index, long hole, int32_t* tool, double* feed, double* speed,
                                  wchar_t* text1, wchar_t* text2);
