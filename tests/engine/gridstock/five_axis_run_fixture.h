// The 5-axis grid edition on the fixture machine with a tilting spindle head (SPN_B), for
// runs of NC programs through the run driver, and a sampling oracle of the ring solid a
// straight move sweeps.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/message_list.h"
#include "core/run_options.h"
#include "engine/core/fixture_definition.h"
#include "engine/work/work_fixture.h"
#include "gridstock/cell_spans.h"
#include "gridstock/five_axis_cut.h"
#include "gridstock/grid_measures.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_work_file.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "kinematics/kin_path_record.h"
#include "tools/tool_files.h"
#include "tilestock/tile_cut_move.h"
#include "work/work_build.h"

class FiveAxisRunFixture : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        savedSwitches_ = runOptions().simSwitches;
        savedMemory_ = engState().modelMemoryBytes;
        engState().modelMemoryBytes = 32ull << 20;
        runOptions().simSwitches |= kSimCutting;
        std::string definition = fixtureDefinitionBytes();
        definition.insert(definition.find("Z_AXIS"), "MULTIAXIS   SPN_B\r\n");
        definition += "\n" + definitionExtras();
        ASSERT_EQ(guiFileOpenMch(writeFile(definition, L"mch-").c_str()), 0);
        engState().ncEngineModeFlags = (engState().ncEngineModeFlags & ~(kModeMaskTileStock | kModeMaskGridStock)) | kModeGridMultiAxis;
        wrkSelectStockEngine();
        grdFiveAxisState() = FiveAxisCutState{};
        ASSERT_EQ(stkSlots().cut, &grdCutMove5Axis);
    }
    void TearDown() override
    {
        kinPathRecords().fill(KinPathRecord{});
        kinEngine().slots.fill(nullptr);
        runOptions().simSwitches = savedSwitches_;
        engState().modelMemoryBytes = savedMemory_;
        grdFiveAxisState() = FiveAxisCutState{};
        grdFreeModel();
        WorkTest::TearDown();
    }
    // Lines a test's machine definition adds to the fixture's.
    virtual std::string definitionExtras() const { return {}; }
    void loadTools(const std::string& lines) { ASSERT_EQ(toolLoadTolFile(0, writeFile(lines, L"tol-").c_str(), 0), 0); }
    // The x * y * z box with its top corner at the program's zero (or at `corner`), at the
    // pitch; the build saves the standard stock's grid work file without a failure.
    void buildBox(double x, double y, double z, double pitch, const txpos& corner = {0, 0, 0})
    {
        tagWrkJigInterface r = boxRecord(0, x, y, z);
        r.pos = txpos{corner.x, corner.y, corner.z - z};
        r.prec = pitch;
        msgRebuildFilteredList(0);
        ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
        ASSERT_EQ(wrkBuildWorks(0, 1), 0);
        ASSERT_EQ(grdModel().mode, kGridMode5Axis);
        EXPECT_EQ(failures(), std::vector<long>{});
        msgRebuildFilteredList(0);
    }
    // Runs the program with the head turned to b degrees (no block of it turns the head).
    void run(const std::string& program, double b)
    {
        ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
        treset_sw(0);
        txpos out{};
        ASSERT_TRUE(kinCallHandler(out, KIN_CMD_SET_ANGLES, nullptr, &b, nullptr, nullptr));
        contexec();
    }
    // The codes of the failures (negative codes) in the message list.
    static std::vector<long> failures()
    {
        std::vector<long> codes;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code < 0)
                codes.push_back(n->msg.code);
        return codes;
    }
    uint32_t savedSwitches_ = 0;
    uint64_t savedMemory_ = 0;
};

// A tool as levels of radius and height from the tip, each a ring of 24 points.
struct RingLevel {
    double r, z;
};

// The bounding planes of the convex ring solid, in the model at a posture (rows: the tool's
// axes in the model).
struct RingSolid {
    std::vector<std::array<double, 4>> planes; // n, n.a: inside where n.p <= d
    double extent[3] = {0, 0, 0};              // of the points around the tip

