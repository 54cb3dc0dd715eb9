// The working state of one turning cut, made per call and handed down to the piece cut:
// what the move is, what the pieces found so far, and the data every new element carries.
#pragma once
#include "sl_rvl.h"
#include "txl_turning.h"

struct tagBiteShape;

namespace turncut {

struct TurnCutState {
    tagRvls* stock = nullptr;
    const tagBiteShape* shape = nullptr;
    const tagRvlForms* outline = nullptr; // the shape's outlines, running clockwise
    const tagRvlForms* bite = nullptr;
    long result = 0;
    tagRvlForms* firstMarked = nullptr;
    long markedCount = 0;
    long flags = 0;
    long chordArc = 0; // 102/103 when the linear move is a chord of that arc
    txpos chordCentre{};
    double chordRadius = 0;
    txpos moveStart{};
    txpos moveEnd{};
};

// The shape's two outlines as the cut needs them: running clockwise in the (z, x) plane.
// A caller's orientation may have mirrored them; then reversed copies are owned here.
class ClockwiseOutlines {
public:
    explicit ClockwiseOutlines(const tagBiteShape& shape);
    ClockwiseOutlines(const ClockwiseOutlines&) = delete;
    ClockwiseOutlines& operator=(const ClockwiseOutlines&) = delete;
    ~ClockwiseOutlines();
    const tagRvlForms* outline() const { return outline_; }
    const tagRvlForms* bite() const { return bite_; }

private:
    const tagRvlForms* outline_ = nullptr;
    const tagRvlForms* bite_ = nullptr;
    tagRvlForms* owned_[2] = {nullptr, nullptr};
};

// One piece of a move as the division hands it over.
struct TurnPiece {
    txpos start, end;
    txpos startNormal, endNormal;
    long colour = 0;
    long blockPos = 0;
    tagRvlAux aux{};
    long kind = kRvlLine;
    txpos centre{};
    double radius = 0;
};

// The six doubles every element made by the cut carries.
enum AuxSlot { kAuxTool, kAuxFeed, kAuxSpindle, kAuxNose, kAuxThreadLead, kAuxTurnMark, kAuxCount };

tagRvlAux MakeTurnAux(const tagBiteShape& shape, long flags, double feed, double spindle);
double AuxValue(const tagRvlAux& aux, AuxSlot slot);
void SetAuxValue(tagRvlAux* aux, AuxSlot slot, double value);

// 0, or the refusal of a shape the cut cannot use.
long CheckTurnShape(const tagBiteShape* shape);

// Cuts one piece with its retries and the collision check; sets *stop to -109 to end the
// division of an arc.
void CutTurnPiece(TurnCutState& state, const TurnPiece& piece, long* stop);

// The outline placed at Q (first n), at P (next n), and the paths of its points (2n):
// 4n elements written into out, which has room for them. Returns 4n.
long BuildSweptBiteForms(const TurnCutState& state, const TurnPiece& piece, txpos p, txpos q, tagRvlForms* out);

// The leading side of the cutting part swept from s to e, as a new chain (null when it
// cannot be made).
tagRvlForms* BuildFrontOutline(const tagRvlForms* bite, txpos s, txpos e);

} // namespace turncut
