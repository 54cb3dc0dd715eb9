// The FANUC-family dialects served by hooks of their own: each is the FANUC dispatcher on a
// controller object built from the dialect's record.
#pragma once
#include "controllers/fanuc_dispatcher.h"

long hookFanuc16M(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
long hookFanucT(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
long hookFanuc30i(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
long hookFanucCncEx(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
long hookAsahi8450(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
