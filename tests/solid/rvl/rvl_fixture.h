// A small revolved profile for the record and file tests: a closed rectangle of line
// elements with distinct field values, so that a lost or shifted field shows.
#pragma once
#include <cstring>

#include "sl_rvl.h"

inline tagRvls* MakeRectangleProfile(double radius, double length)
{
    tagRvls* solid = slCreateRvl();
    const txpos corners[4] = {{0, 0, 0}, {radius, 0, 0}, {radius, 0, length}, {0, 0, length}};
    tagRvlForms** link = &solid->forms;
    for (int i = 0; i < 4; ++i) {
        tagRvlForms* f = slGetRvlFormHeap();
        f->start = corners[i];
        f->end = corners[(i + 1) % 4];
        f->startNormal = f->endNormal = txpos{0, 0, 1};
        f->color = static_cast<int16_t>(10 + i);
        f->state = static_cast<uint16_t>(0x100 + i);
        f->attr = 7 * i + 1;
        std::memset(&f->aux, 0x30 + i, sizeof f->aux);
        f->kind = i == 2 ? kRvlArcCw : kRvlLine;
        f->center = txpos{radius / 2, 0, length / 2};
        f->radius = i == 2 ? 3.5 : 0;
        f->tag = 0;
        f->id = static_cast<uint32_t>(i + 1);
        *link = f;
        link = &f->next;
    }
    solid->color = 5;
    solid->stepCount = 36;
    solid->subGrid = 0.002;
    return solid;
}
