// The support package takes the shape files the job's items read: only those read from a file,
// and a chuck's jaws beside its body.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "setupcmds/support_package_job.h"
#include "gui_vm.h"
#include "gui_work.h"
#include "plat_text.h"
#include "workdlg/wrkjig_item_dlg.h"
#include "shell/app/cube_stl.h"
#include "shell/app/work_setup_fixture.h"

namespace {

class SupportShapes : public WorkSetUp {
protected:
    // Shape codes as the engine's records store them. The first three mean a shape read from a
    // file; kShapeJawOuter is a jaw shape that uses no file even when a path is set.
    static constexpr int32_t kShapeJigStl = 24960, kShapeChuckStl = 17024, kShapeJawStl = 21634,
                             kShapeJawOuter = 20743;

    // An item of the kind with its shape read from `path` (and its jaws, for a chuck).
    void addItem(long kind, int32_t shape, const std::wstring& path, int32_t jawShape = 0,
                 const std::wstring& jawPath = {})
    {
        tagWrkJigInterface item{};
        item.id = 0;
        // The defaults fill the record first and the shapes and paths are written over them; the
        // other way round they could be lost.
        ASSERT_GE(guiGetDefaultParamWJ(kind, &item), 0);
        item.shape = shape;
        // The path fields have a fixed size, so the copy is given their length.
        TxCopyToField(path, item.path, kWrkPathChars);
        item.jawshape = jawShape;
        TxCopyToField(jawPath, item.jawpath, kWrkPathChars);
        // A kind other than the jig goes to the chuck's setter, so this helper serves those two
        // kinds.
        ASSERT_GE(kind == kGuiJigKind ? guiSetJigParamsWJ(0, &item) : guiSetChuckParamsWJ(0, &item), 0);
    }
    // Writes a cube into the job's folder and returns its path, so the files listed really exist.
    std::wstring cube(const char* name) { return platFromUtf8(writeCubeStl(platToUtf8(job_.file(platFromUtf8(name)))).string()); }
};

TEST_F(SupportShapes, OnlyItemsReadFromAFileGiveTheirFiles)
{
    const std::wstring jig = cube("jig.stl"), chuck = cube("chuck.stl"), jaw = cube("jaw.stl");
    EXPECT_TRUE(TxListSupportShapes({kSupportProject}).workJig.empty()) << "the example's box stock reads no file";

    addItem(kGuiJigKind, kShapeJigStl, jig);
    addItem(kGuiChuckKind, kShapeChuckStl, chuck, kShapeJawStl, jaw);
    std::vector<std::wstring> files = TxListSupportShapes({kSupportProject}).workJig;
    // The order of the list is not part of the promise, so it is sorted; in one folder chuck.stl,
    // jaw.stl and jig.stl then follow by name.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::wstring>{chuck, jaw, jig})) << "a chuck with file jaws gives two files";

    // The same chuck with its jaw path kept but a jaw shape that reads no file. The count runs
    // over the whole list, so the chuck set before with file jaws must no longer add its jaw
    // either.
    addItem(kGuiChuckKind, kShapeChuckStl, chuck, kShapeJawOuter, jaw);
    files = TxListSupportShapes({kSupportProject}).workJig;
    EXPECT_EQ(std::count(files.begin(), files.end(), jaw), 0) << "jaws of a shape code keep no file, whatever path stays";
    EXPECT_TRUE(TxListSupportShapes({kSupportNcPrograms}).workJig.empty()) << "only when the project is packed";
}

// A model of nested components: the innermost one's shape is copied first, and the
// component the user had chosen stays chosen.
TEST_F(SupportShapes, TheMachineModelsShapesComeInnermostFirst)
{
    // The files are made first, in the folder of the model that names them without a path.
    for (const char* name : {"table.stl", "slide.stl", "vice.stl"})
        cube(name);
    const std::wstring model = job_.file(L"nested.msf");
    // Component 1 is the slide, 2 the table on it and 3 the vice on the table; 4 is a box without
    // a file. The stream is a temporary that closes at the end of this statement, so the text is
    // on disk before the load.
    std::ofstream(platToUtf8(model)) << "MSFVER 2.0\n"
                                        "COMP_START\nCOMP_ID 1\nPARENT_ID ROOT\nCOMP_PRIMTYPE STL slide.stl\nCOMP_END\n"
                                        "COMP_START\nCOMP_ID 2\nPARENT_ID 1\nCOMP_PRIMTYPE STL table.stl\nCOMP_END\n"
                                        "COMP_START\nCOMP_ID 3\nPARENT_ID 2\nCOMP_PRIMTYPE STL vice.stl\nCOMP_END\n"
                                        "COMP_START\nCOMP_ID 4\nPARENT_ID ROOT\nCOMP_PRIMTYPE BOX 10 10 10\nCOMP_END\n";
    ASSERT_GE(guiVmLoad(model.c_str()), 0);
    // The middle component is chosen, which is neither the first nor the last of the chain, so a
    // listing that moved the choice would show below.
    guiSetCurVmCompID(2);
    // Child before parent: vice (3), table (2), slide (1). The box adds nothing.
    EXPECT_EQ(TxListSupportShapes({kSupportMachineModel}).machineModel,
              (std::vector<std::wstring>{job_.file(L"vice.stl"), job_.file(L"table.stl"), job_.file(L"slide.stl")}));
    EXPECT_EQ(guiGetCurVmCompID(), 2);
}

} // namespace
