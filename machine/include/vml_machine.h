// The machine-model library txmachine: up to four machine models, each a tree of
// components moved by 15 machine axes and 16 special axes, loaded from machine files,
// checked for collisions and stroke limits on every motion step. The records here are
// shared whole with txengine, which must use these declarations.
#pragma once
#include <cstdint>

#include "sl_types.h"

// Marks a function that txmachine exports; everything else stays private to it.
#define VML_API __attribute__((visibility("default")))

struct tagfacets;
struct SLbass;
struct SLview;
struct SLglaxis;
struct tagRvls;
struct tagBreps;
struct tagBitmem;
struct tagSLpolygon4;

// --- status codes -------------------------------------------------------------------------
using VmlStatus = long;
constexpr long kVmlOk = 0;
// Not a status: the index, slot or id a lookup returns when nothing matches.
constexpr int kVmlNoIndex = -1;
// The failure and warning statuses, one name per value: machine/include/vml_status_rows.inc.
#include "vml_status_codes.h"

// The wording of every status above from kVmlErrNoSlot on, in descending order of the
// numbers; the engine reports them through its message list.
struct VmlMessageText {
    int32_t code;
    const wchar_t* text;
};
VML_API const VmlMessageText* vmlMessageTexts(long* count);

// --- sizes, kinds and flags ---------------------------------------------------------------
constexpr int kVmSlots = 4;
constexpr int kVmMainAxes = 15;
constexpr int kVmSpecialAxes = 16;
constexpr int kVmPartnerSlots = 128;
constexpr int kVmPairSlots = 32;
constexpr int kVmNoCollisionSlots = 30;
constexpr int kVmSameGroupIds = 32;
constexpr int kVmSameGroupLists = 44; // works 4, fixtures 4, tools 12, holders 12, attachments 12
constexpr int kVmMaxSetUpSlots = 64;
constexpr long kVmFirstSpecialId = 1000;

constexpr long kVmTypeWork = 0x10000000;
constexpr long kVmTypeTool = 0x20000000;
constexpr long kVmTypeSub = 0x40000000;
constexpr long kVmTypeKindBits = 0xF0000000;
constexpr long kVmTypeStationBits = 0x0F000000;
constexpr long kVmTypeRotStation = 0x02000000;
constexpr long kVmTypeSlideStation = 0x01000000;
constexpr long kVmTypeKeyMask = 0xF0FFFFFF;

constexpr long kVmSpecWork = 0x80000000;
constexpr long kVmSpecFixture = 0x40000000;
constexpr long kVmSpecChuck = 0x20000000;
constexpr long kVmSpecTool = 0x08000000;
constexpr long kVmSpecHolder = 0x04000000;
constexpr long kVmSpecAttachment = 0x02000000;

// Byte properties of a special component.
constexpr long kVmPropTransparent = 21;
constexpr long kVmPropShow = 23;

constexpr long kVmShapeNone = 0;
constexpr long kVmShapeBox = 0x2103;
constexpr long kVmShapeCylinder = 0x2202;
constexpr long kVmShapeStl = 0x2E80;
constexpr long kVmShapeRvl = 0x2F80;
constexpr long kVmShapeDxf = 0x3080;
constexpr long kVmShapeSwp = 0x3180;
constexpr long kVmShapeStep = 0x3480;

constexpr long kMsfFormatCurrent = 0x20000000;
constexpr long kMsfFormatLegacy = 0x10000000;

// Status bits of a component.
constexpr short kVmStatusHighlight = 1;
constexpr short kVmStatusCollision = 2;
constexpr short kVmStatusOverStroke = 4;

// General setting word bits.
constexpr long kVmSettingAllPairs = 1;
constexpr long kVmSettingClampStroke = 2;

// --- records ------------------------------------------------------------------------------
struct tagVmShape {
    tagfacets* mesh;          // owned
    SLbass* stock;            // not owned
    tagSLpolygon4* stockOutline;  // not owned
    tagfacets* outlineMesh;       // owned: the outline's triangles, which a work's collisions test
    short outlineMeshStale;       // the outline was handed again since outlineMesh was built
    tagRvls* rvl;             // not owned
    tagfacets* rvlMesh;       // not owned
    short rvlTreeBuilt;
    tagBreps* brep;           // not owned
    txpos solidOrigin;
    tagfacets* partMeshes[2]; // owned
};

struct tagVmSetSpecSlot {
    txpos point;
    txpos angles;
    tagSLm4x4s matrix;
    double difference;
};

