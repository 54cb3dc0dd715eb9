// Exported work and jig functions of txengine: the work units with their standard
// positions, and every work, jig and chuck as a tagWrkJigInterface record. The GUI calls
// them between runs; only the rebuild takes the engine lock.
#pragma once
#include <cstdint>

#include "gui_types.h"

constexpr int kWrkNameChars = 16;
constexpr int kWrkPathChars = 260;
constexpr int kWrkShapeDims = 13;
// Values of a shape in its definition order, the order of the older project and sample files.
constexpr int kWrkShapeParams = 16;

// The GUI's view of one work, jig or chuck; zeroed by the caller.
struct tagWrkJigInterface {
    int32_t id;
    wchar_t name[kWrkNameChars];
    txpos pos;
    txpos rot;
    uint32_t col; // red bits 0-7, green 8-15, blue 16-23
    int32_t unit;
    int32_t shape;
    double dims[kWrkShapeDims];
    wchar_t path[kWrkPathChars];
    int16_t donot_collisioncheck;
    wchar_t wrkfile[kWrkPathChars];
    int16_t has_wrkfile;
    int32_t chucktype;
    double prec;
    double modelmemory;
    int32_t fineness;
    int16_t donotcut;
    int16_t vmstl;
    wchar_t vmstlpath[kWrkPathChars];
    txpos vmdiff;
    int16_t clamp;
    double clampval;
    int32_t jawshape;
    double jawdims[kWrkShapeDims];
    wchar_t jawpath[kWrkPathChars];
};

// Item kinds of guiGetDefaultParamWJ.
constexpr long kGuiWorkKind = 1;
constexpr long kGuiJigKind = 2;
constexpr long kGuiChuckKind = 3;

// Work units.
GUI_API long guiGetWUDCnt();
GUI_API long guiCreateWUD(long unit);
// head[0] = 4, head[6] = 1; ints[0..2] = the unit's works, jigs and chucks; for an existing
// unit ints[3] = its standard-position type and trailDbls[3..5] its standard position.
// 0 for an existing unit, -1 for a missing or negative one.
GUI_API long guiGetWUDParamsWJ(long unit, tagGUIPackParams* params);
// Stores type and point in an existing unit (-1 otherwise); a non-zero clear flag then
// empties the unit.
GUI_API long guiSetWUDParamsWJ(long unit, long stdpostype, txpos point, long clear);
// Totals over the units; each pointer may be null. 0.
GUI_API long guiGetAllItemCntWJ(long* works, long* jigs, long* chucks);
// Works a unit may hold in the engine's mode.
GUI_API long guiGetEnableWorkCnt();

// Items. A list call fills capacity records (zeroed first) from the unit, or from every
// unit with -1; -1 when the items do not fit. A set call creates or updates the item.
GUI_API long guiGetWorkParamsWJ(long unit, long capacity, tagWrkJigInterface* records);
GUI_API void guiSetWorkParamsWJ(long unit, tagWrkJigInterface* record);
// The work whose identifier the record holds: its unit, or -1 when there is none.
GUI_API long guiGetWorkParam(tagWrkJigInterface* record);
GUI_API long guiGetJigParamsWJ(long unit, long capacity, tagWrkJigInterface* records);
GUI_API long guiSetJigParamsWJ(long unit, tagWrkJigInterface* record);
GUI_API long guiGetChuckParamsWJ(long unit, long capacity, tagWrkJigInterface* records);
// -1 for a missing unit, 0 (nothing stored) in 3-axis grid mode, -100 without memory.
GUI_API long guiSetChuckParamsWJ(long unit, tagWrkJigInterface* record);
// The defaults of a new item of the kind for the identifier the record holds.
GUI_API long guiGetDefaultParamWJ(long kind, tagWrkJigInterface* record);
// Direction 0 turns a shape's definition-order values into its 13 dimensions, any other
// direction the dimensions into the values; codes without a mapping change nothing. 0.
GUI_API long guiConvShapeParamWJ(long code, double* dims /* kWrkShapeDims */, double* params /* kWrkShapeParams */,
                                 long direction);
// ints[0] = work identifier; texts[0] = its name and 1, or 0 when there is no such work.
GUI_API long guiGetWorkName(tagGUIPackParams* params);
// Builds every work, jig and chuck changed since its last build; the last failure or 0.
GUI_API long guiReBuildWJ();
// Builds the stock of work ints[1] from another shape: ints[0] its code, dbls[0..12] its
// dimensions, paths[0] its file. When the build fails, a work with a work file loads that
// file again. The work's record is then put back as it was, so only its stock changes. The
// build's result (-1 for a null block or no such work).
GUI_API long guiConvertToWrk(tagGUIPackParams* params);
// Hangs every work, jig and chuck of the unit on the loaded machine model under the unit's
// base component; each failure is reported (-3201 with the item's name). The last failure
// or 0; 0 without a machine model.
GUI_API long guiVmAttachWJ(long unit);

