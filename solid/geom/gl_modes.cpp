// Fixed-function GL states used by the kernel's drawing helpers.
#include "gl_modes.h"

#include <GL/gl.h>

void useFlatLineDrawing()
{
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
}
