# FANUC 16M / 18M 3-axis vertical machining centre (MACRO FANUC_16M).
# A place to start from: copy it, then change the strokes, rates and the magazine to those of
# the machine. One keyword line per line, blank-separated items, "#" starts a comment.

MACHINE     VMC-3AX
MACRO       FANUC_16M
# A number without a decimal point counts in the least input increment, 0.001 mm (X10 is
# 0.010 mm, X10. is 10 mm), as on the control.
DIMENSION   0.001  1.0

# Address letters with their integer.decimal digit counts; G and M come first. "%" is the
# tape mark that opens and closes a program file.
ADDRESS     GM/%A5.3B5.3C5.3N5O4P5Q5.3R5.3S5T4D3H3L4F5.3X5.3Y5.3Z5.3I5.3J5.3K5.3
IGNORE_ADDRESS  %

# The codes the control knows; any other G or M code is an error and its block makes no move.
# G21 (metric input) is usable and changes nothing, the engine counting in mm; G20 (inch) is
# not usable.
USABLE_CODE  G  0-4 10 17-19 21 28 30 40-44 49-51 53-59 65-69 73 74 76 80-92 94 95 98 99 50.1 51.1 54.1
USABLE_CODE  M  0-6 8 9 30 98 99

MODAL_GROUP   1  G00 G01 G02 G03
MODAL_GROUP   2  G17 G18 G19
MODAL_GROUP   3  G90 G91
MODAL_GROUP   5  G94 G95
MODAL_GROUP   7  G40 G41 G42
MODAL_GROUP   8  G49 G43 G44
MODAL_GROUP   9  G80 G73 G74 G76 G81 G82 G83 G84 G85 G86 G87 G88 G89
MODAL_GROUP  10  G98 G99
MODAL_GROUP  12  G67 G66
MODAL_GROUP  14  G54 G55 G56 G57 G58 G59 G54.1
MODAL_GROUP_M 0  M05 M03 M04
MODAL_GROUP_M 1  M09 M08
MODAL_GROUP_INTERPOLATION  1
MODAL_GROUP_CYCLEMOVE      9

X_AXIS      X  1  +GX
Y_AXIS      Y  2  +GY
Z_AXIS      Z  3  +GZ
I_AXIS      I
J_AXIS      J
K_AXIS      K

SEQUENCE_NUMBER   N
PROGRAM_NUMBER    O
FEEDRATE          F
SPINDLE_SPEED     S
TOOL_NUMBER       T
SET_CUTTER_DIAMETER_OFFSET  D  set_radius
SET_CUTTER_LENGTH_OFFSET    H  set_length
OPTIONAL_SKIP     /

# Motion, planes, units, compensation.
RAPID_MOVE          G00
CUTTING_MOVE        G01
CLW_MOVE            G02
CCW_MOVE            G03
# G04 P counts milliseconds, G04 X seconds (X1500 without a point counts milliseconds too).
DWELL               G04  PX  0.001
SELECT_XYPLANE      G17
SELECT_ZXPLANE      G18
SELECT_YZPLANE      G19
SELECT_MPM          G94
SELECT_MPR          G95
RADIUS_COMP_CANCEL  G40
RADIUS_COMP_LEFT    G41
RADIUS_COMP_RIGHT   G42
LENGTH_COMP_ON      G43
LENGTH_COMP_ON      G44
LENGTH_COMP_CANCEL  G49

# Coordinates: G10 L2 / L20 sets work offsets, G53 moves in machine coordinates for its block.
PROGRAMMABLE_DATA_INPUT  G10
RETURN_TO_REFERNCE  G28
RETURN_TO_REFERNCE2 G30
SELECT_WORK53       G53
SELECT_WORK54       G54
SELECT_WORK55       G55
SELECT_WORK56       G56
SELECT_WORK57       G57
SELECT_WORK58       G58
SELECT_WORK59       G59
SELECT_WORK5X       G54.1
SELECT_ABS          G90
SELECT_INCR         G91
SET_COORDINATE      G92
ROTATE_ON           G68
ROTATE_CANCEL       G69
MIRROR_ON           G51.1
MIRROR_CANCEL       G50.1
SCALE_ON            G51
SCALE_CANCEL        G50

# Sub-programs and macros.
CALL_SUBPRO_G65     G65
CALL_MODAL_G66      G66
CALL_CANCEL_G67     G67
CALL_SUBPRO_M98     M98
END_SUBPRO_M99      M99

# Canned cycles and their return points.
MC_CYCLE80          G80
MC_CYCLE73          G73
MC_CYCLE74          G74
MC_CYCLE76          G76
MC_CYCLE81          G81
MC_CYCLE82          G82
MC_CYCLE83          G83
MC_CYCLE84          G84
MC_CYCLE85          G85
MC_CYCLE86          G86
MC_CYCLE87          G87
MC_CYCLE88          G88
MC_CYCLE89          G89
MC_CYCLE_RETURN_TO_INITIAL  G98
MC_CYCLE_RETURN_TO_RPOINT   G99

# Machine functions.
MACHINE_STOP        M00
OPTIONAL_STOP       M01
PROGRAM_END         M02
SPINDLE_CLW         M03
SPINDLE_CCW         M04
SPINDLE_OFF         M05
CHANGE_TOOL         M06
COOLANT_ON          M08
COOLANT_OFF         M09
REWIND_STOP         M30

RAPIDRATE        24000  24000
TOOLCHANGE_TIME  5
SPINDLE_TIME     1  1
COOLANT_TIME     0.5  0.5

# Plausible strokes of a vertical machining centre (machine coordinates, mm): change them to
# the machine's. A move past one is reported as an over-travel (-5021).
AXIS_LIMIT_MINMAX 1 -1000. 1000.
AXIS_LIMIT_MINMAX 2 -800. 800.
AXIS_LIMIT_MINMAX 3 -600. 600.
