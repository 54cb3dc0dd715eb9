// Shared pieces of the revolved-solid operations: the (z, x) plane helpers, the
// appender that puts divided pieces at the end of a chain, and the pool's test
// hook.
#pragma once
#include <algorithm>
#include <cmath>
#include <new>

#include "sl_rvl_ops.h"

class CTxFile;

namespace rvl {

// The subtraction's box pre-test switch.
bool SubtractionBoxTestOn();

// Test hook: the pool gives no record after `records` more takes (negative:
// never fails).
void FailPoolAfter(long records);

inline double Dist2(const txpos& a, const txpos& b)
{
    const double dz = a.z - b.z;
    const double dx = a.x - b.x;
    return dz * dz + dx * dx;
}

inline bool Near(const txpos& a, const txpos& b, double tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

inline tagRvlForms* Last(tagRvlForms* first)
{
    while (first && first->next)
        first = first->next;
    return first;
}

// Twice the signed area of the closed outline through the start points: not
// negative for a profile running clockwise with z to the right and x upward.
double TwiceSignedArea(const tagRvlForms* first);

// Puts pieces after the last element it appended; status turns -6 when a record
// is missing.
class Appender {
public:
    explicit Appender(tagRvlForms** head);
    long Put(long kind, txpos start, txpos end, txpos center, long color, long bits, const tagRvlAux& aux,
             long division);
    tagRvlForms* LastPut() const { return last_; }
    long status() const { return status_; }

private:
    static void Piece(txpos start, txpos end, txpos startNormal, txpos endNormal, long color, long bits, tagRvlAux aux,
                      long kind, txpos center, double radius, long* stop);
    tagRvlForms** link_;
    tagRvlForms* last_ = nullptr;
    long status_ = kSlOk;
};

// Divides with a context pointer instead of process-wide state.
using PieceSink = void (*)(void* context, txpos start, txpos end, txpos startNormal, txpos endNormal, long kind,
                           txpos center, double radius, long* stop);
void DivideInto(long kind, txpos start, txpos end, txpos center, long division, PieceSink sink, void* context);

} // namespace rvl

namespace rvl {

// A number item as the runtime's wide conversion reads it in the C locale (no
// number reads as 0); false for "nan", "inf" and overflowing values, which no
// profile may hold.
bool ReadFiniteNumber(const wchar_t* text, double* value);

// Opens a profile or sweep file for reading; false for a missing file or a folder.
bool OpenTextFile(CTxFile& file, const wchar_t* path);

// Text lines of profile and sweep files are at most this long.
constexpr size_t kProfileLineChars = 256;

} // namespace rvl

namespace rvl {

// A point or direction in the profile plane.
struct P2 {
    double z, x;
};

inline P2 operator-(P2 a, P2 b)
{
    return {a.z - b.z, a.x - b.x};
}

inline double Cross(P2 a, P2 b)
{
    return a.z * b.x - a.x * b.z;
}

inline double Length2(P2 a)
{
    return a.z * a.z + a.x * a.x;
}

// Crossing of two segments (not parallel), each end widened by tolerance.
inline bool SegmentCross(P2 a0, P2 a1, P2 b0, P2 b1, double tolerance, P2* at)
{
    const P2 r = a1 - a0;
    const P2 s = b1 - b0;
    const double den = Cross(r, s);
    const double lr = std::sqrt(Length2(r));
    const double ls = std::sqrt(Length2(s));
    if (lr == 0 || ls == 0 || std::fabs(den) <= 1e-12 * lr * ls)
        return false;
    const P2 q = b0 - a0;
    const double t = Cross(q, s) / den;
    const double u = Cross(q, r) / den;
    if (t * lr < -tolerance || t * lr > lr + tolerance || u * ls < -tolerance || u * ls > ls + tolerance)
        return false;
    const double tc = std::clamp(t, 0.0, 1.0);
    *at = {a0.z + tc * r.z, a0.x + tc * r.x};
    return true;
}

} // namespace rvl

namespace rvl {

// Runs an operation that keeps working lists in containers: running out of memory is
// the status -6 (or the given failure value), never an exception leaving the library.
template <typename Result, typename Operation>
Result NoThrow(Result outOfMemory, Operation operation)
{
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        return outOfMemory;
    }
}

} // namespace rvl
