// The model comparison on the example job's cut stock: the job run through the engine with
// its pocket cut 0.5 too deep and without the bolt circle, compared with the design box
// (100 × 80 × 24, read from STL) rasterised on the cut stock's grid. The pocket floor is a
// gouge of 0.5 over the pocket's area, the faced top an uncut of 5 over the rest, both
// within one tile of their outlines; one pool worker and all of them give the same records
// and the same coloured stock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "gui_engine.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "plat_text.h"
#include "sl_bass.h"
#include "sl_bass_build.h"
#include "sl_bass_compare.h"
#include "sl_bass_pool.h"
#include "sl_facets.h"
#include "sl_stl.h"
#include "support/scratch_folder.h"
#include "sl_bass_debug.h"
#include "txl_stock.h"
#include "work/work_units.h"
#include "tx_math.h"

namespace {

const std::vector<double> kGouge{0.1, 0.3, 1.0}, kUncut{1.0, 3.0, 10.0};

// The job's program with the pocket floor at Z23.5 and no drilling call.
std::string deepPocketProgram(const std::wstring& original)
{
    std::string text = readBytes(original);
    const std::string floor = "G01 Z24. F300.", drill = "G65 P9010";
    text.replace(text.find(floor), floor.size(), "G01 Z23.5 F300.");
    const size_t at = text.find(drill);
    text.erase(at, text.find('\n', at) - at + 1);
    return text;
}

// A text STL of the box from the origin to (x, y, z), two triangles a face.
std::string boxStl(double x, double y, double z)
{
    const double c[8][3] = {{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0}, {0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::string s = "solid design\n";
    for (const auto& f : faces)
        for (const int second : {1, 2}) {
            const int tri[3] = {f[0], f[second], f[second + 1]};
            s += " facet normal 0 0 0\n  outer loop\n";
            for (int k = 0; k < 3; ++k)
                s += "   vertex " + std::to_string(c[tri[k]][0]) + " " + std::to_string(c[tri[k]][1]) + " " +
                     std::to_string(c[tri[k]][2]) + "\n";
            s += "  endloop\n endfacet\n";
        }
    return s + "endsolid design\n";
}

struct FacetsDeleter {
    void operator()(tagfacets* f) const { slDestroyFacets(f); }
};
struct BassDeleter {
    void operator()(SLbass* s) const { slDestroyBass(s); }
};
using BassPtr = std::unique_ptr<SLbass, BassDeleter>;

struct Record {
    double value;
    txpos from, to;
};

std::vector<Record> records(CBassModelCompInfo& info)
{
    std::vector<Record> out;
    Record r{};
    info.GetInit();
    while (info.GetNext(r.value, r.from, r.to))
        out.push_back(r);
    return out;
}

// The stock as its file holds it: every bar with its comparison codes.
std::string stockBytes(const TempFolder& scratch, const SLbass* stock, const wchar_t* name)
{
    const std::wstring path = scratch.file(name);
    EXPECT_EQ(slWriteFileBass(path.c_str(), stock, kBassOpenCreate, kBassFileHeadedV2), 0);
    return readBytes(path);
}

// The comparison code above the highest bar end of a tile's X board, from its raw dump.
int topCode(SLbass* stock, int tile)
{
    std::vector<wchar_t> text(1 << 16);
    if (slDumpBassElmTxt(stock, tile, 0, 0, text.data(), static_cast<unsigned>(text.size()), 0) <= 0)
        return -1;
    const std::wstring dump(text.data());
    const size_t at = dump.rfind(L"AttrU=");
    return at == std::wstring::npos ? -1 : std::stoi(dump.substr(at + 6, 2), nullptr, 16);
}

class ModelCompJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        JobFiles files = jobExampleFiles();
        files.nc = scratch_.file(L"deep_pocket.nc");
        writeBytes(files.nc, deepPocketProgram(jobExampleFiles().nc));
        ASSERT_EQ(jobLoad(files, job_, jobCoarsestFineness()), 0);
        ASSERT_EQ(jobRun(files.nc), 0);
        slBassThreadPoolWait();
        TXLstock* stock = *wrkStockEntry(0);
        ASSERT_TRUE(stock && stock->bass);
        cut_ = stock->bass;

        const std::wstring stl = scratch_.file(L"design.stl");
        writeBytes(stl, boxStl(job_.stockX, job_.stockY, job_.topZ() - job_.pocketDepth));
        SLfacet* mesh = slCreateFacet();
        ASSERT_EQ(slBuildFacetSTL(mesh, stl.c_str(), 1, txpos{0, 0, 0}), 0);
        design_.reset(slConvFacetToFacets(mesh));
        slDestroyFacet(mesh);
        ASSERT_TRUE(design_);

        // The design on the cut stock's grid: same origin, tile size and tile counts.
        txpos low{}, high{};
        ASSERT_EQ(slGetBassTileSizeInBody(cut_, low, high), 0);
        d_ = slGetBassTileSize(cut_);
        nx_ = static_cast<int>(std::lround((high.x - low.x) / d_));
        ny_ = static_cast<int>(std::lround((high.y - low.y) / d_));
        zUnit_ = (high.z - low.z) / 0x1FFFFF;
        origin_ = slGetBassOriginInWorld(cut_);
        txpos origin = origin_;
        txpos max{origin.x + (nx_ - 1) * d_, origin.y + (ny_ - 1) * d_, origin.z + (high.z - low.z)};
        double size = d_;
        ASSERT_EQ(slSpecFormBass(target_.get(), &origin, &max, &origin, &size), 0);
        ASSERT_EQ(slBuildBassFacetsCore(target_.get(), design_.get(), 1, txpos{0, 0, 0}), 0);
    }
    void TearDown() override { guiTermDll(); }

    long compare(SLbass* stock, CBassModelCompInfo& info)
    {
        CBassModelComp comp;
        comp.SetParams(design_.get(), target_.get(), kGouge, kUncut, nullptr, nullptr);
        return comp.BuildReport(stock, &info);
    }

    const TempFolder scratch_{"model-comp-"};
    const ExampleJob job_{};
    SLbass* cut_ = nullptr;
    double d_ = 0, zUnit_ = 0;
    int nx_ = 0, ny_ = 0;
    txpos origin_{};
    std::unique_ptr<tagfacets, FacetsDeleter> design_;
    BassPtr target_{slCreateBass()};
};

TEST_F(ModelCompJob, DeepPocketIsAGougeAndTheFacedTopUncut)
{
    CBassModelCompInfo info;
    ASSERT_EQ(compare(cut_, info), 0);
    const double d = d_;
    const double slack = zUnit_ + d / 1024;
    int gougeTiles = 0, uncutTiles = 0;
    for (int t = 1; t <= nx_ * ny_; ++t) {
        gougeTiles += info.TileHasValue(t, 0.5, slack);
        uncutTiles += info.TileHasValue(t, -5.0, slack);
    }
    const double pocketArea = job_.pocketArea();
    const double pocketPerimeter = 2 * (job_.pocketLength + job_.pocketWidth) - 8 * job_.pocketCorner +
                                   2 * kPi * job_.pocketCorner;
    const double outerPerimeter = 2 * (job_.stockX + job_.stockY);
    EXPECT_NEAR(pocketArea, 1145.06, 0.01);
    EXPECT_NEAR(job_.stockX * job_.stockY - pocketArea, 6854.94, 0.01);
    EXPECT_NEAR(gougeTiles * d * d, pocketArea, pocketPerimeter * d);
    EXPECT_NEAR(uncutTiles * d * d, job_.stockX * job_.stockY - pocketArea, (pocketPerimeter + outerPerimeter) * d);
    EXPECT_NEAR(info.GetGougeMax(), 0.5, slack);
    EXPECT_NEAR(info.GetUncutMax(), 5.0, slack);

    // The codes: level 2 of each kind, on the pocket floor and on the faced top.
    auto tileAt = [&](double x, double y) { return int((y - origin_.y) / d) * nx_ + int((x - origin_.x) / d) + 1; };
    EXPECT_EQ(topCode(cut_, tileAt(50.3, 40.3)), 0x02);
    EXPECT_EQ(topCode(cut_, tileAt(10.3, 10.3)), 0x20);
}

// A stock read back from its file loses the bars that lie on a line between their
// neighbours (the flat end's closed form leaves few or none); the comparison sees the same
// surface either way.
TEST_F(ModelCompJob, OneWorkerAndAllWorkersAgree)
{
    const std::wstring path = scratch_.file(L"cut.bass");
    ASSERT_EQ(slWriteFileBass(path.c_str(), cut_, kBassOpenCreate, kBassFileHeadedV2), 0);
    BassPtr copy(slCreateBass()), again(slCreateBass());
    ASSERT_EQ(slReadFileBass(path.c_str(), 0, nullptr, copy.get(), 0, 0), 0);
    ASSERT_EQ(slReadFileBass(path.c_str(), 0, nullptr, again.get(), 0, 0), 0);
    const std::string thinned = stockBytes(scratch_, copy.get(), L"copy.bass");
    ASSERT_LE(thinned.size(), readBytes(path).size()) << "reading thins the boards";

    const uint32_t workers = slBassThreadPoolGetSize();
    CBassModelCompInfo unthinned, all, one;
    ASSERT_EQ(compare(cut_, unthinned), 0);
    ASSERT_EQ(compare(copy.get(), all), 0);
    slBassThreadPoolInit(1);
    const long single = compare(again.get(), one);
    slBassThreadPoolInit(static_cast<int32_t>(workers));
    ASSERT_EQ(single, 0);

    const std::vector<Record> u = records(unthinned), a = records(all), b = records(one);
    ASSERT_GT(a.size(), 0u);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Record)), 0);
    EXPECT_TRUE(stockBytes(scratch_, again.get(), L"one.bass") == stockBytes(scratch_, copy.get(), L"all.bass"));
    // The run's stock splits some walls at bar ends the copy no longer has, so its wall
    // records are more and end at other sample heights; each tile keeps its deviations.
    EXPECT_EQ(unthinned.GetGougeMax(), all.GetGougeMax());
    EXPECT_EQ(unthinned.GetUncutMax(), all.GetUncutMax());
    std::set<double> values;
    for (const Record& r : u)
        values.insert(r.value);
    EXPECT_EQ(values.size(), 6u) << "two levels of each kind on the walls, the floor's gouge, the top's uncut";
    long differing = 0;
    for (int t = 1; t <= nx_ * ny_; ++t)
        for (const double v : values)
            differing += unthinned.TileHasValue(t, v, 1e-9) != all.TileHasValue(t, v, 1e-9);
    EXPECT_EQ(differing, 0);
}

} // namespace
