// The tool-path output dialogs over the example job's run: the DXF the dialog has written
// is the one the engine writes for the same choices (and ezdxf reads it), the choices reach
// the settings, an empty file name is refused, and the plot settings read a typed width.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "gui_dxf.h"
#include "gui_engine.h"
#include "gui_work.h"
#include "integration/job_session.h"
#include "modal_host.h"
#include "panes/toolpath_out_dlg.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

using D = CToolpathDxf;

std::string readAll(const std::wstring& path)
{
    std::ifstream in(platToUtf8(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Message boxes answered with their default, each shown one kept by string id.
class CountingBoxes : public HeadlessBackend {
public:
    int MessageBox(const std::wstring&, UINT type, UINT stringId) override
    {
        shown.push_back(stringId);
        return TxDefaultBoxAnswer(type);
    }
    std::vector<UINT> shown;
};

class ToolpathDxfOut : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(jobStartEngine(scratch_->folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), ExampleJob{}, jobCoarsestFineness()), 0);
        ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    }
    static void TearDownTestSuite() { guiTermDll(); }
    void SetUp() override { AfxSetBackend(&boxes_); }
    void TearDown() override { AfxSetBackend(nullptr); }
    static std::wstring file(const char* name) { return scratch_->folder() + L"/" + platFromUtf8(name); }

    static inline std::unique_ptr<TempFolder> scratch_ = std::make_unique<TempFolder>("toolpath-dxf-");
    CountingBoxes boxes_;
    TxToolpathOutServices services_;
};

TEST_F(ToolpathDxfOut, TheDialogsDrawingIsTheEnginesForTheSameChoices)
{
    struct Case {
        bool skipRapids;
        int plane;
        long flags;
        uint8_t rapidSetting;
    } const cases[] = {
        {false, 0, 0, 1},
        {true, 3, kDxfSkipRapids | 3, 0}, // "ZX" without rapid moves
        {false, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plane);
        const std::wstring fromDialog = file("dialog.dxf"), fromEngine = file("engine.dxf");
        D dialog(services_);
        dialog.OnInitDialog();
        dialog.FormTyped(D::kFile, fromDialog);
        if (c.skipRapids)
            dialog.FormClicked(D::kSkipRapids);
        dialog.FormSelected(D::kPlane, c.plane);
        dialog.OnOK();
        EXPECT_TRUE(dialog.IsEnded());
        EXPECT_EQ(dialog.m_nResult, 0);
        EXPECT_EQ(dialog.m_nRapid, c.rapidSetting);
        EXPECT_EQ(dialog.m_nType, c.plane);

        ASSERT_EQ(guiToolpathDxfOut(fromEngine.c_str(), c.flags, -1), 0);
        const std::string written = readAll(fromDialog);
        EXPECT_GT(written.size(), 1000u);
        EXPECT_EQ(written, readAll(fromEngine));
    }
}

TEST_F(ToolpathDxfOut, EzdxfReadsTheDrawingsLines)
{
    const std::string python = TX_SYSTEM_PYTHON;
    if (python.empty() || std::system((python + " -c 'import ezdxf' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const std::wstring path = file("read.dxf");
    D dialog(services_);
    dialog.OnInitDialog();
    dialog.FormTyped(D::kFile, path);
    dialog.OnOK();
    ASSERT_EQ(dialog.m_nResult, 0);
    const std::string script = python + " -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                               "sys.exit(0 if len(d.modelspace()) > 10 else 3)\" '" +
                               platToUtf8(path) + "'";
    EXPECT_EQ(std::system(script.c_str()), 0);
}

TEST_F(ToolpathDxfOut, TheDialogOpensOnTheStoredChoicesAndRefusesAnEmptyName)
{
    D dialog(services_);
    dialog.m_nRapid = 0;
    dialog.m_nType = 9; // no such plane
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.Control(D::kSkipRapids).checked);
    EXPECT_EQ(dialog.Control(D::kPlane).selection, 0);
    EXPECT_EQ(dialog.Control(D::kPlane).items.size(), 7u);
    EXPECT_FALSE(dialog.Control(D::kWork).enabled) << "until the work coordinate is asked for";
    EXPECT_FALSE(dialog.Control(D::kWorkLabel).enabled);

    dialog.OnOK();
    EXPECT_FALSE(dialog.IsEnded());
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0], 40021u);
}

TEST_F(ToolpathDxfOut, TheWorkCoordinateListSkipsTheExternalOffsetAndAddsTheChosenOne)
{
    // the external offset as the first named entry
    const long first = guiGetNextCoord(0, -1);
    ASSERT_GE(first, 0);
    const std::wstring name = guiGetWorkCoordName(first);
    ASSERT_EQ(guiSetWorkCoordName(first, L"EXOFS"), 0);
    struct Restore {
        long entry;
        std::wstring name;
        ~Restore() { guiSetWorkCoordName(entry, name.c_str()); }
    } const restore{first, name};

    D dialog(services_);
    dialog.OnInitDialog();
    const TxFormControl& works = dialog.Control(D::kWork);
    ASSERT_GE(works.items.size(), 2u);
    EXPECT_EQ(works.items[0], L"EXOFS");
    EXPECT_EQ(works.selection, 1);
    dialog.FormClicked(D::kUseWork);
    EXPECT_TRUE(dialog.Control(D::kWork).enabled);
    EXPECT_TRUE(dialog.Control(D::kWorkLabel).enabled);

    const std::wstring fromDialog = file("work.dxf"), fromEngine = file("work-engine.dxf");
    dialog.FormTyped(D::kFile, fromDialog);
    dialog.OnOK();
    const long entry = guiGetWorkCoordIndex(works.items[1].c_str());
    ASSERT_GE(entry, 0);
    ASSERT_EQ(guiToolpathDxfOut(fromEngine.c_str(), 0, entry), 0);
    EXPECT_EQ(readAll(fromDialog), readAll(fromEngine));
}

TEST_F(ToolpathDxfOut, TheUnwritableFileIsReportedAndTheDialogStillCloses)
{
    int shown = 0;
    services_.showErrors = [&shown] { ++shown; };
    D dialog(services_);
    dialog.OnInitDialog();
    dialog.FormTyped(D::kFile, file("no-such-folder/path.dxf"));
    dialog.OnOK();
    EXPECT_NE(dialog.m_nResult, 0);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(dialog.IsEnded());
}

TEST_F(ToolpathDxfOut, ThePlotWidthIsTheTypedWholeNumberAndAtLeastOne)
{
    struct Case {
        const wchar_t* typed;
        int32_t width;
    } const cases[] = {{L"2.7", 2}, {L"-1", 1}, {L"0", 1}, {L"wide", 1}, {L"3", 3}};
    for (const Case& c : cases) {
        CToolpathOut dialog;
        dialog.OnInitDialog();
        EXPECT_FALSE(dialog.IsShown(CToolpathOut::kSpareEdit));
        dialog.FormTyped(CToolpathOut::kWidth, c.typed);
        dialog.FormClicked(CToolpathOut::kMono);
        dialog.OnOK();
        EXPECT_EQ(dialog.m_nLineWidth, c.width) << platToUtf8(c.typed);
        EXPECT_EQ(dialog.m_bMono, 1);
    }
}

} // namespace
