// The closed surface of a whole tile stock written as an STL file in the stock's machine
// frame, through the STL writer (temporary file, replaced only on success).
#include "sl_bass_subtract.h"
#include "sl_bass_surface.h"
#include "sl_stl.h"
#include "sl_vec.h"
#include "tilestock/bass_closed_surface.h"

namespace {

txpos UnitNormal(txpos a, txpos b, txpos c)
{
    return slvec::Unit(slvec::Cross(slvec::Sub(b, a), slvec::Sub(c, a)));
}

long WriteTriangles(const BassClosedSurface& mesh)
{
    for (const auto& t : mesh.triangles) {
        const txpos& a = mesh.points[t[0]];
        const txpos& b = mesh.points[t[1]];
        const txpos& c = mesh.points[t[2]];
        if (int status = slWriteTriangleSTL(UnitNormal(a, b, c), a, b, c))
            return status;
    }
    return 0;
}

} // namespace

SL_API long slSaveBassToStl(SLbass* stock, const wchar_t* path, int binary)
{
    // The bars are read only after every move queued on the stock has been applied.
    if (stock && stock->pTiles)
        slBassSubtractGetResult(stock);
    BassClosedSurface mesh;
    if (!BassBuildClosedSurface(stock, mesh) || mesh.triangles.empty())
        return kSlBassErrNoStock;
    if (!path || !path[0])
        return kSlErrOpenRead;
    slSetWriteTypeSTL(binary ? 0 : 1);
    slSetFacetCntSTL(static_cast<int>(mesh.triangles.size()));
    if (int status = slOpenFileSTL(path))
        return status;
    if (long status = WriteTriangles(mesh)) {
        slCloseFileSTL(); // the target keeps its old content: the temporary copy is dropped
        return status;
    }
    return slCloseFileSTL();
}