// The work's stock box in machine coordinates, moved by the offset (a table point taken to
// the machine). 0; both corners zero for a missing work.
GUI_API long guiGetMinMaxWork(long id, txpos* min, txpos* max, txpos offset);
// The centre of a box as the table frame turns it: x and y halfway, z its top (top 1) or
// its bottom, taken through the stock matrix of the rotation (degrees about X, Y, Z).
GUI_API txpos guiCalcCenterPosWJ(txpos min, txpos max, txpos rotation, long top);
// The centre of a work's stock box before its rotation, at the top (top 1) or the bottom.
GUI_API txpos guiCalcCenterDiffWork(long id, long top);
// The first work's stock as messages: bit 1 its volume, bit 2 its size, bit 4 its centre.
// 0, or -1 when there is no stock to measure (nothing is reported).
GUI_API long guiOutputWorkProperty(long bits);
// Lathe set-ups on the tile stock: a work file chosen for a turning work must hold a
// revolved stock; otherwise -1706 is reported with the path and the result is -1. 0.
GUI_API long guiCheckRvlStock(const wchar_t* path);
// The next run reset checks the milling tools of the last run against the works' stock.
GUI_API void guiSetMinToolDia();
// With the custom CAM start-up option: its file becomes the tool file "Euklid.tol" beside it,
// those tools go into the current channel's magazine and work 0 becomes the box or bar of its
// stock contour, then the engine is reset. Called once the start-up project is loaded, since
// that load empties the magazines and sets the works; failures leave the set-up as it was.
GUI_API void trxParseCustom();

// Grid model memory: the sizes the set-up offers, in MB.
constexpr long kGuiModelMemoryMinMB = 10;
constexpr long kGuiModelMemoryMaxMB = 2000;

// The stock box of the last run's moves for a shape code (ints[0]: 8451 box into dbls[0],
// dbls[1], dbls[4]; 8706 bar into dbls[1], dbls[5]) placed at trailDbls[0..2]. 0; -1 when
// no move has run since the reset.
GUI_API long guiAutoCalcWorkSize(tagGUIPackParams* params);
// Distance of two parallel faces (normals within 0.1 degree): the result vector is normal 1
// (unit) times the signed distance of point 2 from face 1. 1, or 0 when not parallel or
// an input is missing.
GUI_API long guiGetFaceToFaceDist(const txpos* point1, const txpos* normal1, const txpos* point2,
                                  const txpos* normal2, txpos* result);
// Machine model present, lathe mode, smallest and largest grid model memory in MB; each
// pointer may be null. 0.
GUI_API long guiGetParamsWJ(long* machineModel, long* lathe, long* minMemoryMB, long* maxMemoryMB);
// The grid model memory in bytes.
GUI_API long guiGetMdlMemSize();
// Whether the 5-axis grid, built from a facet model, drops the spans its neighbours two cells
// away leave unsupported (one-cell spikes); off at first (the settings' GridRemoveLoneSpans).
GUI_API void guiSetGridLoneSpanCleanup(int16_t on);
GUI_API void guiSetMdlMemSize(long bytes);
// Progress flags of a long stock operation: flags[0] shows the dialog, flags[1] a cancel
// button; ints[0] names the operation.
GUI_API void guiInitProgressWJ(tagGUIPackParams* params);
// Asks a long stock operation to stop (non-zero) or lets it run.
GUI_API void guiProgressCancelWJ(long flag);
// Z-height matching settings: dbls[0] out tolerance, dbls[1] in tolerance, ints[0..2] the X,
// Y and Z columns counted from 1, texts[0] the delimiter (at most 7 characters).
GUI_API void guiGetMeasureCollate(tagGUIPackParams* params);
GUI_API void guiSetMeasureCollate(const tagGUIPackParams* params);

