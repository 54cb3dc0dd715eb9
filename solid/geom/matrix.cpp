// 4x4 transforms in row-vector convention and the point helpers built on them.
#include "sl_geom_status.h"
#include "sl_matrix.h"
#include "sl_vec.h"

#include "plat_debug.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cwchar>
#include <utility>

namespace {

constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Entries smaller than this are noise for the general inverse, and a pivot smaller than
// this makes the matrix singular.
constexpr double kInverseEpsilon = 1e-6;

void setIdentity(tagSLm4x4s* m)
{
    for (int i = 0; i < 16; ++i)
        m->m[i] = kIdentity[i];
}

tagSLm4x4s identity()
{
    tagSLm4x4s m;
    setIdentity(&m);
    return m;
}

// With row vectors, a acts first and b second. Moving by 1 along x and then scaling by 2 puts 2 in
// m[12], so the origin ends at x = 2.
tagSLm4x4s product(const tagSLm4x4s& a, const tagSLm4x4s& b)
{
    tagSLm4x4s r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a.m[4 * i + k] * b.m[4 * k + j];
            r.m[4 * i + j] = s;
        }
    return r;
}

// Multiplies the upper 3x3 parts alone. Translations of both inputs are dropped, and the last row
// and column stay those of the identity.
tagSLm4x4s linearProduct(const tagSLm4x4s& a, const tagSLm4x4s& b)
{
    tagSLm4x4s r = identity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k)
                s += a.m[4 * i + k] * b.m[4 * k + j];
            r.m[4 * i + j] = s;
        }
    return r;
}

tagSLm4x4s rotationAboutAxis(double angle, double i, double j, double k)
{
    // The lower limit keeps a zero-length axis from causing a division by zero.
    const double n = std::max(std::sqrt(i * i + j * j + k * k), 1e-10);
    const double a = i / n, b = j / n, c = k / n;
    const double co = std::cos(angle), s = std::sin(angle), t = 1 - co;
    tagSLm4x4s m = identity();
    m.m[0] = a * a * t + co;
    // The signs follow from the row-vector layout: a quarter turn about z takes (1, 0, 0) to (0,
    // -1, 0). Swapping them would reverse the direction of every rotation built here.
    m.m[1] = a * b * t - c * s;
    m.m[2] = a * c * t + b * s;
    m.m[4] = a * b * t + c * s;
    m.m[5] = b * b * t + co;
    m.m[6] = b * c * t - a * s;
    m.m[8] = a * c * t - b * s;
    m.m[9] = b * c * t + a * s;
    m.m[10] = c * c * t + co;
    return m;
}

// Mirror in the plane where coordinate `axis` equals v.
tagSLm4x4s mirror(int axis, double v)
{
    // 5 * axis picks the diagonal entry 0, 5 or 10, and the translation makes the result 2v - x.
    // With v = 3, a coordinate of 5 becomes 1.
    tagSLm4x4s m = identity();
    m.m[5 * axis] = -1;
    m.m[12 + axis] = 2 * v;
    return m;
}

// Turning translate off suits directions, which must not move with the origin. The fourth column
// is not read and there is no division by w, so projective matrices are not supported.
void transform3(const double* p, const double* m, bool translate, double* out)
{
    // The inputs are copied before anything is written, so out may be the same array as p.
    const double x = p[0], y = p[1], z = p[2];
    out[0] = x * m[0] + y * m[4] + z * m[8];
    out[1] = x * m[1] + y * m[5] + z * m[9];
    out[2] = x * m[2] + y * m[6] + z * m[10];
    if (translate) {
        out[0] += m[12];
        out[1] += m[13];
        out[2] += m[14];
    }
}

txpos transformPoint(txpos p, const double* m, bool translate)
{
    const double in[3] = {p.x, p.y, p.z};
    double out[3];
    transform3(in, m, translate, out);
    return {out[0], out[1], out[2]};
}

// Shared last step of the pointer-based builders: it holds their null check on the output. The
// value is complete before it is stored, so concatenation may write over one of its own operands.
long build(tagSLm4x4s* out, const tagSLm4x4s& value)
{
    if (!out)
        return kSlErrGeneral;
    *out = value;
    return 0;
}

