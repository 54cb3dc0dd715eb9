// The turning example end to end in the turning edition: the lathe's definition, the
// turning tools and a Ø60 x 100 bar, the program that faces 1 mm and turns Ø50 over 60 mm
// run with contexec, the removed volume held against the bar's dimensions, and the turned
// stock's work file written, read back and written again.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <sys/wait.h>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "analysis/cut_graph.h"
#include "core/program_text.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_view.h"
#include "sl_angle.h"
#include "view/pick_list.h"
#include "gui_work.h"
#include "plat_draw_surface.h"
#include "plat_text.h"
#include "view/view_measure.h"
#include "drawing/view_postures.h"
#include "support/scratch_folder.h"
#include "tools/tool_files.h"
#include "tilestock/turn_centre_cut.h"
#include "sl_facets.h"
#include "sl_brep.h"
#include "sl_rvl.h"
#include "sl_view.h"
#include "txl_tcstock.h"
#include "tilestock/turn_slots.h"
#include "work/work_cut.h"
#include "motion/mof_records.h"
#include "session/vm_jig_check.h"
#include "work/work_units.h"
#include "gui_vm.h"
#include "motion/vm_link.h"
#include "vml_machine.h"

namespace {

// The bar and the program of examples/lathe_turn.*: the bar from Z-200 to its end face at
// Z-100, faced to Z-101, then turned from radius 30 to 25 over Z-101 .. Z-161.
constexpr double kBarRadius = 30, kBarLength = 100, kFaceDepth = 1;
constexpr double kTurnedRadius = 25, kTurnedLength = 60;

std::wstring example(const char* name) { return platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/" + name); }

// The material the 95-degree edge leaves in the shoulder's corner: the 5-degree wedge
// between the radii, revolved.
double shoulderWedge(double r0, double r1)
{
    auto f = [r0](double r) { return r * r * r / 3 - r0 * r * r / 2; };
    return 2 * kPi * std::tan(5 * kPi / 180) * (f(r1) - f(r0));
}

std::string reportedErrors()
{
    std::string out;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        if (n->msg.code < 0)
            out += std::to_string(n->msg.code) + " " + platToUtf8(n->msg.text) + "\n";
    return out;
}

double stockVolume()
{
    double volume = -1;
    wrkTurnStockVolume(&volume, nullptr, nullptr);
    return volume;
}

class LatheTurnRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        tagGUIPackParams params{};
        params.flags[kFlagDravik] = 1;
        ASSERT_EQ(guiInitParamFields(params), 0);
        guiSetAppDataPath(scratch_.folder().c_str());
        ASSERT_EQ(guiInitDll(1), 0);
        mofSetRecordCapacity(kMofRecordCopyCapacity);
        tagGUIPackParams simulation{};
        simulation.ints[0] = static_cast<int32_t>(kSimCutting | extraSwitches());
        simulation.ints[1] = simulation.ints[0];
        ASSERT_EQ(guiSetSimSetting(1, &simulation, false), 0);
        ASSERT_EQ(guiFileOpenMch(machine().c_str()), 0);
        ASSERT_EQ(toolLoadTolFile(0, tools().c_str(), 0), 0);
        ASSERT_EQ(guiBatchSetLoadBarMaterial(0, 2 * kBarRadius, kBarLength, 1, txpos{0, 0, -2 * kBarLength}, 0,
                                             txpos{}),
                  0)
            << reportedErrors();
        if (accountCutVolume()) {
            ASSERT_EQ(guiBatchSetCutVolume(1), 0);
        }
        before_ = stockVolume();
        beforeRun();
        ASSERT_EQ(prgOpenProgram(program().c_str()), 0);
        treset_sw(0);
        contexec();
        after_ = stockVolume();
    }
    void TearDown() override { guiTermDll(); }
    virtual bool accountCutVolume() const { return false; }
    virtual void beforeRun() {}
    virtual uint32_t extraSwitches() const { return 0; }
    virtual std::wstring machine() const { return example("lathe_turn.mch"); }
    virtual std::wstring tools() const { return example("lathe_turn.tol"); }
    virtual std::wstring program() const { return example("lathe_turn.nc"); }

    const TempFolder scratch_{"lathe-turn-"};
    double before_ = 0, after_ = 0;
};

TEST_F(LatheTurnRun, RemovesTheFacedEndAndTheTurnedLength)
{
    EXPECT_EQ(engState().ncEngineModeFlags, kModeTurning);
    EXPECT_NEAR(before_, kPi * kBarRadius * kBarRadius * kBarLength, 1.0);
    const double faced = kPi * kBarRadius * kBarRadius * kFaceDepth;
    const double turned = kPi * (kBarRadius * kBarRadius - kTurnedRadius * kTurnedRadius) * kTurnedLength;
    const double expected = faced + turned - shoulderWedge(kTurnedRadius, kBarRadius);
    EXPECT_NEAR(before_ - after_, expected, expected * 0.005) << reportedErrors();
}

TEST_F(LatheTurnRun, WorkFileCarriesTheTurningHeaderAndReadsBackToTheSameBytes)
{
    const std::wstring first = scratch_.folder() + L"turned.wrk", second = scratch_.folder() + L"again.wrk";
    ASSERT_EQ(wrkSaveWorkFile(0, 0, first.c_str(), 1), 0) << reportedErrors();
    const std::string bytes = readBytes(first);
    for (const char* word : {"TARVEX_FILE_HEADER", "Dravik", "27.0", "WORK_FILE1"})
        EXPECT_NE(bytes.substr(0, 128).find(word), std::string::npos) << word;

    ASSERT_EQ(wrkTurnLoadStock(0, first.c_str(), nullptr, nullptr), 0);
    EXPECT_NEAR(stockVolume(), after_, 1e-6);
    ASSERT_EQ(wrkSaveWorkFile(0, 0, second.c_str(), 1), 0);
    EXPECT_TRUE(readBytes(second) == bytes);
}

