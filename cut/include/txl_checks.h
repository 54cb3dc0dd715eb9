// Checks of tool and holder parameters, used by the tool file reader and the engine's
// tool dialogs, and the text listing of duplicated records after a read.
#pragma once
#include "txl_holder.h"
#include "txl_magazine.h"

TXL_API long txlChkMillParams(tagToolList* record);
TXL_API long txlChkBiteParams(tagToolList* record);
TXL_API long txlIsUserDefBite(const tagToolList* record);
TXL_API long txlChkHolderParams(const tagHolderList* holder);
TXL_API long txlCheckHolderDivide(const tagHolderList* holder, long* pieces);
TXL_API int CheckErrorTool(const tagToolMagazine* magazine, wchar_t* buffer, long bufferChars);
