// The two candidate crossings of a circle and a line a x + b y + c = 0 (private to txsolid).
// Both plane solver families classify the discriminant their own way; the algebra is here.
#pragma once

struct CircleLineRoots {
    bool vertical; // |b| <= 1e-8: the line is x = -c / a
    double disc;   // discriminant, or r^2 - (x0 - cx)^2 for a vertical line
    double x[2], y[2]; // the root with +sqrt first; a disc within 1e-8 of 0 gives the double root
};

CircleLineRoots circleLineRoots(double cx, double cy, double r, double a, double b, double c);
