// File > Tool setting in the window on the lathe example: the dialog fits a 1,000-pixel
// screen with its Close button, T1's insert editor names turning conditions, and opening and
// closing the editor without a change leaves no tool data to save.
#include "gui/edition_window.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <filesystem>

#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "mfc/file_dialog.h"
#include "plat_text.h"
#include "tooldlg/tool_bite_dlg.h"
#include "tooldlg/tool_mill_pages.h"
#include "tooldlg/tool_setting_dlg.h"

namespace {

namespace fs = std::filesystem;

class ToolSettingWindow : public EditionWindowTest {
protected:
    void SetUp() override
    {
        QtTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* name : {"lathe.mch", "lathe.nc", "lathe.tol", "lathe.prjx"})
            fs::copy_file(fs::path(TX_EXAMPLES_DIR) / name, data_.path() / name);
        Start(L"-qor_%_");
        const std::wstring project = platFromUtf8((data_.path() / "lathe.prjx").string());
        qt_->AddResponder(kTxFileDialogTemplate, [project](CDialogEx& dialog) {
            static_cast<CFileDialog&>(dialog).m_paths = {project};
            return IDOK;
        });
        ASSERT_TRUE(trigger("&Open project..."));
        ASSERT_TRUE(waitForJob());
    }
};

QString labelText(QWidget* form, UINT id)
{
    auto* label = form ? form->findChild<QLabel*>(QString::number(id)) : nullptr;
    return label ? label->text() : QString();
}

bool shown(QWidget* form, UINT id)
{
    QWidget* widget = form ? form->findChild<QWidget*>(QString::number(id)) : nullptr;
    return widget && widget->isVisible();
}

TEST_F(ToolSettingWindow, TheInsertEditorNamesTurningConditionsAndAnUnchangedToolNeedsNoSave)
{
    int height = 0, closeBottom = 0;
    QString feedLabel;
    bool directionShown = true;
    qt_->AddResponder(CToolSetting::IDD, [&](CDialogEx& dialog) {
        qt_->ProcessEventsFor(200);
        QWidget* window = QApplication::activeModalWidget();
        height = window ? window->frameGeometry().height() : 0;
        if (auto* ok = window ? window->findChild<QPushButton*>(QStringLiteral("ok")) : nullptr)
            closeBottom = ok->mapTo(window, ok->rect().bottomLeft()).y();
        qt_->AddResponder(CToolBite::IDD, [&](CDialogEx&) {
            qt_->ProcessEventsFor(200);
            QWidget* form = QApplication::activeModalWidget();
            feedLabel = labelText(form, CToolCut::kBase + 1576);
            directionShown = shown(form, CToolCut::kBase + 2277) || shown(form, CToolCut::kChoice);
            if (auto* close = form ? form->findChild<QPushButton*>(QString::number(CToolBite::kClose)) : nullptr)
                close->click();
            return IDOK;
        });
        dynamic_cast<CToolSetting&>(dialog).List(CToolSetting::kList).DoubleClick(0);
        if (auto* ok = QApplication::activeModalWidget()->findChild<QPushButton*>(QStringLiteral("ok")))
            ok->click();
        return IDOK;
    });
    ASSERT_TRUE(trigger("Too&l setting..."));
    EXPECT_GT(height, 0);
    EXPECT_LE(height, 1000) << "the whole dialog on a 1,000-pixel screen";
    EXPECT_LE(closeBottom, 1000);
    EXPECT_EQ(feedLabel, QStringLiteral("Feed per revolution")) << "an insert has no teeth";
    EXPECT_FALSE(directionShown) << "nor a milling direction";
    EXPECT_EQ(frame_->QuerySaveTolFile(0), IDNO) << "nothing was changed: no question";
}

} // namespace
