// Exported calls of the machine-model pages: the load check's message list, the model's
// name, options and jog steps, component and moving-axis properties, the component tree.
// Each works on the engine's loaded machine model; without one the machine-model library
// answers -200.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui_types.h"
#include "sl_types.h"

struct tagVmErrList;

// Loads the machine file (without a path: the machine definition's file with the extension
// "msf") as the model the run moves and checks, registered as the job's machine-model
// path. The model number, or the failure (reported as -1992 with the file's name).
GUI_API long guiVmLoad(const wchar_t* path);
GUI_API long guiVmUnload();

// Saves the model as a current-generation file (options: bit 0 copies the shape files,
// bit 1 writes their paths relative); a failure is reported as -1993 with the path.
GUI_API long guiVmSave(const wchar_t* path, long options);
// 1 for an older machine file that loads through the compatibility load, 0 for a current
// one, or the failure (reported as -1992 with the path).
GUI_API long guiCheckMsfFileVer(const wchar_t* path);
// Around the load of an older machine file: the start hands the model the axis table the
// file names its axes by (the machine definition's axes of the current path; -1 without
// any), the end takes it back and, given a start position, moves the model there.
GUI_API long guiInitCompatiVmLoad();
GUI_API long guiTermCompatiVmLoad(const txpos* start, long flag);
// Places the model's work and tool sides for a start position of the program: the model's
// result, -1 without a model or a point.
GUI_API long guiConvertInitPosition(txpos* point);
GUI_API long guiVmAllUnload();
// The engine started for a machine-model manager alone, the start path that is not the
// simulation window's: the manager's views and tables (guiInitDll with 2), the C locale and
// the libraries' own, a log named by the work folder and the start's date and time, and
// no machine definition behind the model. The end takes the engine down again.
GUI_API void guiStartVmManager();
GUI_API void guiEndVmManager();
// Set-up parts hung into the model by hand at a set-up point (the block as GuiVmDebugPart of
// gui_vm_views.h reads it): a tool-side part from its STL file, a work-side part the model's
// test cylinder (diameter 200, height 100), named "SpecComp_side_unit_slot"; the child form
// hangs it under the carrier part. The detach forms take one part off, or every part of a
// side and unit. The model's result; -1 without a model or a block, -7 for an STL file
// that cannot be read.
GUI_API long guiAttachDebugSpecComp(const tagGUIPackParams* block);
GUI_API long guiAttachDebugChildSpecComp(const tagGUIPackParams* block);
GUI_API long guiDettachDebugSpecComp(long id);
GUI_API long guiDettachDebugAllSpecComp(const tagGUIPackParams* block);
// The current component of the manager pages (-1 without a model).
GUI_API long guiSetCurVmCompID(long id);
GUI_API long guiGetCurVmCompID();
// 1 for set-up (special) components, numbered from 1000.
GUI_API long guiIsSpecComp(long id);
GUI_API long guiSetHiLightVmComp();
// The component the last pick of the model found; 0 on the next read.
GUI_API long guiGetVmPickedCompID();
// Jogs axis 0..14 by its jog step (direction 1 or -1; any other sets it to 0); the first
// manual move keeps the run's axis values for guiLoadVmAxisVal. Collisions and strokes
// are reported. The axis move's result.
GUI_API long guiVmJogMove(long axis, long direction);
GUI_API long guiVmManualMove(const double* values /* 15 */, const double* further /* 16, or null */);
// Puts the values without a checked move; check 1 then checks the pose as it stands. 0.
GUI_API long guiSetVmAxisVal(const double* values, const double* further, long check);
GUI_API long guiVmIsManualMoved();
GUI_API void guiVmSetManualMoved(long flag);
// Back to the axis values before the first manual move; 0 when there was none.
GUI_API long guiLoadVmAxisVal();
GUI_API long guiGetVmMchAxisAngle(txpos* out);
GUI_API long guiGetVmMachineName(wchar_t* text /* 256 */);
GUI_API long guiGetVmCompName(long id, wchar_t* text /* 64 */);
GUI_API long guiGetVmChildCompID(long id, long index);
GUI_API long guiGetCompGroupNo(long id);
GUI_API void guiSetVmOptionRender(long mode);
// The arrow the option word's 0x40 shows, and the component previewed at its end (id 0
// clears it).
GUI_API long guiSetVmArrowPosition(long id, txpos* from, txpos* to);
// The drawing settings: integer 0 the option word, integer 1 its error-highlight bit (0 or
// 1; the set call takes it over bit 0 of integer 0), integer 2 the switch that draws the
// tool at the model's spindle (0 or 1), flags 0-2 and 3-5 the collision and stroke colours
// as 0-255 (set with alpha 0.4). 0, -1 for a null block, or the model's failure.
GUI_API long guiGetVmShowSetting(tagGUIPackParams* block);
GUI_API long guiSetVmShowSetting(tagGUIPackParams* block);
// Every view that shows the machine model gets a depth of ten times the model's world
// size; 0, or -1 without a model.
GUI_API long VmFitViewDepth();
GUI_API void guiSetVmActAxis(int16_t on);
GUI_API uint8_t guiIsVmActAxis();
// Stop at collisions (the settings file's "VmCollisionStop"): a step the machine model finds
// colliding stops the run after its block with -3155, and the holder optimisation does not
// lengthen the stick-out there. Off at start.
GUI_API void guiSetVmCollisionStop(int16_t on);
GUI_API int16_t guiGetVmCollisionStop();

