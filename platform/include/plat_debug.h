// Debugger output: the text goes to standard error, one line per call, as UTF-8.
#pragma once

void OutputDebugStringW(const wchar_t* text);
