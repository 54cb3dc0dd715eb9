// Exported functions of txengine for the 3D views: a view per window on the window's
// drawing surface, its size and plane, drawing, screenshots, projection and picking.
// View numbers: 0-5 main views, 6-8 previews; numbers outside give -1.
#pragma once
#include "gui_types.h"
#include "plat_window.h"
#include "sl_types.h"

#include <cstdint>
#include <string>
#include <vector>

class PlatDrawSurface;
class PlatImageSink;

// Creates a view on the surface in the first free main slot: its number (0-5); -1 without a
// surface or for a zero size; -9996 (with a message) when no slot is free or the view cannot
// be set up.
GUI_API long guiInitTxView(HWND window, PlatDrawSurface* surface, long width, long height, const wchar_t* name);
GUI_API long guiTermTxView(long number);
GUI_API long guiSetActiveTxView(long number);
// 0, or -1 for a missing view or a zero size (the view is unchanged).
GUI_API long guiSetSizeTxView(long number, long width, long height);
// Standard planes 0-3 and 5-9 fit the view to the works; 14-113 turn it to user view
// 0-99 and 114-119 to the last posture a project kept for main view 0-5 (guiSetPstInfo);
// 0, or -1 with the view unchanged for a missing view or saved posture.
GUI_API long guiSetPlaneTxView(long number, long plane);
// The view plane (for guiSetPlaneTxView) that shows the lathe's machine plane: the
// machine definition's plane, else the ZY plane on a lathe and the XY plane otherwise.
GUI_API long guiGetLatheMchPlane();
GUI_API long guiDrawTxView(long number);
// Draws the view at width x height into an off-screen surface of its own and hands the
// RGBA rows to the sink; 0, or -1 (with a message). Mode kPrintAsPlot draws the tool path
// with the plot settings (guiSetPlotOutSetting); 0 as the view shows it.
constexpr long kPrintAsPlot = 1;
GUI_API long guiPrintTxView(long number, PlatImageSink* sink, long mode, long width, long height);
// While a dump folder is set (at most 259 characters), every drawing of the view is also
// written there as frame_0001.png, frame_0002.png, ...; 0, or -1 for a missing view or an
// empty folder. Close stops it.
GUI_API long guiOpenGraphicDump(long number, const wchar_t* folder);
GUI_API long guiCloseGraphicDump(long number);
// Counts redraw switch-offs (0) and switch-ons (1); views draw while no switch-off is open.
GUI_API void guiSetRedraw(long on);
// Shows (flags bit 0x4) or hides the machine model in the view and fits the view again to
// what it holds, keeping its turn; 0, or -1 for a missing view.
GUI_API long guiSetVmShowMode(long number, long flags);

// Display switches of a view (number -1: every open view for shading); each redraws the
// view and gives 0, or -1 for a missing view. An unshaded view draws its GL items as wire
// frames (outlines, flat, no lighting); the stock images keep their own shading.
GUI_API long guiSetShadeTxView(long number, long on);
// 1 when shaded, 0 when not, -1 for a missing view.
GUI_API long guiGetShadeTxView(long number);
// The work a view shows: index 0-3 that work alone, -1 (or any other index) every work;
// the view is drawn again. 0, or -1 for a missing view.
GUI_API long guiSetShowWorkID(long number, long index);
// The work the view shows, -1 for every work (and for a missing view).
GUI_API long guiGetShowWorkID(long number);
// Revolved display: works whose tile stock keeps a revolved profile are drawn as that
// profile instead of the stock image.
GUI_API long guiSetShowRvlMode(long number, long on);
// Fine display: tile-stock images are rendered board by board at every zoom instead of
// in whole tiles where the tiles span more than a pixel column.
GUI_API long guiSetShowFine(long number, long on);
// Keeps bits 0x20 and 0x40 of the window's display flags: the tool-path layer is left out
// while 0x20 is set, and its steps are drawn only while 0x40 is set.
GUI_API long guiSetShowToolPath(long number, long flags);
// How the view's next draws render GL items: 0 as the view's shading says, 1 wire frame,
// 2 flat filled; -1 for a missing view or another type.
GUI_API long guiSetSolidTypeView(long number, long type);
// The plane a view of the slot starts with (3); -1 for a number outside 0-8.
GUI_API long guiGetDefaultPlaneTxView(long number);

