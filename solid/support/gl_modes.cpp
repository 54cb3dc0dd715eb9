// Fixed-function GL states: the kernel's outline drawing mode and the views' default state.
#include "support/gl_modes.h"

#include "sl_gl_state.h"

#include <GL/gl.h>

#include <initializer_list>

void useFlatLineDrawing()
{
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
}

void slGLSetDefaultState()
{
    glShadeModel(GL_FLAT);
    glRenderMode(GL_RENDER);
    glLineWidth(1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    const GLfloat black[4] = {0, 0, 0, 1}, grey[4] = {0.7f, 0.7f, 0.7f, 1}, white[4] = {1, 1, 1, 1};
    const GLfloat position0[4] = {0.8f, 0.5f, 2, 0}, position1[4] = {-0.5f, -0.8f, 0.2f, 0};
    for (GLenum light : {GL_LIGHT0, GL_LIGHT1}) {
        glLightfv(light, GL_AMBIENT, black);
        glLightfv(light, GL_DIFFUSE, grey);
        glLightfv(light, GL_SPECULAR, white);
    }
    glLightfv(GL_LIGHT0, GL_POSITION, position0);
    glLightfv(GL_LIGHT1, GL_POSITION, position1);
    glMaterialfv(GL_FRONT, GL_SPECULAR, grey);
    glMaterialf(GL_FRONT, GL_SHININESS, 100);
    glLineStipple(2, 0xAAAA);
    glPolygonOffset(1, 1);
}
