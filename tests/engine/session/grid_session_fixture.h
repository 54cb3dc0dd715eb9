// A started engine in the 3-axis grid edition with the fixture machine, cutting switched on
// and a box stock as work 0; programs are opened as the user opens them and run through the
// run driver.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/gridstock/grid_run_fixture.h"
#include "engine/gridstock/grid_shapes.h"
#include "gridstock/grid_work_file.h"

// The 3-axis grid model as bytes: its header record (without a date) and its cells.
inline std::string gridStockBytes()
{
    const GridStock& g = grdModel();
    const GridHeaderBytes header = grdSerialiseHeader(g, "");
    std::string bytes(reinterpret_cast<const char*>(header.data()), header.size());
    bytes.append(reinterpret_cast<const char*>(g.cells.data()), g.cells.size() * sizeof(GridCell3));
    return bytes;
}

class GridSession : public GridRunFixture {
protected:
    // Writes the program under its file name in the test folder and opens it as the user does.
    std::wstring openProgram(const std::wstring& name, const std::string& text)
    {
        const std::wstring path = tempFolder_ + name;
        writeBytes(path, text);
        files_.push_back(path);
        EXPECT_EQ(guiFileOpenNc(0, 0, path.c_str()), 0);
        return path;
    }
    // Steps the opened program block by block to its end, calling after(block) after each.
    template <class After>
    void stepToEnd(After after)
    {
        treset_sw(0);
        for (int block = 0; block < 1000 && !engRunState().mainProgramEnded; ++block) {
            blockexec();
            after(block);
        }
        ASSERT_TRUE(engRunState().mainProgramEnded);
    }
};

// Two tools: a slot with a 6 mm mill, then a pocket pass with a 10 mm mill.
constexpr const char* kTwoToolProgram = "O1234\nG90 G17 G54 T1 M06\nG00 X10. Y8. Z5.\nG01 Z-2. F200.\nX40.\nG00 Z5.\n"
                                        "T2 M06\nG00 X20. Y20.\nG01 Z-3.\nX30.\nY40.\nX20.\nG00 Z50.\nM30\n";
constexpr const char* kTwoTools = "T1 FLAT 6 50 20 1\nT2 FLAT 10 50 20 2\n";