// The tool-path display filter of the current view. Lists, in category order 1, 2, 4, 8, 16,
// 32: hidden tool numbers, work-coordinate numbers, and bits 1 << value of the arc plane
// (0 XY, 1 ZX, 2 YZ), the motion kind (0 rapid, 1 feed, 2 clockwise arc, 3 counter-
// clockwise arc) and two attribute groups. Get fills the six lists, the display flags (0x40
// the path is drawn, 0x20 rapids are drawn) and the view's first display word; 0, or -1
// without a current view (nothing changed).
GUI_API long guiGetPostureValue(std::vector<int32_t> lists[6], long* flags, long* state);
// show 1 shows everything; show 0 hides the category's values (the list replaced) and puts
// the filter in force. 0, or -1 without a current view.
GUI_API long guiSetPostureValue(long show, const std::vector<int32_t>* values, long category);
// Highlights, in place of what was highlighted, the path's steps that carry the value of the
// category (1 a tool number, 2 a work-coordinate number, 4 a plane, 8 to 32 a motion bit
// number): 1 when any step does, else 0 with nothing highlighted.
GUI_API long guiHighlightToolPathOf(long category, long value);
// The steps drawn so far are no longer drawn as the tool path (and no longer highlighted);
// the run goes on adding its next steps. 0.
GUI_API long guiDeleteToolPath();
// Resets the filter of a view, or of all views for -1.
GUI_API void guiClearPostureValue(long number);

// Cut colours: the 120 colours of colour-map entries 136 onwards, in the block's colour
// table with their count in leadInts[7]. Get and set give 0, or -1 for a missing block;
// set rebuilds the colours' shades.
GUI_API long guiGetCutColor(tagGUIPackParams* params);
GUI_API long guiSetCutColor(const tagGUIPackParams* params);
GUI_API long guiGetDefaultCutColor(tagGUIPackParams* params);
// The first leadInts[7] colours of the colour map (cut to 128, the count written back) into
// the block's colour table; nothing for a count below 1.
GUI_API void guiGetColor(tagGUIPackParams* params);
// The cut-colour-by-feed table: rows 0-19 in ints (colour number 0-119), dbls (feed) and
// flags (in force), the rest in ints[20] and flags[20]. Get gives -1 before a table was set;
// set sorts the rows by feed, largest first (equal feeds: smaller colour first), and refuses
// (-1, the table unchanged) a non-finite feed.
GUI_API long guiGetCutColor_F(tagGUIPackParams* params);
GUI_API long guiSetCutColor_F(const tagGUIPackParams* params);
// The same table as texts: texts[0] the 21 colour numbers, texts[1] the 20 feeds ("%.4lf")
// and texts[2] the 21 switches, each followed by ':'. Get gives 1, or 0 before a table was
// set; set gives 0, or -1 with the table unchanged for a text that does not read.
GUI_API long guiGetCutColor_FEnv(tagGUIPackParams* params);
GUI_API long guiSetCutColor_FEnv(const tagGUIPackParams* params);
// The default colour numbers: rows 1-20, the rest 0.
GUI_API void guiSetDefault_CutColor_F(tagGUIPackParams* params);

// Window coordinates (x, y from the bottom left, depth 0..1) of a world point in the view;
// 0, or -1 for a missing view.
GUI_API long viewProjectPoint(long number, const txpos& world, double window[3]);

