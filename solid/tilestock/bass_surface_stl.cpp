// The closed surface of a whole tile stock written as an STL file in the stock's machine
// frame, through the STL writer (temporary file, replaced only on success).
#include <cmath>

#include "tilestock/bass_closed_surface.h"
#include "sl_bass_subtract.h"
#include "sl_bass_surface.h"
#include "sl_stl.h"

namespace {

txpos Sub(txpos a, txpos b) { return txpos{a.x - b.x, a.y - b.y, a.z - b.z}; }

txpos UnitNormal(txpos a, txpos b, txpos c)
{
    const txpos u = Sub(b, a), v = Sub(c, a);
    txpos n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length > 0)
        n = txpos{n.x / length, n.y / length, n.z / length};
    return n;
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
        return kSlStlNoFile;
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
