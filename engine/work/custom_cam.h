// The custom CAM interface file: one text file from an outside CAM system with its tool list
// and stock contour. At start-up with the custom CAM option the file becomes the tool file
// "Euklid.tol" beside it, those tools are loaded, and work 0 becomes the box or bar the
// contour describes.
#pragma once
#include <string>
#include <vector>

#include "gui_work.h"
#include "sl_types.h"

constexpr int kCustomCamMaxPoints = 100;

// The tool list of the input as tool-file lines, written to toolFile in one go only when
// the whole list converts. 0 or -1.
long customCamWriteTools(const wchar_t* input, const wchar_t* toolFile);

// The stock part of the file: its first-line word, contour points and both levels.
struct CustomCamStock {
    bool bar = false;
    std::vector<txpos> points;
    double levelA = 0, levelB = 0;
};
// The number of contour points, or -1 when the file is not a custom CAM file or its contour
// or levels are incomplete.
long customCamReadContour(const wchar_t* input, CustomCamStock& out);
// Sets the record's shape, dimensions and position from the stock. 0 or -1.
long customCamBox(tagWrkJigInterface& record, const CustomCamStock& stock);
long customCamBar(tagWrkJigInterface& record, const CustomCamStock& stock);
// A coordinate on the 0.01 grid, rounded half away from zero.
double customCamSnap(double v);
