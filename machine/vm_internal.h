// Private operations shared by the machine model's files: the slot table, the tree walk
// and its modes, node and identifier management, kinematics, placement and shapes.
#pragma once
#include <cstddef>

#include "vml_machine.h"

// Walk modes of vmWalkCompTree; modes below kWalkRemove walk in pre-order.
enum VmWalkMode : long {
    kWalkBuild = 1,
    kWalkWorldBox = 2,
    kWalkMoved = 3,
    kWalkPlace = 4,
    kWalkRebase = 6,
    kWalkPlaceFromParent = 13,
    kWalkCheckStart = 17,
    kWalkCheckEnd = 22,
    kWalkShowStatus = 23,
    kWalkPartners = 24,
    kWalkCount = 25,
    kWalkShapeCheck = 26,
    kWalkSlotChildren = 27,
    kWalkDrawOpaque = 30,
    kWalkDrawTransparent = 31,
    kWalkDrawPick = 32,
    kWalkDrawPreview = 33,
    kWalkTyped = 35,
    kWalkGroup = 36,
    kWalkActiveOn = 38,
    kWalkActiveOff = 39,
    kWalkRemove = 100,
};

// --- instances ----------------------------------------------------------------------------
// The instance in the slot, or null; status receives -200 or -21003 when not found.
tagVmMchStructures* vmInstance(long handle, long* status);
long vmGeneralSetting();
void vmResetAxis(tagVmAxis* axis);
void vmResetWorldBoxEmpty(tagVmMchStructures* vm);

// --- tree ---------------------------------------------------------------------------------
long vmWalkCompTree(long mode, tagVmMchStructures* vm, tagVmCompNode* start);
tagVmCompNode* vmFindComp(tagVmCompNode* first, long id);
tagVmCompNode* vmFindSpecComp(tagVmCompNode* first, long specialId);
tagVmCompNode* vmFindTypedComp(tagVmCompNode* first, long key);
tagVmGroupEntry* vmFindGroup(tagVmMchStructures* vm, long key);
tagVmCompNode* vmNewCompNode(tagVmMchStructures* vm);
tagVmCompNode* vmFreeCompNode(tagVmMchStructures* vm, tagVmCompNode* node);
long vmNewCompId(tagVmMchStructures* vm);
long vmNewSpecCompId(tagVmMchStructures* vm);
long vmRebuildGroups(tagVmMchStructures* vm);
long vmAllocSlotChildren(tagVmCompNode* node);
void vmExtendWorldBox(tagVmMchStructures* vm, tagVmComponents* comp);
long vmRecomputeWorldBox(tagVmMchStructures* vm);
tagVmComponents* vmNewComp();
tagVmComponents* vmFreeComp(tagVmComponents* comp);
long vmShapeKind(const tagVmShape* shape);
void vmSetShapeFacets(tagVmShape* shape, tagfacets* mesh);
void vmClearShape(tagVmShape* shape);
void vmFreeShape(tagVmShape* shape);
// The triangles of the stock outline handed for the shape, built again when it was handed
// since: 0 (null when the outline holds no area), kVmlErrNoRecord without an outline, or
// kVmlErrMemory.
long vmOutlineMesh(tagVmShape* shape, const tagfacets** mesh);
long vmCompLocalBox(tagVmComponents* comp);
// Marks or clears an identifier in the set of its range (ordinary or special).
void vmMarkId(tagVmMchStructures* vm, long id, bool inUse);
bool vmIdInUse(tagVmMchStructures* vm, long id);
// Removes the identifier from the member lists of the defined axes.
void vmDropAxisMember(tagVmAxis* axes, int count, long id);
long vmRemoveSubtree(tagVmMchStructures* vm, tagVmCompNode* start);
// Points the parent identifiers and axis member entries naming oldId at newId.
void vmRenameReferences(tagVmMchStructures* vm, long oldId, long newId);

// --- special components -----------------------------------------------------------------
// The typed component of a kind (WORK, TOOL, SUB) and number: WORK and TOOL carriers
// through their group, SUB carriers by scanning the list; null when there is none.
tagVmCompNode* vmTypedCarrier(tagVmMchStructures* vm, long kind, long number);
// Puts a station slot where the base slot lands when turned about the station axis by
// the slot's difference; the base slot itself, or a carrier without one, stays.
void vmTurnSlotFromBase(tagVmComponents* comp, tagVmSetSpecSlot* slot);