struct tagVmSameGrpCol {
    int32_t ids[kVmSameGroupIds];
    int32_t count;
};

struct tagVmComponents;
struct tagVmCompNode;
using VmPlaceFunction = long (*)(tagVmComponents* parent, tagVmComponents* comp);
using VmDrawFunction = long (*)(struct tagVmMchStructures* vm, SLview* view, long flags, tagVmComponents* comp,
                                long id);

struct tagVmComponents {
    txpos basePosition;
    double baseAngles[3];
    txpos placementOrigin;
    double placementAngleSum[3];
    txpos position, positionInWorld;
    double angles[3];
    txpos origin;
    txpos startOrigin;
    double angleSum[3];
    txpos startPosition, startPositionInWorld;
    double startAngles[3], startAngleSum[3];
    // Written when a checked move ends.
    txpos moveStartPosition, moveStartPositionInWorld;
    double moveStartAngles[3];
    txpos moveEndPosition, moveEndPositionInWorld;
    double moveEndAngles[3];
    txpos moveStartOrigin, endOrigin;
    double moveStartAngleSum[3], endAngleSum[3];
    tagSLm4x4s orientation, placementRotation, axisRotation, worldRotation, axisTransform, axisTransformSum,
        worldMatrix, rotationSum;
    VmPlaceFunction placeFunction;
    VmDrawFunction drawFunction;
    long ownAnchor, parentAnchor;
    txpos offset;
    double anchorAngles[3];
    tagSLm4x4s anchorOrientation;
    tagSLm4x4s* attachMatrix;
    tagSLm4x4s* attachInverse;
    long shapeCode;
    double shapeSize[3];
    double shapeParams[13];
    wchar_t shapeFile[260];
    long shapeKind;
    tagVmShape* shape;
    long specialKind;
    tagMinMax3 localBox, sweptBox, sweptMarginBox;
    txpos localCentre;
    wchar_t name[64];
    float colour[4], colour2[4];
    short checkEnabled;
    short show;
    short placed;
    short transparent;
    short statusBits;
    short movedBits;
    long noCollisionIds[kVmNoCollisionSlots];
    long noCollisionCount;
    short movedByAxis[kVmMainAxes];
    short movedBySpecialAxis[kVmSpecialAxes];
    long textureMode, textureNumber;
    tagVmSetSpecSlot** slots;
    long slotCount;
    long baseSlot;
    txpos controlPoint;
    long typeWord;
    long activeSlot;
    long stationDirection;
    txpos stationAngles, stationPivot;
    long showState;
    short moving;
    long specialFlags;
    short activeSetup;
};

struct tagVmCompNode {
    tagVmComponents* comp;
    long id;
    long parentId;
    long group;
    tagVmCompNode* firstChild;
    tagVmCompNode* nextSibling;
    tagVmCompNode* parent;
    tagVmCompNode* nextInGroup;
    tagVmCompNode* nextInList;
    tagVmCompNode** slotChildren;
    long partnerCount;
    long partnerIds[kVmPartnerSlots];
};

struct tagVmAxisComp {
    long id;
    txpos pivot;
    tagVmCompNode* node;
    tagVmAxisComp* next;
};

struct tagVmAxis {
    wchar_t name[64];
    long direction;
    double frameAngles[3];
    double strokeMin, strokeMax;
    short strokeLimitOn;
    tagVmAxisComp* members;
    double prevValue, stepValue, value;
    long moved, isRotary;
    tagSLm4x4s frame, frameInverse;
    short overStroke;
};

struct tagVmAxisElms {
    long direction;
    double frameAngles[3];
    double strokeMin, strokeMax;
    short strokeLimitOn;
    const wchar_t* name;
};

struct tagVmGroupEntry {
    long typeWord;
    long typedCount;
    tagVmCompNode* topNode;
    tagVmCompNode* typedNode;
    tagMinMax3 groupBox;
    short groupMoved;
};

struct tagVmOptions {
    short collisionCheckOn;
    short drawFilter;
    short strokeCheckOn;
    double firstMargin;
    double secondMargin;
    long transparency;
    float opacity;
    long shownAxis;
};

struct tagVmErrList {
    long code;
    long kind; // 0 machine, 1 component, 2 axis, 4 machine-file line
    long index;
    wchar_t text[260];
    tagVmErrList* next;
};