// The turned stock as DXF, as the window's save as DXF writes it: read back by ezdxf (an
// independent DXF reader), the profile and its mirror image close around the axis and,
// revolved, hold the stock's volume; the 0.8 nose leaves a fillet in the corner of the faced
// end at the axis and in the shoulder's, each drawn about the nose's centre at the end of its
// pass (the drawing's x measured from the bar's far end) and rounding the corner it fills.
// The cut leaves the fillets' pieces 4e-5 outside the nose's circle; each fillet is drawn on
// the circle and meets its lines where they cross it, without a gap.
TEST_F(LatheTurnRun, TheTurnedStockAsDxfIsAClosedProfileOfTheStocksVolume)
{
    const std::wstring dxf = scratch_.folder() + L"turned.dxf";
    ASSERT_EQ(guiFileSaveWrkToDxf(0, dxf.c_str()), 0) << reportedErrors();
    constexpr double kNose = 0.8, kFace = kBarLength - kFaceDepth, kShoulder = kFace - kTurnedLength;
    const auto fillet = [](double x, double y) {
        return " " + std::to_string(x + kNose) + "," + std::to_string(y + kNose) + ",-1,-1";
    };
    const std::string command = std::string(TX_SYSTEM_PYTHON3) + " " + TX_DXF_CHECK_SCRIPT + " --gap=1e-5 " + platToUtf8(dxf) +
                                " " + std::to_string(after_) + fillet(kFace, 0) + fillet(kShoulder, kTurnedRadius);
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << command;

    // a file that cannot be written is a failure in words, naming it
    msgRebuildFilteredList(0);
    const std::wstring nowhere = scratch_.folder() + L"no-such-folder/turned.dxf";
    EXPECT_LT(guiFileSaveWrkToDxf(0, nowhere.c_str()), 0);
    const MessageNode* first = msgList() ? msgList()->first : nullptr;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->msg.code, -3912);
    EXPECT_EQ(std::wstring(first->msg.detail), nowhere);
}

// A view of the turned bar is fitted to the bar where the run left it, Z-200 .. Z-100 about
// the spindle axis, and turns about its middle.
TEST_F(LatheTurnRun, TheFittedViewFramesTheBar)
{
    constexpr int kWidth = 200, kHeight = 150;
    std::string error;
    const std::unique_ptr<PlatDrawSurface> surface = platCreatePbufferSurface(kWidth, kHeight, &error);
    if (!surface)
        GTEST_SKIP() << "no headless GL context here: " << error;
    const long view = guiInitTxView(nullptr, surface.get(), kWidth, kHeight, nullptr);
    ASSERT_GE(view, 0);
    const txpos barMin{-kBarRadius, -kBarRadius, -2 * kBarLength}, barMax{kBarRadius, kBarRadius, -kBarLength};
    for (long plane : {3L, 1L}) {
        SCOPED_TRACE(plane);
        ASSERT_EQ(guiSetPlaneTxView(view, plane), 0);
        const SLview& fitted = *viewSlot(view)->view;
        for (int axis = 0; axis < 3; ++axis) {
            const auto of = [axis](const txpos& p) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; };
            EXPECT_NEAR(of(fitted.rangeMin), of(barMin), 1e-6) << "axis " << axis;
            EXPECT_NEAR(of(fitted.rangeMax), of(barMax), 1e-6) << "axis " << axis;
            EXPECT_NEAR(of(fitted.rotateCentre), (of(barMin) + of(barMax)) / 2, 1e-6) << "axis " << axis;
        }
        for (const txpos& corner : {barMin, barMax}) {
            double window[3] = {};
            ASSERT_EQ(viewProjectPoint(view, corner, window), 0);
            EXPECT_TRUE(window[0] >= -1 && window[0] <= kWidth + 1 && window[1] >= -1 && window[1] <= kHeight + 1)
                << window[0] << ", " << window[1];
        }
    }
    EXPECT_EQ(guiTermTxView(view), 0);
}

// With CUTVOLUME on, each cutting move of the insert records what it removed: the face, the
// turned length and the shoulder's retract, adding up to what the stock lost.
class LatheTurnCutVolume : public LatheTurnRun {
protected:
    bool accountCutVolume() const override { return true; }
};

TEST_F(LatheTurnCutVolume, EveryCuttingMoveRecordsItsRemovedVolume)
{
    EXPECT_EQ(graphRecordCount(), 3u);
    EXPECT_NEAR(graphTotalVolume(), before_ - after_, 0.01 * (before_ - after_));
    EXPECT_NEAR(guiGetRunCutVolume(), before_ - after_, 0.01 * (before_ - after_));
}

// A thread pass (G32, lead 2) on the bar: the elements it makes carry the lead, which the
// stock's drawing shows as the thread's teeth.
class LatheTurnThread : public LatheTurnRun {
protected:
    std::wstring program() const override
    {
        const std::wstring path = scratch_.folder() + L"thread.nc";
        std::FILE* f = std::fopen(platToUtf8(path).c_str(), "wb");
        if (f) {
            std::fputs("O3001\nT0101\nG99 S800 M03\nG00 X59. Z-96.\nG32 Z-130. F2.\nG00 X64.\nZ5.\nM30\n", f);
            std::fclose(f);
        }
        return path;
    }
};

