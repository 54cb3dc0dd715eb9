// The motion record buffer the motion buffer fills (records of five doubles), allocated
// once and reused by later runs, and the per-path tool-path lists the 3D view draws.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

constexpr int kMotionRecordDoubles = 5;
constexpr int32_t kMotionRecordCountDefault = 10000;
constexpr int kToolPathLists = 48;

struct MotionRecordBuffer {
    int32_t countSetting = kMotionRecordCountDefault; // records wanted by the next allocation
    std::unique_ptr<double[]> storage;
    int32_t allocatedCount = 0; // records the storage holds
    bool allocated = false;
    int32_t counter = 0;
    int32_t recordCount = 0; // records in use, never more than allocatedCount
    double* first = nullptr;
    double* current = nullptr;
    double* endMarker = nullptr; // the last double of the last record in use
    int32_t resetMark = 0;
    double range[6] = {}; // minimum x, y, z, maximum x, y, z
};

MotionRecordBuffer& recBuffer();
// 0 on success, 1 when memory runs out (message -100 is reported).
long recBufferAlloc();

// One heap block of a tool-path list; the view code puts its data behind the link.
struct ToolPathBlock {
    ToolPathBlock* next = nullptr;
};
std::array<ToolPathBlock*, kToolPathLists>& toolPathLists();
long pathFreeToolPathLists();
