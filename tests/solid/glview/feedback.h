// Captures what GL draws as window-coordinate primitives (GL_FEEDBACK, 3D).
#pragma once
#include <GL/gl.h>

#include <array>
#include <vector>

// Vertices are window x, y and depth, with y counted from the bottom. Points are only counted.
struct FeedbackPrimitives {
    std::vector<std::array<std::array<float, 3>, 2>> lines;
    std::vector<std::vector<std::array<float, 3>>> polygons;
    std::vector<std::array<float, 3>> bitmaps; // raster positions of glBitmap calls
    int points = 0;
};

// Needs a current GL context. While draw runs, primitives go to the buffer and the frame stays
// untouched.
template <class Draw> FeedbackPrimitives captureFeedback(Draw draw)
{
    std::vector<GLfloat> buffer(1 << 20);
    // GL refuses feedback mode until a buffer has been given, so this call comes first.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of floats written, or a negative number on
    // overflow, in which case the loop is passed over and the result is empty.
    const GLint n = glRenderMode(GL_RENDER);
    FeedbackPrimitives out;
    auto vertex = [&](GLint at) { return std::array<float, 3>{buffer[at], buffer[at + 1], buffer[at + 2]}; };
    for (GLint at = 0; at < n;) {
        const GLint token = static_cast<GLint>(buffer[at++]);
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            out.lines.push_back({vertex(at), vertex(at + 3)});
            at += 6;
        } else if (token == GL_POLYGON_TOKEN) {
            // A polygon carries its own vertex count: a triangle takes 11 floats, the token, the 3
            // and nine coordinates.
            const GLint count = static_cast<GLint>(buffer[at++]);
            out.polygons.emplace_back();
            for (GLint k = 0; k < count; ++k, at += 3)
                out.polygons.back().push_back(vertex(at));
        } else if (token == GL_POINT_TOKEN) {
            ++out.points;
            at += 3;
        } else if (token == GL_BITMAP_TOKEN) {
            out.bitmaps.push_back(vertex(at));
            at += 3;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            at += 1;
        } else {
            at += 3; // bitmap, draw-pixel and copy-pixel tokens carry one vertex
        }
    }
    return out;
}
