// The back-end's print devices: one maker, set by a GUI back-end when it starts.
#include "print_device.h"

#include <atomic>

namespace {

// Holds the functions a GUI back-end installs for printing, page images and the fixed-pitch font
// list, and forwards the Afx calls to them; while none is stored, creation gives null and the font
// list is empty.
std::atomic<TxPrintDeviceMaker> g_maker{nullptr};
std::atomic<TxPageImageMaker> g_images{nullptr};

} // namespace

std::unique_ptr<CTxPrintDevice> AfxCreatePrintDevice(const TxPrinterChoice& choice)
{
    // Loaded once, so the test and the call use the same pointer even if a setter runs in between.
    const TxPrintDeviceMaker maker = g_maker.load();
    return maker ? maker(choice) : nullptr;
}

std::unique_ptr<CTxPrintDevice> AfxCreatePageImageDevice(int pageWidth, int pageHeight, int dpiX, int dpiY, int width,
                                                         int height)
{
    const TxPageImageMaker maker = g_images.load();
    // Page and image sizes must be positive: a width of 8192 still passes, 8193 gives null.
    if (!maker || pageWidth <= 0 || pageHeight <= 0 || width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return nullptr;
    return maker(pageWidth, pageHeight, dpiX, dpiY, width, height);
}

void AfxSetPrintDeviceMaker(TxPrintDeviceMaker maker, TxPageImageMaker images)
{
    g_maker.store(maker);
    g_images.store(images);
}

namespace {

std::atomic<TxFixedFontLister> g_lister{nullptr};

} // namespace

std::vector<std::wstring> AfxFixedPitchFonts()
{
    const TxFixedFontLister lister = g_lister.load();
    return lister ? lister() : std::vector<std::wstring>();
}

void AfxSetFixedFontLister(TxFixedFontLister lister) { g_lister.store(lister); }
