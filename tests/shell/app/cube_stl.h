// A small shape file for the tests that read items from files.
#pragma once
#include <filesystem>
#include <fstream>

// A closed cube of 10 as an ASCII STL: a shape read from a file.
inline std::filesystem::path writeCubeStl(const std::filesystem::path& path)
{
    const int corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    std::ofstream out(path);
    out << "solid cube\n";
    for (const auto& f : faces) {
        out << " facet normal 0 0 0\n  outer loop\n";
        for (int v : f)
            out << "   vertex " << corner[v][0] * 10 << " " << corner[v][1] * 10 << " " << corner[v][2] * 10 << "\n";
        out << "  endloop\n endfacet\n";
    }
    out << "endsolid cube\n";
    return path;
}