// Navigation. Drags run in phases: 1 starts (fast drawing until the drag ends), 0 moves by
// the deltas in pixels, any other phase ends it and draws in full; each call takes the
// engine lock for itself only, so a lost mouse-up never blocks a run. Rotation turns by
// dx * 450 / width and dy * 360 / height degrees; 0, or -1 for a missing view or no delta.
GUI_API long guiRotateTxView(long number, long phase, long dx, long dy);
GUI_API long guiScrollTxView(long number, long phase, long dx, long dy);
// Zoom drag: dy pixels up enlarge by 1 + dy / height.
GUI_API long guiZoomTxView(long number, long phase, long dx, long dy);
GUI_API long guiRotateKeyTxView(long number, double a, double b);
// Key 0 fits the view to what it shows; key k scales the visible extent by k * 0.1, at
// least 0.3. 0, or -1 for a missing view.
GUI_API long guiZoomKeyTxView(long number, long key);
// Pans by dx tenths of the view width, or when dx is 0 by dy tenths of its height.
GUI_API long guiScrollKeyTxView(long number, long dx, long dy);

// The rubber band, at window points (x, y from the top left): begin fixes its corner,
// draw moves the free corner and draws the view with it (-1 when the corner did not move),
// end removes it and draws the view. -1 for a missing view (or no band to draw).
GUI_API long guiBeginRubberBandTxView(long number, long x, long y);
GUI_API long guiDrawRubberBandTxView(long number, long x, long y);
GUI_API long guiEndRubberBandTxView(long number);
// Takes (x, y) as the band's free corner and zooms the view to the band unless it is at most
// 10 pixels wide or high (0, nothing changes); the band goes. -1 for a missing view.
GUI_API long guiAreaZoomTxView(long number, long x, long y);

// The view's posture as "v1;plane;ax,ay,az;cx,cy;x1,y1,z1,x2,y2,z2;zoom" (C locale): the
// length written, or -1 for a missing view or a buffer too small.
GUI_API long guiGetPostureTxView(long number, wchar_t* text, long size);
// Restores a posture text; -1 with the view unchanged for a malformed text.
GUI_API long guiSetPostureTxView(long number, const wchar_t* text);

// Saved viewpoints. Entry flags: bit 31 capture the view's posture into the slot, bit 30
// in use, bits 0-27 the display order.
struct tagGUIPstInfoNames {
    struct Entry {
        int32_t flags;
        wchar_t name[128];
    } entries[100];
};
struct tagGUIPstInfos {
    tagGUIPstInfoNames::Entry entries[100];
    wchar_t texts[100][256]; // posture texts
};
// Turns the view to the next (backward 0) or previous (1) viewpoint of the cycle: planes
// 0-3, then the user views in use in slot order (planes 14-113), round again. From a plane
// outside the cycle it starts at its first (last) viewpoint. The new plane, or -1 for a
// missing view.
GUI_API long guiSwitchTxView(long number, long backward);
// Fills the 100 entries (used: order | bit 30 and the name; free: 0 and empty); the number
// in use, or -1 for a null block.
GUI_API long guiGetPstInfoName(tagGUIPstInfoNames* names);
// For each slot in use or marked new: new captures the view's posture under the entry's
// name ("UserView_<slot>" when empty, at most 127 characters) and order, in use renames
// and reorders, 0 frees. 0, -1 for a null block or when a capture found no view.
GUI_API long guiSetPstInfoName(long number, const tagGUIPstInfoNames* names);
// The 100 entries with their posture texts; 0, or -1 for a null block.
GUI_API long guiGetPstInfo(tagGUIPstInfos* infos);
// Stores user view index (0-99) from the settings file; 0, or -1 for a bad index or text.
GUI_API long guiSetPstInfo(long index, const wchar_t* name, const wchar_t* text);
// The last postures of main views 0-5 from a project, kept as they are (a text that does
// not read is refused when a view is turned to it).
GUI_API long guiSetPstInfo(const std::vector<std::wstring>& postures);
// The number of views the last guiSetPstInfo of a project handed over; asking resets it.
GUI_API long guiGetLastViewCnt();
// Keeps main view 0-5's current posture as its last posture; without the view the posture
// kept before stays. 0, or -1 when there is none.
GUI_API long guiSaveLastViewInfo(long number);
// The kept last posture of main view 0-5 into record->texts[0]: its length, 0 without one,
// -1 for a null record or a bad number.
GUI_API long guiGetLastPstInfo(tagGUIPackParams* record, long number);

