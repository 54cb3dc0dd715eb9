// View > STL view through the frame: the load button browses with the shape file dialog, whose
// Tessellation button meshes a STEP file finer before the engine converts it; the setting is
// gone once the file is loaded.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "filedlg/shape_file_dialog.h"
#include "filedlg/tx_file_dialog.h"
#include "gui_engine.h"
#include "tx_progress.h"
#include "plat_text.h"
#include "shell/app/interactive_frame.h"
#include "viewtools/stl_view_dlg.h"
#include "workdlg/shape_file_option.h"

namespace {

// Used both as the file shown when Tessellation is pressed and as the path the file dialog
// returns, so the setting and the load concern the same file.
std::wstring stepFile() { return platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/cad/block_with_hole.step"); }

class StlViewShapeFile : public StartingFrame {
protected:
    void SetUp() override
    {
        StartingFrame::SetUp();
        // The STEP setting lives in the engine, outside this fixture. It is put to zero with no
        // path before and after each test, so a value left behind cannot make the standard load
        // finer.
        guiSetOCCSTEPParam(0, 0, L"");
        // Registered once although the test loads twice, hence the standing life; the responders
        // in load() are added again on each call.
        boxes_.AddResponder(IDD_TX_PROGRESS, [](CDialogEx&) { return INT_PTR(IDOK); }, TxResponderLife::Standing);
    }
    void TearDown() override
    {
        guiSetOCCSTEPParam(0, 0, L"");
        StartingFrame::TearDown();
    }
    // The starting values are those of a load that never happened: triangles stays -1 when the
    // info text does not match, and the test's check for more than zero then stops it.
    struct Loaded {
        bool shapeDialog = false, offersStep = false, tessellationOpened = false;
        long triangles = -1;
        double deflectionAfter = -1;
    };
    // View > STL view, Load with the STEP file; `fine` presses Tessellation and takes its fine
    // preset first.
    Loaded load(bool fine)
    {
        Loaded seen;
        if (fine)
            boxes_.AddResponder(CShapeFileOption::IDD, [&seen](CDialogEx& shown) {
                seen.tessellationOpened = true;
                auto& options = dynamic_cast<CShapeFileOption&>(shown);
                options.FormClicked(CShapeFileOption::kFine);
                options.OnOK();
                return options.m_nModalResult;
            });
        boxes_.AddResponder(kTxFileDialogTemplate, [&seen, fine](CDialogEx& shown) {
            auto* chooser = dynamic_cast<CTxShapeFileDialog*>(&shown);
            seen.shapeDialog = chooser != nullptr;
            // Another dialog under this template is cancelled, which leaves shapeDialog and
            // offersStep false for the test to report.
            if (!chooser)
                return INT_PTR(IDCANCEL);
            seen.offersStep = chooser->OffersStep();
            // Pressed while the file dialog is still open, so the fine preset is taken before the
            // path goes back and the conversion starts.
            if (fine)
                chooser->ButtonClicked(CTxShapeFileDialog::kOptions, stepFile(), chooser->m_handler.m_nStepFilter);
            chooser->m_paths = {stepFile()};
            return INT_PTR(IDOK);
        });
        // Pressing Load runs the file dialog's responder inside this one, so the info text is read
        // after the load has ended.
        boxes_.AddResponder(CStlViewDlg::IDD, [&seen](CDialogEx& shown) {
            auto& view = dynamic_cast<CStlViewDlg&>(shown);
            view.FormClicked(CStlViewDlg::kLoad);
            std::swscanf(view.Control(CStlViewDlg::kInfo).text.c_str(), L"Triangles : %ld", &seen.triangles);
            double angle = 0;
            wchar_t path[kGuiPathChars] = {};
            // Read back while the view is still open, to show that the load itself dropped the
            // setting and not the closing of the window.
            guiGetOCCSTEPParam(&seen.deflectionAfter, &angle, path);
            view.OnOK();
            return INT_PTR(IDOK);
        });
        frame_.SendMessage(WM_COMMAND, ID_STL_VIEW);
        return seen;
    }
};

TEST_F(StlViewShapeFile, AFineTessellationChosenInTheShapeFileDialogMeshesTheStepFileFiner)
{
    const Loaded standard = load(false);
    EXPECT_TRUE(standard.shapeDialog) << "the load browses with the shape file dialog";
    EXPECT_TRUE(standard.offersStep);
    EXPECT_FALSE(standard.tessellationOpened);
    ASSERT_GT(standard.triangles, 0) << "the STEP file converted and loaded";

    const Loaded fine = load(true);
    EXPECT_TRUE(fine.tessellationOpened);
    EXPECT_GT(fine.triangles, standard.triangles) << "the hole meshed finer";
    EXPECT_EQ(fine.deflectionAfter, 0) << "the setting served this load only";
}

} // namespace
