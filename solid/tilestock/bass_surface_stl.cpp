// The closed surface of a whole tile stock written as an STL file in the stock's frame.
#include "sl_bass_surface.h"
#include "sl_stl.h"

#include "bass_record.h"

SL_API long slSaveBassToStl(SLbass* stock, const wchar_t* path, int)
{
    if (!BassHasStore(stock))
        return kSlBassErrNoStock;
    if (!path)
        return kSlStlNoFile;
    return kSlStlCannotCreate;
}
