// The engine's memory of the last project loaded, for the engine code that writes files
// beside it.
#pragma once
#include <string>

// The folder of the last project loaded, with its closing separator; empty before one.
const std::wstring& prjRememberedFolder();
