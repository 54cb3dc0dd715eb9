// Named views of the settings exchange (guiGet/SetSimSetting), one per setting type, and of
// the plot output settings.
#pragma once
#include "gui_pack_views.h"

// The bit-word types (1 simulation switches, 5 draw options, 10 optimisation output, 17 files,
// 22 run report and reset, 24 messages): the bits, and for the masked types the bits given.
template <class Block>
struct GuiSimSwitches {
    Block& b;
    auto& bits() const { return b.ints[0]; }
    auto& mask() const { return b.ints[1]; }
    auto& value(int i) const { return b.dbls[i]; } // type 1: doubles 0-2; type 10: edge, tool, Z retract
    auto& rebuild() const { return b.flags[0]; }   // type 1: the set needs a rebuild
    auto& outputChanged() const { return b.flags[1]; } // type 10
    auto& optimTool() const { return b.ints[1]; }  // type 10
    auto& path(int i) const { return b.paths[i]; } // type 17: the master model paths, then the machine model's
};
template <class Block>
GuiSimSwitches(Block&) -> GuiSimSwitches<Block>;

// Type 6, animation: the five step speeds, the slider position and the step wait.
template <class Block>
struct GuiSimAnimation {
    Block& b;
    auto& speed(int level) const { return b.dbls[level]; }
    auto& slider() const { return b.ints[0]; }
    auto& stepWait() const { return b.dbls[5]; }
    auto& waitOn() const { return b.flags[0]; }
    auto& displayLock() const { return b.flags[1]; }
};
template <class Block>
GuiSimAnimation(Block&) -> GuiSimAnimation<Block>;

// Type 7, tool colours: ten colour selections (the background's mode, then its plain colour
// and the gradient's two as red, green, blue), the three tool colours and their mode.
template <class Block>
struct GuiSimToolColours {
    Block& b;
    auto& selection(int i) const { return b.flags[i]; }
    auto& backgroundMode() const { return b.flags[0]; }
    auto& background(int colour) const { return b.flags[1 + 3 * colour]; } // its red; green and blue follow
    auto& toolColour(int i) const { return b.flags[10 + i]; } // edge, shank, holder
    auto& mode() const { return b.ints[0]; }
};
template <class Block>
GuiSimToolColours(Block&) -> GuiSimToolColours<Block>;

// Type 9, coordinate watch points: point i's switch and name (its place in GuiPackPoints),
// counted by the integer count; the watch display switch.
template <class Block>
struct GuiSimWatchPoints {
    Block& b;
    auto& on(int i) const { return b.flags[i]; }
    auto& name(int i) const { return b.texts[i]; }
    auto& display() const { return b.ints[0]; }
};
template <class Block>
GuiSimWatchPoints(Block&) -> GuiSimWatchPoints<Block>;

// Types 11 to 16, the optimisation stages: the stage switches and the values in the order of
// the type; type 16 also the machine definition's named values.
template <class Block>
struct GuiSimOptimStage {
    Block& b;
    auto& flag(int i) const { return b.flags[i]; } // 11: 0 feed-speed, 1 feed table; 12: 0 which values, 1 on; 13-16: 1 on
    auto& value(int i) const { return b.dbls[i]; }
    auto& namedCount() const { return b.ints[0]; }          // type 16
    auto& namedValue(int i) const { return b.dbls[2 + i]; } // type 16
    auto& namedText(int i) const { return b.texts[2 + i]; } // type 16
};
template <class Block>
GuiSimOptimStage(Block&) -> GuiSimOptimStage<Block>;

// Type 21, view size (and guiSetViewShowSize).
template <class Block>
struct GuiSimViewSize {
    Block& b;
    auto& size(int i) const { return b.ints[i]; } // 0 the mark, 1 the point size
    auto& markSize() const { return b.ints[0]; }
    auto& pointSize() const { return b.ints[1]; }
};
template <class Block>
GuiSimViewSize(Block&) -> GuiSimViewSize<Block>;

// The plot output settings (guiGet/SetPlotOutSetting).
template <class Block>
struct GuiPlotOut {
    Block& b;
    auto& value() const { return b.ints[0]; }
    auto& on() const { return b.flags[0]; }
};
template <class Block>
GuiPlotOut(Block&) -> GuiPlotOut<Block>;

// The start-up parameters of guiInitParamFields: the model memory, the IGES option, the four
// doubles, and the texts, paths and switches by the start-up's numbering.
template <class Block>
struct GuiStartupParams {
    Block& b;
    auto& modelMemoryMB() const { return b.ints[0]; }
    auto& igesOption() const { return b.ints[1]; }
    auto& value(int i) const { return b.dbls[i]; }
    auto& text(int i) const { return b.texts[i]; }
    auto& path(int i) const { return b.paths[i]; }
    auto& flag(int i) const { return b.flags[i]; }
};
template <class Block>
GuiStartupParams(Block&) -> GuiStartupParams<Block>;

// The engine options of guiSetTempEnvSetting, read from the settings file.
template <class Block>
struct GuiTempEnvSetting {
    Block& b;
    auto& optimToolJig() const { return b.flags[0]; }
    auto& classicNc() const { return b.flags[1]; }
    auto& hhCycleCheck() const { return b.flags[2]; }
    auto& programNumberVariable() const { return b.flags[4]; }
    auto& machineAxisLimitCheck() const { return b.flags[6]; }
    auto& macroRecorder() const { return b.flags[7]; }
    auto& decimalCheck() const { return b.flags[8]; }
    auto& millCut() const { return b.flags[9]; }
    auto& rotaryAxisInverseKinematics() const { return b.flags[10]; }
    auto& holderArc() const { return b.ints[0]; }
    auto& rotateDivideAngle() const { return b.dbls[0]; }
    auto& rotaryAxisTolerance() const { return b.dbls[1]; }
    auto& rotaryPlaneTolerance() const { return b.dbls[2]; }
};
template <class Block>
GuiTempEnvSetting(Block&) -> GuiTempEnvSetting<Block>;

// The two switches of guiSet/GetDebugSetting: the block parser's first debug switch, and the
// recording of the address words it reads (the word registry).
template <class Block>
struct GuiDebugSetting {
    Block& b;
    auto& parserSwitch() const { return b.flags[0]; }
    auto& recordWords() const { return b.flags[1]; }
};
template <class Block>
GuiDebugSetting(Block&) -> GuiDebugSetting<Block>;
