/*
 * Creates an off-screen GL surface, makes it current, clears it and reads a pixel back to show
 * that drawing really reaches it. A machine without a headless context skips this test, while the
 * refusal of an empty size is checked regardless.
 */
#include "plat_draw_surface.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

TEST(PbufferSurface, ClearsAndReadsBackPixels)
{
    std::string error;
    auto surface = platCreatePbufferSurface(16, 8, &error);
    if (!surface)
        GTEST_SKIP() << "no headless GL context here: " << error;
    ASSERT_TRUE(surface->MakeCurrent());
    int w = 0, h = 0;
    surface->Size(&w, &h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    GLint depthBits = 0, stencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    // The surface may offer more bits than this; the values are lower limits.
    EXPECT_GE(depthBits, 24);
    EXPECT_GE(stencilBits, 8);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char rgba[4] = {};
    glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_EQ(rgba[0], 0);
    EXPECT_EQ(rgba[1], 255);
    EXPECT_EQ(rgba[2], 0);
    EXPECT_TRUE(surface->Swap());
    surface->Done();
}

TEST(PbufferSurface, RefusesEmptySize)
{
    std::string error;
    EXPECT_EQ(platCreatePbufferSurface(0, 8, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

} // namespace