TEST_F(LatheTurnThread, TheThreadPassMarksItsElementsWithTheLead)
{
    EXPECT_GT(before_ - after_, 0) << reportedErrors();
    bool threaded = false;
    for (const tagRvlForms* e = cutTurnCentreStock()->turnRvl->forms; e; e = e->next) {
        double lead = 0;
        std::memcpy(&lead, e->aux.bytes + 4 * sizeof(double), sizeof lead);
        threaded = threaded || lead == 2.0;
    }
    EXPECT_TRUE(threaded);
}

// The OSP contour cycles on the same bar (examples/osp_lathe_bar.*): level roughing and the
// finishing pass over one definition turn it to Ø40 over Z-100 .. Z-130 and Ø50 down to Z-150.
class OspLatheBarRun : public LatheTurnRun {
protected:
    std::wstring machine() const override { return example("osp_lathe.mch"); }
    std::wstring program() const override { return example("osp_lathe_bar.nc"); }
};

// What turning the bar down to radius r1 over l1 and r2 over l2 removes: the insert's nose
// radius 0.8 leaves a fillet in each of the two inside corners.
double twoShoulderVolume(double r1, double l1, double r2, double l2)
{
    const double nose = 0.8, fillet = (1 - kPi / 4) * nose * nose;
    return kPi * ((kBarRadius * kBarRadius - r1 * r1) * l1 + (kBarRadius * kBarRadius - r2 * r2) * l2) -
           2 * kPi * fillet * (r1 + r2);
}

TEST_F(OspLatheBarRun, RoughingAndFinishingLeaveTheShoulders)
{
    const double expected = twoShoulderVolume(20, 30, 25, 20);
    EXPECT_EQ(reportedErrors(), "");
    EXPECT_NEAR(before_ - after_, expected, expected * 0.001);
}

// The same program without its finishing pass: the level roughing alone leaves the finishing
// allowances (U0.4 W0.2) on the shoulders and nothing over the steps of the contour.
class OspLatheBarRoughing : public OspLatheBarRun {
protected:
    std::wstring program() const override
    {
        std::string text;
        {
            std::ifstream in(platToUtf8(example("osp_lathe_bar.nc")), std::ios::binary);
            for (std::string line; std::getline(in, line);)
                if (line.rfind("G87", 0) != 0)
                    text += line + "\n";
        }
        const std::wstring path = scratch_.folder() + L"roughing.nc";
        std::ofstream(platToUtf8(path), std::ios::binary) << text;
        return path;
    }
};

TEST_F(OspLatheBarRoughing, LevelsLeaveTheAllowancesOnly)
{
    // the contour moved by the allowances: radius 20.2 to Z-129.8, radius 25.2 to Z-149.8
    const double expected = twoShoulderVolume(20.2, 29.8, 25.2, 20);
    EXPECT_EQ(reportedErrors(), "");
    EXPECT_NEAR(before_ - after_, expected, expected * 0.001);
}

// Turn-milling (examples/turnmill.*): the bar is faced by the insert, then M60 hands the
// flat end mill D10 the stock's solid form, which it cuts exactly with each move's swept
// volume: a slot 5 deep from X-10 to X10 at Y-15 and a half-ring groove 2 deep of radius 15
// (G03 in XY).
class TurnMillRun : public LatheTurnRun {
protected:
    bool accountCutVolume() const override { return true; }
    std::wstring machine() const override { return example("turnmill.mch"); }
    std::wstring tools() const override { return example("turnmill.tol"); }
    std::wstring program() const override { return example("turnmill.nc"); }

    // What the end mill's records add up to (T4), and the insert's (T1).
    double recordedVolume(int32_t tool) const
    {
        double sum = 0;
        for (const CutGraphRecord& r : graphRecords())
            if (r.tool == tool)
                sum += r.volume;
        return sum;
    }
    const tagBreps* milled() const { return cutTurnCentreStock()->brep; }
};

constexpr double kMillRadius = 5;
// slot: the plunge's disc and 20 along X, 5 deep; groove: the half ring between radii 10 and
// 20 and its two half-disc ends, 2 deep
constexpr double kSlotVolume = 5 * (20 * 2 * kMillRadius + kPi * kMillRadius * kMillRadius);
constexpr double kGrooveVolume = 2 * (kPi * (20 * 20 - 10 * 10) / 2 + kPi * kMillRadius * kMillRadius);

TEST_F(TurnMillRun, TheEndMillCutsTheSolidFormExactly)
{
    EXPECT_EQ(reportedErrors(), "");
    ASSERT_NE(milled(), nullptr);
    // The milled volume is the slot's and the groove's; the tool's solid has 36 sides, so it
    // removes up to 0.5 % less than the round tool would.
    const double expected = kSlotVolume + kGrooveVolume;
    EXPECT_NEAR(recordedVolume(4), expected * (1 - 0.0025), expected * 0.0025);
    EXPECT_NEAR(recordedVolume(1), kPi * kBarRadius * kBarRadius * kFaceDepth, 0.01 * kPi * kBarRadius * kBarRadius);
    // The cut solid stays one closed shell without handles: blind slot and groove.
    EXPECT_EQ(brCHECKtopology(milled()), nullptr);
    int32_t v = 0, e = 0, f = 0;
    for (int32_t i = 0; i < milled()->vcnt; ++i)
        v += milled()->vtbl[i].life & 1;
    for (int32_t i = 0; i < milled()->wcnt; ++i)
        e += milled()->wtbl[i].life & 1;
    for (int32_t i = 0; i < milled()->fcnt; ++i)
        f += milled()->ftbl[i].life & 1;
    EXPECT_EQ(v - e + f, 2);
}

