// The MELDAS-family hooks: milling (MELDAS_M), M2A and the 500L lathe, each a profile of the
// FANUC dispatcher.
#pragma once

struct FanucDialect;

// The location of the MELDAS_M messages.
constexpr int kMeldasMessageFunction = 35;

long hookMeldasM(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
// The MELDAS_M profile the M2A and 500L profiles start from.
FanucDialect meldasDialect();
// The local-variable report with the running variable character ("D 1=null" under option D).
void meldasPrintLocalVariables(int finalLineBreaks = 1);