tagSLm4x4s translation(double x, double y, double z)
{
    tagSLm4x4s m = identity();
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

int transformFloats(float* p, const tagSLm4x4s* m, bool translate)
{
    if (!p || !m)
        return kSlErrGeneral;
    // The arithmetic runs in double and is narrowed to float once, at the end.
    const double in[3] = {p[0], p[1], p[2]};
    double out[3];
    transform3(in, m->m, translate, out);
    for (int i = 0; i < 3; ++i)
        p[i] = static_cast<float>(out[i]);
    return 0;
}

int transformDoubles(double* p, const tagSLm4x4s* m, bool translate)
{
    if (!p || !m)
        return kSlErrGeneral;
    const double in[3] = {p[0], p[1], p[2]};
    transform3(in, m->m, translate, p);
    return 0;
}

} // namespace

long slM4x4pReset(tagSLm4x4s* m) { return build(m, identity()); }
long slM4x4pTransn(tagSLm4x4s* m, double x, double y, double z) { return build(m, translation(x, y, z)); }
// Negating the offsets gives the inverse of slM4x4pTransn for the same arguments.
long slM4x4pTransi(tagSLm4x4s* m, double x, double y, double z) { return build(m, translation(-x, -y, -z)); }

long slM4x4pTransPosn(tagSLm4x4s* m, txpos* p)
{
    return p ? build(m, translation(p->x, p->y, p->z)) : kSlErrGeneral;
}

long slM4x4pTransPosi(tagSLm4x4s* m, txpos* p)
{
    return p ? build(m, translation(-p->x, -p->y, -p->z)) : kSlErrGeneral;
}

long slM4x4pScale(tagSLm4x4s* m, double sx, double sy, double sz)
{
    tagSLm4x4s s = identity();
    s.m[0] = sx;
    s.m[5] = sy;
    s.m[10] = sz;
    return build(m, s);
}

// Angles are in radians, as they go straight to std::cos and std::sin.
long slM4x4pRotX(tagSLm4x4s* m, double a) { return build(m, rotationAboutAxis(a, 1, 0, 0)); }
long slM4x4pRotY(tagSLm4x4s* m, double a) { return build(m, rotationAboutAxis(a, 0, 1, 0)); }
long slM4x4pRotZ(tagSLm4x4s* m, double a) { return build(m, rotationAboutAxis(a, 0, 0, 1)); }

long slM4x4pRotIJK(tagSLm4x4s* m, double a, double i, double j, double k)
{
    return build(m, rotationAboutAxis(a, i, j, k));
}

long slM4x4pMirrorX(tagSLm4x4s* m, double v) { return build(m, mirror(0, v)); }
long slM4x4pMirrorY(tagSLm4x4s* m, double v) { return build(m, mirror(1, v)); }
long slM4x4pMirrorZ(tagSLm4x4s* m, double v) { return build(m, mirror(2, v)); }

long slM4x4pConcate(tagSLm4x4s* out, const tagSLm4x4s* a, const tagSLm4x4s* b)
{
    if (!a || !b)
        return kSlErrGeneral;
    return build(out, product(*a, *b));
}

long slM3x3pConcate(tagSLm4x4s* out, tagSLm4x4s* a, tagSLm4x4s* b)
{
    if (!a || !b)
        return kSlErrGeneral;
    return build(out, linearProduct(*a, *b));
}

tagSLm4x4s* slCreateM4x4()
{
    auto* m = static_cast<tagSLm4x4s*>(std::calloc(1, sizeof(tagSLm4x4s)));
    if (m)
        setIdentity(m);
    return m;
}

tagSLm4x4s* slDestroyM4x4(tagSLm4x4s* m)
{
    std::free(m);
    return nullptr;
}

tagSLm4x4s slM4x4Concate(tagSLm4x4s a, tagSLm4x4s b) { return product(a, b); }
tagSLm4x4s slM3x3Concate(tagSLm4x4s a, tagSLm4x4s b) { return linearProduct(a, b); }