struct tagVmMchStructures {
    wchar_t machineName[256];
    txpos worldMax, worldMin, worldCentre;
    double worldRadius;
    tagVmCompNode* compList;
    tagVmCompNode* highlighted;
    tagVmCompNode* touchComp;
    long touchDirection;
    long touchCompanions[3];
    tagVmSameGrpCol* sameGroupLists[kVmSameGroupLists];
    tagVmOptions options;
    SLview* drawView;
    long drawFlags, stockDrawMode, specialFilter;
    short collisionFound;
    short strokeExceeded;
    wchar_t msfFolder[260];
    float msfVersion;
    short anyAxisMoved;
    long textureNumbers[3];
    long textureModes[3];
    wchar_t textureFiles[4][260];
    short redrawNeeded;
    short modified;
    void (*drawCallback)(long, long, long);
    tagVmAxis axes[kVmMainAxes];
    tagVmAxis specialAxes[kVmSpecialAxes];
    txpos machineAxisAngles;
    tagSLm4x4s machineAxisMatrix;
    tagSLm4x4s machineAxisInverse;
    SLglaxis* worldAxesWidget;
    SLglaxis* machineAxesWidget;
    SLglaxis* compAxesWidget;
    tagBitmem* idSet;
    tagBitmem* specIdSet;
    long decimals;
    double strokeTolerance;
    wchar_t numberFormat[16];
    long groupCount;
    tagVmGroupEntry* groups;
    long pairCount;
    long pairs[kVmPairSlots][2];
    long walkCounter;
    short walkMask;
    long errCount;
    tagVmErrList* errHead;
    tagVmErrList* errTail;
    tagVmErrList* errCursor;
    long fullRefresh;
    long maxDivideCount;
    long arrowComp;
    txpos arrowStart, arrowEnd;
    txpos arrowVector;
    double arrowLength;
};

// Axis interface that legacy machine files name their axes by; built by the engine.
struct tagExtAxisEntry {
    wchar_t name[64];
    long direction;
};
struct tagExtInterfaces {
    tagExtAxisEntry axes[kVmMainAxes];
    long orientation;
    long reversedAxes[3];
    short reverseFlags[3];
};

// Set-up description of one typed component, exchanged whole with the engine.
struct tagSetSpecInterfaces {
    long compId;
    tagVmSetSpecSlot slots[kVmMaxSetUpSlots];
    short slotPresent[kVmMaxSetUpSlots];
    long slotCount;
    long baseSlot;
    long typeWord;
    long stationDirection;
    txpos stationAngles;
    txpos stationPivot;
};

// One special component to attach (work, fixture, tool, holder, attachment).
struct tagSpecCompInterfaces {
    tagfacets* facets;
    SLbass* stock;
    tagRvls* rvl;
    tagfacets* rvlFacets;
    tagBreps* brep;
    txpos rvlPosition;
    tagfacets* partFacets[2];
    long shapeKind;
    long carrierKind;
    long carrierNumber;
    long slot;
    long specialId;
    wchar_t name[64];
    float colour[4], colour2[4];
    tagSLm4x4s* placement;
    txpos position;
    short checkEnabled, show, transparent;
    long specialAxis;
    long axisDirection;
    txpos axisAngles;
    double strokeMin, strokeMax;
    short strokeCheck;
    txpos pivot;
};

struct tagVmColInterfaces {
    int32_t id1;
    wchar_t name1[64];
    int32_t id2;
    wchar_t name2[64];
};

// --- instances and record -----------------------------------------------------------------
VML_API void vmlInitDll();
VML_API void vmlSetLocale();
VML_API long vmlCreateVM(long handle);
VML_API long vmlDestroyVM(long handle);
VML_API long vmlUnloadVM(long handle);
VML_API long vmlResetVM(long handle);
VML_API long vmlGetVmMch(long handle, tagVmMchStructures* out);
VML_API long vmlCheckModified(long handle);
VML_API long vmlSetDecimalVM(long handle, long decimals);
VML_API long vmlGetDecimalVM(long handle, double* tolerance);
VML_API long vmlSetMchName(long handle, const wchar_t* name);
VML_API long vmlGetMchName(long handle, wchar_t* name /* 256 */);
VML_API long vmlGetVmOption(long handle, tagVmOptions* out);
VML_API long vmlSetVmOption(long handle, const wchar_t* value, long code);
VML_API void vmlSetGeneralSetting(long word);
VML_API void vmlChangeGeneralSetting(long bits);
VML_API long vmlGetGeneralSetting();
VML_API long vmlConvAxisDirID(const wchar_t* keyword);
VML_API long vmlConvAxisDirStr(long code, wchar_t* keyword /* 256 */);
VML_API long vmlGetMoveDirDefLang(long row, long* code, wchar_t* keyword, wchar_t* rotary);

