// Points, vectors and 4x4 transforms (row-vector convention, translation in m[12..14]):
// builders, products, inverses, point transforms and two numeric helpers.
// All functions are stateless and may run on any thread.
#pragma once
#include "sl_types.h"

// Builders that overwrite the whole matrix; 0, or -1 for a null pointer.
SL_API long slM4x4pReset(tagSLm4x4s* m);
SL_API long slM4x4pTransn(tagSLm4x4s* m, double x, double y, double z);
SL_API long slM4x4pTransi(tagSLm4x4s* m, double x, double y, double z);
SL_API long slM4x4pTransPosn(tagSLm4x4s* m, txpos* p);
SL_API long slM4x4pTransPosi(tagSLm4x4s* m, txpos* p);
SL_API long slM4x4pScale(tagSLm4x4s* m, double sx, double sy, double sz);
// Rotations store the column-vector matrix element for element, so under the row-vector
// product they turn points by the negative angle (radians).
SL_API long slM4x4pRotX(tagSLm4x4s* m, double a);
SL_API long slM4x4pRotY(tagSLm4x4s* m, double a);
SL_API long slM4x4pRotZ(tagSLm4x4s* m, double a);
SL_API long slM4x4pRotIJK(tagSLm4x4s* m, double a, double i, double j, double k);
SL_API long slM4x4pMirrorX(tagSLm4x4s* m, double v);
SL_API long slM4x4pMirrorY(tagSLm4x4s* m, double v);
SL_API long slM4x4pMirrorZ(tagSLm4x4s* m, double v);
// out = a * b (a applied first); out may be a or b.
SL_API long slM4x4pConcate(tagSLm4x4s* out, const tagSLm4x4s* a, const tagSLm4x4s* b);
SL_API long slM3x3pConcate(tagSLm4x4s* out, tagSLm4x4s* a, tagSLm4x4s* b);

// By value.
SL_API tagSLm4x4s* slCreateM4x4();
SL_API tagSLm4x4s* slDestroyM4x4(tagSLm4x4s* m);
SL_API tagSLm4x4s slM4x4Concate(tagSLm4x4s a, tagSLm4x4s b);
SL_API tagSLm4x4s slM3x3Concate(tagSLm4x4s a, tagSLm4x4s b);
// General inverse by Gauss-Jordan elimination. A singular matrix gives the identity; when
// `status` is given it receives 0, or -1 for a singular matrix so callers can tell.
SL_API tagSLm4x4s slM4x4Inverse(tagSLm4x4s m, long* status = nullptr);
SL_API tagSLm4x4s slM4x4RotIJK(double a, double i, double j, double k);
SL_API tagSLm4x4s slM4x4MirrorX(int unused, double v);
SL_API tagSLm4x4s slM4x4MirrorY(int unused, double v);
SL_API tagSLm4x4s slM4x4MirrorZ(int unused, double v);
// Inverse of a rigid transform (orthonormal linear part); out and in must differ.
SL_API void slInvertMatrix(tagSLm4x4s* out, const tagSLm4x4s* in);

// Applying a transform.
SL_API txpos slMultiM4x4(txpos p, const tagSLm4x4s* m);
SL_API txpos slMultiM3x3(txpos p, const tagSLm4x4s* m);
SL_API txpos slMultiM3x3_double(txpos p, double* m);
SL_API int slMultiM4x4dArray(double* p, const tagSLm4x4s* m);
SL_API int slMultiM3x3dArray(double* p, tagSLm4x4s* m);
SL_API int slMultiM4x4fArray(float* p, tagSLm4x4s* m);
SL_API int slMultiM3x3fArray(float* p, const tagSLm4x4s* m);

// Points.
SL_API txpos slAddPoint(txpos a, txpos b);
SL_API txpos slSubtractPoint(txpos a, txpos b);
SL_API txpos slToFPos3(double x, double y, double z);
SL_API txpos slInvertFPos3(txpos p);

// Rounds x to a multiple of 10^n, halves away from zero (n may be negative).
SL_API double slRoundNum(double x, int n);
// printf-style debug text (256 characters at most) to the platform's debug output.
SL_API void slOutputDebugString(const wchar_t* format, ...);