// One message of the load check's list, owned by the engine until the list is rebuilt or
// cleared.
struct tagGUIVmErrCheckMess {
    wchar_t text[256];   // the message's registered text, or "VmErrCheckList n"
    wchar_t detail[256]; // " ==> " and the model's detail, or empty
    int32_t code;
    int32_t kind;        // 2 error, 1 warning, 0 other
    tagGUIVmErrCheckMess* next;
};

// The current component as the property pages show it.
struct tagGUIVmCompProperty {
    int32_t id;
    int32_t parent;
    int32_t shapeCode;
    int32_t specialKind;  // 0 below 1000, else the component's special kind
    int32_t setupKind;    // 2 a tool-side set-up point, 1 a work-side one, 0 none
    int32_t setupType;    // the low 16 bits of the set-up point's type
    uint32_t colour;      // red in the low byte
    int16_t shown, checked, transparent, unused;
    wchar_t name[256];
    wchar_t file[260];
    wchar_t second[260];  // left empty
    double offset[3];
    double rotation[3];
    txpos machinePosition;
    txpos setupPosition;  // the machine position of set-up point 0; zero without one
    int32_t activeSlot;
    int16_t activeSetup;
};
// Fills the record for the current component: 0, -1 for a null record, or the model's
// failure.
GUI_API long guiGetVmCompProperty(tagGUIVmCompProperty* record);
// Reads again only the machine positions and the set-up point fields.
GUI_API long guiGetVmCompMchPos(tagGUIVmCompProperty* record);
// Text 0 the machine name; flag 0 the collision-check switch, flag 1 the drawing filter
// (property 103); double 0 property 102, doubles 1 and 2 the jog steps; integer 0 the
// transparency (property 106). 0, -1 for a null block, or the model's failure.
GUI_API long guiGetVmProperty(tagGUIPackParams* block);

// The set-up points of a component (the model's count); the tool-side (kind 0) or
// work-side (kind 1) carrier of a number, which becomes the current component (-1 for
// another kind, 0 for none); a group's top component and its kind (1 work side, 0 tool
// side, 2 another set-up kind, -1 none); the top of a work (0x10000000) or tool
// (0x20000000) group by number; a set-up slot's children.
GUI_API long guiGetVmCompSetSpecCnt(long id);
GUI_API long guiGetSetSpecCompID(long kind, long index);
GUI_API long guiGetVmGroupEntryInfo(long group, long* topId, long* kind);
GUI_API long guiGetVmGroupEntryCompID(long kind, long number);
GUI_API long guiGetVmSpecChildCompID(long id, long slot, long index);

// Machine name in text 0; axis count, component count and checked-component count in
// integers 0 to 2. 0, -1 for a null block, or the model's failure.
GUI_API long guiInitVmErrCheck(tagGUIPackParams* params);
GUI_API long guiClearVmErrList();
// The check's result when it found nothing to list, else the number of messages listed.
GUI_API long guiVmErrCheck();
// kind 1 warnings, 2 errors, else all messages.
GUI_API long guiGetVmErrListCount(long kind);
GUI_API tagGUIVmErrCheckMess* guiGetVmErrList(long n);
GUI_API long guiCheckVmModified();
// id 101 machine name, 102, 103 and 106 model options, 104 and 105 the linear and rotary
// jog steps.
GUI_API long guiSetVmProperty(const wchar_t* text, long id);
GUI_API long guiSetVmCompProperty(long component, const wchar_t* text, long property);
GUI_API long guiSetMoveAxisProperty(long axis, const wchar_t* text, long property);
GUI_API long guiDeleteMoveAxisComp(long axis, long component);
GUI_API long guiSetVmMchAxisAngle(txpos* angles);
// The new component's number, or the model's failure (reported).
GUI_API long guiAddVmComp(long parent);
GUI_API long guiDeleteVmComp(long component);
GUI_API long guiMoveVmComp(long component, long newParent);

