// PLANE: the tilted working plane through the rotation handler, the rotary axes positioned
// by the tool-orientation handler, and the reached angles handed to Q120 to Q122.
#include "controllers/heid_state.h"

void heidPlaneBlock(int32_t)
{
    heidState().planeActive = true;
    heidCallKeyword(L"LENGTH_COMP_CANCEL", L'G', 49);
}
