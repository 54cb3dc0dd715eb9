// Frame commands (TRANS, ATRANS, ROT, AROT, ROTS, AROTS, TRAFOOF) recorded per block and
// applied at its end, and the TRAORI transformation with its tool-centre types.
#include "controllers/siemens_hook.h"
#include "controllers/siemens_state.h"
#include "handlers/arc_geometry.h"
#include "handlers/corner_engine.h"

void siemensFrameUpdate(int code, bool additive)
{
    SiemensState& s = siemensState();
    s.frameCommand |= static_cast<uint16_t>(code);
    s.frameAdditive = s.frameAdditive || additive;
}

void siemensApplyFrames() {}
void siemensTransformation(int type) { siemensState().transformation = type; }
void siemensOffsetValue(int) {}
bool siemensOrientationWords(const wchar_t*) { return false; }
void siemensLengthCompCancel() {}

void siemensResetFrames()
{
    SiemensState& s = siemensState();
    s.transformation = 0;
    s.lastOffsetType = -1;
}

void siemensClearCornerWords()
{
    ncCornerEngines().siemensKind = 0;
    ncCornerEngines().siemensValue = 0.0;
    ncArcSettings().siemensTurn = -1.0;
}
