// The message-position layer: while the message pane shows a message that names a point (a
// gouge's place, a hole's centre), a circled cross marks that point over the scene.
#include "view/view_layers.h"

#include "drawing/view_postures.h"
#include "sl_view.h"
#include "sl_view_overlay.h"

#include <GL/gl.h>

namespace {

constexpr float kMarkerColour[3] = {1.0f, 0.0f, 1.0f};
constexpr int kArm = 7; // pixels from the point to the end of each arm of the cross

struct MessageMarker {
    bool on = false;
    txpos at{};
};

MessageMarker& marker()
{
    static MessageMarker m;
    return m;
}

} // namespace

void viewSetMessageMarker(bool on, const txpos& at) { marker() = {on, at}; }

void viewDrawMessageMarkerLayer(postures& view, uint32_t)
{
    const txpos window = slGetGLScreenPoint3f(marker().at);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    tagSLintpos fromTop{static_cast<long>(window.x), static_cast<long>(view.height - window.y)};
    slDrawMarkGL(view.view, &fromTop, 0, kSlMarkCircle, const_cast<float*>(kMarkerColour));
    if (slInit2DGL() == 0) {
        glColor3fv(kMarkerColour);
        glLineWidth(2.0f);
        const auto x = static_cast<float>(window.x), y = static_cast<float>(window.y);
        glBegin(GL_LINES);
        glVertex2f(x - kArm, y), glVertex2f(x + kArm, y);
        glVertex2f(x, y - kArm), glVertex2f(x, y + kArm);
        glEnd();
        slTerm2DGL();
    }
    glPopAttrib();
}

bool viewMessageMarkerHidden(const postures&) { return !marker().on; }
