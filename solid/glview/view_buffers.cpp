// The tile-stock images a view holds: one set per stock slot, sized for the window and
// for the window turned by any angle, and the model-comparison pair.
#include "glview/view_state.h"
#include "sl_geom_status.h"

#include <cmath>
#include <cstdlib>

namespace {

// Elements of a window image and of a square rotation image; 0 when the window size is
// not positive or the element count overflows.
struct BufferSizes {
    size_t window = 0;
    size_t square = 0;
    int diagonal = 0;
};

BufferSizes bufferSizes(const SLview* view)
{
    BufferSizes sizes;
    if (view->width <= 0 || view->height <= 0)
        return sizes;
    const double w = view->width + 1.0, h = view->height + 1.0;
    const double diagonal = std::sqrt(w * w + h * h) + 1;
    if (diagonal >= 2147483647.0)
        return sizes;
    sizes.diagonal = static_cast<int>(diagonal);
    const size_t side = static_cast<size_t>(sizes.diagonal);
    if (__builtin_mul_overflow(static_cast<size_t>(w), static_cast<size_t>(h), &sizes.window) ||
        __builtin_mul_overflow(side, side, &sizes.square))
        sizes = {};
    return sizes;
}

// A zeroed block of count elements of size bytes, null when it cannot be had.
void* zeroedBlock(size_t count, size_t size)
{
    size_t bytes = 0;
    if (count == 0 || __builtin_mul_overflow(count, size, &bytes))
        return nullptr;
    return std::calloc(count, size);
}

void freeSet(SLbassViewBuf* set)
{
    if (!set)
        return;
    std::free(set->color);
    std::free(set->colorRot);
    std::free(set->depth);
    std::free(set->depthRot);
    std::free(set->kept);
    std::free(set);
}

SLbassViewBuf* buildSet(const BufferSizes& sizes)
{
    auto* set = static_cast<SLbassViewBuf*>(std::calloc(1, sizeof(SLbassViewBuf)));
    if (!set)
        return nullptr;
    set->color = static_cast<uint32_t*>(zeroedBlock(sizes.window, 4));
    set->depth = static_cast<float*>(zeroedBlock(sizes.window, 4));
    set->colorRot = static_cast<uint32_t*>(zeroedBlock(sizes.square, 4));
    set->depthRot = static_cast<float*>(zeroedBlock(sizes.square, 4));
    if (!set->color || !set->depth || !set->colorRot || !set->depthRot) {
        freeSet(set);
        return nullptr;
    }
    return set;
}

} // namespace

long slDestroyBassViewMdlCmpBuf(SLview* view)
{
    if (!view)
        return kSlErrGeneral;
    std::free(view->mdlCmpBuf);
    std::free(view->mdlCmpRotBuf);
    view->mdlCmpBuf = view->mdlCmpRotBuf = nullptr;
    return 0;
}

long slDestroyBassViewBuf(SLview* view)
{
    if (!view)
        return kSlErrGeneral;
    for (SLbassViewBuf*& set : view->bassViewBuf) {
        freeSet(set);
        set = nullptr;
    }
    return slDestroyBassViewMdlCmpBuf(view);
}

long slBuildBassViewMdlCmpBuf(SLview* view)
{
    if (!view)
        return kSlErrGeneral;
    slDestroyBassViewMdlCmpBuf(view);
    const BufferSizes sizes = bufferSizes(view);
    view->mdlCmpBuf = zeroedBlock(sizes.window, kSlMdlCmpElement);
    view->mdlCmpRotBuf = zeroedBlock(sizes.square, kSlMdlCmpElement);
    if (!view->mdlCmpBuf || !view->mdlCmpRotBuf) {
        slDestroyBassViewMdlCmpBuf(view); // a half-built pair is of no use to anyone
        return kSlErrGeneral;
    }
    return 0;
}

long slBuildBassViewBuf(SLview* view, long count)
{
    if (!view)
        return kSlErrGeneral;
    const long failed = slDestroyBassViewBuf(view);
    if (failed != 0)
        return failed;
    const BufferSizes sizes = bufferSizes(view);
    view->diagonal = sizes.diagonal;
    const long sets = count < 0 ? 0 : (count > kSlViewBufSets ? kSlViewBufSets : count);
    for (long i = 0; i < sets; ++i) {
        view->bassViewBuf[i] = buildSet(sizes);
        if (!view->bassViewBuf[i]) {
            slDestroyBassViewBuf(view);
            return kSlErrNoMemory;
        }
    }
    if (view->mdlCmpOn == 1 && slBuildBassViewMdlCmpBuf(view) != 0) {
        slDestroyBassViewBuf(view);
        return kSlErrGeneral;
    }
    return 0;
}
