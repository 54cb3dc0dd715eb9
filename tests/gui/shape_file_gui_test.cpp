// The STEP tessellation under Qt: the shape file dialog carries its Tessellation button, and
// the tessellation dialog shows the converter's suggestion read-only until the user chooses
// their own (TX_GUI_SHAPE_FILE_OPTION_SCREENSHOT names the PNG).
#include "gui/qt_session.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdlib>
#include <string>

#include "filedlg/shape_file_dialog.h"
#include "gui_engine.h"
#include "file_dialog.h"
#include "mfc/qt/qt_view_peer.h"
#include "plat_text.h"
#include "workdlg/shape_file_option.h"

namespace {

using ShapeFileForm = QtTest;

// Opens two modal dialogs, each with a responder registered beforehand that examines the live Qt
// widgets and ends in a cancel. The first looks for a button inside the file dialog; the second
// clicks a radio button and compares the deflection field before and after. This path gives the
// second dialog a real STEP file from the test data.
std::wstring stepFile() { return platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/cad/block_with_hole.step"); }

TEST_F(ShapeFileForm, TheStepFilesDialogHasTheTessellationButton)
{
    // Stays false when the active modal widget is not a QFileDialog, so the check after DoModal
    // fails as well.
    bool shown = false;
    qt_->AddResponder(kTxFileDialogTemplate, [&](CDialogEx&) {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        EXPECT_NE(files, nullptr);
        // The button is matched by its visible text among all push buttons below the dialog; one
        // match is enough.
        if (files)
            for (QPushButton* button : files->findChildren<QPushButton*>())
                shown = shown || button->text() == QStringLiteral("Tessellation...");
        return IDCANCEL;
    });
    CTxShapeFileDialog dialog(nullptr, 32);
    dialog.DoModal();
    EXPECT_TRUE(shown);
}

TEST_F(ShapeFileForm, TheSuggestionIsShownReadOnlyUntilTheUserChoosesTheirOwn)
{
    CShapeFileOption dialog(stepFile());
    // Both start false and both must end true, so a missing field or radio button cannot pass
    // unnoticed.
    bool readOnlyAtFirst = false, editableAfterwards = false;
    qt_->AddResponder(CShapeFileOption::IDD, [&](CDialogEx&) {
        QWidget* form = QApplication::activeModalWidget();
        auto* deflection = form ? form->findChild<QLineEdit*>(QString::number(CShapeFileOption::kDeflection)) : nullptr;
        auto* user = form ? form->findChild<QRadioButton*>(QString::number(CShapeFileOption::kUser)) : nullptr;
        EXPECT_TRUE(deflection && user);
        if (deflection && user) {
            QTest::qWait(100);
            // Must be read before the click below, which is what makes the field editable.
            readOnlyAtFirst = deflection->isReadOnly();
            user->click();
            QTest::qWait(100);
            editableAfterwards = !deflection->isReadOnly();
            if (const char* screenshot = std::getenv("TX_GUI_SHAPE_FILE_OPTION_SCREENSHOT"))
                EXPECT_TRUE(TxQtGrabWindow(*form, QString::fromLocal8Bit(screenshot).toStdWString())) << screenshot;
        }
        if (auto* cancel = form ? form->findChild<QPushButton*>(QStringLiteral("cancel")) : nullptr)
            cancel->click();
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // A responder left over would mean that the dialog it was meant for never came up.
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
    EXPECT_TRUE(readOnlyAtFirst);
    EXPECT_TRUE(editableAfterwards);
}

} // namespace
