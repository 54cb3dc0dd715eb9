// Curves of the IGES import as polylines: each supported curve type sampled with a fixed
// step count, composite curves joined, and the closed trimming loops of trimmed surfaces.
#pragma once
#include <cstddef>
#include <vector>

#include "work/iges/iges_reader.h"

// At most this many points in one curve or loop (a composite of many members; beyond it:
// out of memory).
constexpr size_t kIgesMaxLoopPoints = size_t{1} << 22;

// A polyline; for a curve in a surface's parameter space x is u and y is v.
struct IgesPointList {
    std::vector<double> x, y, z;
    size_t size() const { return x.size(); }
    void add(double px, double py, double pz)
    {
        x.push_back(px);
        y.push_back(py);
        z.push_back(pz);
    }
    void truncate(size_t count)
    {
        x.resize(count);
        y.resize(count);
        z.resize(count);
    }
};

// Maps the points from index `from` on.
void igesTransformPoints(IgesPointList& list, size_t from, const IgesMatrix& matrix);
void igesTransformPoint(const IgesMatrix& matrix, double p[3]);

// Appenders of one curve each (steps: the curve step count), without any matrix.
void igesTessArc(const IgesArc& arc, long steps, IgesPointList& out);
void igesTessConic(const IgesConic& conic, long steps, IgesPointList& out);
void igesTessCopious(const IgesCopious& copious, IgesPointList& out);
void igesTessLine(const IgesLine& line, IgesPointList& out);
void igesTessSplineCurve(const IgesSplineCurve& curve, long steps, IgesPointList& out);
void igesTessNurbsCurve(const IgesNurbsCurve& curve, long steps, IgesPointList& out);

// The basis functions of a B-spline of the order on the knots at t (t limited to tmax; the
// last interval closed at tmax). Returns the first nonzero index; basis gets count values.
long igesBsplineBasis(const std::vector<double>& knots, long order, double t, double tmax, std::vector<double>& basis);

// Appends the curve entry at pointer (100, 102, 104, 106, 110 unless lineless, 112, 126)
// with its own matrix applied. Composite chains that repeat or go deeper than the chain
// limit set -9003. Returns false on a reader failure.
bool igesAppendCurve(IgesReader& reader, long pointer, long steps, IgesPointList& out, bool withLines = true);

// One closed loop from the 142 entity at pointer; the model-space switch picks CPTR. A
// missing curve sets missing and leaves the loop empty. False on a reader failure.
bool igesLoadTrimLoop(IgesReader& reader, long pointer, long steps, bool modelSpace, IgesPointList& out, bool& missing);
