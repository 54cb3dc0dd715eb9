// The views' tool-path records lie above the NC program text: the engine's start-up installs
// the search by which a program line highlights the steps its block made.
#pragma once
#include <cstdint>

// Highlights the steps of the block at the 0-based text position; true when it made any.
using NcToolPathSearch = bool (*)(int64_t textPosition);
void ncSetToolPathSearch(NcToolPathSearch search);
