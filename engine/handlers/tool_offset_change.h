// The T word that carries tool, offset, station and angle in one value.
#pragma once
#include "core/nc_word_defs.h"

// The first and last digit an option beginning with prefix gives ("t=1-2", "h=3"); false
// (and 0, 0) when no option of def has it.
bool tValueDigitRange(const KeywordDefinition* def, const wchar_t* prefix, int* first, int* last);

struct tagToolList;
#include "sl_types.h"

// A lathe offset row from a tool's tip point: X, Y, Z the negated point (X and Y doubled
// where the address is a diameter) and the tip direction in row offset (from 1), the nose
// radius in row nose (from 1).
void ncSetLatheEntryFromTip(const BlockWords& words, int offset, int nose, const txpos& tip, double radius, int direction);
// The lathe offset row of offset and the nose radius of row nose from the tool's geometry;
// nothing when the tool's tip cannot be computed.
void stationOffsetFromTool(const BlockWords& words, tagToolList* tool, int offset, int nose);
// On machines whose tools sit on stations with the machine zero as control point (and with
// tool compensation on): the tool offset of the station, turned by the tool angle with the
// options "ROT"/"ROTCD", put into force as the length offset. *noseGiven becomes 1 when a
// nose number was used for the radius. Nothing on other machines.
void stationToolOffset(const BlockWords& words, const KeywordDefinition* def, tagToolList* tool, int offset, int nose, int* noseGiven,
                       double angle, double factor);
