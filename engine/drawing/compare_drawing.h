// The model comparison lies above the works: the engine's start-up installs how a work's
// stock drawing shows the comparison's result. Empty entries show none.
#pragma once
#include <cstdint>

struct BassMdlcmpView;
struct SLbass;

struct CompareDrawing {
    // Fills the display options for the work when it is the compared work and its result
    // is shown in class colours (graded: the copy of the stock to draw instead); false else.
    bool (*fillResultView)(int32_t work, BassMdlcmpView* view, uint32_t* flags, SLbass** graded) = nullptr;
    // The result's line overlays over the drawn compared work.
    void (*drawResult)(int32_t work) = nullptr;
    // The design beside the drawn compared work, with its box.
    void (*drawDesign)(int32_t work) = nullptr;
};
CompareDrawing& viewCompareDrawing();
