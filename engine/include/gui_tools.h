// Exported tool functions of txengine: the tool report of the run and the tool-list
// interface the tool dialogs edit the channels' tool files through. Channels are 0 to 11;
// a channel outside them, or one not in use, gives the function's "nothing" result.
#pragma once
#include <cstdint>
#include <vector>

#include "gui_types.h"

// Appends the tool report of the run to the run report: eight summary lines, then per
// tool loaded during the run its times, lengths and optimised lengths. 0, or -1 when a
// line could not be written (message -3918).
GUI_API long guiToolReport();

// Tool lists. List types: 3 tools ('T'), 4 radius offsets ('D'), 5 length offsets ('H'),
// 6 P records; an entry of number -2 is found by its name instead.

// The number of tool channels in use.
GUI_API long guiGetTUDCnt();
// Reads the tool file into the channel (adding to its lists when add is set); a null path
// empties the channel's lists. 0, -1 when a check of the loaded tools found something
// (-1149, -1158, -1159), -1154 when holders were missing, or the read's failure (-1988),
// which keeps the channel's lists as they were. A channel not in use: 0, nothing done.
GUI_API int guiLoadTolFile(long channel, const wchar_t* path, long buildView, long add);
// Reads the index-head file into channel 0's attachment list, after taking its mounted
// station off and emptying the list. 0, or the read's first error (negative, reported;
// the records read well stay).
GUI_API int guiLoadIdxFile(const wchar_t* path);
// Writes channel 0's attachment list as the index-head file: 0, or the failure (reported).
GUI_API int guiSaveIdxFile(const wchar_t* path);
// Writes the channel's tool file. -2 for a null path; -9998 when writing failed (-1989).
GUI_API int guiSaveTolFile(long channel, const wchar_t* path);
// Moves the current entry: type 1 the first entry, 2 the next one, 3 to 6 the entry of that
// list type with the number (or name). 0 when there is a current entry afterwards, else -1.
GUI_API int guiSetNextToolItem(long channel, long type, long number, const wchar_t* name);
// -1 when the entry exists, 0 otherwise.
GUI_API int guiExistToollist(long channel, long type, long number, const wchar_t* name);
// Makes the entry current: an existing one reset to a default entry in its place, else a
// new one at the head of the list. 0, or -1 (-1146, -1147 when no memory is left).
GUI_API int guiAddToollist(long channel, long type, long number, const wchar_t* name);
// Sorts the channel's tool, holder and attachment lists.
GUI_API void guiSortToollist(long channel);
// A walk over the entries of one letter by ascending number: mode 0 starts it at the
// first (1, or 0 when there is none), mode 1 moves to the next (1 while there is one of
// the letter, else 0).
GUI_API int guiSetSortToolList(long channel, long mode, wchar_t letter);
// The highest offset number the dialogs accept.
GUI_API unsigned long guiGetMaxOffset();
// The H offset value of channel 0's H entry with the number; false when there is none.
GUI_API bool guiGetLengthOffsetValue(long number, double* value);

// The parameter exchange of the current entry: one bit of the field mask per group of
// values. Built groups: 0 number and name, 1 kind (90013 and 90014 stored as 90004 and
// told apart again by their dimensions), 2 comment, 3 cut colour (0 to 119), 7 C value,
// 8 holder, 9 B flag, 10 attachment, 18 and 19 cut volume (ints[16] its percentage in
// hundredths), 20 D and 21 H offset values, 23 letter, 25 (get only) milling tool,
// 27 (get only) diameter, 31 initial tool orientation. -1 without a current entry or
// block. The setter with mask 0 commits the entry: a D, H or P entry reaches the
// interpreter's offset tables.
GUI_API int guiSetCurToollistData(uint32_t mask, tagGUIPackParams* block, double* points,
                                  std::vector<double>* tipValues, std::vector<double>* shankValues);
// Fills the chosen groups; leadInts[0], [1], [2], [3] and [5] count what was filled.
GUI_API int guiGetCurToollistData(uint32_t mask, tagGUIPackParams* block, double* points,
                                  std::vector<double>* tipValues, std::vector<double>* shankValues);
