// The graphics environment report's text: the driver lines and buffer sizes read on a GL
// surface, and what is left out without one.
#include "capture/graphic_env.h"
#include "plat_draw_surface.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace {

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(GraphicEnvironment, WithoutASurfaceOnlyTheDisplayLine)
{
    const TempFolder scratch{"grenv-"};
    const std::string path = (scratch.path() / "TxGraphicEnv.txt").string();
    CTxGraphicEnv env(nullptr, 1280, 1024, 24);
    EXPECT_EQ(env.WritePixelFormatReport(), 0) << "no file open";
    ASSERT_EQ(env.WriteGLEnvironmentReport(platFromUtf8(path)), 1);
    EXPECT_EQ(readText(path), "Display 1280 x 1024 : color 24 bits\r\n\r\n");
    EXPECT_EQ(env.WriteGLEnvironmentReport(platFromUtf8((scratch.path() / "missing" / "x.txt").string())), 0);
}

TEST(GraphicEnvironment, TheSurfacesDriverAndBuffersAreReported)
{
    std::string why;
    const auto surface = platCreatePbufferSurface(200, 200, &why);
    if (!surface)
        GTEST_SKIP() << "no GL surface here: " << why;
    const TempFolder scratch{"grenv-"};
    const std::string path = (scratch.path() / "TxGraphicEnv.txt").string();
    CTxGraphicEnv env(surface.get(), 200, 200, 24);
    ASSERT_EQ(env.WriteGLEnvironmentReport(platFromUtf8(path)), 1);
    const std::string text = readText(path);
    // the surface is RGBA8 with depth 24 and stencil 8 (plat_draw_surface.h)
    static const std::regex expected("GLVND : .+\r\nGLRND : .+\r\nGLVER : .+\r\n\r\n"
                                     "Display 200 x 200 : color 24 bits\r\n\r\n"
                                     "PixelFormat \\[1\\]\r\nRGBA bits : 8/8/8/8\r\nDepth bits : 24\r\n"
                                     "Stencil bits : 8\r\n(Accum bits : [0-9/]+\r\n)?PFDFLAG :( DoubleBuffer,)? SupportGL,\r\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
    EXPECT_EQ(text.find("Error"), std::string::npos);
}

TEST(GraphicEnvironment, ArchiveNamesAndTheDesktop)
{
    EXPECT_TRUE(std::regex_match(platToUtf8(TxGraphicDumpName()), std::regex("GrDump_[0-9]{14}\\.zip")));
    const TempFolder scratch{"grenv-"};
    const std::string desktop = (scratch.path() / "Desk top").string();
    std::filesystem::create_directories(desktop);
    ::setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
    EXPECT_EQ(TxDesktopFolder(L"/fallback"), platFromUtf8(desktop));
    ::setenv("XDG_DESKTOP_DIR", (desktop + "/missing").c_str(), 1);
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", scratch.path().c_str(), 1);
    EXPECT_EQ(TxDesktopFolder(L"/fallback"), L"/fallback") << "no Desktop folder in the home folder";
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_DESKTOP_DIR");
}

} // namespace
