// A one-column pass record over small images, for driving the rasterising path by hand.
#pragma once
#include "glview/bass_view.h"
#include "render/render_vertex.h"
#include "sl_color.h"

#include <vector>

struct ColumnPass {
    explicit ColumnPass(long rows, long mode = kBassBoardMode) : color(rows, 0xFF000000u), depth(rows, 1.0f)
    {
        r.mode = mode;
        r.renderWidth = 1;
        r.renderHeight = rows;
        r.renderPixels = rows;
        r.images.color = color.data();
        r.images.depth = depth.data();
        r.viewDir = {0, 0, -1};
        r.bodyViewDir = {0, 0, -1};
    }
    // Rows whose depth was written.
    std::vector<long> Written() const
    {
        std::vector<long> rows;
        for (long i = 0; i < static_cast<long>(depth.size()); ++i)
            if (depth[i] != 1.0f)
                rows.push_back(i);
        return rows;
    }

    tagBassView r{};
    std::vector<uint32_t> color;
    std::vector<float> depth;
};

// A vertex at a whole screen row with the given height and board position.
inline BassVertex RowVertex(int32_t row, int32_t z = 0, int32_t position = 0, double fraction = 0)
{
    BassVertex v{};
    v.row = row;
    v.rowFraction = fraction;
    v.z = z;
    v.position = position;
    v.screen = {0, row + fraction, 0.5};
    v.normalAbove = v.normalBelow = {0, 0, 1};
    return v;
}

inline std::vector<long> Range(long first, long last)
{
    std::vector<long> rows;
    for (long i = first; i <= last; ++i)
        rows.push_back(i);
    return rows;
}

// A colour map in force for one test: entry `index` in the given colour, the rest default.
struct ColourMapInForce {
    tagColorMap* map = slCreateColorMap();
    ColourMapInForce(int index, unsigned char red, unsigned char green, unsigned char blue)
    {
        if (!map)
            return;
        slSetDefaultColorMap(map);
        slChangeColorMap(map, index, red, green, blue);
        slColorMap(map);
    }
    ~ColourMapInForce() { slDestroyColorMap(map); }
};
