// The MELDAS-family hooks: milling (MELDAS_M), M2A and the 500L lathe, each a profile of the
// FANUC dispatcher.
#pragma once
#include "macro/fanuc_cnc.h"

// The location of the MELDAS_M messages.
constexpr int kMeldasMessageFunction = 35;

long hookMeldasM(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
// The MELDAS_M profile the M2A and 500L profiles start from.
FanucDialect meldasDialect();
// The local-variable report with the running variable character ("D 1=null" under option D).
void meldasPrintLocalVariables(int finalLineBreaks = 1);

// The MELDAS milling calls (MELDAS_M and M2A): G65 and G66 name their program by P and repeat
// it L times, or without P by L or A repeated P times; G66 keeps one program slot per letter.
class CNCMeldas : public CNCFanucBase {
public:
    using CNCFanucBase::CNCFanucBase;
    void CallMacroG65(void* word, void* definition) override;
    void SetModalCallG66(void* word, void* definition) override;

protected:
    void fanucCallByCode(const CallCode& code, void* word, void* definition, const BlockWord& program) override;
};

// The macro call: the program and repeat words given, the block's words as the arguments; true
// when the call was entered.
bool meldasCallMacro(CNCFanucBase& cnc, const CallCode& code, int16_t flags, const BlockWord& program,
                     const BlockWord& repeat);
// Registers a call after moves in the slot of the block's P (else L, else A) word: the same program in
// that slot is refused (-2029 and -2031 at the dialect's location); 0 or the message.
long meldasRegisterModalCall(const CNCFanucBase& cnc, const CallCode& code, int16_t flags, const BlockWord& program);
// A call by code of O9010-O9019: option "-" registers a call after moves, else the macro call
// repeated by the block's P.
void meldasCallByCode(CNCFanucBase& cnc, const CallCode& code, void* definition, const BlockWord& program);
