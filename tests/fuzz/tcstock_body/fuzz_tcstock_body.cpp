// Fuzz target of the turn-centre stock's work-file body reader: any bytes either load into a
// stock whose solids can be measured, written back and read again, or are refused with an
// empty stock.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sl_brep.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "support/scratch_folder.h"
#include "txl_tcstock.h"

namespace {

std::string Header()
{
    std::string header(128, ' ');
    const char* fields[4] = {"TARVEX_FILE_HEADER", "Dravik", "27.0$", "WORK_FILE1"};
    for (int i = 0; i < 4; ++i)
        std::memcpy(header.data() + 32 * i, fields[i], std::strlen(fields[i]));
    header[127] = '\0';
    return header;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile input(L"fuzztcs-");
    static ScratchFile output(L"fuzztcsout-");
    static const std::string header = Header();
    TXLtcstock* stock = txlCreateTCStock();
    const int r = txlLoadTCStock(stock, input.Write(data, size).c_str());
    if (r != 0 && txlGetTCStockStatus(stock) != 0)
        std::abort(); // a refused file left solids behind
    if (r == 0) {
        slVolumeRvl(stock->turnRvl);
        slCountRvlForm(stock->baseRvl);
        if (stock->brep) {
            slVolumeBrep(stock->brep);
            brCHECKtopology(stock->brep);
        }
        txlSetSettingPos(stock, txpos{1, 2, 3});
        const std::wstring& path = output.Path();
        if (txlSaveTCStock(stock, path.c_str(), header.c_str()) == 0 && txlLoadTCStock(stock, path.c_str()) != 0)
            std::abort(); // what was written cannot be read back
    }
    txlDestroyTCStock(stock);
    return 0;
}
