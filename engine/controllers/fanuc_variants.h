// The FANUC-family dialects served by hooks of their own: each is the FANUC dispatcher on a
// controller object built from the dialect's record.
#pragma once
#include "controllers/fanuc_dispatcher.h"

struct FanucDialect;

long hookFanuc16M(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
long hookFanucT(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
long hookFanuc30i(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
long hookFanucCncEx(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
long hookAsahi8450(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
long hookFanuc0M(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
// Where each dialect's messages are reported.
constexpr int32_t k16MMessageFunction = 26, kTMessageFunction = 31, kClassicMessageFunction = 28,
                  kYasnacMessageFunction = 45;

// A milling control with a smaller store: no #200-#499, G54.1 to P48, no G54.2, no lathe
// cycles, parameter input or common-variable files, memories A and B only, #4120 read-only.
FanucDialect fanuc16MDialect();
// The lathe store: the lathe offset tables as offset variables, G54.1 to P300 without G54.2.
FanucDialect fanucTDialect();
// The 16M's small store with the classic offset memory the 0M and the dialects told as its differences share.
FanucDialect fanucClassicDialect();
long hookYasnac(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