TEST_F(TurnMillRun, TheMilledSolidIsKeptInTheWorkFileAndAsAClosedStl)
{
    const double volume = slVolumeBrep(milled());
    const std::wstring wrk = scratch_.folder() + L"milled.wrk", stl = scratch_.folder() + L"milled.stl";
    ASSERT_EQ(wrkSaveWorkFile(0, 0, wrk.c_str(), 1), 0) << reportedErrors();
    ASSERT_EQ(wrkTurnLoadStock(0, wrk.c_str(), nullptr, nullptr), 0);
    ASSERT_NE(milled(), nullptr);
    EXPECT_NEAR(slVolumeBrep(milled()), volume, 1e-9 * volume);

    // Saved as the window's File > Save as STL saves it with the solid form shown: binary
    // STL, closed when every edge is met once in each direction by the triangles, and
    // holding the solid's volume with its faces turned outwards.
    engStartup().flags[kFlagTurnStockAsBrep] = 1;
    const long saved = guiFileSaveWrkToStl(0, stl.c_str());
    engStartup().flags[kFlagTurnStockAsBrep] = 0;
    ASSERT_EQ(saved, 0) << reportedErrors();
    const std::string bytes = readBytes(stl);
    ASSERT_GE(bytes.size(), 84u);
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, sizeof count);
    ASSERT_EQ(bytes.size(), 84u + 50u * count);
    std::map<std::array<float, 6>, int> edges;
    double enclosed = 0;
    for (uint32_t t = 0; t < count; ++t) {
        float v[9];
        std::memcpy(v, bytes.data() + 84 + 50 * t + 12, sizeof v);
        enclosed += (double{v[0]} * (double{v[4]} * v[8] - double{v[5]} * v[7]) -
                     double{v[1]} * (double{v[3]} * v[8] - double{v[5]} * v[6]) +
                     double{v[2]} * (double{v[3]} * v[7] - double{v[4]} * v[6])) / 6;
        for (int k = 0; k < 3; ++k) {
            const float* a = v + 3 * k;
            const float* b = v + 3 * ((k + 1) % 3);
            ++edges[{a[0], a[1], a[2], b[0], b[1], b[2]}];
            --edges[{b[0], b[1], b[2], a[0], a[1], a[2]}];
        }
    }
    int open = 0;
    for (const auto& [edge, balance] : edges)
        open += balance != 0;
    EXPECT_EQ(open, 0);
    EXPECT_GT(count, 1000u);
    EXPECT_NEAR(enclosed, volume, 1e-4 * volume);
}

// Each GL primitive a drawing pass gives through feedback (GL_3D window coordinates): its
// token, its vertices (three values each) and their count.
void forEachPrimitive(const std::function<void()>& draw,
                      const std::function<void(GLint token, const GLfloat* vertices, GLint count)>& visit)
{
    std::vector<GLfloat> buffer(1 << 22);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    for (GLint i = 0; i < used;) {
        const auto token = static_cast<GLint>(buffer[static_cast<size_t>(i)]);
        GLint vertices = 1;
        if (token == GL_POLYGON_TOKEN)
            vertices = static_cast<GLint>(buffer[static_cast<size_t>(i) + 1]);
        else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
            vertices = 2;
        else if (token != GL_POINT_TOKEN)
            break;
        const GLint first = i + 1 + (token == GL_POLYGON_TOKEN);
        visit(token, &buffer[static_cast<size_t>(first)], vertices);
        i = first + 3 * vertices;
    }
}

// The GL primitives of one kind a slot's drawing pass gives.
int countPrimitives(GLint kind, const std::function<void()>& draw)
{
    int n = 0;
    forEachPrimitive(draw, [&n, kind](GLint token, const GLfloat*, GLint) {
        n += token == kind || (kind == GL_LINE_TOKEN && token == GL_LINE_RESET_TOKEN);
    });
    return n;
}

// A small headless surface made current with an orthographic view of the bar, or null with
// the reason.
std::unique_ptr<PlatDrawSurface> orthoSurface(std::string* error)
{
    std::unique_ptr<PlatDrawSurface> surface = platCreatePbufferSurface(32, 32, error);
    if (!surface || !surface->MakeCurrent())
        return nullptr;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100, 100, -100, 100, -500, 500);
    return surface;
}

// The turning stock's draw slot shows the milled solid when the stock is shown by its solid
// form (start-up flag 41, or the show-colour mode): its live facets, or cut open by the
// section wedge in two passes; otherwise the turned profile.
TEST_F(TurnMillRun, TheDrawSlotShowsTheMilledSolid)
{
    std::string error;
    std::unique_ptr<PlatDrawSurface> surface = orthoSurface(&error);
    if (!surface)
        GTEST_SKIP() << "no headless GL context here: " << error;
    postures view;
    auto polygons = [&view] { return countPrimitives(GL_POLYGON_TOKEN, [&view] { wrkTurnDraw(0, &view, 0); }); };
    const int profile = polygons();
    int facets = 0;
    for (int32_t i = 0; i < milled()->fcnt; ++i)
        facets += milled()->ftbl[i].life & 1;
    engStartup().flags[kFlagTurnStockAsBrep] = 1;
    EXPECT_EQ(polygons(), facets);
    EXPECT_NE(profile, facets);
    tileTurnEngine().sectionEnd = 90;
    EXPECT_GT(polygons(), facets);
    tileTurnEngine().sectionEnd = 0;
    engStartup().flags[kFlagTurnStockAsBrep] = 0;
    // the show-colour mode shows the solid form too
    tileTurnEngine().showColourMode = 1;
    EXPECT_EQ(polygons(), facets);
    tileTurnEngine().showColourMode = 0;
    EXPECT_EQ(polygons(), profile);
    surface->Done();
}

