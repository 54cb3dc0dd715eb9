// Diagnostic text dumps of the frame's stencil, depth and colour inside the stock's image
// rectangle and of the GL state, written while a view has a dump folder.
#include "glview/composite.h"
#include "plat_text.h"

#include <GL/gl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes GL's current state and pixels as plain text, one file per call. BassDumpBuffer reads a
// rectangle back into memory and hands it to writeRows with a formatter for its pixel type, while
// BassDumpState prints labelled values through the integers, doubles and boolean helpers. Files
// are opened through openDump, and a file that cannot be opened just means no dump. The calls
// query live state, so where they stand in a drawing sequence decides what they show.
struct FileCloser {
    // unique_ptr skips its deleter for a null pointer, so fclose is never handed a failed fopen.
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// The folder string and the suffix make the name; an unwritable place gives no file.
File openDump(const wchar_t* folder, const wchar_t* suffix)
{
    // No separator is added, so the folder has to end with one: "out/" gives "out/Status_Qor.txt",
    // but "out" gives "outStatus_Qor.txt".
    const std::wstring name = std::wstring(folder) + suffix;
    if (name.size() >= 260)
        return nullptr;
    // Mode "w" empties an existing file, so a dump holds the latest call only.
    return File(std::fopen(platToUtf8(name).c_str(), "w"));
}

template <class T> void writeRows(FILE* f, const std::vector<T>& values, long width, long height, long perPixel,
                                  void (*write)(FILE*, const T*))
{
    // GL returns the bottom row first; going backwards puts the top of the picture on the first
    // text line. The index counts elements, not pixels: at width 3, row 1, x 2 with four values
    // per pixel starts at (3 + 2) * 4 = 20.
    for (long row = height - 1; row >= 0; --row) {
        for (long x = 0; x < width; ++x)
            write(f, &values[(row * width + x) * perPixel]);
        std::fputs("\n", f);
    }
}

void writeInt(FILE* f, const unsigned char* v)
{
    std::fprintf(f, "%d,", *v);
}
void writeFloat(FILE* f, const float* v)
{
    std::fprintf(f, "%.4lf,", static_cast<double>(*v));
}
void writeRgba(FILE* f, const unsigned char* v)
{
    std::fprintf(f, "%d %d %d %d,", v[0], v[1], v[2], v[3]);
}

void integers(FILE* f, const char* name, GLenum what, int count, const char* format)
{
    // Room for four numbers, so neither the count nor the queried item may need more. A query GL
    // rejects leaves the zeros in place and records a GL error.
    GLint v[4] = {};
    glGetIntegerv(what, v);
    std::fprintf(f, "%s : ", name);
    for (int i = 0; i < count; ++i) {
        if (i)
            std::fputs(" ", f);
        // The format comes from the caller and must consume exactly one int.
        std::fprintf(f, format, v[i]);
    }
    std::fputs("\n", f);
}

void doubles(FILE* f, const char* name, GLenum what, int count)
{
    // Sixteen numbers hold a whole matrix, which GL returns column by column: the first four
    // printed are the first column, not the first row.
    GLdouble v[16] = {};
    glGetDoublev(what, v);
    std::fprintf(f, "%s : ", name);
    for (int i = 0; i < count; ++i)
        std::fprintf(f, i ? " %.4lf" : "%.4lf", v[i]);
    std::fputs("\n", f);
}

void boolean(FILE* f, const char* name, GLenum what)
{
    GLboolean v = GL_FALSE;
    glGetBooleanv(what, &v);
    std::fprintf(f, "%s : %d\n", name, v);
}

// Expands to two arguments, the name as text and its value, so a label always matches the item
// queried. The # operator takes the name before the GL macro is replaced by its number.
#define GL_ITEM(what) #what, what

} // namespace

