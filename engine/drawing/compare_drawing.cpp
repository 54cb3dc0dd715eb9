// The model comparison's entries into the works' drawing.
#include "drawing/compare_drawing.h"

CompareDrawing& viewCompareDrawing()
{
    static CompareDrawing entries;
    return entries;
}