// A component an axis moves, turning about the position; the read form also names it.
struct tagGUIVmMoveAxisComp {
    int32_t component;
    txpos position;
    wchar_t name[256];
};

// One moving axis as its property page shows it: the direction code (0 none, 1-6 linear,
// 7-12 rotary), the stroke limits, the frame angles A, B, C (degrees), the limit switch and
// the axis name.
struct tagGUIVmMoveAxisProperty {
    int32_t direction;
    double lower, upper;
    double angles[3];
    int16_t limitOn;
    wchar_t name[64];
};

// The colour groups of the works, jigs, tools, holders and attachments: each entry the
// machine model's list of component numbers, then how many of each entry are in use.
constexpr int kGuiVmSameGroupEntries = 4 + 4 + 12 + 12 + 12;
struct tagGUIVmSameGrpCol {
    int32_t entries[kGuiVmSameGroupEntries][32];
    int32_t counts[kGuiVmSameGroupEntries]; // numbers in use in each entry; 0: no group
};

// One set-up group (spec point) of a work unit or a tool unit as the set-up pages edit it:
// the carrier component and its stations (a point, a second triple and an angle each, used
// when their switch is 1), the base station, the unit and the form of the set.
constexpr int kGuiVmSpecStations = 64;
struct tagGUIVmSetSpecInfo {
    int32_t group;
    int32_t componentId;
    txpos points[kGuiVmSpecStations];
    txpos seconds[kGuiVmSpecStations];
    double angles[kGuiVmSpecStations];
    int16_t used[kGuiVmSpecStations];
    int32_t pointCount;
    int32_t baseIndex;
    int32_t workUnit; // 1 a work unit, 0 a tool unit
    int16_t unitIndex;
    int32_t form;         // 0 one point, 1 a rotation set, 2 the third form
    int32_t rotationAxis; // 7 to 12
    txpos tilt;
    txpos centre;
};
// Before the set-up groups are sent again: the units' parts come off the model (unless the
// engine runs as the model manager) and every group is cleared.
GUI_API void guiInitSetSpecInfo();
// One group to the model; -1 for a null record or without a model, else the model's result.
GUI_API long guiSetSpecInfo(tagGUIVmSetSpecInfo* info);
// After the groups were sent: the component tree is regrouped and the tools of every
// station and the works of every unit hang on their new groups again. 0.
GUI_API long guiTermSetSpecInfo();
// The set-up group of a work unit (kind 1) or a tool unit (kind 0) of that index into the
// record, as guiSetSpecInfo takes it. 0, -1 when the unit has no group, for a null record or
// without a model.
GUI_API long guiGetSpecInfo(long kind, long unit, tagGUIVmSetSpecInfo* info);
// Recomputes a station's point: the base station's point turned about the rotation axis
// (tilted by the record's tilt, around its centre) by the station's angle. index >= 0: that
// station when it is in use and not the base (else 0), -1 past the point count; a negative
// index: every station in use but the base, stopping at the first failure. The last result.
GUI_API long guiCalcRotSetSpec(tagGUIVmSetSpecInfo* info, long index);

