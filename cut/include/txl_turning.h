// Turning cuts: one NC move of a turning tool (insert and holder outline) swept over a
// revolved stock profile in the ZX half-plane (x the signed radius, z the spindle axis).
// A move is brought into that half-plane first, then cut piece by piece; the cut is also
// offered per tool motion frame.
#pragma once
#include "sl_types.h"
#include "txl_types.h"

struct tagRvls;
struct tagBiteShape;
struct tagTmfcb;
struct tagTmf;

// Move flags of a turning cut.
constexpr long kTurnCutting = 0x1;       // cutting move (clear: rapid)
constexpr long kTurnLinear = 0x2;        // linear move
constexpr long kTurnArcCw = 0x4;         // arc, angle about the centre decreasing
constexpr long kTurnArcCcw = 0x8;        // arc, angle about the centre increasing
constexpr long kTurnThread = 0x200;      // threading move: the feed is the thread lead
constexpr long kTurnCheckEdge = 0x800;   // report stock surfaces made by the cutting edge
constexpr long kTurnCheckHolder = 0x1000; // report stock surfaces made by non-cutting parts
constexpr long kTurnCheckCollide = 0x2000; // check the tool's solids against the stock

// Results of a turning cut besides the profile subtraction's own codes.
constexpr long kTurnErrCrossedShape = -1201; // the tool outline crosses itself
constexpr long kTurnErrShapeNotBuilt = -1202;
constexpr long kTurnErrNoOutline = -1203;
constexpr long kTurnErrArgument = -1001;
constexpr long kTurnTouchMarked = -1020;     // the state check found the asked surfaces
constexpr long kTurnTouchInsert = -1021;     // a rapid move runs the insert into the stock
constexpr long kTurnTouchHolder = -1022;     // the holder runs into the stock
constexpr long kTurnTouchClosing = -1023;    // the stock lies across the cutting part's closing side
constexpr long kTurnTouchSideways = -1024;   // a rapid move into the stock off the approach direction

// Brings a move's points (centre may be null) from machine turning coordinates into the
// ZX half-plane in place: (x, y, z) -> (±sqrt(x² + y²), 0, z), the sign following the
// side of the turning plane. orientation may be null (the machine's XZ plane). 1 converted,
// 0 a point lies off the plane (nothing changed), -1 start or end null.
TXL_API long txlTurnConvZXMove(txpos* start, txpos* end, txpos* centre, const tagSLm4x4s* orientation);

// Cuts one move of the tool's reference point (points already in the half-plane) from the
// stock. chordArc 102/103 when the linear move is one chord of a divided arc (centre then
// that arc's centre), else 0. Every element the cut makes carries the shape's cut colour,
// blockPos as attr and, as element data, six doubles: tool number, feed, spindle, nose
// radius, thread lead (feed of a threading move, else 0) and the turn mark 1.0.
// > 0 cut, 0 nothing to cut, -1201..-1203 unusable shape, -1020..-1024 touches (the stock
// keeps what was removed), else the subtraction's error.
TXL_API long txlTurnCutRvl(tagRvls* stock, tagBiteShape* shape, long flags, txpos start, txpos end, txpos centre,
                           long blockPos, double feed, double spindle, long chordArc);

// The same cut over one tool motion frame of a turning move (segment already in the
// half-plane; kind, centre and radius from the list). -1001 for a null list or frame.
TXL_API long txlTurnCutRvlByTmf(tagRvls* stock, tagBiteShape* shape, long flags, tagTmfcb* list, tagTmf* frame,
                                double feed, double spindle);
