// Helpers for tile stock tests: bars from a compact description and stocks owned by RAII.
#pragma once
#include <memory>
#include <vector>

#include "tilestock/bass_record.h"

struct BassDeleter {
    void operator()(SLbass* s) const { slDestroyBass(s); }
};
using BassPtr = std::unique_ptr<SLbass, BassDeleter>;

inline BassPtr MakeFormedBass(txpos min, txpos max)
{
    BassPtr stock(slCreateBass());
    slFormBass(stock.get(), &min, &max);
    return stock;
}

// An empty stock on a grid of unit tiles from the origin to max.
inline BassPtr MakeUnitGridBass(txpos max)
{
    BassPtr stock(slCreateBass());
    txpos origin{0, 0, 0};
    double d = 1.0;
    slSpecFormBass(stock.get(), &origin, &max, &origin, &d);
    return stock;
}

// A bar at (position, z) with the given aux flags and distinct normal/colour bytes.
inline BassBar Bar(int32_t position, uint32_t z, uint8_t aux)
{
    BassBar b{};
    b.SetWord(position, z);
    b.Aux = aux;
    b.U[2] = 127;
    b.L[2] = -127;
    b.CL = 3;
    b.CU = 4;
    return b;
}

inline void Fill(BassBarVector& v, const std::vector<BassBar>& bars)
{
    v.clear();
    for (const BassBar& b : bars)
        v.push_back(b);
}

// One full-width chain from z0 to z1 on an X board (or a Y board).
inline std::vector<BassBar> SolidColumn(uint32_t z0, uint32_t z1, bool xBoard = true)
{
    uint8_t board = xBoard ? kBarXBoard : 0;
    return {Bar(1024, z0, board | kBarUpperSolid | kBarSign), Bar(1024, z1, board | kBarLowerSolid | kBarSign)};
}
