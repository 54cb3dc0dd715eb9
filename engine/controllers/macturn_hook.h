// The MACTURN hook (controller id 19): the OSP lathe dialect with 999 VC commons, work rows
// G15H00 to G15H50 and at most five modal calls a level.
#pragma once

class CNCOspBase;

long hookMacturn(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
CNCOspBase& macturnObject();
