// The graphics environment report: GL strings and buffer sizes read on a surface of the
// views' display.
#include "capture/graphic_env.h"

#include <GL/gl.h>

#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <filesystem>
#include <system_error>

#include "plat_draw_surface.h"
#include "plat_text.h"

namespace {

// Writes the text report on the OpenGL driver and the surface, and works out the archive name and
// desktop folder the dump run uses. The report method opens the file, makes the surface current
// for the driver's strings, releases it, and then calls the pixel format method, which makes the
// surface current again for its own queries. Both methods share one file member, so the pixel
// format part writes only while the report holds that file open. A null surface, or one that
// cannot be made current, costs the GL sections but not the display line.
std::wstring format(const wchar_t* pattern, auto... values)
{
    wchar_t line[2600];
    std::swprintf(line, std::size(line), pattern, values...);
    return line;
}

// glGetString gives null on an error; that becomes an empty string, which the report turns into
// the "Error" line for the name.
std::wstring glText(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? platFromUtf8(text) : std::wstring();
}

// A query the context rejects counts as 0, so the report leaves out the depth, stencil or
// accumulation line instead of printing a stray value. The glGetError call also takes that error
// off, so it is not charged to the next query.
GLint glNumber(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return glGetError() == GL_NO_ERROR ? value : 0;
}

} // namespace

CTxGraphicEnv::CTxGraphicEnv(PlatDrawSurface* surface, int displayWidth, int displayHeight, int colourBits)
    : m_pSurface(surface), m_nWidth(displayWidth), m_nHeight(displayHeight), m_nColourBits(colourBits)
{
}

CTxGraphicEnv::~CTxGraphicEnv()
{
    // The report closes the file itself; this covers a file still open when the object goes, and
    // the test avoids a second close.
    if (m_file.m_stream.is_open())
        m_file.Close();
}

int CTxGraphicEnv::WriteGLEnvironmentReport(const std::wstring& path)
{
    if (!m_file.Open(path.c_str(), std::ios::out | std::ios::trunc))
        return 0;
    if (m_file.m_stream.is_open() && m_pSurface && m_pSurface->MakeCurrent()) {
        const struct {
            GLenum name;
            const wchar_t* pattern;
            const wchar_t* missing;
        } lines[] = {{GL_VENDOR, L"GLVND : %ls\n", L"GLVND : Error\n"},
                     {GL_RENDERER, L"GLRND : %ls\n", L"GLRND : Error\n"},
                     {GL_VERSION, L"GLVER : %ls\n", L"GLVER : Error\n"}};
        for (const auto& line : lines) {
            const std::wstring text = glText(line.name);
            m_file.WriteTextStr(text.empty() ? std::wstring(line.missing) : format(line.pattern, text.c_str()));
        }
        m_file.WriteText(L"\n");
        m_pSurface->Done();
    }
    // Stands outside the surface test because the numbers come from the constructor, not from GL.
    if (m_file.m_stream.is_open())
        m_file.WriteTextStr(format(L"Display %d x %d : color %d bits\n\n", m_nWidth, m_nHeight, m_nColourBits));
    WritePixelFormatReport();
    m_file.Close();
    return 1;
}

int CTxGraphicEnv::WritePixelFormatReport()
{
    if (!m_file.m_stream.is_open() || !m_pSurface || !m_pSurface->MakeCurrent())
        return 0;
    // the context's own framebuffer stands for the pixel format (one per context here)
    m_file.WriteText(L"PixelFormat [1]\n");
    m_file.WriteTextStr(format(L"RGBA bits : %d/%d/%d/%d\n", glNumber(GL_RED_BITS), glNumber(GL_GREEN_BITS),
                               glNumber(GL_BLUE_BITS), glNumber(GL_ALPHA_BITS)));
    if (const GLint depth = glNumber(GL_DEPTH_BITS))
        m_file.WriteTextStr(format(L"Depth bits : %d\n", depth));
    if (const GLint stencil = glNumber(GL_STENCIL_BITS))
        m_file.WriteTextStr(format(L"Stencil bits : %d\n", stencil));
    // The accumulation line appears when at least one of the four channels has bits, so 0/0/0/0 is
    // never printed.
    const GLint accum[] = {glNumber(GL_ACCUM_RED_BITS), glNumber(GL_ACCUM_GREEN_BITS), glNumber(GL_ACCUM_BLUE_BITS),
                           glNumber(GL_ACCUM_ALPHA_BITS)};
    if (accum[0] || accum[1] || accum[2] || accum[3])
        m_file.WriteTextStr(format(L"Accum bits : %d/%d/%d/%d\n", accum[0], accum[1], accum[2], accum[3]));
    std::wstring flags = L"PFDFLAG :";
    GLboolean doubleBuffer = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffer);
    if (doubleBuffer)
        flags += L" DoubleBuffer,";
    flags += L" SupportGL,";
    m_file.WriteTextStr(flags + L"\n");
    m_pSurface->Done();
    return 1;
}

std::wstring TxGraphicDumpName()
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    ::localtime_r(&now, &t);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 are written as 2024 and 01. The
    // zero padding keeps the names in time order when sorted as text.
    return format(L"GrDump_%04d%02d%02d%02d%02d%02d.zip", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
}

std::wstring TxDesktopFolder(const std::wstring& fallback)
{
    std::error_code error;
    // The first variable that leads to an existing folder wins. Unset and relative values are
    // passed over, and only HOME gets "Desktop" appended; the error code overload keeps a failed
    // check from throwing.
    for (const char* variable : {"XDG_DESKTOP_DIR", "HOME"}) {
        const char* value = std::getenv(variable);
        if (!value || *value != '/')
            continue;
        std::filesystem::path folder(value);
        if (std::string(variable) == "HOME")
            folder /= "Desktop";
        if (std::filesystem::is_directory(folder, error))
            return platFromUtf8(folder.string());
    }
    return fallback;
}
