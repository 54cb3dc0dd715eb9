// What an STL file says about the solid it should bound: how many edges are not shared by
// exactly one triangle in each direction, and the volume it encloses; and admesh's verdict
// when that program is installed.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

struct StlMeshReport {
    long readStatus = 0;      // 0, or -1 when the file is neither binary nor text STL
    long triangles = 0;
    long openEdges = 0;       // directed edges whose reverse no triangle has
    long overusedEdges = 0;   // directed edges used by more than one triangle
    long degenerate = 0;      // triangles with two corners at the same point
    long parts = 0;           // sets of triangles joined through shared edges
    double volume = 0.0;      // signed: positive for an outward-oriented closed surface
    float low[3] = {0, 0, 0}, high[3] = {0, 0, 0}; // the corners' box (zero when empty)
};

StlMeshReport stlMeshCheck(const std::wstring& path);

// The solid's top at each (x, y): the highest triangle over the point (NaN where none is).
std::vector<double> stlTopsAt(const std::wstring& path, const std::vector<std::array<double, 2>>& points);

// The corners' box of the triangles that lie in no face of the box low..high (each corner
// within the tolerance of the face's plane): the surfaces a cut left in a box stock. With
// no such triangle (an uncut stock) the count is 0 and the box inside out.
struct StlCutSurfaces {
    long triangles = 0;
    std::array<double, 3> low{}, high{};
};
StlCutSurfaces stlCutSurfaces(const std::wstring& path, const std::array<double, 3>& low,
                              const std::array<double, 3>& high, double tolerance);

// What a cut took out of a box stock of the size that was placed with its low corner there:
// the volume the STL lacks, and the corners' box of the surfaces off the box's faces (by the
// tolerance), moved to where the box was placed (the grids write the stock from its own
// corner).
struct StlBoxHole {
    double volume = 0;
    StlCutSurfaces surfaces;
};
StlBoxHole stlHoleInBox(const std::wstring& path, const std::array<double, 3>& placed,
                        const std::array<double, 3>& size, double tolerance);

// admesh's report of its exact edge check; nullopt when admesh is not installed.
struct AdmeshReport {
    long openEdges = -1; // disconnected facet edges; -1 when the output could not be read
    long backwardsEdges = -1;
    std::string output;
};
std::optional<AdmeshReport> runAdmesh(const std::string& path);
