// Turret T words of lathes: one T value names the tool and its turning offset (and in some
// formats a nose-radius offset or a B angle). The turning offsets are the rows of the offset
// memory's lathe tables; applying one sets the tool-offset and nose-centre vectors and the
// nose radius the compensation uses.
#pragma once
#include <cstdint>

#include "core/nc_word_defs.h"
#include "sl_types.h"

class tagToolList;

constexpr int kTurretOffsetRows = 512;

// The turning offset rows 1 to 512 over the offset memory's lathe tables.
enum class TurningColumn { X, Z, NoseRadius, Y, NoseDirection, Wear1, Wear2, NoseRadiusWear, Wear4 };
class ToolOffsetTable {
public:
    static bool hasRow(int n) { return n >= 1 && n <= kTurretOffsetRows; }
    // 0 for a row outside 1 to 512.
    static double get(int n, TurningColumn column);
    static void set(int n, TurningColumn column, double value);
};

// Groove offset in force: none, or the insert's width along X or Z.
enum GrooveOffsetMode : int32_t { kGrooveOffsetNone = 1630, kGrooveOffsetX = 1631, kGrooveOffsetZ = 1632 };

struct TurretOffsets {
    txpos toolOffsetVector{0, 0, 0}; // of the turning offset in force
    txpos noseCentreVector{0, 0, 0}; // from the virtual tool tip to the nose centre
    int32_t grooveOffsetMode = kGrooveOffsetNone;
    // The offsets as they were before the groove offset in force.
    txpos grooveSavedToolOffset{0, 0, 0}, grooveSavedNoseCentre{0, 0, 0}, grooveSavedPathOffset{0, 0, 0};
    double gangValue = 0.0; // the gang axis word of a gang-tool lathe's last T word
    // A Y gang's tool offset is in force: the slide's Y carries the tool's position, so a
    // reference return keeps the path's tool offset.
    bool yGangOffset = false;
};
TurretOffsets& ncTurretOffsets();

// Makes tool number current and loads it (the old one is unloaded first).
void ncMountTool(int32_t number);

// Turns the channel's turret in the machine model to the mounted station: the turret angle
// becomes the station's, the model is checked standing with no station active (collisions
// reported, the change goes on) and the station's set becomes the active one. Nothing
// without a model or a station set.
void turretActivateStation(long channel);

// Changes to tool (0 keeps the tool on the spindle), applies offset and the radius-offset
// number (-1: the offset's own row) and updates the tool and offset status texts.
long ncApplyTurretTWord(const BlockWords& words, const AddressDefinition* address, const KeywordDefinition* def, int32_t tool, int32_t offset,
                        int32_t radiusNumber);
// Applies turning offset row offset (zero vector outside 1 to 512) scaled by factor, with
// the nose radius of row radiusNumber (or of row offset for -1); *radiusFlag becomes 1 when
// a radius-offset number was given.
void ncApplyToolOffsetNumber(const BlockWords& words, int* radiusFlag, bool addStation, double factor, int32_t offset, int32_t radiusNumber);
// On a lathe an axis address written as a diameter (its offset rows hold diameters).
bool ncDiameterAddress(const BlockWords& words, wchar_t letter);
// The tool number of a T value with the offset behind the point: T1.23 is tool 123, T1.2
// tool 102.
int32_t ncSuffixToolNumber(double value);
// The T tool of that number in the current path's magazine, or null.
tagToolList* ncMagazineTool(int32_t number);
// The turning offset a tool's comment names: "3/..." is offset 3; a comment "B30/..." tilts
// the tool by 30 degrees (*tiltAngle, result kToolCommentTilted); any other comment, or a tool
// the channel's magazine does not hold, gives 0.
constexpr int32_t kToolCommentTilted = -1;
int32_t ncToolCommentOffsetNumber(int32_t number, double* tiltAngle);
// The B angle the first two decimals of a T value select (90, 180 or 0 degrees).
double ncTurretBAngle(double tValue);
// The nose-centre vector of the radius-offset row for the nose direction (-1: the row's).
void toolNoseCentreVector(bool hasTool, int direction);
