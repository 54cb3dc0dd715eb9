// The lathe tests' chuck: a body Ø100 × 20 with three block jaws on its face, reaching from
// radius 30 to 40 over 15 mm.
#pragma once
#include "gui_work.h"
#include "work/work_units.h"

inline tagWrkJigInterface latheChuckRecord()
{
    tagWrkJigInterface chuck{};
    chuck.shape = kShapeChuckBar;
    chuck.dims[1] = 100;
    chuck.dims[5] = 20;
    chuck.jawshape = kShapeJawBlock;
    chuck.jawdims[0] = chuck.jawdims[1] = 10;
    chuck.jawdims[2] = 30;
    chuck.jawdims[5] = 15;
    chuck.jawdims[7] = 20; // on the body's face
    chuck.jawdims[8] = 3;
    return chuck;
}