void BassDumpBuffer(GlDumpKind kind, const wchar_t* folder, const wchar_t* suffix, double x, double y, long width,
                    long height)
{
    if (width <= 0 || height <= 0)
        return;
    // Opened before the pixels are read, so an unwritable folder costs no readback.
    File f = openDump(folder, suffix);
    if (!f)
        return;
    const GLint rx = static_cast<GLint>(x), ry = static_cast<GLint>(y);
    const size_t pixels = static_cast<size_t>(width) * height;
    switch (kind) {
    case GlDumpKind::Stencil: {
        // Prefilled with 2 because the composite uses only 0 and 1 in the stencil; a 2 in the text
        // shows that GL wrote nothing there.
        std::vector<unsigned char> values(pixels, 2);
        GLint alignment = 4;
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        // With an alignment of 4, rows of 5 one-byte pixels would each take 8 bytes and run past
        // the buffer. Alignment 1 packs them tightly, as writeRows expects, and the old value is
        // put back after the read.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(rx, ry, width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, values.data());
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        glFinish();
        writeRows<unsigned char>(f.get(), values, width, height, 1, writeInt);
        break;
    }
    case GlDumpKind::Depth: {
        std::vector<float> values(pixels);
        // Four-byte pixels need no row padding at alignments of 1, 2 or 4, so the pack setting is
        // left alone here.
        glReadPixels(rx, ry, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, values.data());
        glFinish();
        writeRows<float>(f.get(), values, width, height, 1, writeFloat);
        break;
    }
    case GlDumpKind::Color: {
        std::vector<unsigned char> values(pixels * 4);
        glReadPixels(rx, ry, width, height, GL_RGBA, GL_UNSIGNED_BYTE, values.data());
        glFinish();
        writeRows<unsigned char>(f.get(), values, width, height, 4, writeRgba);
        break;
    }
    }
}

