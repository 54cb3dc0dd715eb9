// A point of a hole or arc pattern as the pattern hands it to the modal function: the
// pattern lays out its points as values, and the modal function (the cycle in force, else
// the motion group's function) reads each point's words over the block's own, which stay
// as the block wrote them.
#pragma once
#include <optional>
#include <string_view>

struct ModalPoint {
    wchar_t letters[2] = {}; // the two in-plane axis words of the point
    double values[2] = {};
    bool alone = false;           // every other word of the block is absent for the run
    std::wstring_view absentAfter; // the block's words the point spends: absent for the next one
    std::optional<bool> incremental; // the mode the point's words are in; none: the mode in force
};

// Runs the modal function at the point: its two words are present, written with a decimal
// point, for the run, and read in the point's mode; the block's word table is not written.
// The modal function's result.
long ncRunModalFunctionAt(const ModalPoint& point);
