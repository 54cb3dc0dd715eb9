// The cutting graph window's state: the shown tool, the axis codes, the pick mode with its
// picks and the user band. The picks are records of the shown list (the records of the
// shown tool in run order).
#pragma once
#include <cstddef>
#include <vector>

// A pick of the shown record at index (the window's mouse gives it): in point mode it
// replaces the point; in interval mode it takes the first free end. False for an index past
// the shown records or when no pick mode is on.
bool graphPickShownRecord(size_t index);
// The user band as shown: false when hidden.
bool graphUserBand(double* from, double* to);
// Back to the window's first state (engine end).
void graphResetWindow();
// The shown records as graph points: x the time (s or min) or length (mm) summed up to the
// record's end, y the record's quantity of the vertical code.
struct GraphPoint {
    double x = 0, y = 0;
};
std::vector<GraphPoint> graphShownPoints();
