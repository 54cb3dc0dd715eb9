// Named views of the parameter blocks the tool calls exchange: the current tool, insert or
// offset entry (by the groups of its field mask), a holder, the tool-setting coordinates and
// a new station.
#pragma once
#include "gui_pack_views.h"

// The entry of guiSet/GetCurToollistData and guiSetPreviewToolParam, and a library tool of
// guiGet/AddToolLibList. The group of the field mask that carries a field is noted beside it.
template <class Block>
struct GuiToolEntry {
    Block& b;
    auto& channel() const { return b.ints[0]; }        // of a commit
    auto& number() const { return b.ints[1]; }         // 0
    auto& name() const { return b.texts[0]; }          // 0: the entry's name when number is -2
    auto& kind() const { return b.ints[2]; }           // 1
    auto& comment() const { return b.texts[1]; }       // 2: a library tool's name
    auto& cutColour() const { return b.ints[3]; }      // 3
    auto& dimensionKind() const { return b.ints[4]; }  // 4: the kind the dimensions follow
    auto& dimension(int i) const { return b.dbls[i]; } // 4: dbls[0..9]
    auto& markedPoint() const { return b.ints[5]; }    // 4: a user insert's marked point
    auto& userProfile() const { return b.ints[6]; }    // 4: a user insert's profile kind
    auto& usage(int i) const { return b.ints[32 + i]; }     // 5: three usage values
    auto& usageValue(int i) const { return b.dbls[14 + i]; } // 5: two usage doubles
    auto& cutCondition(int i) const { return b.dbls[40 + i]; } // 6: nine doubles
    auto& cutConditionWord() const { return b.flags[5]; }       // 6
    auto& toolLifeLength() const { return b.dbls[49]; }         // 6
    auto& cValue() const { return b.dbls[16]; }        // 7
    auto& holder() const { return b.ints[7]; }         // 8
    auto& bFlag() const { return b.flags[0]; }         // 9
    auto& attachment() const { return b.ints[8]; }     // 10: attachment number plus one, 0 none
    auto& cutConditionInt(int i) const { return b.ints[9 + i]; } // 11: three integers
    auto& cutConditionFlag() const { return b.flags[1]; }       // 11
    auto& sameHole() const { return b.flags[8]; }               // 11
    auto& drillStepDepth() const { return b.dbls[51]; }         // 11: a drill's Q depth
    auto& holeCondition(int i) const { return b.dbls[17 + i]; } // 11: a tap's five values
    auto& optimBits(int i) const { return b.ints[35 + i]; }     // 12: six floats bit for bit
    auto& optimF() const { return b.dbls[22]; }                 // 12
    auto& optimW() const { return b.dbls[23]; }                 // 12
    auto& optimV() const { return b.dbls[24]; }                 // 12
    auto& insertCode() const { return b.ints[12]; }    // 13
    auto& settingAngle() const { return b.dbls[25]; }  // 14
    auto& insertLetter() const { return b.ints[13]; }  // 15
    auto& insertHand() const { return b.ints[14]; }    // 16
    auto& extraLetter() const { return b.ints[15]; }   // 17: the letter the extras follow
    auto& insertExtra(int i) const { return b.dbls[26 + i]; } // 17: dbls[26..28]
    auto& cutVolume(int i) const { return b.dbls[29 + i]; }   // 18, 19: eight doubles
    auto& cutVolumePercent() const { return b.ints[16]; }     // 19: in hundredths
    auto& cutVolumeInt(int i) const { return b.ints[17 + i]; } // 19: two integers
    auto& cutVolumeWord() const { return b.flags[2]; }        // 19
    auto& dOffset() const { return b.dbls[37]; }       // 20
    auto& hOffset() const { return b.dbls[38]; }       // 21
    auto& pInteger() const { return b.ints[19]; }      // 22
    auto& pValueBits(int i) const { return b.ints[41 + i]; } // 22: eight floats bit for bit
    auto& letter() const { return b.flags[3]; }        // 23: 'T', 'D', 'H' or 'P'
    auto& length() const { return b.dbls[39]; }        // 24: the second dimension alone
    auto& isMill() const { return b.flags[4]; }        // 25 (get only)
    auto& cutterXyzOn() const { return b.flags[6]; }   // 26
    auto& cutterXyz(int i) const { return b.trailDbls[i]; } // 26
    auto& diameter() const { return b.dbls[50]; }      // 27 (get only)
    auto& shankType() const { return b.ints[20]; }     // 28
    auto& tipType() const { return b.ints[21]; }       // 29
    auto& tipValue() const { return b.dbls[53]; }      // 29
    auto& faceMillValue(int i) const { return b.dbls[54 + i]; } // 30: three values
    auto& rampAngle() const { return b.dbls[57]; }     // 30
    auto& rampCheck() const { return b.flags[7]; }     // 30
    auto& initialOrientation() const { return b.dbls[52]; } // 31
};
template <class Block>
GuiToolEntry(Block&) -> GuiToolEntry<Block>;

// The holder of guiSet/GetCurHolderlistData and guiSetPreviewHolderParam, and a library
// holder of guiGet/AddToolLibList.
template <class Block>
struct GuiHolderEntry {
    Block& b;
    auto& channel() const { return b.ints[0]; }          // of a commit
    auto& number() const { return b.ints[1]; }           // 0
    auto& kind() const { return b.ints[2]; }             // 1
    auto& dimensionKind() const { return b.ints[3]; }    // 2: the kind the dimensions follow
    auto& dimension(int i) const { return b.dbls[i]; }   // 2: dbls[0..4]
    auto& name() const { return b.texts[0]; }            // 3
    auto& diameter() const { return b.dbls[5]; }         // 4 (get only)
    auto& length() const { return b.dbls[6]; }           // 5 (get only)
    auto& largestDiameter() const { return b.dbls[7]; }  // 6 (get only)
};
template <class Block>
GuiHolderEntry(Block&) -> GuiHolderEntry<Block>;

// The tool-setting coordinates of guiGetToolSettingCoord.
template <class Block>
struct GuiToolSettingCoord {
    Block& b;
    auto& on() const { return b.flags[0]; }
    auto& angle(int i) const { return b.trailDbls[i]; }
};
template <class Block>
GuiToolSettingCoord(Block&) -> GuiToolSettingCoord<Block>;

// The new station of guiAddStation.
template <class Block>
struct GuiNewStation {
    Block& b;
    auto& station() const { return b.ints[0]; }
    auto& tool() const { return b.ints[1]; }
};
template <class Block>
GuiNewStation(Block&) -> GuiNewStation<Block>;