// The draw slot shows the thread pass's elements with their teeth: the threaded stock gives
// more triangles than the same profile with the leads cleared, and a pick pass names the
// profile's quads only, as many as without the thread.
TEST_F(LatheTurnThread, TheDrawSlotShowsTheThreadsTeeth)
{
    std::string error;
    std::unique_ptr<PlatDrawSurface> surface = orthoSurface(&error);
    if (!surface)
        GTEST_SKIP() << "no headless GL context here: " << error;
    postures view;
    auto polygons = [&view](uint32_t flags) {
        return countPrimitives(GL_POLYGON_TOKEN, [&view, flags] { wrkTurnDraw(0, &view, flags); });
    };
    constexpr uint32_t kPickPass = 0x10000;
    const int threaded = polygons(0), pickedThreaded = polygons(kPickPass);
    for (tagRvlForms* e = cutTurnCentreStock()->turnRvl->forms; e; e = e->next)
        std::memset(e->aux.bytes + 4 * sizeof(double), 0, sizeof(double));
    const int plain = polygons(0);
    EXPECT_GT(threaded, plain);
    EXPECT_EQ(pickedThreaded, polygons(kPickPass));
    surface->Done();
}

// The lathe example's run on a hexagonal bar (60 across its corners, 51.96 across its
// flats) in place of the round one, set as the works dialog sets it: the work's record
// written, then the works rebuilt (through the standard stock file).
class LatheHexBarRun : public LatheTurnRun {
protected:
    void beforeRun() override
    {
        tagWrkJigInterface record{};
        record.id = 0;
        const long unit = guiGetWorkParam(&record);
        ASSERT_GE(unit, 0);
        record.shape = kShapePrism;
        record.dims[1] = 2 * kBarRadius;
        record.dims[5] = kBarLength;
        record.dims[8] = 6;
        guiSetWorkParamsWJ(unit, &record);
        ASSERT_EQ(guiReBuildWJ(), 0) << reportedErrors();
        uncut_ = stockVolume();
    }
    static double hexagonArea() { return 3 * std::sqrt(3.0) / 2 * kBarRadius * kBarRadius; }
    double uncut_ = 0;
};

// The bar holds the hexagon's volume, not the round bar's through its corners; after the
// run the untouched length keeps it and the turned length is round (radius 25 stays
// inside the flats).
TEST_F(LatheHexBarRun, MeasuresTheHexagonalBarsVolume)
{
    EXPECT_NEAR(uncut_, hexagonArea() * kBarLength, 1.0);
    const double kept = hexagonArea() * (kBarLength - kFaceDepth - kTurnedLength) +
                        kPi * kTurnedRadius * kTurnedRadius * kTurnedLength;
    EXPECT_NEAR(after_, kept, kept * 0.005) << reportedErrors();
}

// The (radius, z) of every vertex the draw slot gives, seen along the axis through the
// orthographic view of orthoSurface (32 pixels over -100 .. 100, depth -500 .. 500).
std::vector<std::array<double, 2>> drawnRadii()
{
    postures view;
    std::vector<std::array<double, 2>> out;
    forEachPrimitive([&view] { wrkTurnDraw(0, &view, 0); }, [&out](GLint token, const GLfloat* v, GLint count) {
        for (GLint k = 0; token == GL_POLYGON_TOKEN && k < count; ++k, v += 3)
            out.push_back({std::hypot(v[0] / 32.0 * 200 - 100, v[1] / 32.0 * 200 - 100), 500.0 * (1 - 2.0 * v[2])});
    });
    return out;
}

// The uncut end of the bar keeps its flats: at its back end Z-200 the rim stands at the
// flats' 25.98 in their middles and nowhere beyond the corners' 30; drawn as a round bar,
// no vertex of the rim would stand on a flat.
TEST_F(LatheHexBarRun, TheDrawSlotShowsTheBarsFlatsWhereTheTurningLeftThem)
{
    std::string error;
    std::unique_ptr<PlatDrawSurface> surface = orthoSurface(&error);
    if (!surface)
        GTEST_SKIP() << "no headless GL context here: " << error;
    const double flat = kBarRadius * std::cos(kPi / 6);
    auto onFlats = [flat](const std::vector<std::array<double, 2>>& points, double* largest) {
        int n = 0;
        for (const auto& [r, z] : points)
            if (std::fabs(z + 2 * kBarLength) < 0.5 && r > kTurnedRadius) {
                n += std::fabs(r - flat) < 0.05;
                *largest = std::max(*largest, r);
            }
        return n;
    };
    const std::vector<std::array<double, 2>> hexagonal = drawnRadii();
    double largest = 0;
    EXPECT_GT(onFlats(hexagonal, &largest), 0);
    EXPECT_LT(largest, kBarRadius + 0.01);
    tileTurnEngine().hexBarDiameter = 0;
    double round = 0;
    EXPECT_EQ(onFlats(drawnRadii(), &round), 0);
    surface->Done();
}

