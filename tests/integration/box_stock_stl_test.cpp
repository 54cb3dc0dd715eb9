// The STL that -convstl writes of an uncut box stock in the tile edition: one closed surface
// with no zero-area facets and every edge between exactly two facets, holding the box's
// volume. Cubes put mesh edges of the box's faces exactly through tile corners along their
// diagonals, where the build leaves some boards without bars.
#include <gtest/gtest.h>

#include <string>

#include "integration/stl_mesh_check.h"
#include "plat_text.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

TEST(BoxStockStl, IsOneClosedSurfaceWithTheBoxVolume)
{
    const TempFolder folder{"box-stl-"}, runtime{"box-stl-runtime-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    copyExampleFiles(folder, {"job.mch"});
    const struct {
        double x, y, z;
    } boxes[] = {{50, 50, 50}, {100, 100, 100}, {101, 101, 101}, {200, 200, 200}, {100, 80, 30}};
    for (const auto& box : boxes) {
        const std::string size = std::to_string(box.x) + " " + std::to_string(box.y) + " " + std::to_string(box.z);
        SCOPED_TRACE(size);
        writeBytes(folder.file(L"box.txb"), "LOADMACHINE job.mch\nLOADBOXMATERIAL " + size + "\nEXIT\n");
        const ProgramOutcome run = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                                              {"-qor_%_", "-batchmode", "-batch", "box.txb", "-convstl", "box.stl"});
        ASSERT_EQ(run.status, 0) << run.output;
        const StlMeshReport mesh = stlMeshCheck(folder.file(L"box.stl"));
        ASSERT_EQ(mesh.readStatus, 0);
        EXPECT_EQ(mesh.degenerate, 0);
        EXPECT_EQ(mesh.openEdges, 0);
        EXPECT_EQ(mesh.overusedEdges, 0);
        EXPECT_EQ(mesh.parts, 1);
        // The walls stand within a bar position (0.0002 mm) of the box's faces and meet in
        // sharp corners: cutting the corners off by half a tile would lose more.
        const double volume = box.x * box.y * box.z;
        EXPECT_NEAR(mesh.volume, volume, 5e-6 * volume);
        if (const auto admesh = runAdmesh(platToUtf8(folder.file(L"box.stl")))) {
            EXPECT_EQ(admesh->openEdges, 0) << admesh->output;
            EXPECT_NE(admesh->output.find("Degenerate facets     :     0"), std::string::npos) << admesh->output;
        }
    }
}

} // namespace