void BassDumpState(const wchar_t* folder)
{
    File file = openDump(folder, L"Status_Qor.txt");
    if (!file)
        return;
    FILE* f = file.get();
    std::fputs("------ Matrix/ViewPort ------\n", f);
    doubles(f, GL_ITEM(GL_PROJECTION_MATRIX), 16);
    doubles(f, GL_ITEM(GL_MODELVIEW_MATRIX), 16);
    integers(f, GL_ITEM(GL_VIEWPORT), 4, "%d");
    std::fputs("------ Enable ------\n", f);
    // Each pair becomes a name and a number of the same types, which lets one loop walk the whole
    // list.
    for (auto [name, what] : {std::pair{GL_ITEM(GL_STENCIL_TEST)}, std::pair{GL_ITEM(GL_DEPTH_TEST)}})
        integers(f, name, what, 1, "%d");
    std::fputs("------ bits ------\n", f);
    for (auto [name, what] :
         {std::pair{GL_ITEM(GL_STENCIL_BITS)}, std::pair{GL_ITEM(GL_DEPTH_BITS)}, std::pair{GL_ITEM(GL_RED_BITS)},
          std::pair{GL_ITEM(GL_GREEN_BITS)}, std::pair{GL_ITEM(GL_BLUE_BITS)}, std::pair{GL_ITEM(GL_ALPHA_BITS)},
          std::pair{GL_ITEM(GL_ACCUM_RED_BITS)}, std::pair{GL_ITEM(GL_ACCUM_GREEN_BITS)},
          std::pair{GL_ITEM(GL_ACCUM_BLUE_BITS)}, std::pair{GL_ITEM(GL_ACCUM_ALPHA_BITS)},
          std::pair{GL_ITEM(GL_SUBPIXEL_BITS)}})
        integers(f, name, what, 1, "%d");
    std::fputs("------ func ------\n", f);
    // Hex suits enum values, which the GL headers list that way. Called after the composite's
    // depth pass, this prints 0x207, GL_ALWAYS, for the stencil function, and
    // GL_STENCIL_PASS_DEPTH_PASS below prints 0x0, GL_ZERO.
    integers(f, GL_ITEM(GL_STENCIL_FUNC), 1, "0x%X");
    integers(f, GL_ITEM(GL_DEPTH_FUNC), 1, "0x%X");
    std::fputs("------ mode ------\n", f);
    integers(f, GL_ITEM(GL_MATRIX_MODE), 1, "0x%X");
    integers(f, GL_ITEM(GL_RENDER_MODE), 1, "0x%X");
    integers(f, GL_ITEM(GL_RGBA_MODE), 1, "%d");
    std::fputs("------ Stencil Detail ------\n", f);
    integers(f, GL_ITEM(GL_STENCIL_CLEAR_VALUE), 1, "%d");
    integers(f, GL_ITEM(GL_STENCIL_FAIL), 1, "0x%X");
    integers(f, GL_ITEM(GL_STENCIL_PASS_DEPTH_FAIL), 1, "0x%X");
    integers(f, GL_ITEM(GL_STENCIL_PASS_DEPTH_PASS), 1, "0x%X");
    integers(f, GL_ITEM(GL_STENCIL_REF), 1, "%d");
    integers(f, GL_ITEM(GL_STENCIL_VALUE_MASK), 1, "0x%X");
    integers(f, GL_ITEM(GL_STENCIL_WRITEMASK), 1, "0x%X");
    std::fputs("------ Raster Pos ------\n", f);
    boolean(f, GL_ITEM(GL_CURRENT_RASTER_POSITION_VALID));
    // The four numbers are window x, y and z and the clip w; they mean something only when the
    // validity flag above is 1.
    doubles(f, GL_ITEM(GL_CURRENT_RASTER_POSITION), 4);
    doubles(f, GL_ITEM(GL_CURRENT_RASTER_COLOR), 4);
    doubles(f, GL_ITEM(GL_CURRENT_RASTER_DISTANCE), 1);
    integers(f, GL_ITEM(GL_CURRENT_RASTER_INDEX), 1, "%d");
    std::fputs("------ Pack ------\n", f);
    integers(f, GL_ITEM(GL_PACK_ALIGNMENT), 1, "%d");
    boolean(f, GL_ITEM(GL_PACK_LSB_FIRST));
    for (auto [name, what] : {std::pair{GL_ITEM(GL_PACK_ROW_LENGTH)}, std::pair{GL_ITEM(GL_PACK_SKIP_PIXELS)},
                              std::pair{GL_ITEM(GL_PACK_SKIP_ROWS)}, std::pair{GL_ITEM(GL_PACK_SWAP_BYTES)}})
        integers(f, name, what, 1, "%d");
    std::fputs("------ Unpack ------\n", f);
    integers(f, GL_ITEM(GL_UNPACK_ALIGNMENT), 1, "%d");
    boolean(f, GL_ITEM(GL_UNPACK_LSB_FIRST));
    for (auto [name, what] : {std::pair{GL_ITEM(GL_UNPACK_ROW_LENGTH)}, std::pair{GL_ITEM(GL_UNPACK_SKIP_PIXELS)},
                              std::pair{GL_ITEM(GL_UNPACK_SKIP_ROWS)}, std::pair{GL_ITEM(GL_UNPACK_SWAP_BYTES)}})
        integers(f, name, what, 1, "%d");
    std::fputs("------ Others ------\n", f);
    boolean(f, GL_ITEM(GL_DOUBLEBUFFER));
    integers(f, GL_ITEM(GL_DRAW_BUFFER), 1, "0x%X");
    for (auto [name, what] : {std::pair{GL_ITEM(GL_BLEND)}, std::pair{GL_ITEM(GL_AUX_BUFFERS)},
                              std::pair{GL_ITEM(GL_MODELVIEW_STACK_DEPTH)},
                              std::pair{GL_ITEM(GL_PROJECTION_STACK_DEPTH)}, std::pair{GL_ITEM(GL_ALPHA_TEST)}})
        integers(f, name, what, 1, "%d");
    boolean(f, GL_ITEM(GL_SCISSOR_TEST));
    doubles(f, GL_ITEM(GL_SCISSOR_BOX), 4);
    boolean(f, GL_ITEM(GL_DITHER));
}

void BassDumpError(const wchar_t* folder)
{
    // Reading the error also clears it, so later checks no longer see it. The flag stays set until
    // read, so the cause may lie well before this call. The code is printed in decimal:
    // GL_INVALID_OPERATION, 0x502, appears as 1282.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;
    if (File f = openDump(folder, L"OpenGL_error.txt"))
        std::fprintf(f.get(), "ErrorCode : %d", static_cast<int>(error));
}