// --- component tree and groups ------------------------------------------------------------
VML_API long vmlAddComponet(long handle, long parentId);
VML_API long vmlDeleteComponent(long handle, long id);
VML_API long vmlMoveComponent(long handle, long id, long newParentId);
VML_API long vmlRebuildVmCompTreeGroup(long handle);
VML_API long vmlGetChildCompID(long handle, long parentId, long index);
VML_API long vmlGetSpecChildCompID(long handle, long carrierId, long slot, long index);
VML_API long vmlGetComponentCount(long handle, wchar_t mask);
VML_API long vmlInitShowStatus(long handle);
VML_API long vmlGetCompGroupNo(long handle, long id);
VML_API long vmlGetGroupEntryInfo(long handle, long group, long* topId, long* typeWord);
VML_API long vmlGetGroupEntryCompID(long handle, long kind, long number);
VML_API long vmlGetVmComp(long handle, long id, tagVmComponents* out);

// --- special components and set-up slots --------------------------------------------------
VML_API long vmlGetVmSetSpecCompID(long handle, long kind, long number);
VML_API long vmlAttachSpecComponet(long handle, tagSpecCompInterfaces* record);
VML_API long vmlAttachChildSpecComponet(long handle, long carrierSpecialId, tagSpecCompInterfaces* record);
VML_API long vmlDettachSpecComponet(long handle, long specialId);
VML_API long vmlDettachAllSpecComponet(long handle, long kind, long number);
// Colour slot 0 or 1 of a special component (red, green, blue, alpha).
VML_API long vmlSetSpecCompColor(long handle, long specialId, long slot, const float* rgba);
// Byte property of a special component: kVmPropTransparent or kVmPropShow.
VML_API long vmlSetSpecCompPropUC(long handle, long specialId, long property, unsigned char value);
VML_API long vmlGetSpecCompID(long handle, long specialId);
VML_API long vmlGetCompSetSpec(long handle, long id, long mask);
VML_API long vmlGetSetSpecType(long handle, long kind, long number, long* typeWord);
VML_API long vmlGetCompSetSpecType(long handle, long id, long* typeWord);
VML_API long vmlGetSetSpecDiff(long handle, long kind, long number, long slot, double* difference);
VML_API long vmlGetCompSetSpecPoint(long handle, long id, long slot, txpos* point, tagSLm4x4s* matrix);
VML_API long vmlGetSetSpecPoint(long handle, long kind, long number, long slot, txpos* point, tagSLm4x4s* matrix);
VML_API long vmlGetCompSetSpecPointMchPos(long handle, long id, long slot, txpos* point, tagSLm4x4s* matrix);
VML_API long vmlGetSetSpecPointMchPos(long handle, long kind, long number, long slot, txpos* point,
                                      tagSLm4x4s* matrix);
VML_API tagfacets* vmlGetVmSetSpecCompFacets(long handle, long kind, long number);
VML_API long vmlGetSetSpecInfoGroup(long handle, long group, tagSetSpecInterfaces* out);
VML_API long vmlSetSetSpecInfo(long handle, tagSetSpecInterfaces* record);
VML_API long vmlClearSetSpecInfo(long handle, long group);
VML_API long vmlSetActiveSetSpec(long handle, long kind, long number, long slot);

// --- error list ---------------------------------------------------------------------------
VML_API long vmlClearErrorList(long handle);
VML_API long vmlGetErrorListCount(long handle);
VML_API tagVmErrList* vmlGetErrList(long handle, wchar_t mode);
VML_API long vmlErrorCheck(long handle);
VML_API long vmlInitErrorStatus(long handle);
VML_API long vmlSetErrComp(long handle, long id, wchar_t bits);
VML_API long vmlSetErrSpecComp(long handle, long specialId, wchar_t bits);
VML_API long vmlGetErrSpecComp(long handle, long specialId, wchar_t* bits);
VML_API tagVmErrList* vmlGetLoadErr();

// --- machine files ------------------------------------------------------------------------
VML_API long vmlLoadVM(const wchar_t* path, long slot, wchar_t allowSetUpErrors);
VML_API long vmlGetMsfFileVersion(const wchar_t* path, long* formatWord);
VML_API long vmlSetExtIF(tagExtInterfaces* interfaces);
VML_API long vmlGetMsfFilePath(long slot, wchar_t* buffer /* 260 */);
// Writes the machine as a current-generation file; options bit 0 copies shape files
// beside it, bit 1 writes their paths relative to it. A failed save keeps the old file.
VML_API long vmlSaveVM(long handle, const wchar_t* path, long formatWord, long options);

