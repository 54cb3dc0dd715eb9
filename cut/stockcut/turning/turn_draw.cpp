// Drawing a turned stock into the current GL context: its profile turned about the axis in
// the stock's steps, whole or as a cut-away sector with its two section faces, the rest of
// the turn shown blended on request. Threaded elements are drawn as their plain surface.
#include <GL/gl.h>

#include "sl_rvl_ops.h"
#include "txl_turning.h"

namespace {

constexpr long kDrawShaded = 0x1;
constexpr long kDrawElementColours = 0x8;
constexpr long kDrawTransparent = 0x40;
constexpr long kDrawPickNames = 0x10000000;
constexpr int kRvlShaded = 1, kRvlLines = 2, kRvlFill = 0x2000;

int RvlMode(long flags)
{
    int mode = (flags & kDrawShaded) ? kRvlShaded | kRvlFill : kRvlLines;
    if (flags & kDrawElementColours)
        mode |= static_cast<int>(kDrawElementColours);
    if (flags & kDrawPickNames)
        mode |= static_cast<int>(kDrawPickNames);
    return mode;
}

} // namespace

TXL_API long txlShowTurnRvlStock(long flags, tagRvls* stock, long cutAway, double b, double c, long showRest)
{
    if (!stock || !stock->forms)
        return 1;
    // The whole turn transparent: blended over what is drawn, without hiding it.
    const bool blended = (flags & kDrawTransparent) && !cutAway;
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
        glDepthMask(GL_FALSE);
    }
    const double end = cutAway && b < c ? b + 360 : b;
    slShowRvl(RvlMode(flags), stock, cutAway ? 1 : 0, end, c, showRest ? 1 : 0);
    if (blended) {
        glDepthMask(GL_TRUE);
        glBlendFunc(GL_ONE, GL_ZERO);
        glDisable(GL_BLEND);
    }
    slSetRvlAux(stock, nullptr);
    return 0;
}
