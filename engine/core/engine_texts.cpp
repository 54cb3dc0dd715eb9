// Built-in wording. GUI texts ascend from id 1 and message texts descend from -2: the
// cached lookups rely on both orders.
#include "core/engine_texts.h"

#include <iterator>

namespace {

// Holds three constant tables that pair a number with its wording, and hands each out as a pointer
// to its first row plus a row count. The tables are private to this file, so the accessors at the
// end are the way in. The numbers have gaps, so a row's place says nothing about its id: a reader
// has to search by number, and a new row must go in at its sorted place. Ids 1100 to 1140 run
// without a gap because status labels are found by adding an item index to 1100: index 17 gives
// 1117, "Plane".
const trxConstLanguageTag kGuiTexts[] = {
    {1, L"Engine"},
    {343, L"Holder check of the leaning tool"},
    {344, L"Projection lengths keeping the holder clear"},
    {345, L"Tool "},
    {346, L"Holder "},
    {347, L"Attachment "},
    {348, L"to"},
    {349, L"Result:"},
    {350, L"the tool body above its cutting length meets the stock"},
    {351, L"no length was checked: the holder and the attachment have no faces to place"},
    {352, L"no projection length keeps the holder clear"},
    {356, L"clear"},
    {500, L"Work"},
    {504, L"Centre of gravity X%.3f Y%.3f Z%.3f"},
    {505, L"Stock size diameter %.3f length %.3f"},
    {506, L"Jig"},
    {507, L"Chuck"},
    {727, L"Optimised edge length"},
    {728, L"Optimised tool length"},
    {734, L"Cutting length"},
    {736, L"Cutting time"},
    {738, L"Total time"},
    {753, L"Tool life used"},
    {1000, L"Program"},
    {1001, L"Block"},
    {1002, L"Tool"},
    {1003, L"Feed"},
    {1004, L"Spindle"},
    {1100, L"X"}, {1101, L"Y"}, {1102, L"Z"}, {1103, L"A"}, {1104, L"B"}, {1105, L"C"},
    {1106, L"U"}, {1107, L"V"}, {1108, L"W"},
    {1109, L"T"}, {1110, L"Move"}, {1111, L"F"}, {1112, L"S"}, {1113, L"H"}, {1114, L"D"},
    {1115, L"Coolant"}, {1116, L"Time"}, {1117, L"Plane"}, {1118, L"Work 5X"},
    {1119, L"MC Z"}, {1120, L"N"},
    {1121, L"X rel"}, {1122, L"Y rel"}, {1123, L"Z rel"},
    {1124, L"X tool end"}, {1125, L"Y tool end"}, {1126, L"Z tool end"},
    {1127, L"X work"}, {1128, L"Y work"}, {1129, L"Z work"},
    {1130, L"R cycle"}, {1131, L"Z cycle"},
    {1132, L"X delta"}, {1133, L"Y delta"}, {1134, L"Z delta"},
    {1135, L"U delta"}, {1136, L"V delta"}, {1137, L"W delta"},
    {1138, L"Cycle start"}, {1139, L"Sim speed"},
    {1140, L"#"},
    {9021, L"Smallest programmed position X%.3f Y%.3f Z%.3f"},
    {9022, L"Largest programmed position X%.3f Y%.3f Z%.3f"},
    {9027, L"Nose radius compensation on, radius %.3f"},
    {9028, L"Nose radius compensation cancelled"},
    {9039, L"T%d"},
    {9040, L"The work file was converted to the grid kind of this engine."},
    {9061, L"Cutter radius compensation cancelled"},
    {9062, L"Cutter radius compensation on, radius %.3f"},
    {9074, L"Tool change T%d (%.3f, %.3f)"},
    {9075, L"Tool change T%d D%.3f L%.3f E%.3f"},
    {9109, L"Stock volume %.3f mm3"},
    {9110, L"Stock size X%.3f Y%.3f Z%.3f"},
    {9112, L"Tool report"},
    {9113, L"Files: "},
    {9114, L"Total time"},
    {9115, L"Cutting time"},
    {9116, L"Rapid time"},
    {9117, L"Other time"},
    {9118, L"Cutting length"},
    {9119, L"Rapid length"},
    {9122, L"Rapid time"},
    {9124, L"Rapid length"},
    {9240, L"The work file was made for another grid kind: %s"},
    {9241, L"The work file was made for another grid kind and was converted."},
    {9400, L"Program formula check reached the end of the program text."},
    {9401, L"The preparation of the run ended after %ld blocks before the end of the program (does it loop for ever?)."},
    {9402, L"The preparation of the run was stopped after %ld blocks."},
    {9429, L"Stock height Z%.3f at X%.3f Y%.3f"},
    {9466, L"Cell segment %ld at %ld, %ld: height %ld, top colour %ld, mark colour %ld"},
    {9467, L"Cell segment %ld at %ld, %ld: top %ld, bottom %ld, attributes %ld %ld %ld"},
};

// Keyed by the negative status a failure reports, so changing a number here detaches the text from
// the code that returns it. Descending means further from zero as the table goes on: a new -1995
// would belong between -1994 and -1996. The rows are plain sentences without conversion
// specifications, unlike many GUI rows, where text such as %.3f or %ld must keep its type and
// order to match the arguments formatted into it.
const trxConstLanguageTag kMessageTexts[] = {
    {-2, L"Invalid argument."},
    {-3, L"Not enough memory."},
    {-4, L"The file cannot be written."},
    {-5, L"The file cannot be opened."},
    {-6, L"The file could not be written in full."},
    {-100, L"A memory allocation failed."},
    {-200, L"An index is out of range."},
    {-1004, L"No machine definition has been read."},
    {-1006, L"A motion word of the machine definition is outside the interpolation group, or a plane word outside a G group of its own."},
    {-1050, L"The program text buffer is full."},
    {-1052, L"The macro library cannot be loaded."},
    {-1991, L"The work file cannot be saved."},
    {-1994, L"The machine-definition file cannot be opened."},
    {-1996, L"The NC program file cannot be opened."},
    {-1997, L"The NC program file cannot be saved."},
    {-2001, L"Syntax error in the block."},
    {-2004, L"The block does not allow this word value."},
    {-2500, L"Macro syntax error."},
    {-2512, L"The program is not found."},
    {-3900, L"A program formula of the machine definition is malformed."},
    {-3901, L"The block does not match the program formula."},
    {-3904, L"The tool path cannot be written as DXF."},
    {-3909, L"The stock of a work cannot be built or its work file cannot be loaded."},
    {-3912, L"The work cannot be exported, assembled or compared."},
    {-3930, L"The run is blocked until the next reset."},
    {-3932, L"The program has reached its rewind stop."},
    {-5000, L"The tool meets the stock above its cutting part."},
    {-5001, L"A rapid move meets the stock."},
    {-9001, L"The default stock cannot be built or loaded either."},
    {-9003, L"The file is not a text file or cannot be read."},
    {-9998, L"An engine operation failed."},
};

// A second wording under a number the message table also has: -5000 reads there as the tool body
// meeting the stock, and here as interference with the machine. The two tables are separate, so
// editing one row leaves the other as it was.
const trxConstLanguageTag kMessageInfoTexts[] = {
    {-5000, L"Interference of the tool with the machine."},
};

} // namespace

// Points at static storage that lasts as long as the program, so callers may keep the pointer and
// must not free it.
const trxConstLanguageTag* engGuiTexts() { return kGuiTexts; }
// The count has to be taken here, where the array type is still visible; through the returned
// pointer the size is lost. No table ends with a marker row, so a loop must stop at this count. It
// follows the table by itself when rows are added.
long engGuiTextCount() { return static_cast<long>(std::size(kGuiTexts)); }
const trxConstLanguageTag* engMessageTexts() { return kMessageTexts; }
// Belongs with engMessageTexts() only; pairing it with another table's pointer would read past
// that table's end or miss rows.
long engMessageTextCount() { return static_cast<long>(std::size(kMessageTexts)); }
const trxConstLanguageTag* engMessageInfoTexts() { return kMessageInfoTexts; }
// Currently 1, so a search of this table finds nothing for any number but -5000.
long engMessageInfoTextCount() { return static_cast<long>(std::size(kMessageInfoTexts)); }
