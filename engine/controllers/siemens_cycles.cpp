// CYCLE and HOLES calls of the SIEMENS dialect.
#include "controllers/siemens_hook.h"
#include "controllers/siemens_state.h"

void siemensCycleCall(const std::wstring&) {}
int siemensParseCall(const std::wstring&, std::vector<std::wstring>*) { return 0; }
void siemensHolesCall(const std::wstring&) {}
void siemensRunPattern() {}
void siemensDrillCycle() {}
void siemensSwivelEnd() {}
void siemensModalAfterMove() {}