// --- error list ---------------------------------------------------------------------------
long vmAddError(tagVmMchStructures* vm, long code, long kind, long index, const wchar_t* text);
long vmClearErrors(tagVmMchStructures* vm);
long vmSetLoadError(long code, long kind, long index, const wchar_t* text);
void vmClearLoadError();

// --- kinematics ---------------------------------------------------------------------------
long AxisBuildFrame(tagVmMchStructures* vm, tagVmAxis* axis);
// Mode 1 uses the axis value, mode 0 its previous value; with vm the stroke is tested.
long AxisApply(tagVmAxis* axis, long mode, tagVmMchStructures* vm);
long UpdateWorld(tagVmComponents* parent, tagVmComponents* comp);
// An axis's member list: add the identifier (or set the pivot of its entry), remove its
// first entry, or free every entry.
long vmAxisSetComp(tagVmAxis* axis, long id, txpos pivot);
void vmAxisRemoveComp(tagVmAxis* axis, long id);
void vmAxisClearComps(tagVmAxis* axis);
bool vmIsRotaryDirection(long direction);
// Rx, Ry or Rz (axis 0, 1, 2): turns row-vector points by minus the angle.
tagSLm4x4s vmRotation(long axisIndex, double radians);
tagSLm4x4s vmTranslation(const txpos& v);
long vmSetMachineAxisAngles(tagVmMchStructures* vm, const txpos& angles);

// Same-group list of a kind (the first special-flag bit of work, fixture, tool, holder,
// attachment that is set) and an index: 0..3 works, 4..7 fixtures, 8..19 tools, 20..31
// holders, 32..43 attachments; -1 when the index is outside the kind's range.
long vmSameGroupSlot(long flags, long index);
// Box samples the last collision check took over the move.
long vmLastCheckSampleCount();

// --- placement ----------------------------------------------------------------------------
long PlaceComponent(tagVmMchStructures* vm, tagVmComponents* parent, tagVmComponents* comp);
txpos AnchorPoint(const tagVmComponents* comp, long index, const tagSLm4x4s* orientation);
long ResetToPlacement(tagVmCompNode* node);
void vmBuildAnchorOrientation(tagVmComponents* comp);
tagSLm4x4s vmAnglesMatrixXYZ(const double* degrees); // Rx(a)·Ry(b)·Rz(c)

// --- drawing ------------------------------------------------------------------------------
// One component in a drawing walk; 1 when the opaque pass leaves it to the blended pass.
long vmDrawComponent(tagVmMchStructures* vm, long mode, tagVmCompNode* node);
long vmDrawShapeMesh(tagVmMchStructures* vm, SLview* view, long flags, tagVmComponents* comp, long id);
long vmDrawShapeStock(tagVmMchStructures* vm, SLview* view, long flags, tagVmComponents* comp, long id);
long vmDrawShapeRevolved(tagVmMchStructures* vm, SLview* view, long flags, tagVmComponents* comp, long id);
long vmDrawShapeBrep(tagVmMchStructures* vm, SLview* view, long flags, tagVmComponents* comp, long id);

// --- shapes -------------------------------------------------------------------------------
long BuildShape(tagVmComponents* comp);
tagfacets* ReadStlShape(const wchar_t* path);
// Parameters a primitive takes after its name in a current-generation row; -1 for files.
long vmPrimitiveValueCount(long code);

// --- numbers ------------------------------------------------------------------------------
// Text to numbers in the C locale; text that is no number reads as 0, and a value that
// is not finite (1e999, nan) reads as 0 as well so that it never reaches the geometry.
double vmReadReal(const wchar_t* text);
long vmReadWhole(const wchar_t* text);
void vmCopyText(wchar_t* out, const wchar_t* text, size_t capacity);

// --- drawing ------------------------------------------------------------------------------
// The instance's three axis widgets: false when one could not be made.
bool vmCreateAxisWidgets(tagVmMchStructures* vm);
void vmDestroyAxisWidgets(tagVmMchStructures* vm);
// Draws the overlays the option word selects after the components (all but the highlight
// box and the arrow preview).
void vmDrawOverlays(tagVmMchStructures* vm, SLview* view, long option);
void vmDrawSetUpLabels(const tagVmComponents* comp, const tagSLm4x4s& matrix, SLview* view);
