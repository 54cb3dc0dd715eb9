// Exact tests at the leaves of the collision walks: triangle against triangle (with a
// margin), coplanar overlap, triangle against box, segment against triangle, capsule
// against triangle. No shared state: every test may run on many workers at once.
#pragma once
#include "collision/aabb_model.h"

struct tagaabbtreecollider;

// Outcome bits of the last margin triangle test.
constexpr long kTriOutcomeCrossing = 1;
constexpr long kTriOutcomeWithinMargin = 2;
constexpr long kTriOutcomeCoplanar = 4;
constexpr long kTriOutcomeError = 0x10000000;

long TriTriIntersectMargin(const txpos* v1, const txpos* v2, const txpos* u0, const txpos* u1, const txpos* u2,
                           double margin, tagaabbtreecollider* collider, const txpos* v0);
long TriTriIntersect(const txpos* v1, const txpos* v2, const txpos* u0, const txpos* u1, const txpos* u2,
                     double tolerance, const txpos* v0);
long TriTriCoplanar(const txpos& n, const txpos& v0, const txpos& v1, const txpos& v2, const txpos& u0,
                    const txpos& u1, const txpos& u2);
long TriBoxOverlap(const tagaabbnodebox& box, const txpos& v0, const txpos& v1, const txpos& v2, double margin);
// Ray or segment from p along unit direction d up to `limit` (no limit at or below 1e-10).
long ColSegXTri(const txpos& p, const txpos& d, double limit, const txpos& v0, const txpos& v1, const txpos& v2,
                double* t, double* u, double* v);
