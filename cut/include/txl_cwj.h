// Stock, jig, chuck and jaw definitions by shape code: the mapping between a shape's
// values in definition order and the engine's thirteen dimension slots.
#pragma once
#include "txl_types.h"

constexpr int kTxlShapeSlots = 13;
constexpr int kTxlShapeParams = 16;

// Direction non-zero copies the slots into the parameters, zero the parameters into the
// slots; only the places the shape code maps are touched, and a code without a mapping
// copies nothing. 0.
TXL_API long txlConvShapeParams(long code, double* slots /* kTxlShapeSlots */, double* params /* kTxlShapeParams */,
                                long direction);
