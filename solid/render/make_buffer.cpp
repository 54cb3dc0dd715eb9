// Stand-in for the software renderer: it completes the record's depth scale, as the
// renderer does first, and draws no bar, so the images keep what the set-up (or a caller)
// put there.
#include "render/make_buffer.h"

long MakeBuffer(SLbass* stock, tagBassView* record, long /*firstColumn*/, long /*lastColumn*/, long /*c*/)
{
    if (!stock || !record)
        return -1;
    BassCompleteDepthScale(stock, record);
    return 0;
}
