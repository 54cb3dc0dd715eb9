// Reading, placing and rasterising the comparison's design model, and the private copy of
// the compared stock.
#include "analysis/model_comp_design.h"

#include <cmath>
#include <cwctype>

#include "plat_files.h"
#include "sl_bass.h"
#include "sl_bass_build.h"
#include "sl_bass_surface.h"
#include "sl_containers.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "sl_stl.h"
#include "txl_stock.h"

namespace {

// The same value goes to the STL reader and to the tile builder, so both steps colour the design
// alike.
constexpr long kDesignColour = 1;

// A temporary file that is removed when it goes out of scope.
class ScratchFile {
public:
    // If the temp folder or the file cannot be had, the path stays empty. Callers must test
    // path().empty() before using it, and the destructor then has nothing to remove.
    explicit ScratchFile(const wchar_t* prefix)
    {
        std::wstring folder;
        if (!platTempFolder(&folder) || !platMakeTempFile(folder, prefix, &path_))
            path_.clear();
    }
    ~ScratchFile()
    {
        if (!path_.empty())
            platRemoveFile(path_.c_str());
    }
    // A copy would hold the same path, and the first of the two to go out of scope would delete
    // the file under the other.
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
};

struct MeshDeleter {
    void operator()(SLfacet* mesh) const { slDestroyFacet(mesh); }
};
struct RvlDeleter {
    void operator()(tagRvls* solid) const { slDestroyRvl(solid); }
};
struct StockDeleter {
    void operator()(TXLstock* stock) const { txlDestroyStock(stock); }
};

// Goes from profile to mesh to triangle set. The profile and the mesh are only intermediates and
// are freed on every return path; the caller owns just the final set, which is null if the last
// conversion gives null.
FacetsPtr readRevolved(const std::wstring& path)
{
    std::unique_ptr<tagRvls, RvlDeleter> solid(slCreateRvl());
    std::unique_ptr<SLfacet, MeshDeleter> mesh(slCreateFacet());
    if (!solid || !mesh || slReadFileRvl(path.c_str(), 0, nullptr, solid.get(), 0) != 0)
        return nullptr;
    if (slCnvRvlToFacet(mesh.get(), solid.get(), 0.0) != 0)
        return nullptr;
    return FacetsPtr(slConvFacetToFacets(mesh.get()));
}

// A work file's stock gives its closed surface, in machine coordinates, as the design.
FacetsPtr readWork(const std::wstring& path)
{
    std::unique_ptr<TXLstock, StockDeleter> stock(txlCreateStock());
    // A work file can load and still carry no tile stock, which counts as a failed read.
    if (!stock || txlLoadStock(stock.get(), path.c_str(), 0) != 0 || !stock->bass)
        return nullptr;
    const ScratchFile surface(L"_tx$designstl");
    if (surface.path().empty() || slSaveBassToStl(stock->bass, surface.path().c_str(), 1) != 0)
        return nullptr;
    // The returned set is built before the locals are destroyed, so the scratch file still exists
    // while it is being read.
    return FacetsPtr(slBuildFacetsSTL(surface.path().c_str(), kDesignColour, txpos{0, 0, 0}));
}

} // namespace

void FacetsDeleter::operator()(tagfacets* set) const { slDestroyFacets(set); }
void BassDeleter::operator()(SLbass* stock) const { slDestroyBass(stock); }

DesignKind compDesignKind(const std::wstring& path)
{
    // The dot must come after the last slash, or it belongs to a folder: "/jobs.v2/part" has its
    // dot at 5 and its slash at 8, so it gives kNone. "part.STL" is lowered to "stl" and gives
    // kStl, while a name ending in a dot leaves an empty extension and gives kNone.
    const size_t dot = path.find_last_of(L'.');
    const size_t slash = path.find_last_of(L'/');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return DesignKind::kNone;
    std::wstring ext = path.substr(dot + 1);
    for (wchar_t& c : ext)
        c = static_cast<wchar_t>(std::towlower(c));
    if (ext == L"stl")
        return DesignKind::kStl;
    if (ext == L"rvl")
        return DesignKind::kRevolved;
    if (ext == L"wrk")
        return DesignKind::kWork;
    return DesignKind::kNone;
}

