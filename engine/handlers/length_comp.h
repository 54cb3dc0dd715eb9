// Tool length compensation: the selected H number and its value, switching the length
// offset on along an axis or the plane normal, and cancelling it.
#pragma once
#include <cstdint>

#include "sl_types.h"
#include "core/engine_status.h"
#include "core/nc_word_defs.h"

struct LengthCompState {
    int32_t lengthOffsetNumber = 0;
    int16_t lengthOffsetSelected = 0;
    double lengthOffsetValue = 0.0;
    double hCodeModal = 0.0;
    double loadedToolLength = 0.0;
    txpos direction{0, 0, 1}; // unit direction of the offset last switched on
    txpos toolOffsetVector{0, 0, 0}; // the current lathe tool offset (X, Y, Z)
    // settings of the machine definition and the simulation
    int16_t tal = 0;           // a new H does not cancel the offset first
    int16_t warnZeroOffset = 0;
    int16_t checkAtChange = 0; // CheckLengthOffsetAtChange
    int16_t simOptToolComp = 1;
};
LengthCompState& ncLengthComp();

// A dialect whose blocks may name a work-offset row by their H word installs the check that
// tells such a block; its H word then selects no length offset. Null removes the check.
using LengthWordCheck = bool (*)();
void ncSetLengthWordCheck(LengthWordCheck check);
LengthWordCheck ncLengthWordCheck();

// Selects the length offset of number offsetWord, the value of the block's H word or a number
// fed for it, as the H word's handler does (address and def are the H word's, or null).
long ncSelectLengthOffset(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, double offsetWord);

// The length G text of the status: the word's letter and the keyword's number, or the
// default code when the definition binds none.
void ncShowLengthGText(const AddressDefinition* address, const KeywordDefinition* def, double defaultCode);
// Length compensation acts outside the look-ahead pass, with the compensation option on.
bool ncLengthCompAllowed();
// The warnings every switch-on gives before it changes the mode.
void lengthCompStartChecks();
// Puts a length-offset vector into force: the path's offset, a current-position record and
// the program position derived again from the machine position.
void ncApplyLengthVector(const txpos& vector);

// Length compensation acts outside the look-ahead pass, with the compensation option on.
bool ncLengthCompAllowed();
// The warnings every switch-on gives before it changes the mode.
void lengthCompStartChecks();
// Puts a length-offset vector into force: the path's offset, a current-position record and
// the program position derived again from the machine position.
void ncApplyLengthVector(const txpos& vector);

constexpr long kMsgLengthDiffersFromTool = -6020;
constexpr long kMsgLengthWithH0 = -6024;
constexpr long kMsgLengthBeforeH = -6025;
constexpr long kMsgLengthNumberRange = -6026;