// Collision details by the serial a collision message links to. Get fills ints[0] the tool
// number and dbls[0-3] the nearest distance from the tool axis, the depth, the feed and the
// spindle speed; for a machine collision ints[1-2] the two components (-1 for a stock
// collision) and texts[0-1] their names. 0 (also for a null block), or -1 for an unknown serial.
GUI_API long guiGetColDetail(long serial, tagGUIPackParams* params);
// Saves the current channel's tool number and tool position and puts the collision's in
// their place until guiClearColDetailTool; 0, or -1 for an unknown serial (nothing changed).
GUI_API long guiSetColDetailTool(long serial);
// Puts the saved tool and position back, once.
GUI_API void guiClearColDetailTool();
// Forgets a saved tool posture without putting it back.
GUI_API void guiInitColDetailTool();

// What a pick on a tile stock does beyond recording the hit: the field 0xC000000 of the
// pick flags, beside the pick-tool bits (0x3FF0000, whose pick-list modes a window's picks
// carry) and below the window's lock bits. A feature pick takes the hit as the next picked
// feature (found again by a run in feature mode, guiSetFeaturePickMode); the two erases work
// on the work being edited (guiInitWorkEdit): the part cut free that holds the picked tile,
// or the bars at the picked height on that tile.
constexpr long kViewPickStockAction = 0xC000000;
constexpr long kViewPickFeature = 0x4000000;
constexpr long kViewPickEraseScrap = 0x8000000;
constexpr long kViewPickEraseBoard = 0xC000000;
// A pick on a revolved profile (a tile stock's in the revolved display) records the picked
// form itself: a line's or arc's two ends, the point under the cursor between them, the
// length between the ends, and an arc's centre and radius (see guiGetPickElm).
constexpr long kViewPickForms = 0x1;

// Picks at the window point (x, y from the top left) with the pick bits in flags
// (0x3FF0000); 1 when a stock was hit (see guiGetPickTxView), 0 for nothing, -1 for a
// missing view or a point outside the window, -3906 (with a message) without pick bits.
// With an erase in flags: 1 when the edited work lost the picked part (draw the view
// again), else 0.
GUI_API long guiPickTxView(long number, long flags, long x, long y);
// The last hit: work, tile column and row, and its height in world units; -1 without one.
GUI_API long guiGetPickTxView(long number, long* work, long tile[2], double* z);

// The STL view: a shape file shown on its own and written out again moved, turned and, when
// a division is set, cut in two by a plane normal to X, Y or Z.
// Loads the file (a STEP file through the CAD converter with the stored STEP tolerances);
// 0, or -1 (with the reader's message) with no model then.
GUI_API long guiLoadSTLView(const wchar_t* path);
// The triangle count and the box of the loaded model; 0, or -1 without a model.
GUI_API long guiGetInfoSTLView(long* count, txpos* maximum, txpos* minimum);
// Shift x, y, z and rotations A, B, C (degrees about X, Y, Z, applied in that order before
// the shift); a null pointer keeps its value. 0.
GUI_API long guiSetTransParamSTLView(const double* x, const double* y, const double* z, const double* a,
                                     const double* b, const double* c);
// All six values back to 0.
GUI_API void gui_reset_showSTL();
// Bit 0: the loaded file was binary; handed back, it makes the output binary.
GUI_API uint16_t guiGetFormatSTLView();
GUI_API void guiSetFormatSTLView(uint16_t format);
// Divides at the position on axis 0, 1, 2 (X, Y, Z); -1 divides no more. 0, or -1 for
// another axis or a non-finite position.
GUI_API long guiSetDivOutParamSTLView(double position, long axis);
// Writes the transformed model (ten times larger with the flag) to the first path, or when
// dividing, the part at or below the plane there and the rest to the second. 0, or -1 for a
// null first path, no model or no second path while dividing; a failed write leaves its
// targets as they were.
GUI_API long guiSaveSTLView(int16_t tenTimes, const wchar_t* path1, const wchar_t* path2);

