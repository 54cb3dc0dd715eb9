// Named views of the parameter blocks the work, jig and chuck calls exchange. A shape itself
// travels as GuiPackShape (gui_pack_views.h).
#pragma once
#include "gui_pack_views.h"

// A work unit of guiGetWUDParamsWJ.
template <class Block>
struct GuiWorkUnit {
    Block& b;
    auto& works() const { return b.ints[0]; }
    auto& jigs() const { return b.ints[1]; }
    auto& chucks() const { return b.ints[2]; }
    auto& standardPositionType() const { return b.ints[3]; }
    auto& name() const { return b.texts[0]; } // given when the text count is above 0
    auto& machinePoint(int i) const { return b.trailDbls[i]; }
    auto& standardPosition(int i) const { return b.trailDbls[3 + i]; }
};
template <class Block>
GuiWorkUnit(Block&) -> GuiWorkUnit<Block>;

// The stock built from another shape by guiConvertToWrk: the shape, and the work in ints[1].
template <class Block>
struct GuiConvertToWork {
    Block& b;
    auto& work() const { return b.ints[1]; }
};
template <class Block>
GuiConvertToWork(Block&) -> GuiConvertToWork<Block>;

// The stock size of guiAutoCalcWorkSize: the shape code in, its values and place out.
template <class Block>
struct GuiAutoWorkSize {
    Block& b;
    auto& place(int i) const { return b.trailDbls[i]; }
};
template <class Block>
GuiAutoWorkSize(Block&) -> GuiAutoWorkSize<Block>;

// A work file's information of guiLoadModelInfo, each part given only by the stock model
// that reads it (its count set): the tile stock's density (ints 1), the grid's precision
// and memory need in megabytes (dbls 2), and the file's box (points 2).
template <class Block>
struct GuiWorkFileInfo {
    Block& b;
    auto& density() const { return b.ints[0]; }
    auto& precision() const { return b.dbls[0]; }
    auto& memoryNeed() const { return b.dbls[1]; }
};
template <class Block>
GuiWorkFileInfo(Block&) -> GuiWorkFileInfo<Block>;

// The work edit of guiInitWorkEdit: the work in, its shape code and lathe setting out.
template <class Block>
struct GuiWorkEdit {
    Block& b;
    auto& work() const { return b.ints[0]; }      // in
    auto& shapeCode() const { return b.ints[0]; } // out, over the work
    auto& lathe() const { return b.flags[0]; }
};
template <class Block>
GuiWorkEdit(Block&) -> GuiWorkEdit<Block>;

// A sample of the library walk (guiGetNextSampleWJ): its id and name; guiGetSampleWJ gives
// its shape.
template <class Block>
struct GuiSampleEntry {
    Block& b;
    auto& id() const { return b.texts[0]; }
    auto& name() const { return b.texts[1]; }
};
template <class Block>
GuiSampleEntry(Block&) -> GuiSampleEntry<Block>;

// A work-coordinate entry of guiGet/SetWorkCoordData and guiGet/SetWorkCoordOffset, per
// machine axis i.
template <class Block>
struct GuiWorkCoordEntry {
    Block& b;
    auto& axisKind(int i) const { return b.ints[i]; }
    auto& additionalAxis(int i) const { return b.flags[i]; }
    auto& axisLetter(int i) const { return b.texts[i][0]; }
    auto& axisInternalCode(int i) const { return b.ints[10 + i]; }
    auto& name() const { return b.texts[0]; } // get only, over the first axis letter
    auto& value(int i) const { return b.dbls[i]; }
};
template <class Block>
GuiWorkCoordEntry(Block&) -> GuiWorkCoordEntry<Block>;

// The rotation centres of the rotary axes (guiGet/SetAxisCenter).
template <class Block>
struct GuiAxisCentres {
    Block& b;
    auto& value(int i) const { return b.dbls[i]; } // A.y, A.z, B.x, B.z, C.x, C.y, A.x, B.y, C.z
};
template <class Block>
GuiAxisCentres(Block&) -> GuiAxisCentres<Block>;

// The Z-height matching settings (guiGet/SetMeasureCollate).
template <class Block>
struct GuiMeasureCollate {
    Block& b;
    auto& outTolerance() const { return b.dbls[0]; }
    auto& inTolerance() const { return b.dbls[1]; }
    auto& column(int i) const { return b.ints[i]; } // X, Y and Z counted from 1
    auto& delimiter() const { return b.texts[0]; }
};
template <class Block>
GuiMeasureCollate(Block&) -> GuiMeasureCollate<Block>;

// The progress of a long stock operation (guiInitProgressWJ).
template <class Block>
struct GuiStockProgress {
    Block& b;
    auto& shown() const { return b.flags[0]; }
    auto& cancellable() const { return b.flags[1]; }
    auto& operation() const { return b.ints[0]; }
};
template <class Block>
GuiStockProgress(Block&) -> GuiStockProgress<Block>;

// The shape kinds a shape chooser leaves out: their codes, counted by the integer count, and
// flag 0 = 1 for a turning set-up.
template <class Block>
struct GuiExcludedShapes {
    Block& b;
    auto& code(int i) const { return b.ints[i]; }
    auto& turning() const { return b.flags[0]; }
};
template <class Block>
GuiExcludedShapes(Block&) -> GuiExcludedShapes<Block>;

// The offsets of a work-coordinate entry (guiGet/SetWorkCoordOffset, ...OffsetOld,
// ...FixtureOffset): the offsets, and of the fixture set its flag.
template <class Block>
struct GuiWorkCoordOffsets {
    Block& b;
    auto& offset(int i) const { return b.dbls[i]; }
    auto& fixtureFlag() const { return b.ints[0]; }
};
template <class Block>
GuiWorkCoordOffsets(Block&) -> GuiWorkCoordOffsets<Block>;

// A work's name (guiGetWorkName).
template <class Block>
struct GuiWorkName {
    Block& b;
    auto& work() const { return b.ints[0]; }
    auto& name() const { return b.texts[0]; }
};
template <class Block>
GuiWorkName(Block&) -> GuiWorkName<Block>;

// The edited work's properties (guiPropertyWorkEdit): the work in; out the offset that moves
// it to the origin, a box's or bar's sizes, and a grid's kind (3 or 5) and memory in MB.
template <class Block>
struct GuiWorkEditProperties {
    Block& b;
    auto& work() const { return b.ints[0]; }
    auto& offset(int i) const { return b.trailDbls[i]; }
    auto& boxWidth() const { return b.dbls[0]; }
    auto& boxDepth() const { return b.dbls[1]; }
    auto& boxHeight() const { return b.dbls[4]; }
    auto& barLength() const { return b.dbls[1]; }
    auto& barDiameter() const { return b.dbls[5]; }
    auto& memoryMB() const { return b.ints[0]; }
    auto& gridKind() const { return b.ints[1]; }
};
template <class Block>
GuiWorkEditProperties(Block&) -> GuiWorkEditProperties<Block>;

// The middle of an edited work's top (top 1) or bottom face (guiCalcCenterPosWorkEdit).
template <class Block>
struct GuiWorkFaceCentre {
    Block& b;
    auto& work() const { return b.ints[0]; }
    auto& top() const { return b.flags[0]; }
    txpos centre() const { return GuiPackPoints{b}.get(0); }
};
template <class Block>
GuiWorkFaceCentre(Block&) -> GuiWorkFaceCentre<Block>;
