#include "foundation/stock_savers.h"

#include <utility>

#include "gui_files.h"

namespace {

CSaveWrk::Host& host()
{
    static CSaveWrk::Host saved;
    return saved;
}

} // namespace

void CSaveWrk::SetHost(Host saverHost) { host() = std::move(saverHost); }

long CSaveWrk::Save(long work, const std::wstring& path)
{
    const long result = Write(work, path, host().inBatch && host().inBatch());
    if (m_nReport && result != 0 && host().showErrors)
        host().showErrors();
    return result;
}

long CSaveWrk::Write(long work, const std::wstring& path, bool batch) const
{
    // in a batch the save is taken under the engine's lock, as the batch's other engine calls
    return batch ? guiFileSaveWrkForBatch(work, 0, path.c_str()) : guiFileSaveWrk(work, -1, path.c_str());
}

long CSaveStl::Write(long work, const std::wstring& path, bool) const { return guiFileSaveWrkToStl(work, path.c_str()); }

long CSaveDxf::Write(long work, const std::wstring& path, bool) const { return guiFileSaveWrkToDxf(work, path.c_str()); }
std::unique_ptr<CSaveWrk> TxStockSaver(int kind, int report)
{
    switch (kind) {
    case CSaveWrk::kKindWorkFile: return std::make_unique<CSaveWrk>(report);
    case CSaveWrk::kKindStl: return std::make_unique<CSaveStl>(report);
    case CSaveWrk::kKindDxf: return std::make_unique<CSaveDxf>(report);
    default: return nullptr;
    }
}
