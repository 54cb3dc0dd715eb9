// Settings of the program store that the settings exchange fills.
#pragma once
#include <cstdint>

struct NcStoreSettings {
    // A program may not be saved over the file it was loaded from.
    bool protectNcSource = false;
    // The run holds at the block whose block count plus one equals it; -1 for none.
    int32_t breakBlockNumber = -1;
};

NcStoreSettings& ncStoreSettings();