// --- kinematic chain ----------------------------------------------------------------------
VML_API long vmlTranslate(long handle, double* mainValues, double* specialValues, wchar_t mode);
VML_API long vmlGetVmCompGravPos(long handle, long id, txpos* origin, tagSLm4x4s* rotation);
VML_API long vmlGetVmCompGravPos0(long handle, long id, txpos* origin, tagSLm4x4s* rotation);
VML_API long vmlGetVmCompMchPos(long handle, long id, txpos* origin, tagSLm4x4s* rotation);
VML_API long vmlGetVmCompMchPos0(long handle, long id, txpos* origin, tagSLm4x4s* rotation);
VML_API long vmlGetVmCompWmc(long handle, long id, tagSLm4x4s* worldMatrix);
VML_API long vmlGetMchAxisAngle(long handle, txpos* angles);
VML_API long vmlSetMchAxisAngle(long handle, txpos* angles);
VML_API long vmlCalcMchAxisMc(txpos* angles, tagSLm4x4s* out);

// --- placement, anchors and set-up poses --------------------------------------------------
VML_API long vmlCalcRotSetSpec(txpos* centre, txpos* frameAngles, txpos* point, long direction, double angle,
                               txpos* result, tagSLm4x4s* rotation);
VML_API long vmlConvertInitPosition(long handle, txpos* position);
VML_API long vmlSetArrowPosition(long handle, long id, txpos* start, txpos* end);

// --- shapes -------------------------------------------------------------------------------
VML_API long vmlConvPrimTypeID(const wchar_t* name);
VML_API long vmlConvPrimTypeStr(long code, wchar_t* name /* 256 */);
VML_API long vmlGetCompShapeProperty(long handle, long id, long* code, double* params /* 13 */,
                                     wchar_t* file /* 260 */);
VML_API long vmlSetCompShapeProperty(long handle, long id, long* code, double* params, const wchar_t* file);
VML_API long vmlUpdateCompShape(long handle, long id);
VML_API long vmlSetSpecCompBassPolygon(long handle, long specialId, tagSLpolygon4* outline);

// Moves the touch component and its companions from their base positions along the
// touch direction until the touch component meets the attached work (facet work only).
VML_API long vmlTouchStock(long handle);

// --- single properties of components and axes -------------------------------------------
// Text values are read in the C locale; a flag given as text is off when it starts with "0".
VML_API tagfacets* vmlGetVmCompFacets(long handle, long id); // a transformed copy, the caller's
VML_API tagfacets* vmlGetVmCompFacetsPtr(long handle, long id);
VML_API tagRvls* vmlGetVmCompRvlPtr(long handle, long id);
VML_API tagBreps* vmlGetVmCompBrepPtr(long handle, long id);
VML_API long vmlGetCompName(long handle, long id, wchar_t* name /* 64 */);
VML_API long vmlGetCompPropN(long handle, long id, long* value, long code);
VML_API long vmlGetCompColor(long handle, long id, float* rgba);
// Codes 1 (new free identifier, -200 when taken) and 2 (new parent, moved as
// vmlMoveComponent moves) keep the tree consistent; 4 name, 5 colour 0xBBGGRR, 6..8
// offset, 9..11 anchor angles, 21 transparent, 22 collision check, 23 shown.
VML_API long vmlSetCompProperty(long handle, long id, const wchar_t* value, long code);
VML_API long vmlSetCompPropN(long handle, long id, long value, long code);
VML_API long vmlSetCompPropD(long handle, long id, double value, long code);
VML_API long vmlSetCompPropF(long handle, long id, float value, long code);
VML_API long vmlSetCompPropStr(long handle, long id, const wchar_t* text, long code);
VML_API long vmlGetAxisCount(long handle);
VML_API long vmlGetAxisProperty(long handle, long axis, tagVmAxisElms* out);
// 1 and the entry at index, 0 when the member list is shorter.
VML_API long vmlGetAxisComponet(long handle, long axis, long index, long* id, txpos* pivot);
VML_API long vmlGetAxisValue(long handle, long axis, double* value);
VML_API long vmlGetSpecAxisValue(long handle, long axis, double* value);
VML_API long vmlGetAllAxisValue(long handle, double* values /* 15 */);
VML_API long vmlGetAllSpecAxisValue(long handle, double* values /* 16 */);
VML_API long vmlGetAxisDir(long handle, long axis, long* direction);
VML_API long vmlGetSpecAxisDir(long handle, long axis, long* direction);
VML_API long vmlGetAllAxisDir(long handle, long* directions /* 15 */);
VML_API long vmlGetAllSpecAxisDir(long handle, long* directions /* 16 */);
VML_API long vmlGetAxisMoveType(long handle, long axis, long* type);
// Codes 300 direction (0..12), 301 stroke check, 302 maximum, 303 minimum, 304..306 frame
// angles, 307 name.
VML_API long vmlSetAxisProperty(long handle, long axis, const wchar_t* value, long code);
VML_API long vmlSetAxisComponet(long handle, long axis, long id, txpos* pivot);
VML_API long vmlDeleteAxisComponet(long handle, long axis, long id);

