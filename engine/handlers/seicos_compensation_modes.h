// The compensation modes of SEICOS lathes: automatic nose-radius compensation (the side
// follows the tip direction and the move), diameter compensation, and their cancel. The
// radius-compensation keywords and the motion generator read these fields.
#pragma once
#include <cstdint>

enum SeicosCompCode : int32_t {
    kSeicosCompNone = 0,
    kSeicosCompAuto = 14143,
    kSeicosCompDiameter = 14145,
    kSeicosAutoFirstMovePending = 14243,
    kSeicosSideLeftRequested = 14341,
    kSeicosSideRightRequested = 14342,
};

struct SeicosCompState {
    int32_t mode = kSeicosCompNone;     // seicosCompMode; 0 after a definition load
    int32_t side = kSeicosCompNone;     // seicosCompSide; 0 after the interpreter reset
    int32_t lookAheadSide = 0;          // 1420 left, 1430 right, 0 none
    int32_t autoFlag = 0;
    int32_t definitionSerial = 0;       // the definition load the mode belongs to
};
SeicosCompState& ncSeicosComp();
// Run start: the side is forgotten; a new definition load also forgets the mode.
void ncResetSeicosComp();

// Information messages of the mode changes.
constexpr long kMsgSeicosCompCancelled = 9300;
constexpr long kMsgSeicosAutoComp = 9301;
constexpr long kMsgSeicosDiameterComp = 9302;
