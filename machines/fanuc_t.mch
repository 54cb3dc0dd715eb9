# FANUC T-series 2-axis lathe (MACRO FANUC_T, LATHE DIA: X is a diameter).
# A place to start from: copy it, then change the strokes, rates and the magazine to those of
# the machine. One keyword line per line, blank-separated items, "#" starts a comment.

MACHINE     LATHE-2AX
LATHE       DIA
MACRO       FANUC_T
# A number without a decimal point counts in the least input increment, 0.001 mm (X10 is
# 0.010 mm, X10. is 10 mm), as on the control.
DIMENSION   0.001  1.0

# Address letters with their integer.decimal digit counts; G and M come first.
ADDRESS     GM/%N5O4P7.3Q7.3R5.3S5T6.2D5.3H3L4F5.3E5.3U5.3W5.3X5.3Y5.3Z5.3I5.3J5.3K5.3A5.3B5.3C5.3V5.3
# "%" is the tape mark that opens and closes a program file.
IGNORE_ADDRESS  %

# The codes the control knows; any other G or M code is an error and its block makes no move.
USABLE_CODE  G  0-4 10 17-19 21 28 30 32 40-42 50 53-59 65-67 70-76 90 92 94 96-99 54.1
USABLE_CODE  M  0-5 8-9 30 98-99

# Modal groups: the first name of each group is its state at the start of a run. The
# single lathe cycles G90, G92 and G94 are motion functions: a block with only an axis
# word repeats them.
MODAL_GROUP   1  G00 G01 G02 G03 G32 G90 G92 G94
MODAL_GROUP   2  G18 G17 G19
MODAL_GROUP   5  G99 G98
MODAL_GROUP   7  G40 G41 G42
MODAL_GROUP  12  G67 G66
MODAL_GROUP  14  G54 G55 G56 G57 G58 G59 G54.1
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
# G04 X1.5, U1.5 and P1500 each wait 1.5 s, in G99 too (the wait is a time, not revolutions).
DWELL               G04  PXU  0.001  TIMEFIXED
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
# G54.1 P1 to P300: the extended work offsets G10 L20 P sets.
SELECT_WORK5X       G54.1
SET_COORDINATE      G50
PROGRAMMABLE_DATA_INPUT  G10

# Macro calls.
CALL_SUBPRO_G65     G65
CALL_MODAL_G66      G66
CALL_CANCEL_G67     G67
# M98 P31070 runs O1070 three times: a P of more than four digits carries the count in front.
CALL_SUBPRO_M98     M98  l4p4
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

# Work offsets, reference returns, machine coordinates, feed and spindle modes.
SELECT_WORK53       G53
RETURN_TO_REFERNCE2 G30
SPSPEEDCTL_ON       G96
SPSPEEDCTL_OFF      G97
SPSPEEDCTL_CLAMP    G50

# Plausible strokes of a 2-axis lathe (machine coordinates, mm; X as the machine counts it):
# change them to the machine's. A move past one is reported as an over-travel (-5021).
AXIS_LIMIT_MINMAX 1 -100. 600.
AXIS_LIMIT_MINMAX 3 -1000. 600.
