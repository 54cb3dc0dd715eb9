// The FANUC-family request dispatcher: the hook form of the FANUC dialect. It owns one
// FANUC controller object and routes each request to the same code the class path runs.
#pragma once
#include "core/controller_select.h"

class CNCFanucBase;

// Request codes the dispatcher serves besides those of the request wrappers.
constexpr long kCncReadVariableForView = 7005;
constexpr long kCncTraceBlock = 7001;
constexpr long kCncHoleDetailQuery = 7016;

long hookFanucCnc(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
// The dispatcher's controller state (created on first use).
CNCFanucBase& fanucDispatcherState();

// Serves one request with the given FANUC-family controller: every FANUC-family hook is this
// routing on a controller object of its own dialect.
long fanucServeRequest(CNCFanucBase& cnc, long request, wchar_t* text, void* value, long number, void* word,
                       void* definition, long extra);
// The controller whose tables the debugger's variable groups show: the last one initialised.
CNCFanucBase& fanucListedState();
