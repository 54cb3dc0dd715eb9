// The PNG file sink of the image interface and the reader of PNGs held in memory, through
// libpng.
#include "plat_image.h"

#include "plat_text.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// Writes each image to a temporary neighbour and renames it into place, so an encoding that fails
// halfway does not damage an existing file at the path.
class PngFileSink : public PlatImageSink {
public:
    explicit PngFileSink(const std::wstring& path) : path_(path) {}

    bool Write(int width, int height, const uint8_t* rgba) override
    {
        if (width <= 0 || height <= 0 || !rgba)
            return fail("empty image");
        const std::filesystem::path target(path_);
        // Appending to the full name keeps the file in the target's folder, and so on its file
        // system: a.png is written as a.png.tmp.
        std::filesystem::path temporary = target;
        temporary += L".tmp";
        FILE* file = std::fopen(temporary.c_str(), "wb");
        if (!file)
            return fail("cannot create " + platToUtf8(path_));
        const bool written = writePng(file, width, height, rgba);
        // fclose flushes the last buffered bytes and may fail on a full disk, so its result counts
        // as much as the encoder's. It runs even after a failed encoding, to free the stream.
        const bool closed = std::fclose(file) == 0;
        std::error_code ec;
        if (written && closed) {
            std::filesystem::rename(temporary, target, ec);
            if (!ec)
                return true;
        }
        // Reached when encoding, closing or renaming failed. ec is reused only to keep remove from
        // throwing.
        std::filesystem::remove(temporary, ec);
        return fail("cannot write " + platToUtf8(path_));
    }

    // Holds the reason of the latest failure. A later successful Write does not clear it, so it
    // has meaning only after Write returned false.
    const std::string& Error() const override { return error_; }

private:
    bool fail(const std::string& reason)
    {
        error_ = reason;
        return false;
    }

    // libpng reports errors by longjmp; nothing with a destructor lives in this frame.
    static bool writePng(FILE* file, int width, int height, const uint8_t* rgba)
    {
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (!png)
            return false;
        png_infop info = png_create_info_struct(png);
        // setjmp returns 0 when first called. If a libpng call below fails, control comes back
        // here with a non-zero value and the write struct is freed in this one branch. info is set
        // before setjmp and not changed after it, so its value still holds after the jump.
        if (!info || setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, info ? &info : nullptr);
            return false;
        }
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // The rows must be packed without padding, top row first: at width 3, row 2 starts at byte
        // 24.
        const size_t stride = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            png_write_row(png, rgba + stride * static_cast<size_t>(y));
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return true;
    }

    std::wstring path_;
    std::string error_;
};

} // namespace

std::unique_ptr<PlatImageSink> platCreatePngFileSink(const std::wstring& path)
{
    return std::make_unique<PngFileSink>(path);
}

// The three outputs are written only on success, so after false the caller's values are unchanged.
bool platReadPng(const uint8_t* data, size_t size, int* width, int* height, std::vector<uint8_t>* rgba)
{
    png_image image{};
    // libpng's simplified interface requires a zeroed structure with its version set before the
    // first call.
    image.version = PNG_IMAGE_VERSION;
    if (!data || !png_image_begin_read_from_memory(&image, data, size))
        return false;
    // Set after the header is read and before the size is computed: it makes libpng convert
    // whatever the file holds to 8-bit RGBA, and PNG_IMAGE_SIZE depends on it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, top row first.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    *rgba = std::move(pixels);
    return true;
}
