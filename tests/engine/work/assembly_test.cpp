// Work 0's grid assembled from parts through the assembly dialog's calls, then cut by a run.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "gridstock/grid_cut3.h"
#include "gridstock/grid_work_file.h"
#include "engine/work/small_grid_fixture.h"
#include "gui_assembly.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "gui_view.h"
#include "plat_draw_surface.h"
#include "work/assembly.h"
#include "work/assembly_list.h"
#include "work/work_build.h"
#include "work/work_cut.h"
#include "gridstock/z_match.h"
#include "plat_text.h"
#include "sl_facets.h"

namespace {

std::vector<long> messageCodes()
{
    std::vector<long> codes;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        codes.push_back(n->msg.code);
    return codes;
}

// The stock's top in program coordinates: the grid keeps heights in the frame of work 0,
// which stands at z -10.
double topAt(double x, double y) { return grdStockHeightAt(x, y) - 10; }

constexpr long kPreviewSize = 200;

// A preview frame drawn anew: how many pixels are mostly red and mostly green, and where the
// two colours lie on average (x from the left).
struct Frame {
    long red = 0, green = 0;
    double redMeanX = 0, greenMeanX = 0;
};

Frame drawnFrame(long number, PlatDrawSurface& surface)
{
    EXPECT_EQ(guiDrawTxView(number), 0);
    std::vector<uint8_t> rgba(size_t{kPreviewSize} * kPreviewSize * 4);
    {
        CEngineLockGuard lock;
        EXPECT_TRUE(surface.MakeCurrent());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kPreviewSize, kPreviewSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        surface.Done();
    }
    Frame f;
    for (size_t k = 0; k < rgba.size(); k += 4) {
        const int r = rgba[k], g = rgba[k + 1], b = rgba[k + 2];
        const double x = static_cast<double>((k / 4) % kPreviewSize);
        if (r > 2 * (g + b) && r > 20)
            ++f.red, f.redMeanX += x;
        else if (g > 2 * (r + b) && g > 20)
            ++f.green, f.greenMeanX += x;
    }
    f.redMeanX = f.red ? f.redMeanX / f.red : 0;
    f.greenMeanX = f.green ? f.greenMeanX / f.green : 0;
    return f;
}

class Assembly : public SmallGridRun {
protected:
    void SetUp() override
    {
        SmallGridRun::SetUp();
        buildBox(0.5); // 50 x 50 x 10 under the program's zero
    }
    void TearDown() override
    {
        guiTermAssem();
        for (int type : {kAssemblyListWork, kAssemblyListJig}) {
            block_ = {};
            block_.ints[0] = type;
            guiInitAssem(&block_);
            while (!assemCurrentList().empty())
                guiDeleteListAssem(0);
            guiTermAssem();
        }
        SmallGridRun::TearDown();
    }
    long init(int type)
    {
        block_ = {};
        block_.ints[0] = type;
        return guiInitAssem(&block_);
    }
    // Appends a box of the kind with its size and position.
    long addBox(uint8_t kind, txpos size, txpos at, const wchar_t* name = L"")
    {
        block_ = {};
        std::wcsncpy(block_.texts[0], name, kGuiTextChars - 1);
        block_.flags[0] = 0x01 | 0x02 | 0x04;
        block_.ints[1] = kAssemblyShapeBox;
        block_.ints[2] = kind;
        block_.dbls[0] = size.x;
        block_.dbls[1] = size.y;
        block_.dbls[4] = size.z;
        block_.trailDbls[0] = at.x;
        block_.trailDbls[1] = at.y;
        block_.trailDbls[2] = at.z;
        return guiSetListAssem(&block_);
    }
    // Work 0 assembled with one jig box and saved under the name: the path, empty on failure.
    std::wstring savedWithJig(txpos size, txpos at, const wchar_t* name, const wchar_t* label = L"")
    {
        if (init(kAssemblyListJig) != 0 || addBox(kAssemblyJigPart, size, at, label) != 0 || guiGoAssem() != 0)
            return L"";
        guiTermAssem();
        const std::wstring file = tempFolder_ + name;
        return wrkSaveWorkFile(0, 0, file.c_str(), 0) == 0 ? file : L"";
    }
    // The program through the run driver, from its reset.
    void runProgram(const std::string& text)
    {
        ASSERT_EQ(prgOpenProgram(writeFile(text).c_str()), 0);
        treset_sw(0);
        contexec();
    }
    tagGUIPackParams block_{};
};

TEST_F(Assembly, AWorkPartAddsMaterialThatARunCuts)
{
    ASSERT_EQ(init(kAssemblyListWork), 0);
    // a 20-wide block beside the box, 5 high from the box's bottom
    ASSERT_EQ(addBox(kAssemblyWorkPart, {20, 50, 5}, {50, 0, -10}), 0);
    ASSERT_EQ(guiGoAssem(), 0);
    const GridStock& g = grdModel();
    EXPECT_NEAR(g.maxx - g.originX, 70, 0.5 + 1e-9);
    EXPECT_NEAR(topAt(25, 25), 0, 1e-2);
    EXPECT_NEAR(topAt(60, 25), -5, 1e-2);

    // the reset keeps the assembled grid: the run cuts the added block too
    loadTools("T1 FLAT 6 50 20 1\n");
    runProgram("G90 G54 T1 M06\nG00 X60. Y-10. Z5.\nG01 Z-7. F500.\nY60.\nG00 Z5.\nM30\n");
    EXPECT_NEAR(topAt(60, 25), -7, 1e-2);
    EXPECT_NEAR(topAt(25, 25), 0, 1e-2);
}

// A work loaded from its file keeps its cut cells through the assembly: the file is merged
// into the grid laid over the parts, its heights taken into the new height units; a file
// cell below an assembled one leaves the part's cell.
TEST_F(Assembly, AWorkFromItsFileKeepsItsCutCells)
{
    loadTools("T1 FLAT 6 50 20 1\n");
    runProgram("G90 G54 T1 M06\nG00 X25. Y-10. Z5.\nG01 Z-3. F500.\nY60.\nG00 Z5.\nM30\n");
    ASSERT_NEAR(topAt(25, 25), -3, 1e-2);
    const std::wstring file = tempFolder_ + L"slotted.wrk";
    ASSERT_EQ(wrkSaveWorkFile(0, 0, file.c_str(), 0), 0);
    ASSERT_EQ(wrkLoadWorkFile(0, file.c_str()), 0);

    ASSERT_EQ(init(kAssemblyListWork), 0);
    ASSERT_EQ(addBox(kAssemblyWorkPart, {20, 50, 5}, {50, 0, -10}), 0); // beside the work
    ASSERT_EQ(addBox(kAssemblyWorkPart, {10, 50, 15}, {35, 0, -10}), 0); // over it, 5 above its top
    ASSERT_EQ(guiGoAssem(), 0);
    EXPECT_NEAR(grdModel().maxz - grdModel().originZ, 15, 1e-9);
    EXPECT_NEAR(topAt(25, 25), -3, 1e-2) << "the slot the file holds";
    EXPECT_NEAR(topAt(10, 25), 0, 1e-2);
    EXPECT_NEAR(topAt(60, 25), -5, 1e-2);
    EXPECT_NEAR(topAt(40, 25), 5, 1e-2) << "the part stands above the file's cells";
}

// A work file opened alone, over a work whose shape and pitch were never set (the default
// box, a finer pitch): the assembly lays its grid over the stock the file holds, at the
// file's pitch, so that no stock appears beside it and its cells merge where they lie.
TEST_F(Assembly, AWorkOpenedFromItsFileAloneKeepsItsOwnExtent)
{
    tagWrkJigInterface r = boxRecord(0, 60, 40, 10);
    r.pos = txpos{0, 0, -10};
    r.prec = 0.5;
    ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
    ASSERT_EQ(wrkBuildWorks(0, 1), 0);
    const std::wstring file = tempFolder_ + L"narrow.wrk";
    ASSERT_EQ(wrkSaveWorkFile(0, 0, file.c_str(), 0), 0);
    const auto openAlone = [&](const std::wstring& path) {
        tagWrkJigInterface fresh{};
        wrkDefaultWorkParam(&fresh);
        fresh.id = 0;
        fresh.pos = txpos{0, 0, -10};
        ASSERT_EQ(wrkSetWorkParam(0, &fresh), 0);
        ASSERT_GT(std::fabs(wrkFindWork(0)->shape.prec - 0.5), 0.1) << "the work asks for another pitch";
        ASSERT_EQ(wrkLoadWorkFile(0, path.c_str()), 0);
    };
    openAlone(file);
    ASSERT_NEAR(grdModel().maxy - grdModel().originY, 40, 0.5 + 1e-9);

    ASSERT_EQ(init(kAssemblyListWork), 0);
    ASSERT_EQ(addBox(kAssemblyWorkPart, {20, 10, 15}, {0, 0, -10}), 0);
    ASSERT_EQ(guiGoAssem(), 0);
    const GridStock& g = grdModel();
    EXPECT_NEAR(g.maxx - g.originX, 60, 0.5 + 1e-9);
    EXPECT_NEAR(g.maxy - g.originY, 40, 0.5 + 1e-9);
    EXPECT_NEAR(topAt(30, 20), 0, 1e-2) << "the file's cell";
    EXPECT_NEAR(topAt(5, 5), 5, 1e-2) << "the part above the file's cells";
    guiTermAssem();

    // a file with a jig part, opened alone, is laid out over its own stock and the jig
    const std::wstring jigged = savedWithJig({10, 40, 12}, {60, 0, -10}, L"narrow_jig.wrk");
    ASSERT_FALSE(jigged.empty());
    openAlone(jigged);
    EXPECT_NEAR(g.maxx - g.originX, 70, 0.5 + 1e-9);
    EXPECT_NEAR(g.maxy - g.originY, 40, 0.5 + 1e-9);
    EXPECT_NEAR(topAt(30, 20), 0, 1e-2);
    EXPECT_NEAR(topAt(65, 20), 2, 1e-2) << "the jig";
}

// A work file that can no longer be merged fails the assembly with its code.
TEST_F(Assembly, AWorkFileThatCannotBeMergedFailsTheAssembly)
{
    const std::wstring file = tempFolder_ + L"whole.wrk";
    ASSERT_EQ(wrkSaveWorkFile(0, 0, file.c_str(), 0), 0);
    std::string bytes;
    {
        std::FILE* f = std::fopen(platToUtf8(file).c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    const struct {
        const char* name;
        size_t keep;
        long code;
    } cases[] = {
        {"header only", 128 + 1120, -1700},
        {"half the cells", 128 + 1120 + (bytes.size() - 128 - 1120) / 2, -1700},
        {"empty", 0, -1700},
    };
    const auto rewrite = [&](size_t keep) {
        std::FILE* f = std::fopen(platToUtf8(file).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, keep, f);
        std::fclose(f);
    };
    for (const auto& c : cases) {
        rewrite(bytes.size());
        ASSERT_EQ(wrkLoadWorkFile(0, file.c_str()), 0) << c.name;
        rewrite(c.keep);
        ASSERT_EQ(init(kAssemblyListWork), 0) << c.name;
        ASSERT_EQ(addBox(kAssemblyWorkPart, {20, 50, 5}, {50, 0, -10}), 0) << c.name;
        EXPECT_EQ(guiGoAssem(), c.code) << c.name;
        const std::vector<long> codes = messageCodes();
        EXPECT_NE(std::find(codes.begin(), codes.end(), -3912), codes.end()) << c.name;
        guiTermAssem();
        ASSERT_EQ(init(kAssemblyListWork), 0);
        while (!assemCurrentList().empty())
            guiDeleteListAssem(0);
        guiTermAssem();
    }
}

TEST_F(Assembly, JigPartsAddNoMaterialAndGoToTheWorkFile)
{
    ASSERT_EQ(init(kAssemblyListJig), 0);
    ASSERT_EQ(addBox(kAssemblyJigPart, {10, 10, 10}, {60, 0, -10}), 0);
    ASSERT_EQ(guiGoAssem(), 0);
    EXPECT_NEAR(grdModel().maxx - grdModel().originX, 50, 0.5 + 1e-9) << "the grid lies over the base stock alone";
    ASSERT_EQ(wrkAssemblyCount(), 1u);
    const AssemblyItem* kept = wrkAssemblyItemAt(0);
    EXPECT_EQ(kept->kind, kAssemblyJigPart);
    EXPECT_DOUBLE_EQ(kept->position[0], 60); // relative to the work at (0, 0, -10)
    EXPECT_DOUBLE_EQ(kept->position[2], 0);

    // the next jig edit starts from the work file's parts, placed at the work again
    guiTermAssem();
    ASSERT_EQ(init(kAssemblyListJig), 0);
    ASSERT_EQ(assemCurrentList().size(), 1u);
    EXPECT_DOUBLE_EQ(assemCurrentList()[0]->item.position[2], -10);
    EXPECT_NE(assemCurrentList()[0]->facets, nullptr) << "the edit builds the items' facets";

    // an empty jig assembly empties the work file's list
    guiDeleteListAssem(0);
    EXPECT_EQ(guiGoAssem(), 0);
    EXPECT_EQ(wrkAssemblyCount(), 0u);
}

// Loading a work file that keeps jig parts lays the grid over the work and its jigs again,
// the jigs as protected cells; saving it keeps only the work's own cells, so a load of the
// saved file gives the same grid.
TEST_F(Assembly, LoadingAWorkFileWithJigsPutsThemBackAsProtectedCells)
{
    const std::wstring file = savedWithJig({10, 50, 12}, {60, 0, -10}, L"jigged.wrk", L"clamp");
    ASSERT_FALSE(file.empty());

    const auto cellAt = [](double x, double y) {
        const GridStock& g = grdModel();
        return g.cells[static_cast<size_t>(grdCellY(g, y)) * g.rowLength + grdCellX(g, x)];
    };
    double width = 0;
    for (int load = 0; load < 2; ++load) {
        ASSERT_EQ(wrkLoadWorkFile(0, file.c_str()), 0) << load;
        const GridStock& g = grdModel();
        EXPECT_NEAR(g.maxx - g.originX, 70, 0.5 + 1e-9) << load;
        EXPECT_NEAR(topAt(25, 25), 0, 1e-2) << load;
        EXPECT_NEAR(topAt(65, 25), 2, 1e-2) << load;
        EXPECT_TRUE(cellAt(65, 25).height & kGridProtectedBit) << load;
        EXPECT_FALSE(cellAt(25, 25).height & kGridProtectedBit) << load;
        if (load == 0)
            width = g.maxx - g.originX;
        EXPECT_DOUBLE_EQ(g.maxx - g.originX, width) << load;
        // the save writes the work's own rectangle back under its header, with the parts
        ASSERT_EQ(wrkSaveWorkFile(0, 0, file.c_str(), 0), 0) << load;
    }

    // a run into the jig is a collision that names it; the jig keeps its cells
    const bool savedQueue = msgSwitches().noErrorQueue;
    msgSwitches().noErrorQueue = true;
    loadTools("T1 FLAT 6 50 20 1\n");
    runProgram("G90 G54 T1 M06\nG00 X65. Y25. Z5.\nG01 Z-1. F500.\nG00 Z5.\nM30\n");
    msgSwitches().noErrorQueue = savedQueue;
    std::vector<std::wstring> details;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        if (n->msg.code == kMsgGridProtectedCut)
            details.push_back(n->msg.detail);
    ASSERT_EQ(details.size(), 1u);
    EXPECT_NE(details[0].find(L"clamp"), std::wstring::npos) << platToUtf8(details[0]);
    EXPECT_NEAR(topAt(65, 25), 2, 1e-2);
}

// An ASCII STL box from the origin to (dx, dy, dz), faces facing out.
std::string boxStl(double dx, double dy, double dz)
{
    // corners as bits x, y, z; two triangles a face with their outward normal
    const int faces[6][7] = {{0, 2, 3, 0, 0, 0, -1}, {4, 5, 7, 6, 0, 0, 1}, {0, 1, 5, 4, 0, -1, 0},
                             {2, 6, 7, 3, 0, 1, 0},  {0, 4, 6, 2, -1, 0, 0}, {1, 3, 7, 5, 1, 0, 0}};
    const auto vertex = [&](int c) {
        return "   vertex " + std::to_string(c & 1 ? dx : 0) + " " + std::to_string(c & 2 ? dy : 0) + " " +
               std::to_string(c & 4 ? dz : 0) + "\n";
    };
    std::string text = "solid box\n";
    for (const auto& f : faces)
        for (const int* t : {f, f + 1}) {
            const int corners[3] = {f[0], t[1], t[2]};
            text += " facet normal " + std::to_string(f[4]) + " " + std::to_string(f[5]) + " " + std::to_string(f[6]) +
                    "\n  outer loop\n";
            for (int c : corners)
                text += vertex(c);
            text += "  endloop\n endfacet\n";
        }
    return text + "endsolid box\n";
}

// A jig model's scale, set with its position in the dialog, sizes the model's protected cells,
// and the work file keeps it: a load rebuilds the jig at the same size.
TEST_F(Assembly, AScaledJigModelKeepsItsScaleThroughTheWorkFile)
{
    const std::wstring model = writeFile(boxStl(5, 25, 6), L"jig-");
    ASSERT_EQ(init(kAssemblyListJig), 0);
    block_ = {};
    block_.flags[0] = 0x01 | 0x02 | 0x04;
    block_.ints[1] = kAssemblyShapeCad;
    block_.ints[2] = kAssemblyJigPart;
    std::wcscpy(block_.paths[0], model.c_str());
    std::wcscpy(block_.texts[0], L"vice");
    block_.dbls[0] = 2;
    block_.trailDbls[0] = 60;
    block_.trailDbls[2] = -10;
    ASSERT_EQ(guiSetListAssem(&block_), 0);
    EXPECT_NEAR(assemCurrentList().at(0)->item.sizes[1], 50, 1e-9) << "the sizes are the scaled extents";
    ASSERT_EQ(guiGoAssem(), 0);
    guiTermAssem();
    const std::wstring file = tempFolder_ + L"scaled.wrk";
    ASSERT_EQ(wrkSaveWorkFile(0, 0, file.c_str(), 0), 0);

    ASSERT_EQ(wrkLoadWorkFile(0, file.c_str()), 0);
    const GridStock& g = grdModel();
    EXPECT_NEAR(g.maxx - g.originX, 70, 0.5 + 1e-9);
    // (67.5, 40) lies in the model only at twice its size
    const GridCell3& cell = g.cells[static_cast<size_t>(grdCellY(g, 40)) * g.rowLength + grdCellX(g, 67.5)];
    EXPECT_TRUE(cell.height & kGridProtectedBit);
    EXPECT_NEAR(topAt(67.5, 40), 2, 1e-2);
    ASSERT_EQ(wrkAssemblyCount(), 1u);
    EXPECT_EQ(wrkAssemblyItemAt(0)->scale, 2);

    // the next jig edit shows the scale again
    ASSERT_EQ(init(kAssemblyListJig), 0);
    block_ = {};
    block_.ints[0] = 0;
    ASSERT_EQ(guiGetListAssem(&block_), 1);
    EXPECT_EQ(block_.dbls[0], 2);
    EXPECT_STREQ(block_.texts[0], L"vice");
}

// A stored jig so far away that the grid over the work and the jig would need more than the
// model memory at the work's pitch: the load fails and the work loses its file.
TEST_F(Assembly, AJigTooFarForTheModelMemoryDropsTheWorkFile)
{
    const std::wstring file = savedWithJig({10, 10, 10}, {3000, 3000, -10}, L"far.wrk");
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(wrkLoadGridWork(0, file.c_str(), nullptr, nullptr), kMsgGridNoMemory);
    // the build falls back to the work's shape, as for any work file that cannot be loaded
    EXPECT_EQ(wrkLoadWorkFile(0, file.c_str()), 0);
    EXPECT_EQ(messageCodes(), std::vector<long>{-3909});
    wchar_t kept[kWrkPathChars] = {};
    wrkGetWorkFilePath(0, kept);
    EXPECT_NE(std::wstring(kept), file);
    EXPECT_EQ(wrkAssemblyCount(), 0u);
    // the work's own 50 mm box, not the default shape: the load dropped the file it tried
    EXPECT_NEAR(grdModel().maxx - grdModel().originX, 50, 0.5 + 1e-9);
    EXPECT_NEAR(grdModel().maxy - grdModel().originY, 50, 0.5 + 1e-9);
}

TEST_F(Assembly, AnEmptyWorkAssemblyIsRefused)
{
    ASSERT_EQ(init(kAssemblyListWork), 0);
    const size_t before = messageCodes().size();
    EXPECT_EQ(guiGoAssem(), -9999);
    const std::vector<long> codes = messageCodes();
    ASSERT_EQ(codes.size(), before + 1);
    EXPECT_EQ(codes.back(), -3912);
    EXPECT_NEAR(grdModel().maxx - grdModel().originX, 50, 0.5 + 1e-9) << "the grid is left alone";
}

// The parts are laid into a height grid: an engine without one (the tile stock) refuses both
// assemblies with a cause the user can read, and the grid is left alone.
TEST_F(Assembly, AnEngineWithoutAHeightGridRefusesBothAssembliesInWords)
{
    struct Case {
        int type;
        uint8_t kind;
    } cases[] = {{kAssemblyListWork, kAssemblyWorkPart}, {kAssemblyListJig, kAssemblyJigPart}};
    const int32_t mode = engState().ncEngineModeFlags;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_EQ(init(c.type), 0);
        ASSERT_EQ(addBox(c.kind, {20, 10, 5}, {60, 0, -10}), 0);
        engState().ncEngineModeFlags = kModeTileStock;
        const long result = guiGoAssem();
        engState().ncEngineModeFlags = mode;
        EXPECT_EQ(result, -3913);
        ASSERT_NE(msgList(), nullptr);
        MessageNode* last = msgList()->first;
        while (last && last->next)
            last = last->next;
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->msg.code, -3912);
        ASSERT_NE(last->cause, nullptr);
        EXPECT_EQ(last->cause->code, -3913);
        EXPECT_NE(std::wstring(last->cause->text), L"") << "the cause line has words";
        EXPECT_NEAR(grdModel().maxx - grdModel().originX, 50, 0.5 + 1e-9) << "the grid is left alone";
        guiTermAssem();
    }
}

TEST_F(Assembly, TheListIsReadAndEditedItemByItem)
{
    ASSERT_EQ(init(kAssemblyListWork), 0);
    // a new item alone is a default box and is not built
    block_ = {};
    block_.flags[0] = 0x01;
    block_.ints[2] = kAssemblyWorkPart;
    EXPECT_EQ(guiSetListAssem(&block_), 0);
    EXPECT_EQ(assemCurrentList().at(0)->facets, nullptr);
    // a bar, named, at a position
    block_ = {};
    block_.flags[0] = 0x01 | 0x02 | 0x04;
    block_.ints[1] = kAssemblyShapeBar;
    block_.ints[2] = kAssemblyWorkPart;
    block_.dbls[1] = 30;
    block_.dbls[5] = 12;
    block_.trailDbls[0] = 5;
    std::wcscpy(block_.texts[0], L"bar");
    EXPECT_EQ(guiSetListAssem(&block_), 0);
    EXPECT_NE(assemCurrentList().at(1)->facets, nullptr);

    const struct {
        int32_t shape;
        double values[2]; // doubles 0 and 1 (box) or 1 and 5 (bar)
        int32_t valueCount;
        double x;
        const wchar_t* name;
    } expected[] = {{kAssemblyShapeBox, {100, 100}, 13, 0, L""}, {kAssemblyShapeBar, {30, 12}, 13, 5, L"bar"}};
    guiResetListAssem();
    for (const auto& e : expected) {
        block_ = {};
        block_.ints[0] = -1;
        ASSERT_EQ(guiGetListAssem(&block_), 1);
        EXPECT_EQ(block_.ints[1], e.shape);
        const bool box = e.shape == kAssemblyShapeBox;
        EXPECT_DOUBLE_EQ(block_.dbls[box ? 0 : 1], e.values[0]);
        EXPECT_DOUBLE_EQ(block_.dbls[box ? 1 : 5], e.values[1]);
        EXPECT_EQ(block_.leadInts[2], e.valueCount);
        EXPECT_DOUBLE_EQ(block_.trailDbls[0], e.x);
        EXPECT_STREQ(block_.texts[0], e.name);
    }
    block_ = {};
    block_.ints[0] = -1;
    const tagGUIPackParams untouched = block_;
    EXPECT_EQ(guiGetListAssem(&block_), 0) << "past the last item";
    EXPECT_EQ(std::memcmp(&block_, &untouched, sizeof block_), 0);
    block_.ints[0] = 2;
    EXPECT_EQ(guiGetListAssem(&block_), 0);

    // selection follows the item, not its index
    block_ = {};
    block_.flags[0] = 1;
    block_.ints[0] = 1;
    guiSelectedListAssem(&block_);
    guiDeleteListAssem(0);
    guiDeleteListAssem(5); // no such item
    block_ = {};
    guiSelectedListAssem(&block_);
    EXPECT_EQ(block_.ints[0], 0);
    guiDeleteListAssem(0);
    block_ = {};
    guiSelectedListAssem(&block_);
    EXPECT_EQ(block_.ints[0], 0) << "none selected: the item count";

    // an STL model that cannot be read leaves the item without facets
    block_ = {};
    block_.flags[0] = 0x01 | 0x02;
    block_.ints[1] = kAssemblyShapeCad;
    block_.ints[2] = kAssemblyJigPart;
    std::wcscpy(block_.paths[0], L"/nonexistent/part.stl");
    EXPECT_EQ(guiSetListAssem(&block_), 0);
    EXPECT_EQ(block_.leadInts[4], 1);
    EXPECT_EQ(assemCurrentList().at(0)->facets, nullptr);
    block_ = {};
    block_.ints[0] = 0;
    ASSERT_EQ(guiGetListAssem(&block_), 1);
    EXPECT_STREQ(block_.paths[0], L"/nonexistent/part.stl");
}

// A model part from a work file keeps its turn about Z; its sizes are the turned extents.
TEST_F(Assembly, ATurnedModelPartTakesItsTurnedExtents)
{
    const std::wstring model = writeFile("solid part\n"
                                         " facet normal 0 0 1\n  outer loop\n"
                                         "   vertex 0 0 0\n   vertex 40 0 0\n   vertex 40 10 5\n"
                                         "  endloop\n endfacet\n"
                                         " facet normal 0 0 1\n  outer loop\n"
                                         "   vertex 0 0 0\n   vertex 40 10 5\n   vertex 0 10 5\n"
                                         "  endloop\n endfacet\n"
                                         "endsolid part\n",
                                         L"part-");
    const std::string bytes = platToUtf8(model);
    for (double turn : {0.0, 90.0}) {
        AssemblyEntry e;
        e.item.shape = kAssemblyShapeCad;
        e.item.rotation = turn;
        e.item.position = {100, 0, 0};
        bytes.copy(e.item.path.data(), e.item.path.size() - 1);
        ASSERT_EQ(assemBuildModels(&e), 0) << turn;
        ASSERT_NE(e.facets, nullptr) << turn;
        EXPECT_NEAR(e.item.sizes[0], turn == 0 ? 40 : 10, 1e-9) << turn;
        EXPECT_NEAR(e.item.sizes[1], turn == 0 ? 10 : 40, 1e-9) << turn;
        EXPECT_NEAR(e.item.sizes[2], 5, 1e-9) << turn;
        txpos min, max;
        ASSERT_EQ(slGetMinMaxFacets(&min, &max, e.facets), 0);
        // turned by minus its rotation (a quarter turn the other way would start at 90), then moved
        EXPECT_NEAR(min.x, 100, 1e-9) << turn;
    }
}

TEST_F(Assembly, TheWorkAssemblyIsKeptBetweenEdits)
{
    ASSERT_EQ(init(kAssemblyListWork), 0);
    ASSERT_EQ(addBox(kAssemblyWorkPart, {10, 10, 10}, {0, 0, 0}), 0);
    guiTermAssem();
    EXPECT_TRUE(assemCurrentList().empty());
    ASSERT_EQ(init(kAssemblyListWork), 0);
    ASSERT_EQ(assemCurrentList().size(), 1u);
    EXPECT_NE(assemCurrentList()[0]->facets, nullptr);
    guiTermAssem();
    ASSERT_EQ(init(kAssemblyListJig), 0);
    EXPECT_TRUE(assemCurrentList().empty()) << "each type keeps its own list";
}

// The assembly dialog's preview (kind 32768) shows the edited list's items and a click picks
// one: the picked item is drawn in the highlight colour (red), the others in the item colour
// (green), and the picked item is the list's selected item.
TEST_F(Assembly, ThePreviewShowsTheItemsAndAClickPicksOne)
{
    ASSERT_EQ(init(kAssemblyListWork), 0);
    ASSERT_EQ(addBox(kAssemblyWorkPart, {20, 20, 10}, {80, 0, -10}), 0);
    ASSERT_EQ(addBox(kAssemblyWorkPart, {20, 20, 10}, {-60, 0, -10}), 0);
    std::string error;
    const std::unique_ptr<PlatDrawSurface> surface = platCreatePbufferSurface(kPreviewSize, kPreviewSize, &error);
    if (!surface)
        GTEST_SKIP() << "no headless GL context here: " << error;
    const long number = guiInitPreview(nullptr, surface.get(), 32768, kPreviewSize, kPreviewSize, nullptr);
    ASSERT_GE(number, 6);
    ASSERT_EQ(guiSetPlaneTxView(number, 1), 0); // along -Y: x to the right
    ASSERT_EQ(guiSetMinMaxPreview(number, 0, 32768, 1), 0);
    // the window points of the two items' centres, y from the top as a click gives it
    std::array<std::array<long, 2>, 2> at{};
    const txpos centres[] = {{90, 10, -5}, {-50, 10, -5}};
    for (size_t i = 0; i < 2; ++i) {
        double w[3] = {};
        ASSERT_EQ(viewProjectPoint(number, centres[i], w), 0);
        at[i] = {static_cast<long>(w[0]), kPreviewSize - static_cast<long>(w[1])};
    }
    const auto selected = [this] {
        block_ = {};
        guiSelectedListAssem(&block_);
        return block_.ints[0];
    };
    const Frame plain = drawnFrame(number, *surface);
    EXPECT_EQ(plain.red, 0);
    EXPECT_GT(plain.green, 0);
    EXPECT_EQ(selected(), 2) << "nothing picked yet";

    EXPECT_EQ(guiPickTxView(number, 0x10000, at[1][0], at[1][1]), 1);
    EXPECT_EQ(selected(), 1);
    Frame picked = drawnFrame(number, *surface);
    EXPECT_GT(picked.red, 0);
    EXPECT_LT(picked.redMeanX, kPreviewSize / 2) << "the item on the left is highlighted";
    EXPECT_GT(picked.greenMeanX, kPreviewSize / 2) << "the other keeps the item colour";

    EXPECT_EQ(guiPickTxView(number, 0x10000, at[0][0], at[0][1]), 1);
    EXPECT_EQ(selected(), 0);
    picked = drawnFrame(number, *surface);
    EXPECT_GT(picked.redMeanX, kPreviewSize / 2);

    EXPECT_EQ(guiPickTxView(number, 0x10000, 2, 2), 0);
    EXPECT_EQ(selected(), 2) << "a click beside every item clears the pick";
    EXPECT_EQ(drawnFrame(number, *surface).red, 0);
    EXPECT_EQ(guiTermPreview(number, 32768), 0);
}
} // namespace
