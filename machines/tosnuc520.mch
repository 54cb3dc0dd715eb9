# TOSHIBA TOSNUC 520 3-axis vertical machining centre (MACRO TOSNUC520).
# A place to start from: copy it, then change the strokes, rates and the magazine to those of
# the machine. One keyword line per line, blank-separated items, "#" starts a comment.

MACHINE     VMC-3AX
MACRO       TOSNUC520
# A number without a decimal point counts in the least input increment, 0.001 mm (X10 is
# 0.010 mm, X10. is 10 mm), as on the control.
DIMENSION   0.001  1.0

# Address letters with their integer.decimal digit counts; G and M come first.
# A carries the start angle of the bolt-circle macro call; E names the sub-program of M98.
ADDRESS     GM/%A5.3N5O4P5Q5.3R5.3S5T4D3H4L5E5F5.3X5.3Y5.3Z5.3I5.3J5.3K5.3B5.3C5.3
# "%" is the tape mark that opens and closes a program file.
IGNORE_ADDRESS  %

# The codes the control knows; any other G or M code is an error and its block makes no move.
# Offsets are set by G58 (set) and G59 (add): G10 is not a TOSNUC code and is refused.
USABLE_CODE  G  0-4 17-19 21 28 30 40-44 49 53-59 65-67 80-92 94-95 98-99 501
USABLE_CODE  M  0-6 8-9 28-30 98-99

# Modal groups: the first name of each group is its state at the start of a run.
MODAL_GROUP   1  G00 G01 G02 G03
MODAL_GROUP   2  G17 G18 G19
MODAL_GROUP   3  G90 G91
MODAL_GROUP   7  G40 G41 G42
MODAL_GROUP   8  G49 G43 G44
MODAL_GROUP   9  G80 G81 G82 G83 G84 G85 G86 G87 G88 G89
MODAL_GROUP  10  G98 G99
MODAL_GROUP  12  G67 G66
MODAL_GROUP  14  G54 G55 G56 G57
MODAL_GROUP_M 0  M05 M03 M04
MODAL_GROUP_M 1  M09 M08
MODAL_GROUP_INTERPOLATION  1
MODAL_GROUP_CYCLEMOVE      9

# Axes: letter, axis number, direction against the machine.
X_AXIS      X  1  +GX
Y_AXIS      Y  2  +GY
Z_AXIS      Z  3  +GZ
I_AXIS      I
J_AXIS      J
K_AXIS      K

# Words of every block.
SEQUENCE_NUMBER   N
PROGRAM_NUMBER    O
FEEDRATE          F
SPINDLE_SPEED     S
TOOL_NUMBER       T
SET_CUTTER_DIAMETER_OFFSET  D  set_radius
SET_CUTTER_LENGTH_OFFSET    H  set_length
OPTIONAL_SKIP     /

# Motion, planes, compensation, coordinates.
RAPID_MOVE          G00
CUTTING_MOVE        G01
CLW_MOVE            G02
CCW_MOVE            G03
DWELL               G04
SELECT_XYPLANE      G17
SELECT_ZXPLANE      G18
SELECT_YZPLANE      G19
RETURN_TO_REFERNCE  G28
RADIUS_COMP_CANCEL  G40
RADIUS_COMP_LEFT    G41
RADIUS_COMP_RIGHT   G42
LENGTH_COMP_ON      G43
LENGTH_COMP_ON      G44
LENGTH_COMP_CANCEL  G49
SELECT_WORK54       G54
SELECT_WORK55       G55
SELECT_WORK56       G56
SELECT_WORK57       G57
PROGRAMMABLE_DATA_INPUT  G58
PROGRAMMABLE_DATA_INPUT  G59
SELECT_ABS          G90
SELECT_INCR         G91
SET_COORDINATE      G92

# Macro calls.
CALL_SUBPRO_G65     G65
CALL_MODAL_G66      G66
CALL_CANCEL_G67     G67
CALL_SUBPRO_M98     M98
END_SUBPRO_M99      M99

# Canned cycles and their return points.
MC_CYCLE80          G80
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
TOSNUC_PATTERN_GRID G501  1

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
TOSNUC_SYNCTAP_CCW  M29
TOSNUC_SYNCTAP_OFF  M28
REWIND_STOP         M30

# Rates (mm/min) and times (s) for the cycle-time estimate.
RAPIDRATE        24000  24000
TOOLCHANGE_TIME  5
SPINDLE_TIME     1  1
COOLANT_TIME     0.5  0.5

# Work offsets, reference returns, machine coordinates, feed and spindle modes.
SELECT_WORK53       G53
RETURN_TO_REFERNCE2 G30
SELECT_MPM          G94
SELECT_MPR          G95

# Plausible strokes of a vertical machining centre (machine coordinates, mm): change them to
# the machine's. A move past one is reported as an over-travel (-5021).
AXIS_LIMIT_MINMAX 1 -1000. 1000.
AXIS_LIMIT_MINMAX 2 -800. 800.
AXIS_LIMIT_MINMAX 3 -600. 600.
