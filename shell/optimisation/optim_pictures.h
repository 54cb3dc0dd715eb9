// The sketches beside the feed optimisation pages' values: line drawings made by the program,
// black on white, entered as bitmaps 351 to 356 at their first use.
#pragma once
#include "form_dialog.h"

// The feed modes, the Z angle, the corner slow-down, the corner's angle ranges, the air cut
// and the approach.
constexpr UINT kOptimFeedPicture = 351, kOptimZanglePicture = 352, kOptimCornerPicture = 353,
               kOptimCornerTablePicture = 354, kOptimAirPicture = 355, kOptimApproachPicture = 356;

// The bitmap's first image on the page's picture control, white transparent.
void OptimShowPicture(CTxFormDialog& page, UINT control, UINT bitmap);