// Gauss-Jordan elimination with row pivoting: the steps that turn a into the identity turn inv
// from the identity into the inverse. It handles scale and shear, which slInvertMatrix does not.
tagSLm4x4s slM4x4Inverse(tagSLm4x4s m, long* status)
{
    double a[4][4], inv[4][4];
    for (int i = 0; i < 16; ++i) {
        double v = m.m[i];
        // The last entry is exempt from this cleanup. The threshold is absolute, so a uniform
        // scale of 1e-7 is zeroed here and then reported as singular.
        if (i < 15 && std::fabs(v) < kInverseEpsilon)
            v = 0;
        a[i / 4][i % 4] = v;
        inv[i / 4][i % 4] = kIdentity[i];
    }
    if (status)
        *status = 0;
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        // A singular matrix yields the identity and status -1. A caller that passes no status
        // pointer cannot tell this from a real result.
        if (std::fabs(a[pivot][c]) < kInverseEpsilon) {
            if (status)
                *status = -1;
            return identity();
        }
        // Both halves must swap the same rows, or inv would no longer match the steps done on a.
        std::swap(a[pivot], a[c]);
        std::swap(inv[pivot], inv[c]);
        // Copied first, because the loop divides a[c][c] itself at j == c and would then use 1 for
        // the remaining columns.
        const double p = a[c][c];
        for (int j = 0; j < 4; ++j) {
            a[c][j] /= p;
            inv[c][j] /= p;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == c)
                continue;
            // Also copied first, since a[r][c] becomes zero partway through the loop.
            const double f = a[r][c];
            for (int j = 0; j < 4; ++j) {
                a[r][j] -= f * a[c][j];
                inv[r][j] -= f * inv[c][j];
            }
        }
    }
    tagSLm4x4s r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i / 4][i % 4];
    return r;
}

tagSLm4x4s slM4x4RotIJK(double a, double i, double j, double k) { return rotationAboutAxis(a, i, j, k); }
// The int argument is ignored.
tagSLm4x4s slM4x4MirrorX(int, double v) { return mirror(0, v); }
tagSLm4x4s slM4x4MirrorY(int, double v) { return mirror(1, v); }
tagSLm4x4s slM4x4MirrorZ(int, double v) { return mirror(2, v); }

// Quick inverse for rotation plus translation. The 3x3 part is inverted by transposing it, which
// holds only when its rows are orthonormal; use slM4x4Inverse for scaled matrices.
void slInvertMatrix(tagSLm4x4s* out, const tagSLm4x4s* in)
{
    if (!out || !in)
        return;
    tagSLm4x4s r = identity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[4 * i + j] = in->m[4 * j + i];
    // The new translation is the old one negated and taken through the transposed rotation. For a
    // quarter turn about z with offset (5, 0, 0) it is (0, -5, 0). As r is a local, out may be the
    // same matrix as in.
    for (int j = 0; j < 3; ++j)
        r.m[12 + j] = -(in->m[12] * in->m[4 * j] + in->m[13] * in->m[4 * j + 1] + in->m[14] * in->m[4 * j + 2]);
    *out = r;
}

// The by-value point helpers do not check m, so it must not be null; the array versions below
// return an error instead.
txpos slMultiM4x4(txpos p, const tagSLm4x4s* m) { return transformPoint(p, m->m, true); }
txpos slMultiM3x3(txpos p, const tagSLm4x4s* m) { return transformPoint(p, m->m, false); }
txpos slMultiM3x3_double(txpos p, double* m) { return transformPoint(p, m, false); }
int slMultiM4x4dArray(double* p, const tagSLm4x4s* m) { return transformDoubles(p, m, true); }
int slMultiM3x3dArray(double* p, tagSLm4x4s* m) { return transformDoubles(p, m, false); }
int slMultiM4x4fArray(float* p, tagSLm4x4s* m) { return transformFloats(p, m, true); }
int slMultiM3x3fArray(float* p, const tagSLm4x4s* m) { return transformFloats(p, m, false); }

txpos slAddPoint(txpos a, txpos b) { return slvec::Add(a, b); }
txpos slSubtractPoint(txpos a, txpos b) { return slvec::Sub(a, b); }
txpos slToFPos3(double x, double y, double z) { return {x, y, z}; }
txpos slInvertFPos3(txpos p) { return {-p.x, -p.y, -p.z}; }

// n is the power of ten to round to: 1234.567 with n = -2 gives 1234.57. Halves go away from zero,
// so -25 with n = 1 gives -30.
double slRoundNum(double x, int n)
{
    const double q = std::pow(10.0, n);
    return x >= 0 ? std::floor(x / q + 0.5) * q : std::ceil(x / q - 0.5) * q;
}

void slOutputDebugString(const wchar_t* format, ...)
{
    if (!format)
        return;
    // The fixed buffer has room for 255 characters and the terminator.
    wchar_t text[256];
    va_list args;
    va_start(args, format);
    // A text that does not fit is cut; vswprintf then reports failure but the buffer
    // holds what fitted only on some C libraries, so terminate explicitly.
    if (std::vswprintf(text, 256, format, args) < 0)
        text[255] = L'\0';
    va_end(args);
    OutputDebugStringW(text);
}