// A view from the front (along +Y) of the turning stock on a headless surface, picked at
// the window point that shows a world point.
class FrontView {
public:
    static constexpr int kWidth = 400, kHeight = 300;
    static constexpr double kPickPixels = 1.5 * 330 / kHeight; // 1.5 pixels of the range below
    FrontView()
    {
        std::string error;
        surface_ = platCreatePbufferSurface(kWidth, kHeight, &error);
        if (!surface_)
            return;
        number_ = guiInitTxView(nullptr, surface_.get(), kWidth, kHeight, nullptr);
        if (number_ >= 0 && guiSetPlaneTxView(number_, 1) != 0)
            number_ = -1;
        // the view's range over the bar (Z -200 .. -100, radius 30)
        if (postures* slot = viewSlot(number_))
            slSetViewRange(slot->view, 80, 80, -50, -80, -80, -250);
    }
    ~FrontView()
    {
        if (number_ >= 0)
            guiTermTxView(number_);
    }
    FrontView(const FrontView&) = delete;
    FrontView& operator=(const FrontView&) = delete;
    bool ready() const { return number_ >= 0; }
    long pick(const txpos& world, long flags = 0x10000)
    {
        double window[3] = {};
        EXPECT_EQ(viewProjectPoint(number_, world, window), 0);
        EXPECT_TRUE(surface_->MakeCurrent());
        const long picked = guiPickTxView(number_, flags, static_cast<long>(window[0]),
                                          kHeight - 1 - static_cast<long>(window[1]));
        surface_->Done();
        return picked;
    }

private:
    std::unique_ptr<PlatDrawSurface> surface_;
    long number_ = -1;
};

const tagRvlForms* formAt(int32_t place)
{
    const tagRvlForms* f = cutTurnCentreStock()->turnRvl->forms;
    for (int32_t k = 1; f && k < place; ++k)
        f = f->next;
    return place > 0 ? f : nullptr;
}

// A click on the turned diameter picks its form: the point on the Ø50 surface on the
// viewer's side, the normal along the radius towards the viewer; beside the bar the stock
// is not hit.
TEST_F(LatheTurnRun, AClickOnTheTurnedDiameterPicksItsForm)
{
    FrontView view;
    if (!view.ready())
        GTEST_SKIP() << "no headless GL context here";
    ASSERT_EQ(view.pick({10, 0, -130}), 1);
    const ViewPickPoint& hit = viewLastPick();
    ASSERT_TRUE(hit.valid);
    EXPECT_EQ(hit.work, 0);
    const tagRvlForms* form = formAt(tileTurnEngine().pickedForm);
    ASSERT_NE(form, nullptr);
    EXPECT_NEAR(form->start.x, kTurnedRadius, 0.01); // as turned, within the cut's tolerance
    EXPECT_EQ(form->end.x, form->start.x);
    const double r = std::hypot(hit.point.x, hit.point.y);
    EXPECT_NEAR(r, form->start.x, 1e-6);
    EXPECT_LT(hit.point.y, 0) << "the side towards the viewer";
    // within a pixel and a half of where the user clicked
    EXPECT_NEAR(hit.point.x, 10, FrontView::kPickPixels);
    EXPECT_NEAR(hit.point.z, -130, FrontView::kPickPixels);
    EXPECT_NEAR(hit.normal.x, hit.point.x / r, 1e-9);
    EXPECT_NEAR(hit.normal.y, hit.point.y / r, 1e-9);
    EXPECT_NEAR(hit.normal.z, 0, 1e-9);

    // on the uncut diameter further back, then beside the bar
    ASSERT_EQ(view.pick({-20, 0, -180}), 1);
    EXPECT_NEAR(std::hypot(viewLastPick().point.x, viewLastPick().point.y), kBarRadius, 1e-6);
    EXPECT_NEAR(viewLastPick().point.x, -20, FrontView::kPickPixels);
    EXPECT_NEAR(formAt(tileTurnEngine().pickedForm)->start.x, kBarRadius, 1e-6);
    view.pick({40, 0, -130});
    EXPECT_FALSE(viewLastPick().valid && viewLastPick().work == 0);
    // a pick pass draws the turning stock only while its display colour value is 0
    tileTurnEngine().displayColour = 3;
    view.pick({10, 0, -130});
    EXPECT_FALSE(viewLastPick().valid && viewLastPick().work == 0);
    tileTurnEngine().displayColour = 0;
}

// Picking the forms lists the turned profile's line under the click, on the side of the axis
// clicked: its ends at that radius, its length, and the point under the cursor on it.
TEST_F(LatheTurnRun, PickingTheFormsListsTheLineUnderTheClick)
{
    FrontView view;
    if (!view.ready())
        GTEST_SKIP() << "no headless GL context here";
    const struct {
        txpos at;
        double radius;
    } cases[] = {{{10, 0, -130}, kTurnedRadius}, {{-20, 0, -180}, -kBarRadius}};
    for (const auto& c : cases) {
        const size_t listed = pickList().elements.size();
        ASSERT_EQ(view.pick(c.at, 0x10000 | kViewPickForms), 1) << c.at.x;
        ASSERT_EQ(pickList().elements.size(), listed + 1) << "one record, the form";
        const PickElement& line = pickList().elements.back();
        const txpos& position = cutTurnCentreStock()->settingPos;
        EXPECT_EQ(line.kind, kPickKindLineForm);
        EXPECT_EQ(line.ref, 0);
        EXPECT_NEAR(line.start.x - position.x, c.radius, 0.01) << c.at.x; // as turned
        EXPECT_NEAR(line.end.x, line.start.x, 1e-9);
        EXPECT_NEAR(line.values[0], std::fabs(line.end.z - line.start.z), 1e-9);
        EXPECT_NEAR(line.centre.z, (line.start.z + line.end.z) / 2, 1e-9);
        EXPECT_NEAR(line.point.x, line.start.x, 1e-9) << "on the line";
        EXPECT_NEAR(line.point.z, c.at.z, FrontView::kPickPixels);
    }
}

