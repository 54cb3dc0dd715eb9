# FANUC-like 2-axis turning centre
# The lathe example's machine: X is programmed as a diameter, U and W
# are the incremental X (diameter) and Z words, the ZX plane is the working plane, and the
# lathe canned cycles are bound in their two-block forms; one T word names tool and
# turning offset (TT HH). Code page 932.

MACHINE     LATHE-2AX
LATHE       DIA
MACRO       FANUC_CNC
DIMENSION   0.001  1.0

# Address letters with their integer.decimal digit counts; G and M come first.
ADDRESS     GM/%N5O4P7.3Q7.3R5.3S5T6.2D5.3H3L4F5.3E5.3U5.3W5.3X5.3Y5.3Z5.3I5.3J5.3K5.3A5.3
# "%" is the tape mark that opens and closes a program file: the run drops its word.
IGNORE_ADDRESS  %

# Modal groups: the first name of each group is its state at the start of a run. The
# single lathe cycles G90, G92 and G94 are motion functions: a block with only an axis
# word repeats them.
MODAL_GROUP   1  G00 G01 G02 G03 G32 G90 G92 G94
MODAL_GROUP   2  G18 G17 G19
MODAL_GROUP   5  G99 G98
MODAL_GROUP   7  G40 G41 G42
MODAL_GROUP  12  G67 G66
MODAL_GROUP  14  G54 G55 G56 G57 G58 G59
MODAL_GROUP_M 0  M05 M03 M04
MODAL_GROUP_M 1  M09 M08
MODAL_GROUP_INTERPOLATION  1

# Axes: letter, axis number, direction against the machine. X words are diameters.
DIA_X_AXIS  X  1  +GX
Y_AXIS      Y  2  +GY
Z_AXIS      Z  3  +GZ
INCR_DIA_X_AXIS  U
INCR_Z_AXIS      W
I_AXIS      I
J_AXIS      J
K_AXIS      K

# Words of every block.
SEQUENCE_NUMBER   N
PROGRAM_NUMBER    O
FEEDRATE          F
SPINDLE_SPEED     S
TURRET_Ttthh      T
OPTIONAL_SKIP     /

# Motion, planes, feed modes, compensation, coordinates.
RAPID_MOVE          G00
CUTTING_MOVE        G01
CLW_MOVE            G02
CCW_MOVE            G03
DWELL               G04
SCREW_CUTTING_MOVE  G32
SELECT_XYPLANE      G17
SELECT_ZXPLANE      G18
SELECT_YZPLANE      G19
SELECT_MPM          G98
SELECT_MPR          G99
RETURN_TO_REFERNCE  G28
RADIUS_COMP_CANCEL  G40
RADIUS_COMP_LEFT    G41
RADIUS_COMP_RIGHT   G42
SELECT_WORK54       G54
SELECT_WORK55       G55
SELECT_WORK56       G56
SELECT_WORK57       G57
SELECT_WORK58       G58
SELECT_WORK59       G59
SET_COORDINATE      G50
PROGRAMMABLE_DATA_INPUT  G10

# Macro calls.
CALL_SUBPRO_G65     G65
CALL_MODAL_G66      G66
CALL_CANCEL_G67     G67
CALL_SUBPRO_M98     M98
END_SUBPRO_M99      M99

# Lathe canned cycles: finishing, stock removal in turning and facing, pattern
# repeating, face and groove pecking, multiple threading (two-block forms), and the
# single cycles with their taper in R.
L_CYCLE70           G70
L_CYCLE71_16T       G71
L_CYCLE72_16T       G72
L_CYCLE73_16T       G73
L_CYCLE74_16T       G74
L_CYCLE75_16T       G75
L_CYCLE76_16T       G76
L_CYCLE90_16T       G90
L_CYCLE92_16T       G92
L_CYCLE94_16T       G94

# Machine functions.
MACHINE_STOP        M00
OPTIONAL_STOP       M01
PROGRAM_END         M02
SPINDLE_CLW         M03
SPINDLE_CCW         M04
SPINDLE_OFF         M05
COOLANT_ON          M08
COOLANT_OFF         M09
REWIND_STOP         M30

# Rates (mm/min) and times (s) for the cycle-time estimate.
RAPIDRATE        12000  12000
SPINDLE_TIME     1  1
COOLANT_TIME     0.5  0.5
