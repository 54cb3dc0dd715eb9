// User-defined profile lines of section-based tools (face mills, tipped chamfers): the
// packed item form (udefps) and the element form (udefparam), their conversions, the
// orientation test and reversal, and the helpers of the face-mill forms.
#pragma once
#include <vector>

#include "txl_tool.h"

// Items to elements: plain values alternate x and z; an 'R' item after a point makes the
// segment ending there an arc of that radius. A value left alone at the end is dropped.
TXL_API std::vector<udefparam> ConvertUdefps(const std::vector<udefps>& items);
// Elements to items: x, z and ('R', radius) for arcs.
TXL_API std::vector<udefps> ConvertUdefParamArray(const std::vector<udefparam>& elements);
// Points to items: x and y of each.
TXL_API std::vector<udefps> PosToUdefp(const std::vector<txpos>& points);
// 0 when no corner of the closed outline turns right, else -1 (arcs do not count).
TXL_API long CheckOrderUdefParamArray(std::vector<udefparam>& elements);
// Reverses the outline; every arc stays on its segment.
TXL_API void ReverseOrderLine(std::vector<udefparam>& elements);
// The source from its point nearest the axis (lowest among equal x) round to the one before.
TXL_API void StartUdefParamAtMinX(std::vector<udefparam>& target, const std::vector<udefparam>& source);
// -1 when a tip (isTip) or shank form lacks one of its numbers or has one below 1e-10.
TXL_API long txlCheckFacemillParams(bool isTip, long form, const std::vector<double>& values);
// A regular polygon of corners line elements with the width across flats, first corner at (0, 0).
TXL_API void CalcLineParam(long corners, double width, std::vector<udefparam>& elements);
// Turns every point about the z axis by minus the angle (degrees).
TXL_API void RotFacemillLine(double angle, std::vector<txpos>& points);
TXL_API void TransFacemillLine(double dx, double dy, std::vector<txpos>& points);
