// The MELDAS 500L lathe hook (controller id 10).
#pragma once

long hookMeldas500L(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
