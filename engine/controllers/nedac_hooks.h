// The NEDAC hooks: NEDAC (controller id 23) and NEDAC_M (id 24).
#pragma once

long hookNedac(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
long hookNedacM(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
