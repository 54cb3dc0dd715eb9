// Screenshots: the view drawn again at the asked size into an off-screen surface of its
// own, read back and handed to an image sink.
#include "core/engine_lock.h"
#include "core/engine_status.h"
#include "core/message_list.h"
#include "gui_view.h"
#include "plat_draw_surface.h"
#include "plat_image.h"
#include "plat_text.h"
#include "sl_view.h"
#include "view/view_draw.h"
#include "view/view_font.h"
#include "drawing/view_postures.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

namespace {

// Direction, range, zoom and pan; the size then refits the region to the new window.
void copyCamera(SLview& to, const SLview& from)
{
    std::copy(from.angle, from.angle + 3, to.angle);
    to.rangeMax = from.rangeMax;
    to.rangeMin = from.rangeMin;
    to.homeMax = from.homeMax;
    to.homeMin = from.homeMin;
    to.rotateCentre = from.rotateCentre;
    to.rotX = from.rotX;
    to.rotY = from.rotY;
    to.rotZ = from.rotZ;
    to.rotAll = from.rotAll;
    to.rotOrder = from.rotOrder;
    to.planeIndex = from.planeIndex;
    to.extentCentre[0] = from.extentCentre[0];
    to.extentCentre[1] = from.extentCentre[1];
}

// The print view: the shown view's direction and range at another size.
struct PrintView {
    std::unique_ptr<PlatDrawSurface> surface;
    // A slot of its own, outside the view table, so drawing the picture leaves the shown view's
    // slot unchanged.
    postures slot;

    // The view was built on the surface, so it goes first: this body runs before the members are
    // destroyed, and `surface` is released after it.
    ~PrintView()
    {
        if (slot.view)
            slDestroyView(slot.view);
    }

    // False at the first step that fails; a view already created by then is still freed by the
    // destructor.
    bool build(const postures& shown, int32_t width, int32_t height, bool plot)
    {
        std::string error;
        surface = platCreatePbufferSurface(width, height, &error);
        slot.view = surface ? slCreateView() : nullptr;
        if (!slot.view || slBuildView(slot.view, surface.get(), "print") != 0)
            return false;
        viewBuildFont(slot.view, surface.get());
        slot.used = true;
        // Borrowed only: `surface` keeps the ownership.
        slot.surface = surface.get();
        slot.display[0] = shown.display[0];
        slot.display[1] = shown.display[1];
        slot.plane = shown.plane;
        slot.zoom = shown.zoom;
        slot.plotOut = plot;
        copyCamera(*slot.view, *shown.view);
        // Must follow copyCamera, because the fit to the new size works on the copied range.
        return viewApplySize(slot, width, height) == 0;
    }

    // The frame's pixels, rows from the top.
    bool readBack(std::vector<uint8_t>& rgba)
    {
        if (!slBeginDraw(slot.view, 0))
            return false;
        const size_t stride = static_cast<size_t>(slot.width) * 4;
        std::vector<uint8_t> bottomUp(stride * static_cast<size_t>(slot.height));
        // Rows must be packed to exactly `stride` bytes. With an alignment of 8, a picture 3
        // pixels wide would take 16 bytes a row instead of 12 and run past the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, slot.width, slot.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        slEndDraw(slot.view, 0);
        rgba.resize(bottomUp.size());
        // OpenGL returns the bottom row first, so the rows are swapped end for end: at height 4,
        // row 0 is taken from row 3 and row 3 from row 0.
        for (int32_t y = 0; y < slot.height; ++y)
            std::memcpy(rgba.data() + stride * static_cast<size_t>(y),
                        bottomUp.data() + stride * static_cast<size_t>(slot.height - 1 - y), stride);
        return true;
    }
};

// The code goes to the message list only; the caller gets kEngFailed whatever the reason.
long printFailed(long code, const std::string& reason)
{
    const std::wstring text = platFromUtf8(reason);
    msgReport(code, 0, 0, kMsgNoBlockPosition, text.c_str());
    return kEngFailed;
}

// The view drawn at the size into its own surface, rows from the top; false without one.
bool drawPicture(const postures& shown, int32_t width, int32_t height, bool plot, std::vector<uint8_t>& rgba)
{
    PrintView print;
    // The order matters: each step needs the one before it, and && stops at the first failure. The
    // pixels outlive the print view, which is destroyed on return.
    return print.build(shown, width, height, plot) && viewDrawFrame(print.slot, 0) == 0 && print.readBack(rgba);
}

} // namespace

long guiPrintTxView(long number, PlatImageSink* sink, long mode, long width, long height)
{
    CEngineLockGuard lock;
    const postures* shown = viewSlot(number);
    // Refused without a message. The upper limit keeps the casts to int32_t exact and the pixel
    // buffer at 16384 * 16384 * 4 bytes, 1 GiB, at most.
    if (!shown || !sink || width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return kEngFailed;
    std::vector<uint8_t> rgba;
    if (!drawPicture(*shown, static_cast<int32_t>(width), static_cast<int32_t>(height), mode == kPrintAsPlot, rgba))
        return printFailed(kViewErrNoSlot, "no off-screen surface for the picture");
    if (!sink->Write(static_cast<int>(width), static_cast<int>(height), rgba.data()))
        return printFailed(kEngErrNoFile, sink->Error());
    return 0;
}

// Needs a non-empty dumpFolder, since back() is called on it. Takes no lock itself and reports no
// failure: the frame is just not written.
void viewWriteDump(postures& slot)
{
    std::vector<uint8_t> rgba;
    if (!drawPicture(slot, slot.width, slot.height, false, rgba))
        return;
    wchar_t name[32];
    // Counted up before use, so the first file is frame_0001.png. A picture that could not be
    // drawn returned earlier and uses up no number; a failed write does.
    std::swprintf(name, 32, L"frame_%04ld.png", ++slot.dumpFrames);
    std::wstring path = slot.dumpFolder;
    if (path.back() != L'/')
        path += L'/';
    if (const std::unique_ptr<PlatImageSink> sink = platCreatePngFileSink(path + name))
        sink->Write(slot.width, slot.height, rgba.data());
}

long guiOpenGraphicDump(long number, const wchar_t* folder)
{
    constexpr size_t kFolderChars = 259;
    CEngineLockGuard lock;
    postures* slot = viewSlot(number);
    // A refused call leaves a dump that is already open as it was.
    if (!slot || !folder || !*folder)
        return kEngFailed;
    // A longer folder text is cut to its first 259 characters.
    slot->dumpFolder.assign(folder, std::min(std::wcslen(folder), kFolderChars));
    // Numbering starts again at each opening, so reopening the same folder reuses the names from
    // frame_0001.png on.
    slot->dumpFrames = 0;
    return 0;
}

long guiCloseGraphicDump(long number)
{
    CEngineLockGuard lock;
    postures* slot = viewSlot(number);
    if (!slot)
        return kEngFailed;
    // An empty folder means no dump is open; closing twice is harmless and returns 0.
    slot->dumpFolder.clear();
    return 0;
}