// The sample library of stock, jig and chuck definitions, read from the machine
// definition's path with the extension "cwj". Init: 0 (also without a file), or the load
// failure reported as -1960. Reset puts the cursor on the stocks (1), jigs (2) or chucks
// (other); Next gives the following definition of the code (-1: any) as texts[0] id and
// texts[1] name, 1, or 0 at the list's end. Get fills ints[0] the code and either paths[0]
// (a file shape) or dbls[0..12]; 1, or 0 when no definition has the id.
GUI_API long guiInitSampleWJ();
GUI_API void guiTermSampleWJ();
GUI_API void guiResetSampleWJ(long kind);
GUI_API long guiGetNextSampleWJ(long code, tagGUIPackParams* params);
GUI_API long guiGetSampleWJ(long kind, const wchar_t* name, long selector, tagGUIPackParams* params);

// Rotation centres of the rotary axes: dbls[0..5] = A.y, A.z, B.x, B.z, C.x, C.y and
// dbls[6..8] = A.x, B.y, C.z. A null block does nothing.
GUI_API void guiGetAxisCenter(tagGUIPackParams* params);
GUI_API void guiSetAxisCenter(const tagGUIPackParams* params);
// Proposes ten grid cells as the minimum wall thickness of the thickness check. 0, or -3113
// (reported as -3910) while the grid holds a model the check has already grown.
GUI_API long guiEnthickModel();
// The minimum wall thickness of the check.
GUI_API double guiGetThickSetting();
GUI_API void guiSetThickSetting(double thickness);
// Grows work 0's 3-axis grid outward by the thickness setting, so that the grown stock
// shows against the part where its walls are thinner, and saves it to the path (none: kept
// in memory only). 0; -3109 for a negative thickness, -3111 below one grid cell, -3112
// above a hundred (nothing changes); a failure of the growth or the save is reported
// (-3910) and returned.
GUI_API long guiDoThick(const wchar_t* path);

// The user's work-coordinate table: entries 0 to 315; an entry is in use when it has a
// name. Every call with an entry outside the table returns -1 and changes nothing.
constexpr long kGuiWorkCoordEntries = 316;
constexpr int kGuiWorkCoordNameChars = 15;
// Per machine axis i the block gives ints[i] the axis kind, flags[i] 1 for an additional
// axis and texts[i][0] its letter; dbls[i] is the entry's value for that axis. Get also
// writes the entry's name into texts[0]. 0.
GUI_API long guiGetWorkCoordData(long unused, long entry, tagGUIPackParams* params);
// Writes dbls[i] into the field of each axis (X, Y, Z into the fixture set when the entry's
// fixture flag is on) and into the entry's per-axis offset i. 0.
GUI_API long guiSetWorkCoordData(long unused, long entry, const tagGUIPackParams* params);
// The entry's name; the empty text outside the table.
GUI_API const wchar_t* guiGetWorkCoordName(long entry);
// Stores at most 15 characters. 0.
GUI_API long guiSetWorkCoordName(long entry, const wchar_t* name);
// The first entry whose name equals the text exactly, or -1.
GUI_API long guiGetWorkCoordIndex(const wchar_t* name);
// The next named entry after the given one (-1 starts at entry 0), or -1.
GUI_API long guiGetNextCoord(long unused, long entry);
// The entry the current channel's definition starts a run in (the one its initial modal
// block selects at a reset), or -1 when the definition selects none.
GUI_API long guiGetInitialWorkCoord();
// dbls[0..14] from / to the 15 per-axis offsets. 0.
GUI_API long guiGetWorkCoordOffset(long entry, tagGUIPackParams* params);
GUI_API long guiSetWorkCoordOffset(long entry, const tagGUIPackParams* params);
// dbls[0..8] from / to the named offsets X, Y, Z, A, B, C, U, V, W. 0.
GUI_API long guiGetWorkCoordOffsetOld(long entry, tagGUIPackParams* params);
GUI_API long guiSetWorkCoordOffsetOld(long entry, const tagGUIPackParams* params);
// ints[0] from / to the fixture flag, dbls[0..8] from / to the fixture offsets. 0.
GUI_API long guiGetWorkCoordFixtureOffset(long entry, tagGUIPackParams* params);
GUI_API long guiSetWorkCoordFixtureOffset(long entry, const tagGUIPackParams* params);
// The work coordinate the run is in, for the channel's axes (in the machine's axis table
// order): the block is cleared; with a current work coordinate, per axis i ints[i], ints[10 +
// i], flags[i] and texts[i][0] describe the axis, dbls[i] is its value, and trailDbls[0..8]
// hold X, Y, Z, A, B, C and the additional axes' U, V, W (by direction).
GUI_API void guiGetCurrentWorkCoordData(long channel, tagGUIPackParams* params);
// Copies, in every entry, each first-channel axis's named offset into its per-axis offset.
GUI_API void guiConvertWorkCoordOffset();
// point + offset, turned by the multi-axis machine's calculation matrix for the axis values
// (the machine type's angle inputs A, B, C) when the current channel has multi-axis
// kinematics.
GUI_API txpos guiGetCalcCoordPoint(txpos point, txpos axisValues, txpos offset);
// The collision preview of a recorded grid collision: its tool (T of the record's number in
// the current channel's tools) becomes the preview tool, and its nearest distance and depth
// the preview's limit point. 0, or -1 for no record of that number.
GUI_API long guiSetColPreviewData(long collision);

