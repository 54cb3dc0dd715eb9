/*
 * Checks path editing, file time lookup, token splitting and the default OpenGL state. The path
 * functions write into buffers supplied by the caller, and the tests fill some of these beforehand
 * to tell an empty result from an untouched buffer. Results that do not fit are cut without an
 * error. The last test needs the drawing context of its fixture, while the others use only strings
 * and a temporary folder.
 */
#include "plat_text.h"
#include "sl_files.h"
#include "sl_gl_state.h"
#include "solid/support/gl_surface_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

TEST(FileNames, ExtentAndNameChanges)
{
    wchar_t out[260];
    // The surrounding quotes are removed along with the old extension.
    ASSERT_EQ(slChangeFileExtent(L"\"/data/part.stl\"", out, L"crp"), 0);
    EXPECT_STREQ(out, L"/data/part.crp");
    // An empty extension takes the dot away too.
    ASSERT_EQ(slChangeFileExtent(L"/data/part.stl", out, L""), 0);
    EXPECT_STREQ(out, L"/data/part");
    EXPECT_EQ(slChangeFileExtent(L"\"\"", out, L"x"), -1);
    EXPECT_EQ(slChangeFileExtent(nullptr, out, L"x"), -1);

    wchar_t bare[] = L"part.stl", full[] = L"/data/part.stl", name[] = L"new.stl";
    ASSERT_EQ(slChangeFileName(bare, out, 260, name), 0);
    // A bare name has an empty folder, and the separator is still put in front, so the result is
    // an absolute path.
    EXPECT_STREQ(out, L"/new.stl");
    ASSERT_EQ(slChangeFileName(full, out, 260, name), 0);
    EXPECT_STREQ(out, L"/data/new.stl");

    wchar_t folder[260], file[8];
    // Eight places hold seven characters and the terminator, so the last letter is dropped while
    // the call still returns 0. The folder keeps its closing slash.
    ASSERT_EQ(slGetFileName(full, folder, 260, file, 8), 0);
    EXPECT_STREQ(folder, L"/data/");
    EXPECT_STREQ(file, L"part.st"); // cut to its buffer
}

TEST(FileNames, ExtensionWithoutDot)
{
    // Only text after a dot inside the name counts: a closing dot has nothing behind it, and a
    // leading dot belongs to the name.
    struct Case {
        const wchar_t* path;
        const wchar_t* ext;
    } cases[] = {{L"a/b.stl", L"stl"}, {L"a/noext", L""}, {L"a/trailing.", L""}, {L"a/.hidden", L""}};
    for (const auto& c : cases) {
        std::wstring p = c.path;
        wchar_t ext[16] = L"untouched";
        EXPECT_EQ(slGetExtentName(p.data(), ext, 16), 0);
        EXPECT_STREQ(ext, c.ext);
    }
    // An empty path also returns 0 but leaves the buffer alone, unlike a path without an
    // extension, which clears it.
    wchar_t empty[] = L"", ext[16] = L"keep";
    EXPECT_EQ(slGetExtentName(empty, ext, 16), 0);
    EXPECT_STREQ(ext, L"keep");
    EXPECT_EQ(slGetExtentName(nullptr, ext, 16), -1);
}

TEST(FileNames, QuotedPathForWrite)
{
    wchar_t path[] = L"/a b/c.nc";
    // Two quotes and the terminator come on top of the path.
    const size_t exact = std::wcslen(path) + 3;
    std::vector<wchar_t> out(exact);
    ASSERT_EQ(slMakePathForWrite(out.data(), static_cast<unsigned>(exact), path), 0);
    EXPECT_STREQ(out.data(), L"\"/a b/c.nc\"");
    // With one place fewer the closing quote is lost and the result is still 0, so the caller has
    // to size the buffer correctly.
    ASSERT_EQ(slMakePathForWrite(out.data(), static_cast<unsigned>(exact - 1), path), 0);
    EXPECT_STREQ(out.data(), L"\"/a b/c.nc");
}

TEST(FileNames, LocalWriteTimeWithWildcards)
{
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("ftime-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "only.txt") << "x";
    int year = 0, month = 0, day = 0;
    const std::wstring pattern = platFromUtf8((dir / "*.txt").string());
    EXPECT_TRUE(TxGetFileLocalTime(pattern.c_str(), &year, &month, &day, nullptr, nullptr, nullptr));
    EXPECT_GE(year, 2024);
    EXPECT_GE(month, 1);
    // The marker shows that a failed lookup leaves the caller's values as they were.
    year = -1;
    const std::wstring missing = platFromUtf8((dir / "*.none").string());
    EXPECT_FALSE(TxGetFileLocalTime(missing.c_str(), &year, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(year, -1);
    std::filesystem::remove_all(dir);
}

TEST(Tokens, ConsecutiveDelimitersAreSkipped)
{
    const std::wstring text = L"1,2,,3";
    int position = 0;
    std::wstring token;
    std::vector<std::wstring> tokens;
    // A position of -1 means that no token was found, so it is tested before the token is stored.
    // The empty field between the two commas yields no token, and the final call clears the
    // string.
    for (TxNextToken(&token, text, L",", &position); position != -1; TxNextToken(&token, text, L",", &position))
        tokens.push_back(token);
    EXPECT_EQ(tokens, (std::vector<std::wstring>{L"1", L"2", L"3"}));
    EXPECT_TRUE(token.empty());
    // A start beyond the end of the text is treated as finished.
    position = 99;
    TxNextToken(&token, text, L",", &position);
    EXPECT_EQ(position, -1);
}

using GlDefaultState = GlSurfaceTest;

TEST_F(GlDefaultState, SetsLightsMaterialAndModes)
{
    // The width of 4 and the smooth shading both differ from the values expected below, so the
    // call has to set them itself.
    glShadeModel(GL_SMOOTH);
    glLineWidth(4);
    slGLSetDefaultState();
    GLint shade = 0, alignment = 0, stippleFactor = 0, stipplePattern = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_LINE_STIPPLE_REPEAT, &stippleFactor);
    glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &stipplePattern);
    EXPECT_EQ(shade, GL_FLAT);
    EXPECT_EQ(alignment, 1);
    EXPECT_EQ(stippleFactor, 2);
    EXPECT_EQ(stipplePattern, 0xAAAA);
    GLfloat width = 0, diffuse[4] = {}, shininess = 0, offset = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    glGetLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &offset);
    EXPECT_EQ(width, 1);
    EXPECT_FLOAT_EQ(diffuse[0], 0.7f);
    EXPECT_EQ(shininess, 100);
    EXPECT_EQ(offset, 1);
    // The lights are given their values but stay switched off; drawing code has to enable lighting
    // when it wants it.
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
}

} // namespace