// The show-colour mode shows the milled solid in the show pass: its vertices for a plain
// view, else its sharp edges at 60 degrees; mode 0 shows the profile's contour.
TEST_F(TurnMillRun, TheShowColourModeShowsTheSolidsVerticesOrItsSharpEdges)
{
    std::string error;
    std::unique_ptr<PlatDrawSurface> surface = orthoSurface(&error);
    if (!surface)
        GTEST_SKIP() << "no headless GL context here: " << error;
    postures view;
    auto show = [&view](uint32_t flags) { return [&view, flags] { wrkTurnShow(0, &view, flags); }; };
    int vertices = 0;
    for (int32_t i = 0; i < milled()->vcnt; ++i)
        vertices += milled()->vtbl[i].life & 1;
    const int contour = countPrimitives(GL_LINE_TOKEN, show(0));
    EXPECT_GT(contour, 0);
    EXPECT_EQ(countPrimitives(GL_POINT_TOKEN, show(0)), 0);

    tileTurnEngine().showColourMode = 1;
    EXPECT_EQ(countPrimitives(GL_POINT_TOKEN, show(0x2)), vertices);
    const int sharp = countPrimitives(GL_LINE_TOKEN, show(0));
    double angle = 0;
    ASSERT_EQ(slGetCharAngleBrep(&angle), 0);
    EXPECT_EQ(angle, 60);
    EXPECT_GT(sharp, 0);
    EXPECT_NE(sharp, contour);
    tileTurnEngine().showColourMode = 0;
    slSetCharAngleBrep(30);
    surface->Done();
}

// Shown by its solid form, the milled bar is picked on its facets: the point on the
// 24-sided prism, no profile form.
TEST_F(TurnMillRun, AClickOnTheSolidFormPicksItsFacet)
{
    FrontView view;
    if (!view.ready())
        GTEST_SKIP() << "no headless GL context here";
    engStartup().flags[kFlagTurnStockAsBrep] = 1;
    const long picked = view.pick({10, 0, -150});
    engStartup().flags[kFlagTurnStockAsBrep] = 0;
    ASSERT_EQ(picked, 1);
    const ViewPickPoint& hit = viewLastPick();
    ASSERT_TRUE(hit.valid);
    const double r = std::hypot(hit.point.x, hit.point.y);
    EXPECT_GE(r, kBarRadius * std::cos(kPi / 24) - 1e-6);
    EXPECT_LE(r, kBarRadius + 1e-6);
    EXPECT_NEAR(hit.point.z, -150, FrontView::kPickPixels);
    EXPECT_EQ(tileTurnEngine().pickedForm, 0);
}

// With the interference check on, the slot cut 5 deep leaves the shank clear; a rapid plunge
// of the end mill into the end face after it is reported as a rapid collision and cuts
// nothing.
class TurnMillInterference : public TurnMillRun {
protected:
    static constexpr uint32_t kInterferenceCheck = 0x40;
    uint32_t extraSwitches() const override { return kInterferenceCheck; }
    std::wstring program() const override
    {
        const std::wstring path = scratch_.folder() + L"plunge.nc";
        std::ofstream(platToUtf8(path), std::ios::binary)
            << "O3101\nM60\nT0404\nG98 G17 S2000 M03 M08\nG00 X-20. Y-15. Z-95.\nG01 Z-105. F100.\nX20.\n"
               "G00 Z-95.\nX0. Y15.\nZ-105.\nZ-90.\nM61\nM30\n";
        return path;
    }
};

TEST_F(TurnMillInterference, ARapidIntoTheEndFaceIsACollision)
{
    std::string codes;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        if (n->msg.code < 0)
            codes += std::to_string(n->msg.code) + " ";
    EXPECT_EQ(codes, "-5001 "); // the only error or warning
    // the rapid cut nothing: the records hold the slot only
    EXPECT_NEAR(recordedVolume(4), kSlotVolume, 0.005 * kSlotVolume);
    // the solid form of the bar is its 24-sided prism
    const double bar = 12 * kBarRadius * kBarRadius * std::sin(kPi / 12) * kBarLength;
    EXPECT_NEAR(slVolumeBrep(milled()), bar - kSlotVolume, 0.005 * kSlotVolume);
}

} // namespace

namespace {

// The turning tool against a jig: a 20 mm box jig in front of the bar's end face, which the
// insert plunges through radially.
class LatheJigCheck : public LatheTurnRun {
protected:
    void beforeRun() override
    {
        tagWrkJigInterface jig{};
        jig.id = 0;
        guiGetDefaultParamWJ(kGuiJigKind, &jig);
        jig.shape = kShapeBox;
        jig.dims[0] = jig.dims[1] = jig.dims[4] = 20;
        jig.pos = {140, -10, -60};
        std::swprintf(jig.name, std::size(jig.name), L"STOP-1");
        ASSERT_EQ(guiSetJigParamsWJ(0, &jig), 0);
        ASSERT_EQ(guiReBuildWJ(), 0);
        WorkItem* item = wrkFindItem(kWrkKindJig, 0);
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->shape.facets, nullptr);
        tagGUIPackParams p{};
        p.ints[0] = static_cast<int32_t>(kJigCollision | kSimCutting);
        p.ints[1] = static_cast<int32_t>(kJigCollision | kSimCutting);
        guiSetSimSetting(1, &p, false);
        msgRebuildFilteredList(0);
    }
    std::wstring program() const override
    {
        return writeTempFile(scratch_.folder(), L"jig-", "T0101\nG99 S800 M03\nG00 X300.\nG00 Z" + z_ + "\nG01 X100. F0.2\nG00 X300.\nM30\n");
    }
    static constexpr uint32_t kJigCollision = 0x2000000;
    std::string z_ = "-50.";
};

