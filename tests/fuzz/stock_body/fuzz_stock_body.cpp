// Fuzz target of the stock object's work-file body reader and of the revolved-profile
// block inside it: any bytes must give a status, never a crash or a runaway allocation.
#include <cstdint>

#include "sl_bass_pool.h"
#include "sl_rvl.h"
#include "support/scratch_folder.h"
#include "txl_stock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile scratch(L"fuzz-stock-");
    static const bool pool = (slBassThreadPoolInit(1), true);
    (void)pool;
    const std::wstring& path = scratch.Write(data, size);
    for (wchar_t light : {L'\0', L'\1'}) {
        TXLstock* stock = txlCreateStock();
        txlLoadStock(stock, path.c_str(), light);
        txlDestroyStock(stock);
    }
    // The profile block read at a few offsets, as a body would place it.
    for (int32_t offset : {0, 128, 152}) {
        tagRvls* profile = slCreateRvl();
        int32_t end = 0;
        slReadFileRvl(path.c_str(), offset, &end, profile, 0);
        slDestroyRvl(profile);
    }
    return 0;
}