// The grid stock's height at the point's x and y into its z (the stock's min z where no
// cell lies), reported in the message list with the point attached.
GUI_API void guiGetZheight(txpos* point);
// Matches the Z-height matching file of the path registry against the grid stock, writing
// one verdict line per point to the run log. 0; a failure is also reported as -3915.
GUI_API long guiZfmatchingGo();

// The batch result file beside the NC program: the run's error messages as numbered lines.
// Set stores the result extension (15 characters), the text written when the run had no
// error (127) and the second file's extension (15), and switches the message hook on.
GUI_API void guiBatchSetVandorDEBCom(const wchar_t* resultExtension, const wchar_t* defaultText,
                                     const wchar_t* secondExtension);
// Non-zero opens a new result file before a run, zero closes it after the run.
GUI_API void guiBatchCutVandorDEBCom(int16_t on);

// Work edit of a grid stock: begin, steps, keep or go back, end. A temporary work file in
// the work folder keeps the stock before the first step that cannot be undone in memory.
// ints[0] = work id; out: ints[0] = shape code, flags[0] = lathe setting unless it was 1.
GUI_API long guiInitWorkEdit(tagGUIPackParams* params);
// type 0 moves by move; 1 turns about Z by value (0 a quarter turn counter-clockwise, 1 a
// half turn, 2 a quarter turn clockwise); 2 turns a 5-axis grid over (0 about X, 1 about
// Y); 4 recolours with colour value + 136 (nothing below 0). 0 or a negative code.
GUI_API long guiWorkEdit(int16_t type, long id, long value, const txpos* move, const txpos* angles);
// restore 1 reloads the temporary work file; every call puts the origin offset of the
// begin back. 0 or a negative code.
GUI_API long guiResetWorkEdit(long id, long restore);
GUI_API long guiTermWorkEdit();
// The edited work's placement and sizes, its reference point moved to the origin:
// trailDbls[0..2] the offset that moves it there; a box gives dbls[0], dbls[1], dbls[4], a
// bar dbls[1] (length) and dbls[5] (diameter); a grid also ints[1] = 3 or 5 (its kind) and
// ints[0] its memory in MB. 0, or the failure to place the stock at the origin.
GUI_API long guiPropertyWorkEdit(tagGUIPackParams* params);
// trailDbls[0..2] = the middle of the work's box at its top (flags[0] 1) or bottom. 0; -1 in
// the turning and display editions.
GUI_API long guiCalcCenterPosWorkEdit(tagGUIPackParams* params);
// Shows a red axis triad at the position while the edit runs; null removes it.
GUI_API void guiShowAxisWorkEdit(const txpos* position);
// Keeps the edit: the work is saved to the path (-1991 reported on failure), which becomes
// its work file, and built again from it. The build's result.
GUI_API long guiSaveWorkEdit(long id, const wchar_t* path);
// -1 while a temporary work file exists.
GUI_API long guiSaveTmpWrkWorkEdit(long id);
GUI_API void guiDeleteTmpWrkWorkEdit();
// Whether the work's tile stock holds a part that can be removed as scrap (tile edition).
GUI_API bool guiIsValidWorkEditScrap(long id);

// Feature mode of the tile stock (on non-zero): the next runs cut nothing and find, for
// every point picked as a feature (kViewPickFeature), the first move that cuts it; off
// ends the search and keeps the hits. 0; -1 without a tile stock engine.
GUI_API long guiSetFeaturePickMode(long on);

// Size and resolution stored in a grid work file, from its header alone: dbls[head[2]] its
// pitch (cut to 4 decimals) and dbls[head[2] + 1] its cell memory in MB, head[2] growing by
// 2; trailDbls[0..5] its box, head[6] = 2. 0; -1 for an empty path, a file that is no
// readable grid work file (reported as -1990) or a head[2] outside the block.
GUI_API long guiLoadModelInfo(const wchar_t* path, tagGUIPackParams* params);