// The jig spans X 70..90 (radius), Z -60..-40; the right-hand tool's insert and holder lie
// on the +Z side of its tip.
TEST_F(LatheJigCheck, TheInsertAndItsHolderArePlungedThroughTheJig)
{
    const struct {
        const char* z;
        bool hits;
    } cases[] = {{"-50.", true}, {"-35.", false}, {"-90.", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        z_ = c.z;
        msgRebuildFilteredList(0);
        mofClearRecordedMotions();
        ASSERT_EQ(prgOpenProgram(program().c_str()), 0);
        treset_sw(0);
        contexec();
        std::vector<long> codes;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code == kMsgToolHitsJig || n->msg.code == kMsgHolderHitsJig) {
                codes.push_back(n->msg.code);
                const std::wstring detail = n->msg.detail;
                EXPECT_NE(detail.find(L"G01 X100. F0.2 / STOP-1"), std::wstring::npos) << platToUtf8(detail);
            }
        const std::vector<long> expected =
            c.hits ? std::vector<long>{kMsgToolHitsJig, kMsgHolderHitsJig} : std::vector<long>{};
        EXPECT_EQ(codes, expected);
        int marked = 0;
        for (const MofRecord& r : mofRecordedMotions())
            marked += (r.header.flags & (kMofFlagToolTouchedJig | kMofFlagHolderTouchedJig)) ==
                      (kMofFlagToolTouchedJig | kMofFlagHolderTouchedJig);
        EXPECT_EQ(marked, c.hits ? 1 : 0) << "the plunge's record carries both marks";
    }
}

} // namespace

namespace {

// A two-axis turning centre's model: the spindle holds the work, the turret the tool.
constexpr const char* kTurningModel = R"(MSFVER			2.0
VM_MACHINENAME			"TURN2 lathe"
COMP_START
   COMP_ID			1
   COMP_NAME			bed
   PARENT_ID			ROOT
   COMP_PRIMTYPE			BOX 600.0000 400.0000 100.0000
   COMP_OFFSET			0.0000 0.0000 -400.0000
   COMP_SHOW			YES
COMP_END
COMP_START
   COMP_ID			2
   COMP_NAME			spindle
   PARENT_ID			ROOT
   COMP_PRIMTYPE			BOX 100.0000 100.0000 50.0000
   COMP_OFFSET			0.0000 0.0000 -250.0000
   COMP_SHOW			YES
   COMP_SETPOINT			WORK 0 0.0000 0.0000 25.0000
COMP_END
COMP_START
   COMP_ID			3
   COMP_NAME			turret
   PARENT_ID			ROOT
   COMP_PRIMTYPE			BOX 50.0000 50.0000 50.0000
   COMP_OFFSET			200.0000 0.0000 0.0000
   COMP_SHOW			YES
   COMP_SETPOINT			TOOL 0 0.0000 0.0000 0.0000
COMP_END
AXIS_START			1
   AXIS_NAME			"X"
   AXIS_MOVE			+X_AXIS
   AXIS_LIMIT			OFF
   AXIS_COMP			3
AXIS_END
AXIS_START			2
   AXIS_NAME			"Z"
   AXIS_MOVE			+Z_AXIS
   AXIS_LIMIT			OFF
   AXIS_COMP			3
AXIS_END
)";

// The bar on the model's spindle: turn-milling shows and checks it as the solid it becomes,
// turning again as the revolved profile.
class TurnMillOnTheModel : public TurnMillRun {
protected:
    void beforeRun() override
    {
        ASSERT_GE(guiVmLoad(writeTempFile(scratch_.folder(), L"turn2-", kTurningModel).c_str()), 0);
        ASSERT_EQ(guiVmAttachWJ(0), 0);
        ASSERT_GT(vmlGetSpecCompID(vmModelNumber(), kVmSpecWork), 0);
    }
    void TearDown() override
    {
        guiVmUnload();
        TurnMillRun::TearDown();
    }
    std::wstring program() const override { return writeTempFile(scratch_.folder(), L"tm-", "T0101\nG00 X70. Z-90.\n"); }
    void runProgram(const std::string& text)
    {
        ASSERT_EQ(prgOpenProgram(writeTempFile(scratch_.folder(), L"tm-", text).c_str()), 0);
        treset_sw(0);
        contexec();
    }
    static tagVmComponents work()
    {
        tagVmComponents out{};
        vmlGetVmComp(vmModelNumber(), vmlGetSpecCompID(vmModelNumber(), kVmSpecWork), &out);
        return out;
    }
};

TEST_F(TurnMillOnTheModel, TurnMillingSwitchesTheWorksShape)
{
    const struct {
        const char* program;
        long shapeKind;
    } steps[] = {{"T0101\nG00 X70. Z-90.\nM60\nG00 X80.\n", 4}, {"T0101\nG00 X70. Z-90.\nM61\nG00 X90.\n", 3}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.program);
        runProgram(step.program);
        EXPECT_EQ(reportedErrors(), "");
        const tagVmComponents shown = work();
        EXPECT_EQ(shown.shapeKind, step.shapeKind); // the collision check's shape
        // and the drawing's: choosing the kind again leaves the draw function as it was
        ASSERT_EQ(vmlSetShowSpecCompShape(vmModelNumber(), kVmSpecWork, step.shapeKind), 0);
        EXPECT_EQ(work().drawFunction, shown.drawFunction);
    }
}

} // namespace
