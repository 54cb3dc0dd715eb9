// A closed x × y × z box written as an STL file (text, or binary when binary is set) by
// the solid library's STL writer; 0, or the writer's failure.
#pragma once
#include <string>

#include "sl_facets.h"
#include "sl_primitives.h"
#include "sl_stl.h"

inline long writeStlBoxFile(const std::wstring& path, double x, double y, double z, int binary = 0)
{
    tagfacets* box = slBoxFacets(x, y, z);
    slSetWriteTypeSTL(binary);
    slSetFacetCntSTL(box->triangleCount);
    const long opened = slOpenFileSTL(path.c_str());
    if (opened == 0) {
        for (long t = 0; t < box->triangleCount; ++t) {
            txpos v0, v1, v2, n0, n1, n2;
            slGetFposVertexFacets(&v0, &v1, &v2, box, t);
            slGetFposNormalFacets(&n0, &n1, &n2, box, t);
            slWriteTriangleSTL(n0, v0, v1, v2);
        }
        slCloseFileSTL();
    }
    slDestroyFacets(box);
    return opened;
}