// Shape code in integer 0, its values in doubles 0 to 12, its file in path 0. -1 for a null
// block, else the model's result; a failure leaves the component's number as detail text.
GUI_API long guiSetVmCompShape(long component, tagGUIPackParams* params);
// Adds the component to those the axis moves, or moves its position. -1 for a null item.
GUI_API long guiSetMoveAxisComp(long axis, tagGUIVmMoveAxisComp* item);
GUI_API long guiSetShowMoveAxis(long axis);
// Every colour group of the record goes to the model. 0.
GUI_API long guiSetVmSameCol(tagGUIVmSameGrpCol* groups);
// The model's colour groups into the record (an entry without numbers: count 0, numbers 0).
// 0, also for a null record.
GUI_API long guiGetVmSameCol(tagGUIVmSameGrpCol* groups);
// The current component's shape: lead integer 0 = 1, integer 0 the shape code, lead integer
// 2 = 13 with doubles 0-12 the shape values, lead integer 4 = 1 with path 0 the file. -1 for
// a null block, else the model's result.
GUI_API long guiGetVmCompShape(tagGUIPackParams* params);
// The axis address names of the 15 axes: all empty. 0, -1 for a null table.
GUI_API long guiGetVmAxisAddr(wchar_t (*names)[8]);
// The direction vocabulary: entry k's code in integer k, its keyword in text k, flag k 1 for
// a rotary direction; the count in lead integers 0, 3 and 5. 0, -1 for a null block.
GUI_API long guiGetMoveDirType(tagGUIPackParams* params);
// The k-th component the axis moves: 1 with its number, turning point and name, 0 past the
// last, -1 for a null record, else the model's failure.
GUI_API long guiGetMoveAxisComp(long axis, tagGUIVmMoveAxisComp* item, long k);
// The axis's properties from the model. 0, -1 for a null record, else the model's failure.
// While the stroke limits come from the machine definition, the limits and their switch are
// the definition's for that axis.
GUI_API long guiGetMoveAxisProperty(long axis, tagGUIVmMoveAxisProperty* property);
// True when the axes' stroke limits come from the machine definition instead of the machine
// model (the settings file's "VmAxisLimitCheck").
GUI_API bool guiGetAxisLimitByMch();
// The 15 axis slots as the moving-axis list shows them, copied out of the model: each
// slot's direction code (0 for a slot that does not move), current value, name and
// stroke-limit switch.
constexpr int kGuiVmMoveAxes = 15;
struct tagGUIVmMoveAxisList {
    int32_t directions[kGuiVmMoveAxes];
    double values[kGuiVmMoveAxes];
    wchar_t names[kGuiVmMoveAxes][64];
    int16_t limitOn[kGuiVmMoveAxes]; // the model's stroke-limit switch of each slot
};
// 0, -1 for a null record or without a model, else the model's failure.
GUI_API long guiGetMoveAxisList(tagGUIVmMoveAxisList* list);
// The model's 16 further axis slots (head and turret axes): each slot's direction code and
// value, the values also becoming the engine's current further values. 0, -1 for a null
// record or without a model, else the model's failure.
constexpr int kGuiVmFurtherAxes = 16;
struct tagGUIVmSpecMoveAxisList {
    int32_t directions[kGuiVmFurtherAxes];
    double values[kGuiVmFurtherAxes];
};
GUI_API long guiGetSpecMoveAxisList(tagGUIVmSpecMoveAxisList* list);

// The collision replay: the recorded history in small steps. The number of steps, 0
// without a model or a history.
GUI_API long guiStartVmMotionReplay();
// Appends 0 and then, per recorded block, the index of its last step; the vector's size.
GUI_API long guiGetVmMotionIndex(std::vector<long>& out);
// Moves the model to step n and checks it for collisions; n outside the steps does nothing.
// -1 without a model, else 0.
GUI_API long guiSetVmMotionReplayPos(long frame);

// The collision settings of the machine-model manager: changes wait until Apply, which
// takes those named in its mask.
class GUI_API CVmSettingParam {
public:
    static constexpr long kAllColCheck = 1, kReplay = 2, kReplayCount = 4;

    CVmSettingParam() = default;
    virtual ~CVmSettingParam() = default;
    // Bit 0 of the machine model's general setting: every pair of components is checked.
    int16_t GetAllColCheck() const;
    void SetAllColCheck(int16_t on);
    int16_t GetReplay() const;
    // Switching the replay off empties the collision history when applied.
    void SetReplay(int16_t on);
    long GetMaxReplayCount() const;
    long GetReplayCount() const;
    // Negative counts store 1, counts above the maximum the maximum; the stored count.
    long SetReplayCount(long count);
    void Apply(long mask);

private:
    long pending_ = 0;
    int16_t allColCheck_ = 0;
    int16_t replay_ = 0;
    long replayCount_ = 0;
};

// Lists the loaded model's own messages (the load's and the model check's) as the load
// check's list; 0.
long vmBuildErrCheckList();
// What one model message is about, into out (size characters): a component's name (or
// "CompID : n"), "AxisNo : n" for an axis, the machine-file line with "[ Line : n ]"; 1 when
// a text was written, 0 for none, -1 without arguments.
long vmErrSubjectText(const tagVmErrList* error, wchar_t* out, size_t size);
// The jog steps of the machine-model page: the step of a jog move for linear axes and for
// rotary axes (properties 104 and 105).
struct VmJogSteps {
    double linear = 0.0;
    double rotary = 0.0;
};
VmJogSteps& vmJogSteps();
