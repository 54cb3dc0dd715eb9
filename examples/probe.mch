# FANUC-like 3-axis vertical machining centre (縦型マシニングセンタ)
# Machine definition of the example job with the skip move G31: one keyword line per line,
# blank-separated items, "#" starts a comment. Code page 932.

MACHINE     VMC-3AX
MACRO       FANUC_CNC
DIMENSION   0.001  1.0

# Address letters with their integer.decimal digit counts; G and M come first.
# A carries the start angle of the bolt-circle macro call.
ADDRESS     GM/%A5.3N5O4P5Q5.3R5.3S5T4D3H3L4F5.3X5.3Y5.3Z5.3I5.3J5.3K5.3
# "%" is the tape mark that opens and closes a program file: the run drops its word.
IGNORE_ADDRESS  %

# Modal groups: the first name of each group is its state at the start of a run.
MODAL_GROUP   1  G00 G01 G02 G03
MODAL_GROUP   2  G17 G18 G19
MODAL_GROUP   3  G90 G91
MODAL_GROUP   7  G40 G41 G42
MODAL_GROUP   8  G49 G43 G44
MODAL_GROUP   9  G80 G81 G82 G83 G84 G85 G86 G87 G88 G89
MODAL_GROUP  10  G98 G99
MODAL_GROUP  12  G67 G66
MODAL_GROUP  14  G54 G55 G56 G57 G58 G59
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
SKIP_MOVE           G31
CLW_MOVE            G02
CCW_MOVE            G03
# G04 P counts milliseconds (P1500 is 1.5 s), G04 X seconds.
DWELL               G04  PX  0.001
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
SELECT_WORK58       G58
SELECT_WORK59       G59
SELECT_ABS          G90
SELECT_INCR         G91
SET_COORDINATE      G92
ROTATE_ON           G68
ROTATE_CANCEL       G69
MIRROR_ON           G51.1
MIRROR_CANCEL       G50.1
SCALE_ON            G51
SCALE_CANCEL        G50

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

# Rates (mm/min) and times (s) for the cycle-time estimate.
RAPIDRATE        24000  24000
TOOLCHANGE_TIME  5
SPINDLE_TIME     1  1
COOLANT_TIME     0.5  0.5
