// The stock engine of the turning mode: one turn-centre stock (a revolved profile that
// turning cuts, with a B-rep for milling on the turned part) built, loaded, saved, drawn,
// measured, exported as a drawing and edited through the work model's slots.
#pragma once
#include <cstdint>

#include "sl_types.h"

struct StockEngineSlots;
struct TXLtcstock;
struct WorkItem;
struct postures;
struct tagRvls;

// The turning engine's record beside the stock.
// The start-up flag that shows the turning stock by its solid form.
constexpr int kFlagTurnStockAsBrep = 41;

struct TurnEngineState {
    int32_t displayKind = 6;  // 6 draws the solid, other values its outline
    // The cut-away view of the solid: the wedge from sectionStart counter-clockwise to
    // sectionEnd (degrees about the stock's axis; equal angles draw it whole), shown
    // translucent with showRemoved.
    double sectionStart = 0.0, sectionEnd = 0.0;
    int32_t showRemoved = 0;
    double diameter = 0.0;    // of the stock as last built, loaded or saved
    double length = 0.0;
    int32_t turnChanges = 0;  // raised by every load and build of the profile
    int32_t millChanges = 0;
    double turnAngle = 0.0;
    // 1 shows the stock by its solid form (the B-rep) in the draw and show slots and picks
    // it there; 0 the revolved profile.
    int32_t showColourMode = 0;
    // The colour the profile is shown in; a pick pass draws the stock only while it is 0.
    int32_t displayColour = 0;
    // The form of the profile the last pick hit, by its place in the profile (1 the first;
    // 0 none): a place stays safe to look up after a cut rebuilds the forms.
    int32_t pickedForm = 0;
    // The hexagonal bar the stock was built from (its corner-to-corner diameter and the
    // turn of its corners, degrees); diameter 0 for any other stock.
    double hexBarDiameter = 0.0, hexBarTurn = 0.0;
};
TurnEngineState& tileTurnEngine();

long wrkTurnLoadStock(int32_t work, const wchar_t* path, const txpos* position, const txpos* rotation);
long wrkTurnSaveStock(int32_t work, const wchar_t* path);
long wrkTurnBuildStock(int32_t work, WorkItem* item);
void wrkTurnDraw(int32_t work, postures* view, uint32_t flags);
void wrkTurnShow(int32_t work, postures* view, uint32_t flags);
// Fills the turning engine's slots.
void tileTurnInstallSlots(StockEngineSlots& slots);
// Reads a work file into the stock: 0, or -10 (another edition or layout), -1701 (another
// writer), -5 (cannot open), -7 (damaged); the cause location says which.
long wrkTurnReadStockFile(const wchar_t* path, TXLtcstock* stock);
// Places the turning stock (machine coordinates); 0.
long tileTurnSetSettingPos(const txpos& position);

// Volume of the turned profile, its size (x and y the diameter span, z the length) and its
// centroid in machine coordinates; any output may be null. 0.
long wrkTurnStockVolume(double* volume, txpos* size, txpos* centroid);
// The profile and its mirror image with the centre line as a DXF drawing: 0, -6, -100.
long wrkSaveAsDxf(const wchar_t* path);
// Work-edit kinds on the turning stock: 2 reverses it end for end, 10 and 11 set it at the
// origin. 0, or -9999 without a stock, -9998 when the conversion or the turn fails.
long wrkTurnEditOp(int32_t kind);
// Picks the turning stock (work 0 only) at the window point (x, y from the top) of the view
// whose matrices are current: 1 with the nearest point of the shown form along the cursor's
// ray and the normal facing the viewer (the form becomes the picked form; none for the
// B-rep), 0 for nothing there or a pass that does not draw the stock (wrkTurnPickFilter of
// the pick flags), -1 without a turning stock. With kViewPickForms in flags the profile's
// form under the point goes to the pick list (wrkPickRvlFormInfo): 2.
long wrkPickCallback(int32_t work, postures* view, uint32_t flags, long x, long y, txpos* point, txpos* normal);
// The nearest form of the revolved profile, placed at the setting position, under the window
// point (as for wrkPickCallback): its place in the profile (1 the first) with the point and
// the normal facing the viewer, 0 for none (or no profile).
int32_t tilePickRvlFormAt(const tagRvls* profile, const txpos& settingPos, long x, long y, txpos* point, txpos* normal);
// Whether a pick pass draws the turning stock: 0 for a selection pass (flag 1), else 1 while
// the display colour value is 0.
long wrkTurnPickFilter(uint32_t flags);
// Makes the profile start where it meets the other profile (smallest radius for direction 1,
// largest otherwise), or, without another profile, at its smallest radius and Z: 1 when the
// start was set, else 0.
long wrkSetProfileBegin(const tagRvls* other, tagRvls* profile, int32_t direction);
