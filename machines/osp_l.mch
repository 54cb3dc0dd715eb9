# OKUMA OSP 2-axis lathe (MACRO OSP_L, LATHE DIA: X is a diameter).
# A place to start from: copy it, then change the strokes, rates and the magazine to those of
# the machine. One keyword line per line, blank-separated items, "#" starts a comment.

MACHINE     OSP-LATHE-2AX
LATHE       DIA
MACRO       OSP_L
# A number without a decimal point counts in the least input increment, 0.001 mm (X10 is
# 0.010 mm, X10. is 10 mm), as on the control.
DIMENSION   0.001  1.0

# Address letters with their integer.decimal digit counts; G and M come first.
ADDRESS     GM/%N5O4P7.3Q7.3R5.3S5T6.2D5.3H5.3L5.3F5.3E5.3U5.3W5.3X5.3Y5.3Z5.3I5.3J5.3K5.3A5.3B5.3C5.3
# "%" is the tape mark that opens and closes a program file.
IGNORE_ADDRESS  %

# The codes the control knows; any other G or M code is an error and its block makes no move.
USABLE_CODE  G  0-4 10-11 17-19 28 32 40-42 49-50 54-59 65-67 71-74 80-88 94-99 178-190 43.7
USABLE_CODE  M  0-5 8-9 23-24 30 98-99

# Modal groups: the first name of each group is its state at the start of a run.
MODAL_GROUP   1  G00 G01 G02 G03 G32
MODAL_GROUP   2  G18 G17 G19
MODAL_GROUP   5  G99 G98 G95 G94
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
C_AXIS      C  4  +GC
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
# G94 and G95 are the OSP words for feed per minute and per revolution.
SELECT_MPM          G94
SELECT_MPR          G95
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
# G96 S is a constant surface speed, G97 S a spindle speed (taken as the speed).
SPSPEEDCTL_ON       G96
SPSPEEDCTL_OFF      G97
# G11 shifts the coordinates by X, Y, Z and turns them by P degrees about Z; each G11 takes
# the place of the last, so a COPY range's passes land at their steps. G10 cancels it.
ROTATE_ON           G11  osp  1  replace
ROTATE_CANCEL       G10
LATHE_OFFSET        G43.7
LATHE_OFFSET_CANCEL G49

# Macro calls.
CALL_SUBPRO_G65     G65
CALL_MODAL_G66      G66
CALL_CANCEL_G67     G67
CALL_SUBPRO_M98     M98
END_SUBPRO_M99      M99

# OSP lathe cycles: compound threading, peck grooving (the return amount as option 1
# when the program sets no DA), and the pattern of M75 as option 1 of the threading cycles.
L_CYCLE71_OSP       G71  3
L_CYCLE72_OSP       G72  3
L_CYCLE73_OSP       G73  0.2
L_CYCLE74_OSP       G74  0.2

# Drilling (axial by K, radial by I; M136 returns to the initial level), the cancel, the
# plunge-and-traverse cycle and the C-axis synchronised threads.
L_CYCLE178_OSP      G178
L_CYCLE179_OSP      G179
L_CYCLE180_OSP      G180
L_CYCLE181_OSP      G181
L_CYCLE182_OSP      G182
L_CYCLE183_OSP      G183
L_CYCLE184_OSP      G184
L_CYCLE185_OSP      G185
L_CYCLE186_OSP      G186
L_CYCLE187_OSP      G187
L_CYCLE188_OSP      G188
L_CYCLE189_OSP      G189
L_CYCLE190_OSP      G190

# Contour cycles: the definition G81 (face G82, blank G83) ... G80, the depth changes G84,
# level roughing (retract clearance as option 1), copy roughing, finishing, contour thread.
L_CYCLE80_OSP       G80
L_CYCLE81_OSP       G81
L_CYCLE82_OSP       G82
L_CYCLE83_OSP       G83
L_CYCLE84_OSP       G84
L_CYCLE85_OSP       G85  0.5
L_CYCLE86_OSP       G86
L_CYCLE87_OSP       G87
L_CYCLE88_OSP       G88

# Machine functions.
MACHINE_STOP        M00
OPTIONAL_STOP       M01
PROGRAM_END         M02
SPINDLE_CLW         M03
SPINDLE_CCW         M04
SPINDLE_OFF         M05
COOLANT_ON          M08
COOLANT_OFF         M09
CHAMFERING_ON       M23
CHAMFERING_OFF      M24
REWIND_STOP         M30

# Rates (mm/min) and times (s) for the cycle-time estimate.
RAPIDRATE        12000  12000
SPINDLE_TIME     1  1
COOLANT_TIME     0.5  0.5

# Plausible strokes of a 2-axis lathe (machine coordinates, mm; X as the machine counts it):
# change them to the machine's. A move past one is reported as an over-travel (-5021).
AXIS_LIMIT_MINMAX 1 -100. 600.
AXIS_LIMIT_MINMAX 3 -1000. 600.
