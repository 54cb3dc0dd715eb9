// OpenCASCADE's IGES reader as the judge of the section's IGES file: it reads the file of
// the cut stock's section and finds every point entity with its coordinates.
#include <gtest/gtest.h>

#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESGeom_Point.hxx>
#include <gp_Pnt.hxx>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/gridstock/grid_run_fixture.h"
#include "gui_section.h"
#include "plat_text.h"

namespace {

using GridSectionIges = GridRunFixture;

TEST_F(GridSectionIges, TheReaderLoadsEveryPoint)
{
    loadTools("T1 FLAT 6 50 20 1\n");
    buildBox(0.2);
    ASSERT_EQ(prgOpenProgram(writeFile("G90 G17 G54 T1 M06\nG00 X25. Y10. Z5.\nG01 Z-3. F500.\nY40.\nG00 Z50.\nM30\n").c_str()),
              0);
    treset_sw(0);
    contexec();
    const std::wstring path = tempFolder_ + L"section.igs";
    files_.push_back(path);
    tagGUIPackParams block{};
    guiGetSectionInfo(&block);
    block.ints[0] = 5;
    block.ints[1] = 1;
    const double line[6] = {0, 25, 0, 50, 25, 0};
    std::copy(line, line + 6, block.trailDbls);
    std::wcsncpy(block.paths[0], path.c_str(), kGuiPathChars - 1);
    guiSetSectionInfo(&block);
    const long count = guiCalcSectionInfo();
    ASSERT_GT(count, 50);

    IGESControl_Reader reader;
    ASSERT_EQ(reader.ReadFile(platToUtf8(path).c_str()), IFSelect_RetDone);
    const Handle(IGESData_IGESModel) model = reader.IGESModel();
    ASSERT_FALSE(model.IsNull());
    ASSERT_EQ(model->NbEntities(), count);
    double lowest = 1e9;
    for (int i = 1; i <= model->NbEntities(); ++i) {
        const Handle(IGESGeom_Point) point = Handle(IGESGeom_Point)::DownCast(model->Entity(i));
        ASSERT_FALSE(point.IsNull()) << i;
        EXPECT_NEAR(point->Value().Y(), 25, 1e-9);
        if (point->Value().X() > 23 && point->Value().X() < 27)
            lowest = std::min(lowest, point->Value().Z());
    }
    // across the slot: its floor where the program cut it, Z-3 (the box's top stands at the
    // program's zero)
    EXPECT_NEAR(lowest, -3, 2e-3);
}

} // namespace