FacetsPtr compReadDesign(const std::wstring& path, DesignKind kind)
{
    // A folder can be named like a model, so existence alone is not enough.
    if (!platPathExists(path.c_str()) || platIsDirectory(path.c_str()))
        return nullptr;
    FacetsPtr design;
    switch (kind) {
    case DesignKind::kStl: design.reset(slBuildFacetsSTL(path.c_str(), kDesignColour, txpos{0, 0, 0})); break;
    case DesignKind::kRevolved: design = readRevolved(path); break;
    case DesignKind::kWork: design = readWork(path); break;
    case DesignKind::kNone: break;
    }
    // A set without triangles is treated as a failed read, so callers only have to test for null.
    if (design && slGetFacetsCount(design.get()) <= 0)
        design.reset();
    return design;
}

FacetsPtr compPlaceDesign(const tagfacets* design, const txpos& rotation, const txpos& offset)
{
    if (!design)
        return nullptr;
    // The transform works in place, so it is applied to a copy; the design itself stays in its own
    // coordinates and can be placed again with other settings.
    FacetsPtr placed(slCopyFacets(design));
    if (!placed)
        return nullptr;
    // The turn comes first and the move second. The other way round, the offset would be swung
    // about the origin along with the design, which would miss its reference point.
    tagSLm4x4s turn = txlCreateRotateMcStock(rotation), move;
    slM4x4pTransn(&move, offset.x, offset.y, offset.z);
    const tagSLm4x4s placement = slM4x4Concate(turn, move);
    if (slMultiM4x4Facets(placed.get(), &placement) != 0)
        return nullptr;
    // The copied extents describe the design before it was turned and moved. They are renewed here
    // because the views read the placed set's box for the frame and the compared region.
    slSetMinMaxFacets(placed.get());
    return placed;
}

BassPtr compRasteriseDesign(const tagfacets* placed, SLbass* compared)
{
    if (!placed || !compared)
        return nullptr;
    txpos low{}, high{};
    if (slGetBassTileSizeInBody(compared, low, high) != 0)
        return nullptr;
    double tile = slGetBassTileSize(compared);
    // Written as a negation so that a NaN tile size is refused as well as zero or a negative one.
    if (!(tile > 0))
        return nullptr;
    // Rounded, not truncated: a width of 99.9999999 with tiles of 0.5 divides to just under 200,
    // and truncating would lose a column and break the match of tiles by index.
    const long nx = std::lround((high.x - low.x) / tile), ny = std::lround((high.y - low.y) / tile);
    if (nx <= 0 || ny <= 0 || !(high.z - low.z > 0))
        return nullptr;
    txpos origin = slGetBassOriginInWorld(compared);
    // In X and Y the far corner lies nx - 1 and ny - 1 tiles from the origin: 200 tiles of 0.5
    // from 0 give 99.5, not 100. Z takes the full height.
    txpos max{origin.x + static_cast<double>(nx - 1) * tile, origin.y + static_cast<double>(ny - 1) * tile,
              origin.z + (high.z - low.z)};
    BassPtr target(slCreateBass());
    if (!target || slSpecFormBass(target.get(), &origin, &max, &origin, &tile) != 0)
        return nullptr;
    // where pieces of the design overlap the raster cannot tell inside from outside: the
    // build marks those tiles and the comparison answers them from the design's triangles
    tagBitmem* exact = slCreateBitmem();
    // The tile state and the bitmap have to be attached before the facets are built, since it is
    // that build which marks the tiles.
    slBuildBassTileState(target.get(), exact);
    // The bitmap is freed here only if the target refuses it; after a successful call this
    // function no longer releases it.
    if (slSetBassExactCheckTiles(target.get(), exact) != 0) {
        slDestroyBitMem(exact);
        return nullptr;
    }
    // the facets are copied by the builder; the caller's placed set stays as it is
    FacetsPtr copy(slCopyFacets(placed));
    if (!copy || slBuildBassFacetsCore(target.get(), copy.get(), kDesignColour, txpos{0, 0, 0}) != 0)
        return nullptr;
    return target;
}

BassPtr compCopyStock(const SLbass* stock)
{
    if (!stock)
        return nullptr;
    const ScratchFile file(L"_tx$modelcomp");
    if (file.path().empty() ||
        slWriteFileBass(file.path().c_str(), stock, kBassOpenCreate, kBassFileHeadedV2) != 0)
        return nullptr;
    // The scratch file outlives this read and is removed on return. A copy that was only partly
    // read is freed by its BassPtr.
    BassPtr copy(slCreateBass());
    if (!copy || slReadFileBass(file.path().c_str(), 0, nullptr, copy.get(), 0, 0) != 0)
        return nullptr;
    return copy;
}
