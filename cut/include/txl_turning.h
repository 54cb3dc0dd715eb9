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
struct TXLstock;
class tagToolList;

// Move flags of a turning cut.
constexpr long kTurnCutting = 0x1;       // cutting move (clear: rapid)
constexpr long kTurnLinear = 0x2;        // linear move
constexpr long kTurnArcCw = 0x4;         // arc, angle about the centre decreasing
constexpr long kTurnArcCcw = 0x8;        // arc, angle about the centre increasing
constexpr long kTurnThread = 0x200;      // threading move: the feed is the thread lead
constexpr long kTurnCheckEdge = 0x800;   // report stock surfaces made by the cutting edge
constexpr long kTurnCheckHolder = 0x1000; // report stock surfaces made by non-cutting parts
constexpr long kTurnCheckCollide = 0x2000; // check the tool's solids against the stock

// Results of a turning cut besides the profile subtraction's own codes: the kTurnErr and
// kTurnTouch rows of txl_status_codes.h.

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

// Draws a turned stock into the current GL context: flags bit 1 shaded (else lines), 8 the
// elements' own colours, 0x40 the whole turn transparent, 0x10000000 pick names. With
// cutAway the sector from c to b degrees with its section faces (and, with showRest, the
// rest of the turn blended). 0 drawn, 1 for a stock without elements. Elements a thread
// pass made show the thread's teeth.
TXL_API long txlShowTurnRvlStock(long flags, tagRvls* stock, long cutAway, double b, double c, long showRest);
// The same for a stock turned from a hexagonal bar of corner-to-corner diameter d (corners
// at every 60 degrees from 0): its flat faces stay where the turning left the profile beyond
// them. The cut-away sector runs between whole multiples of 60 degrees; no pick names.
TXL_API long txlShowTurnPrismStock(long flags, tagRvls* stock, long cutAway, double b, double c, long showRest,
                                   double d);

// ---- Turning on the stock object ----------------------------------------------------------
// How finely the tile stock is revolved: the count is raised to the next divisor of 360
// (at most 360), giving a whole-degree step and chunks of a quarter turn plus one step.
// 0, or -1001 for a count below 1 (the setting is kept).
TXL_API long txlSetDivCntTurnCutStock(long count);
TXL_API void txlGetDivTurnCutStock(long* stepDegrees, long* stepsPerChunk);

// One turning move of the tool's insert on the stock object. start, end and centre are in
// the machine frame (the stock's setting position is taken off, `plane` turns them into the
// turning plane); `rotation` turns the insert outline; attribute, lead and startAngle go to
// the profile cut as block position, feed and spindle, and attribute and startAngle (the
// spindle's angle at the move, degrees) to the tile sweep; the lead is the thread's lead.
// mode bit 1 cuts the revolved profile (kind 102/103 when the move is a chord of such an
// arc), bit 2 the tile stock by revolution (straight moves, or arcs by flags 4/8), run only
// when the profile cut removed material or a thread is cut. Results: the profile cut's, or
// with the tile cut its status (0; the subtraction is queued and reports later through the
// tile stock's last error); -1 for a null stock, tool or insert shape; -1031 for a move off
// the turning plane; -1001 for a tile cut without tile stock, an outline that crosses
// itself, a thread lead <= 0 or a thread of more than 100,000 turns.
TXL_API long txlLinTurnStock(TXLstock* stock, tagToolList* tool, long flags, txpos start, txpos end, txpos centre,
                             long attribute, double lead, double startAngle, const tagSLm4x4s* plane,
                             const tagSLm4x4s* rotation, long mode, long kind);
// An arc move: the profile cut alone (mode bit 1).
TXL_API long txlArcTurnStock(TXLstock* stock, tagToolList* tool, long flags, txpos start, txpos end, txpos centre,
                             long attribute, double lead, double startAngle, const tagSLm4x4s* plane,
                             const tagSLm4x4s* rotation, long mode);