    RingSolid(const std::vector<RingLevel>& levels, const double (*posture)[3])
    {
        const auto toModel = [&](double x, double y, double z) {
            return std::array<double, 3>{x * posture[0][0] + y * posture[1][0] + z * posture[2][0],
                                         x * posture[0][1] + y * posture[1][1] + z * posture[2][1],
                                         x * posture[0][2] + y * posture[1][2] + z * posture[2][2]};
        };
        const auto addPlane = [&](std::array<double, 3> n, std::array<double, 3> a) {
            planes.push_back({n[0], n[1], n[2], n[0] * a[0] + n[1] * a[1] + n[2] * a[2]});
        };
        const double pi = std::acos(-1.0);
        const RingLevel &bottom = levels.front(), &top = levels.back();
        addPlane(toModel(0, 0, -1), toModel(0, 0, bottom.z));
        addPlane(toModel(0, 0, 1), toModel(0, 0, top.z));
        for (size_t l = 0; l + 1 < levels.size(); ++l) {
            const RingLevel &a = levels[l], &b = levels[l + 1];
            if (b.z - a.z < 1e-9)
                continue;
            for (int k = 0; k < 24; ++k) {
                // the face between points k and k + 1: its normal at the middle angle
                const double m = (k + 0.5) * pi / 12, half = pi / 24;
                const double ra = a.r * std::cos(half), rb = b.r * std::cos(half);
                const double len = std::hypot(b.z - a.z, rb - ra);
                const double nr = (b.z - a.z) / len, nz = -(rb - ra) / len;
                addPlane(toModel(nr * std::cos(m), nr * std::sin(m), nz), toModel(ra * std::cos(m), ra * std::sin(m), a.z));
            }
        }
        for (const RingLevel& l : levels)
            for (int k = 0; k < 24; ++k) {
                const auto p = toModel(l.r * std::cos(k * pi / 12), l.r * std::sin(k * pi / 12), l.z);
                for (int i = 0; i < 3; ++i)
                    extent[i] = std::max(extent[i], std::fabs(p[i]));
            }
    }
    // The heights where the vertical line at (x, y) (relative to the tip) is inside.
    bool column(double x, double y, double* lo, double* hi) const
    {
        *lo = -1e300, *hi = 1e300;
        for (const auto& p : planes) {
            const double rest = p[3] - p[0] * x - p[1] * y;
            if (std::fabs(p[2]) < 1e-12) {
                if (rest < -1e-12)
                    return false;
            } else if (p[2] > 0) {
                *hi = std::min(*hi, rest / p[2]);
            } else {
                *lo = std::max(*lo, rest / p[2]);
            }
        }
        return *lo <= *hi;
    }
};

// The volume of the grid's full box that the solid sweeps from a to b (model coordinates),
// per cell column: the union of the solid's column intervals at samples every `step` mm.
inline double sweptBoxVolume(const RingSolid& solid, const txpos& a, const txpos& b, double step)
{
    const GridStock& g = grdModel();
    const int32_t columns = g.nx + 1;
    std::vector<double> lo(static_cast<size_t>(columns) * (g.ny + 1), 1e300), hi(lo.size(), -1e300);
    const double length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
    const int samples = std::max(1, static_cast<int>(std::ceil(length / step)));
    for (int k = 0; k <= samples; ++k) {
        const double t = static_cast<double>(k) / samples;
        const txpos tip{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
        const int32_t x0 =
            std::max(0, static_cast<int32_t>(std::floor((tip.x - solid.extent[0] - g.originX) * g.sx)));
        const int32_t x1 =
            std::min(g.nx, static_cast<int32_t>(std::ceil((tip.x + solid.extent[0] - g.originX) * g.sx)));
        const int32_t y0 =
            std::max(0, static_cast<int32_t>(std::floor((tip.y - solid.extent[1] - g.originY) * g.sx)));
        const int32_t y1 =
            std::min(g.ny, static_cast<int32_t>(std::ceil((tip.y + solid.extent[1] - g.originY) * g.sx)));
        for (int32_t iy = y0; iy <= y1; ++iy)
            for (int32_t ix = x0; ix <= x1; ++ix) {
                double l, h;
                if (!solid.column(g.originX + ix / g.sx - tip.x, g.originY + iy / g.sx - tip.y, &l, &h))
                    continue;
                const size_t i = static_cast<size_t>(iy) * columns + ix;
                lo[i] = std::min(lo[i], l + tip.z);
                hi[i] = std::max(hi[i], h + tip.z);
            }
    }
    double volume = 0;
    for (size_t i = 0; i < lo.size(); ++i)
        volume += std::max(0.0, std::min(hi[i], g.maxz) - std::max(lo[i], g.originZ));
    return volume / (g.sx * g.sx);
}

// The two tools of the run tests: T1 a flat end mill D10 x 50 on a holder, T2 a tapered
// flat end mill (a kind the grid has no outline for).
inline constexpr const char* kFiveAxisTools = "/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 1 /1\nT2 FLATTAPER 10 50 20 5 1 /1\n";
inline const std::vector<RingLevel> kFlat10{{0, 0}, {5, 0}, {5, 20}, {5, 50}};

inline double gridVolume5()
{
    GridMeasures m;
    EXPECT_TRUE(wrkGridVolume5(&m));
    return m.volume;
}

// The 5-axis grid as bytes: its header record and its issued records.
inline std::string grid5Bytes()
{
    const GridStock& g = grdModel();
    const GridHeaderBytes header = grdSerialiseHeader(g, "");
    std::string bytes(reinterpret_cast<const char*>(header.data()), header.size());
    for (int32_t n = 1; n < g.nextFresh; ++n)
        bytes.append(reinterpret_cast<const char*>(gridCellPtr(n)), sizeof(CellRecord));
    return bytes;
}

class FiveAxisRun : public FiveAxisRunFixture {
protected:
    void SetUp() override
    {
        FiveAxisRunFixture::SetUp();
        loadTools(kFiveAxisTools);
        buildBox(100, 100, 50, 0.5);
    }
    // What the oracle says the state's last move swept, with the flat mill at its posture.
    double oracleOfLastMove()
    {
        const FiveAxisCutState& s = grdFiveAxisState();
        return sweptBoxVolume(RingSolid(kFlat10, s.posture), s.start, s.end, 0.02);
    }
    // The program position of the tip moved along the tilted tool axis by d.
    static txpos alongAxis(const txpos& p, double d)
    {
        const auto& m = grdFiveAxisState().posture;
        return {p.x + d * m[2][0], p.y + d * m[2][1], p.z + d * m[2][2]};
    }
};
