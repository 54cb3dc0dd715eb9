// Picking with GL selection: the name of the nearest thing drawn under a 6 x 6 pixel
// region around the cursor.
#include "glview/view_state.h"
#include "sl_geom_status.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstddef>
#include <vector>

namespace {

constexpr size_t kFirstSelectEntries = 1024;
constexpr size_t kMostSelectEntries = size_t{1} << 22; // 16 MB of hit records at most
constexpr GLdouble kPickRegion = 6;

// The selection buffer of the drawing thread and whether the last pick ran out of it.
struct PickState {
    std::vector<GLuint> buffer = std::vector<GLuint>(kFirstSelectEntries);
    bool overflowed = false;
};

PickState& pickState()
{
    thread_local PickState state;
    return state;
}

// First name of the hit record with the smallest minimum depth (the earlier wins a tie).
GLuint nearestName(const std::vector<GLuint>& buffer, GLint hits)
{
    size_t at = 0;
    GLuint bestDepth = 0, bestName = 0;
    bool found = false;
    for (GLint h = 0; h < hits && at + 3 <= buffer.size(); ++h) {
        const GLuint names = buffer[at], minDepth = buffer[at + 1];
        const size_t next = at + 3 + names;
        if (next > buffer.size())
            break;
        if (names > 0 && (!found || minDepth < bestDepth)) {
            found = true;
            bestDepth = minDepth;
            bestName = buffer[at + 3];
        }
        at = next;
    }
    return bestName;
}

} // namespace

int slBeginPick(SLview* view, int x, int y)
{
    if (!view || !slMakeViewCurrent(view))
        return kSlErrGeneral;
    PickState& state = pickState();
    glClear(GL_DEPTH_BUFFER_BIT);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glSelectBuffer(static_cast<GLsizei>(state.buffer.size()), state.buffer.data());
    glEnable(GL_DEPTH_TEST);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(~0u);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPickMatrix(x, viewport[3] - y, kPickRegion, kPickRegion, viewport);
    applyViewMatrices(view, kApplyPickOrtho);
    glMatrixMode(GL_MODELVIEW);
    view->pickX = x;
    view->pickY = viewport[3] - y;
    return 0;
}

int slEndPick(SLview* view)
{
    (void)view;
    PickState& state = pickState();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glFlush();
    const GLint hits = glRenderMode(GL_RENDER);
    glMatrixMode(GL_MODELVIEW);
    state.overflowed = hits < 0;
    if (state.overflowed && state.buffer.size() < kMostSelectEntries)
        state.buffer.resize(state.buffer.size() * 4); // the next pick has room
    if (hits <= 0)
        return 0;
    return static_cast<int>(nearestName(state.buffer, hits));
}

int slPickView(SLview* view, int x, int y, void (*draw)(void* arg), void* arg)
{
    if (!draw)
        return 0;
    for (;;) {
        if (slBeginPick(view, x, y) != 0)
            return 0;
        draw(arg);
        const int name = slEndPick(view);
        const PickState& state = pickState();
        if (!state.overflowed || state.buffer.size() >= kMostSelectEntries)
            return name;
    }
}
