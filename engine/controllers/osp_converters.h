// Assignments to TG, OG (every OSP class) and TL, BA, BT, SB (the lathe classes) become an
// NC word in the inserted block instead of a stored value.
#pragma once
#include "core/controller_select.h"
#include "core/macro_value_record.h"

enum class OspConversion { kNotMine, kConverted, kTooLong };

// Converts the assignment when it names a word, into the parsed block's inserted block.
OspConversion ospConvertVardat(const vardats& record, bool latheFamily, InsertedBlock& inserted);