// Previews: small views in dialogs, numbers 6, 7 and 8, each with 64 facet slots (0-63),
// a wire box per slot, 5 axis figures, 64 points (0-63) and numbered arrows.
// Opens a preview of the kind on the surface: its number, or -9996 (with a message) without
// a surface or a free preview slot, or when the view cannot be made.
GUI_API long guiInitPreview(HWND window, PlatDrawSurface* surface, long kind, long width, long height,
                            const wchar_t* name);
// Frees what the preview holds and ends its view; 0, or -1 for a number that is no open preview.
GUI_API long guiTermPreview(long number, long kind);
// Shows the attachment the block describes (kind ints[1], values dbls[0..14], component
// files paths[0..2]) in the open index-head preview (kind 512), fitted to it; rebuild builds
// its part solids again. 0, -1 for a null block or a kind without a preview, else the
// build's code.
GUI_API int guiSetPreviewIdxhead(tagGUIPackParams* block, int rebuild);
// Builds slot `slot` from ints[0] (shape code; 0 leaves it empty), dbls[0..12] and
// paths[0]; 0, -1 for a bad number or slot or a file code without a path, or the builder's
// cause (reported as -3921). Takes the engine lock: the dialog runs it as a job.
GUI_API long guiCreatePreviewFacet(long number, long slot, tagGUIPackParams* block);
// Shows the machine model's component in the slot, placed where the machine holds it (an
// unknown component or no model leaves the slot empty); 0, or -1 for a bad number or slot.
GUI_API long guiCreatePvVmCompFacet(long number, long slot, long component);
// The same with the component the unit's works are set on (its base component); the
// reference mode and point do not change which component that is.
GUI_API long guiCreatePvWorkCompFacet(long number, long slot, long unit, long referenceMode, const txpos* reference);
GUI_API long guiDestroyPreviewFacet(long number, long slot);
GUI_API long guiSetPreviewFacetColor(long number, long slot, long red, long green, long blue);
GUI_API long guiSetPreviewFacetOffset(long number, long slot, txpos offset, int16_t unused);
GUI_API long guiSetPreviewFacetMatrix(long number, long slot, txpos angles, int16_t unused);
// The box of the slot's facets as placed; 0 (an empty slot gives an empty box) or -1.
GUI_API long guiGetPreviewFacetMinMax(long number, long slot, txpos* minimum, txpos* maximum);
// The slot's wire box from two corners (null corners clear it); 0 or -1.
GUI_API long guiSetPvMinMaxBox(long number, long slot, const txpos* minimum, const txpos* maximum);
GUI_API long guiSetPvMinMaxBoxHiLight(long number, long slot, int highlight);
GUI_API long guiSetPvMinMaxBoxOffset(long number, long slot, txpos offset);
GUI_API long guiSetPvMinMaxBoxMatrix(long number, long slot, txpos angles);
// The extents of the box turned by the three angles (degrees about X, Y, Z); 0, -1 for null.
GUI_API long guiRotateMinMax(txpos* minimum, txpos* maximum, const txpos* angles);
// Axis figure slots 0-4: colours of X, Y and Z.
GUI_API long guiCreatePreviewAxis(long number, long slot, long xr, long xg, long xb, long yr, long yg, long yb, long zr,
                                  long zg, long zb);