// --- collision and stroke check -----------------------------------------------------------
VML_API long vmlCollisionCheck(long handle, double* mainValues, double* specialValues, wchar_t mode,
                               long exclusionMask, bool noMarks);
VML_API long vmlGetCollisionResult(long handle, tagVmColInterfaces* out);
VML_API long vmlGetStrokeResult(long handle, long previousAxis, long* axis);
VML_API long vmlGetColCheckDivideCount(long handle);
VML_API long vmlSetColCheck(long handle, wchar_t on);
VML_API long vmlSetStrokeCheck(long handle, wchar_t on);
VML_API long vmlSetColCheckCompShape(long handle, long id, long kind);
VML_API long vmlSetColCheckSpecCompShape(long handle, long specialFlags, long kind);
VML_API long vmlGetSameGrpCol(long handle, long specialFlags, long index, tagVmSameGrpCol* out);
VML_API long vmlSetSameGrpCol(long handle, long specialFlags, long index, tagVmSameGrpCol* list);

// --- drawing and picking (into the caller's current GL context) -------------------------
// Drawing flags: 0x1 shaded, 0x2 wire, 0x20000 stock outlines, 0x10000000 pick (each
// component under its identifier as GL name), 0x40000000 tile-mode stock display. A null
// callback draws the components; a callback gets (identifier, shape kind, special id)
// instead of the drawing.
VML_API void vmlDrawVM(long handle, SLview* view, long flags, long stockDrawMode, long filter,
                       void (*callback)(long, long, long));
VML_API long vmlDrawComponentVM(long handle, long id, SLview* view, long flags);
// The component in its own frame: at the position (its base position when null), turned by
// its orientation, in its own colour; with its children (and theirs) when withChildren is set.
VML_API long vmlDrawLocalComponent(long handle, long id, SLview* view, long flags, const txpos* position,
                                   wchar_t withChildren);
// Shape kind 1 mesh, 2 tile stock, 3 revolved, 4 B-rep; 0 keeps; others take the holder's.
VML_API long vmlSetShowCompShape(long handle, long id, long kind);
VML_API long vmlSetShowSpecCompShape(long handle, long specialId, long kind);
VML_API long vmlSetHiLightComp(long handle, long id);
// Status 2: the collision colour; else 4: the over-stroke colour; else nothing.
VML_API long vmlSetCompStatusColor(wchar_t status, const float* rgba);
VML_API long vmlGetCompStatusColor(wchar_t status, float* rgba);
// Option word (library-wide): 0x1 box around the highlighted component, 0x2 its axes
// widget, 0x4 markers of the shown axis on the components it moves, 0x8 the machine axes
// and 0x10 the world axes at the origin, 0x20 labels "SPn" at the highlighted component's
// set-up points, 0x40 the arrow component previewed at the arrow's end, with the arrow.
VML_API void vmlSetOptionRenderMode(long word);
VML_API void vmlChangeOptionRenderMode(long bits);
VML_API long vmlGetOptionRenderMode();
VML_API long vmlSetShowAxisNo(long handle, long axis);
VML_API long vmlGetWorldMinMax(long handle, txpos* min, txpos* max, txpos* centre, double* radius);
// Fits the view's box, rotation centre and extent to the model's world box.
VML_API long vmlSetViewMinMax(long handle, SLview* view);
// Copies the machine axes widget (which & 0x8) or else the world axes widget (which & 0x10);
// -1 when neither bit is set.
VML_API long vmlGetVmAxis(long handle, long which, SLglaxis* out);
