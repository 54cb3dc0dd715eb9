// Calls and returns of the TOSNUC hooks on the FANUC-family call skeleton: G65 and G66 name
// their program by P (or O), letters pass as the letter variables VA-VZ, and M99 O n
// returns to the block N n (the 520's M99 only returns).
#pragma once
#include "controllers/tosnuc_variables.h"

// Letter arguments of macro calls go to the letter variables (A to VA, the local 31).
void tosnucInstallCallArguments(TosnucProfile profile);
// Serves a call or return request; 0 in every case (the skeleton reports its own failures).
long tosnucServeCallRequest(TosnucProfile profile, long request, void* word, void* definition);
