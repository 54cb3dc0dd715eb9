// The kinds of motion record the interpreter hands to motion execution: one row per kind
// with its name, layout kind, value count and what the values are. A record's code is
// kind x 100 + value count; the code is what the record log and the record file carry.
// Producers put records through the typed functions of mof_records.h, the executor
// dispatches on these names: this table is the only place the numbers are written.
#pragma once
#include <cstdint>
#include <type_traits>

// X(name, kind, value count, meaning)
#define TX_MOTION_RECORD_KINDS(X)                                                                        \
    X(Line, 4, 3, "straight move: end X, Y, Z")                                                          \
    X(ArcCwXY, 5, 12, "clockwise arc in XY: the twelve values of a resolved arc")                       \
    X(ArcCwZX, 6, 12, "clockwise arc in ZX, as ArcCwXY")                                                 \
    X(ArcCwYZ, 7, 12, "clockwise arc in YZ, as ArcCwXY")                                                 \
    X(ArcCcwXY, 9, 12, "counter-clockwise arc in XY, as ArcCwXY")                                        \
    X(ArcCcwZX, 10, 12, "counter-clockwise arc in ZX, as ArcCwXY")                                       \
    X(ArcCcwYZ, 11, 12, "counter-clockwise arc in YZ, as ArcCwXY")                                       \
    X(AttachmentRotationMove, 14, 16, "end X, Y, Z and the angles of a turning tool attachment")        \
    X(RotaryPivotMove, 15, 14, "end X, Y, Z and rotary axes turning about a moving pivot")              \
    X(MultiAxisMove, 16, 21, "end X, Y, Z, rotary values, tool vector, offsets: a multi-axis move")     \
    X(SetEndPoint, 20, 4, "end X, Y, Z without a move, one spare value")                                \
    X(SetFiveAxisPoint, 21, 4, "two coordinates and one value of the five-axis block, one spare value") \
    X(CurrentPosition, 40, 10, "work X, Y, Z, tool-offset vector, tool position, length-comp mode")     \
    X(Scaling, 42, 6, "scale factors X, Y, Z and the centre")                                            \
    X(Rotation, 43, 14, "coordinate rotation")                                                           \
    X(RotationAboutCentre, 44, 10, "coordinate rotation about a centre")                                \
    X(AxisMirror, 45, 3, "signed axis code, mirror position, one further value")                        \
    X(WorkOffsetNumber, 46, 1, "the work-offset row selected")                                           \
    X(SetPosition, 47, 3, "program position X, Y, Z: the next move starts there without a move")       \
    X(TableMove, 48, 3, "rotary values the machine-type handler moves the table to")                    \
    X(RotarySetup, 49, 7, "six rotary set-up values (five-axis length data) and a switch")              \
    X(ToolDefinition, 50, 15, "the current cutting tool's data")                                         \
    X(ToolProfile1, 51, 25, "profile index and three rows of eight values")                             \
    X(ToolProfile2, 52, 25, "profile index and three rows of eight values")                             \
    X(ToolProfile3, 53, 25, "three rows of eight values and a sequence number")                         \
    X(ToolProfile4, 54, 25, "three rows of eight values and a sequence number")                         \
    X(Attachment, 55, 1, "attachment number")                                                            \
    X(ToolStation, 56, 2, "tool station of the path (two integers); path and 0 unload the tool")       \
    X(SpindleSpeed, 60, 1, "spindle speed")                                                              \
    X(FeedChange, 61, 1, "programmed feed rate")                                                         \
    X(PathValue, 62, 1, "third path value")                                                              \
    X(Stop, 63, 1, "program stop: 0 stop, 1 optional stop, 30 end of program")                          \
    X(RotaryTransform, 64, 8, "rotary transform from identity matrices")                                \
    X(RotaryTransformByAxes, 65, 12, "rotary transform built the way value 8 selects")

enum class MotionRecordKind : int16_t {
#define TX_MOTION_RECORD_ENUM(name, kind, count, meaning) name = kind,
    TX_MOTION_RECORD_KINDS(TX_MOTION_RECORD_ENUM)
#undef TX_MOTION_RECORD_ENUM
};

// Values a record of the kind carries (0 for a number that is not a kind).
constexpr int motRecordValueCount(MotionRecordKind kind)
{
    switch (kind) {
#define TX_MOTION_RECORD_COUNT(name, kind, count, meaning) \
    case MotionRecordKind::name: return count;
        TX_MOTION_RECORD_KINDS(TX_MOTION_RECORD_COUNT)
#undef TX_MOTION_RECORD_COUNT
    }
    return 0;
}

// The code of a record of the kind: kind x 100 + value count.
constexpr int motRecordCode(MotionRecordKind kind)
{
    return static_cast<int>(kind) * 100 + motRecordValueCount(kind);
}

constexpr MotionRecordKind motRecordKindOfCode(int code) { return static_cast<MotionRecordKind>(code / 100); }

constexpr bool motIsArcKind(MotionRecordKind kind)
{
    switch (kind) {
    case MotionRecordKind::ArcCwXY: case MotionRecordKind::ArcCwZX: case MotionRecordKind::ArcCwYZ:
    case MotionRecordKind::ArcCcwXY: case MotionRecordKind::ArcCcwZX: case MotionRecordKind::ArcCcwYZ:
        return true;
    default:
        return false;
    }
}

constexpr bool motIsClockwiseArc(MotionRecordKind kind)
{
    return kind == MotionRecordKind::ArcCwXY || kind == MotionRecordKind::ArcCwZX || kind == MotionRecordKind::ArcCwYZ;
}

// The axes (0 X, 1 Y, 2 Z) of an arc kind's plane: the two a record gives, in the order it
// gives them, and the normal. XY for any other kind.
struct ArcKindAxes {
    int first, second, normal;
};
constexpr ArcKindAxes motArcKindAxes(MotionRecordKind arcKind)
{
    switch (arcKind) {
    case MotionRecordKind::ArcCwZX: case MotionRecordKind::ArcCcwZX: return {2, 0, 1};
    case MotionRecordKind::ArcCwYZ: case MotionRecordKind::ArcCcwYZ: return {1, 2, 0};
    default: return {0, 1, 2};
    }
}

// Calls run with an arc kind as a constant (a std::integral_constant), so that what is
// inlined into it knows the plane's axes; other() for any other kind.
template <class Run, class Other>
[[gnu::always_inline]] constexpr decltype(auto) motWithArcKind(MotionRecordKind kind, Run&& run, Other&& other)
{
    using K = MotionRecordKind;
    switch (kind) {
    case K::ArcCwXY: return run(std::integral_constant<K, K::ArcCwXY>{});
    case K::ArcCwZX: return run(std::integral_constant<K, K::ArcCwZX>{});
    case K::ArcCwYZ: return run(std::integral_constant<K, K::ArcCwYZ>{});
    case K::ArcCcwXY: return run(std::integral_constant<K, K::ArcCcwXY>{});
    case K::ArcCcwZX: return run(std::integral_constant<K, K::ArcCcwZX>{});
    case K::ArcCcwYZ: return run(std::integral_constant<K, K::ArcCcwYZ>{});
    default: return other();
    }
}
