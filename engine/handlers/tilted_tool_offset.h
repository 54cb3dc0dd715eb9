// The offset of a tool tilted by a B angle where the machine zero is the control point: the
// tool's own tip vector turned by the angle becomes the offset in force, so the tilted tool's
// tip lands on the programmed point.
#pragma once

class BlockWords;
class tagToolList;

// Puts the offset of tool (a record of the path's magazine) tilted by angleB (degrees) into
// force through offset row 99, which keeps its values. undoRotation: the call comes from a
// coordinate rotation by that angle, whose frame already turns the tool, so a milling tool's
// tip is turned back. Nothing unless the machine zero is the control point and the tool has
// a tip.
void ncApplyTiltedToolOffset(const BlockWords& words, tagToolList* tool, double angleB, bool undoRotation);
