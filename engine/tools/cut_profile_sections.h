// Sections of the current tool's cut profile for the five-axis grid: runs of levels simple
// enough to sweep as one body, each a profile record of its own re-based to level 0. The
// cutting sections of a user-defined tool overlap by one grid pitch; the axial-move
// sections cover the outline's radially non-decreasing envelope; holder sections split step,
// taper-step, user and combined holders.
#pragma once
#include "tools/cut_profile.h"

// Frees every record of the three section lists of the profile and clears their heads.
void profileFreeSections(CutToolProfile& p);
void profileFreeSections();
// Levels 0 .. edgeLevel into cutting sections; levels holderStart .. levelCount - 1 into
// holder sections.
void profileSplitCuttingSections(CutToolProfile& p);
void profileSplitHolderSections(CutToolProfile& p);
// Appends the section of levels first .. last; null when no memory could be had.
CutToolProfile* profileCopySection(CutToolProfile& p, int first, int last);
CutToolProfile* profileCopyHolderSection(CutToolProfile& p, int first, int last);
// Extends the cutting sections by one grid pitch where they meet the one below, and the last
// one's top by one pitch.
void profileOverlapSections(CutToolProfile& p, double pitch);
// Moves level `level` of the section one pitch away from level `neighbour`.
void profileExtendSectionEnd(CutToolProfile& section, int level, int neighbour, double pitch);
// The axial-move sections: the radially non-decreasing envelope of the cutting levels,
// split like the cutting sections (or the envelope itself when the split gives none).
void profileBuildAxialSections(CutToolProfile& p);
