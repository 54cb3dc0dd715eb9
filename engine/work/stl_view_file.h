// The file side of the engine's STL view: an ASCII or binary STL file read in two passes
// (measure, store) into the view's facet model, and, while the view exports, every facet of
// the first pass written out again transformed, to one file or cut in two by a plane normal
// to X, Y or Z. Outputs are written beside their target and renamed over it when complete.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sl_types.h"
#include "core/engine_status.h"

// Codes of the STL view file.
constexpr long kStlViewErrFacet = -1800;   // "facet" line too short or without "normal"
constexpr long kStlViewErrLoop = -1801;    // "outer" line too short or without "loop"
constexpr long kStlViewErrVertex = -1802;  // "vertex" line with fewer than four words
constexpr long kStlViewErrFifth = -1803;   // more than four vertices in one loop
constexpr long kStlViewErrKeyword = -1807; // a word that is no keyword

// Split axis codes.
constexpr int32_t kStlSplitNone = 0;
constexpr int32_t kStlSplitX = 56;
constexpr int32_t kStlSplitY = 57;
constexpr int32_t kStlSplitZ = 58;

// Format bits.
constexpr uint16_t kStlInputBinary = 0x01;
constexpr uint16_t kStlOutputBinary = 0x10;

// The view's model: per facet 12 floats (vertex 0, 1, 2, normal), the load offset added.
struct StlViewModel {
    long count = 0;
    txpos min{}, max{};
    std::vector<float> facets;
};

// The view's settings for a load or an export; transforms are three rows of four values
// (coefficients and translation).
struct StlViewSettings {
    int16_t exportOn = 0;
    uint16_t format = 0;
    double vertexTransform[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    double normalTransform[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    int32_t splitAxis = kStlSplitNone;
    double splitPosition = 0;
    std::wstring outPath1, outPath2;
};

StlViewSettings& stlViewSettings();
StlViewModel& stlViewModel();

// Loads the STL file into the model, offset added to every vertex. 0, or the failing
// pass's result (negative); the model keeps what a failed pass left.
long stlViewLoadFacets(StlViewModel& model, txpos offset, const wchar_t* path);
// The output paths an export writes: the given ones, or "stlout.stl" (no split) and
// "stlout-1.stl" / "stlout-2.stl" beside the input.
void stlViewOutputPaths(const StlViewSettings& settings, const wchar_t* input, std::wstring& path1,
                        std::wstring& path2);
