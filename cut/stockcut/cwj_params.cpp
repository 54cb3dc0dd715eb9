// Which dimension slot each value of a shape's definition lands in, by shape code.
#include "txl_cwj.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace {

constexpr int kMaxMapped = 8;

struct SlotMap {
    std::initializer_list<long> codes;
    std::array<int, kMaxMapped> slots; // slot of p0, p1, ...; -1 ends the list
};

// clang-format off
const SlotMap kMaps[] = {
    {{8451},                      {0, 1, 4, -1, -1, -1, -1, -1}},   // box
    {{8706, 11266, 11522, 16642}, {1, 5, -1, -1, -1, -1, -1, -1}},  // cylinders and bar
    {{8964},                      {1, 2, 5, 10, 11, -1, -1, -1}},   // cylinder ex
    {{9219},                      {1, 2, 5, -1, -1, -1, -1, -1}},   // cone
    {{9478},                      {1, 2, 3, 5, 10, 11, -1, -1}},    // cone ex
    {{9732},                      {1, 5, 8, 9, -1, -1, -1, -1}},    // prism
    {{9991},                      {1, 2, 5, 8, 9, 10, 11, -1}},     // prism ex
    {{10245},                     {1, 2, 5, 8, 9, -1, -1, -1}},     // pyramid
    {{10504},                     {1, 2, 3, 5, 8, 9, 10, 11}},      // pyramid ex
    {{10754},                     {1, 12, -1, -1, -1, -1, -1, -1}}, // fillet
    {{11013},                     {1, 12, 2, 10, 11, -1, -1, -1}},  // fillet ex
    {{20743, 20999},              {0, 8, 4, 1, 2, 3, 5, 6}},        // outer and inner jaws
    {{21765},                     {0, 8, 4, 1, 2, 5, -1, -1}},      // block jaw
};
// clang-format on

const SlotMap* mapOf(long code)
{
    for (const SlotMap& map : kMaps)
        for (const long mapped : map.codes)
            if (mapped == code)
                return &map;
    return nullptr;
}

} // namespace

long txlConvShapeParams(long code, double* slots, double* params, long direction)
{
    const SlotMap* map = mapOf(code);
    if (!map || !slots || !params)
        return 0;
    for (int p = 0; p < kMaxMapped && map->slots[static_cast<size_t>(p)] >= 0; ++p) {
        const int slot = map->slots[static_cast<size_t>(p)];
        if (direction != 0)
            params[p] = slots[slot];
        else
            slots[slot] = params[p];
    }
    return 0;
}
