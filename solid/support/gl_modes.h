// Fixed-function GL states that the kernel's own drawing needs (private to txsolid).
#pragma once

// Flat shading, both faces drawn as lines, no depth test and no lighting: the state in
// which outlines are drawn in their exact colour.
void useFlatLineDrawing();
