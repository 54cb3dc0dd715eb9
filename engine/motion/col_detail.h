// The collision detail records: one per reported collision (the 3-axis grid's cuts into a
// protected part, the machine model's colliding components), linked to its message by serial
// number, newest first, kept until the next run reset. The list lives with the motion so the
// run, the stock engines, the views and the works read it.
#pragma once
#include <cstdint>

#include "sl_types.h"

struct ColDetailRecord {
    int32_t serial;   // from 0 since the list was last cleared
    int32_t tool;     // tool number
    double nearest;   // nearest radial distance of the contact from the tool axis, mm
    double depth;     // deepest contact below the stock surface, mm
    double feed;
    double spindle;
    txpos toolVector; // the tool axis at the collision
    txpos toolPosition; // the path's tool position when it was reported
    int32_t components[2]; // the machine model's colliding pair, -1 for a stock collision
    ColDetailRecord* next;
};

// A new record with the next serial number at the head of the list; null without memory.
ColDetailRecord* grdNewColDetail(double spindle, int32_t tool, double nearest, double depth, double feed,
                                 const txpos& toolPosition);
// The record of a serial number, or null.
const ColDetailRecord* motFindColDetail(int32_t serial);
// The newest record, or null.
const ColDetailRecord* motColDetails();
void motClearColDetails();

// The limit point of the collision preview (XZ plane of the preview tool): the preview paints
// what lies beyond it red. Set from a collision's record when the user previews it.
struct ColPreviewLimit {
    double x0 = 0, z0 = 0;
};
ColPreviewLimit& motColPreviewLimit();