GUI_API long guiDestroyPreviewAxis(long number, long slot);
// The machine model's axis figure in a slot: kind 0x08 the machine coordinate system, 0x10
// the machine's own axes; -1 for a kind with neither bit, else 0 (also for a bad number or
// slot).
GUI_API long guiCreatePreviewVmAxis(long number, long slot, long kind);
// Turns the slot's figure by the three angles as the machine model turns its coordinate
// system; 0, -1 for null angles.
GUI_API long guiSetPreviewVmAxisRotate(long number, long slot, const txpos* angles);
// Where the slot's X, Y and Z arms point (three unit vectors); -1 for a bad number or slot,
// a slot without a figure or null.
GUI_API long guiGetPreviewAxisArms(long number, long slot, txpos* arms);
GUI_API long guiSetPreviewAxisOrigin(long number, long slot, const txpos* origin);
// Where the slot's figure is drawn (a figure bound to the work table as the table carries it);
// -1 for a bad number or slot, a slot without a figure or null.
GUI_API long guiGetPreviewAxisOrigin(long number, long slot, txpos* origin);
// Binds the slot's figure to the machine's work table: it is drawn where the table's current
// turn carries its origin and arms (unchanged while the table is not turned or the works are
// being set up). 0, -1 for a bad number or slot.
GUI_API long guiSetPrevieAxisMcWorkTable(long number, long slot);
// Turns the slot's arms by a work coordinate's rotation (degrees about X, then Y, then Z),
// brought into the preview as guiPreviewWorkCoord brings its point. 0, -1 for a bad number
// or slot.
GUI_API long guiSetPreviewWorkCoordAxisRotate(long number, long slot, txpos rotation);
// Where a work coordinate (its value plus shift, as the run takes it; X a diameter on a
// turning machine) lies in a set-up preview: moved by the setting origin and carried back
// through the work table's current turn. The rotation does not move the point.
GUI_API txpos guiPreviewWorkCoord(txpos position, txpos rotation);
// The last pick in a set-up preview (guiPickTxView on it): kind 1 with the facet slot hit,
// the point and the surface normal facing the viewer; 0, -1 when the preview has no pick.
GUI_API long guiGetPreviewPickInfo(long number, long* kind, long* identifier, txpos* point, txpos* normal);
// Points 0-63: created white or moved, label of at most 7 characters; a null position does
// nothing (0). -1 for a bad number or index.
GUI_API long guiCreatePreviewPoint(long number, long index, const txpos* position, const wchar_t* label, int16_t flag);
// One point, or every point with index -1.
GUI_API long guiDestroyPreviewPoint(long number, long index);
GUI_API long guiSetPreviewPointColor(long number, long index, long red, long green, long blue);
GUI_API long guiSetPreviewArrow(long number, long arrow, txpos point, txpos direction, const double* length,
                                int16_t unused);
GUI_API long guiSetPreviewArrowColor(long number, long arrow, long red, long green, long blue);
GUI_API long guiDestroyPreviewArrow(long number, long arrow);
// Fits the preview's view to the box of its items; -1 for a number above 9 or no preview.
GUI_API long guiSetMinMaxPreview(long number, long operation, long kind, int16_t flag);

// The tool path's line colours: mode 1 by move kind, 2 by tool, 4 by the band of the feed
// rate, 8 by the band of the measured cutting load. Setting the mode or the bands changes
// the drawing only once guiUpdateLineColor applied them. 0, or -1 for another mode.
GUI_API long guiSetLineColorMode(long mode);
GUI_API long guiGetLineColorMode();
GUI_API long guiUpdateLineColor();
// The project's line colour mode: the mode the views draw with. Setting it applies it at
// once with the bands in force, so a loaded project shows its colours without an update;
// -1 for a mode not listed above (0 in files of builds that kept no mode), the colouring
// then as it was.
GUI_API long guiSetLineColorModePrj(long mode);
GUI_API long guiGetLineColorModePrj();
// 1 when the path has cutting steps with a feed rate (with a measured load), else 0.
GUI_API long guiCheckDistributionF();
GUI_API long guiCheckDistributionL();
// The four band thresholds in dbls[0..3] (a band holds the values from its threshold up to
// the next); then the cutting steps' least and greatest feed rate in dbls[4] and dbls[5],
// or their greatest load in dbls[4]. Setting takes dbls[0..3] as they are. 0, or -1 for null.
GUI_API long guiGetDistributionF(tagGUIPackParams* params);
GUI_API long guiSetDistributionF(const tagGUIPackParams* params);
GUI_API long guiGetDistributionL(tagGUIPackParams* params);
GUI_API long guiSetDistributionL(const tagGUIPackParams* params);
// The band colours (COLORREF, red in the low byte), band 1 first: five bands and the rapid
// moves (six slots); for the load also the cutting steps without a measured load (seven).
// 0, or -1 for null or fewer slots.
GUI_API long guiGetDistributionColorF(uint32_t* colours, long count);
GUI_API long guiGetDistributionColorL(uint32_t* colours, long count);
