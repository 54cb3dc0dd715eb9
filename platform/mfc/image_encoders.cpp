// The built-in encoders (PNG through libpng, BMP written here) and the back-end's hooks.
#include "image_encoders.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "plat_image.h"
#include "plat_text.h"

namespace {

std::atomic<TxImageEncoder> g_encoder{nullptr};
std::atomic<TxImageClipboard> g_clipboard{nullptr};

// Lowers A to Z only, independent of the locale, which is enough to compare MIME types.
std::wstring lower(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return text;
}

// Low byte first, as BMP requires, whatever the byte order of the machine: 0x1234 becomes 34 12.
void put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// A 24-bit bottom-up BMP, written beside the path and renamed onto it once complete.
bool writeBmp(const std::wstring& path, int width, int height, const uint8_t* rgba)
{
    // BMP rows are padded to a multiple of four bytes. A width of 5 needs 15 bytes: 15 + 3 = 18,
    // and clearing the low two bits gives 16, so one padding byte follows.
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t pixels = stride * static_cast<uint32_t>(height);
    std::vector<uint8_t> out;
    out.reserve(54 + pixels);
    out.push_back('B');
    out.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header, so it is also the offset of the
    // pixels written below.
    put32(out, 54 + pixels);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    // A positive height marks the rows as bottom-up, which is why the loop below starts with the
    // last one.
    put32(out, static_cast<uint32_t>(height));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, pixels);
    put32(out, 3780); // 96 pixels per inch
    put32(out, 3780);
    put32(out, 0);
    put32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            // The source is RGBA and BMP stores blue, green, red; alpha is dropped.
            out.push_back(row[x * 4 + 2]);
            out.push_back(row[x * 4 + 1]);
            out.push_back(row[x * 4]);
        }
        for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    const std::filesystem::path target(platToUtf8(path));
    std::filesystem::path temporary = target;
    // The temporary file lies in the target's own folder, so the rename does not cross file
    // systems.
    temporary += ".part";
    {
        // The inner block closes the file before it is renamed.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size())))
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error)
        std::filesystem::remove(temporary, error);
    return !error;
}

} // namespace

// The type is matched without regard to case. PNG and BMP are written here and ignore quality;
// other types go to the installed encoder with the lowered name, and without one the result is
// false.
bool AfxEncodeImageFile(const std::wstring& mime, const std::wstring& path, int width, int height, const uint8_t* rgba,
                        int quality)
{
    if (width <= 0 || height <= 0 || !rgba || path.empty())
        return false;
    const std::wstring type = lower(mime);
    if (type == L"image/png") {
        // the built-in encoder keeps every pixel as drawn
        const std::unique_ptr<PlatImageSink> sink = platCreatePngFileSink(path);
        return sink && sink->Write(width, height, rgba);
    }
    if (type == L"image/bmp")
        return writeBmp(path, width, height, rgba);
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // changes the hook in between.
    const TxImageEncoder encoder = g_encoder.load();
    return encoder && encoder(type, path, width, height, rgba, quality);
}

bool AfxCopyImageToClipboard(int width, int height, const uint8_t* rgba)
{
    const TxImageClipboard clipboard = g_clipboard.load();
    return width > 0 && height > 0 && rgba && clipboard && clipboard(width, height, rgba);
}

// Passing null removes a hook; the calls that depend on it then return false.
void AfxSetImageServices(TxImageEncoder encoder, TxImageClipboard clipboard)
{
    g_encoder.store(encoder);
    g_clipboard.store(clipboard);
}
