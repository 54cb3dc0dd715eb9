// The program's file dialog under Qt: tool files, stocks and NC programs are chosen for a
// tool unit, a work or a channel in a group beside the file name; the NC programs' dialog
// remembers the folder shown for the channel; Shift held at OK is told to the caller; the
// batch and machine-model dialogs name their file types, files of both formats shown first.
// TX_GUI_FILE_DIALOG_SCREENSHOT names the PNG of the NC programs' dialog,
// TX_GUI_MODEL_FILE_DIALOG_SCREENSHOT that of the machine models' dialog.
#include "gui/machine_alone_window.h"
#include "gui/user_input.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "filedlg/tx_file_dialog.h"
#include "gui_files.h"
#include "gui_files_views.h"
#include "gui_tools.h"
#include "gui_work.h"
#include "mfc/qt/qt_view_peer.h"

// Xlib's macros last: they would rename what the headers above declare
#include <dlfcn.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "mfc/qt/x11_window_surface.h"

namespace {

// The Shift key pressed or released as the keyboard would, through the X server's test
// extension; false where it is not installed.
bool holdShift(bool down)
{
    using Key = int (*)(Display*, unsigned int, int, unsigned long);
    static const Key key = [] {
        void* library = dlopen("libXtst.so.6", RTLD_NOW);
        return library ? reinterpret_cast<Key>(dlsym(library, "XTestFakeKeyEvent")) : nullptr;
    }();
    Display* x = txX11Display();
    if (!key || !x)
        return false;
    key(x, XKeysymToKeycode(x, XK_Shift_L), down ? 1 : 0, 0);
    XFlush(x);
    QTest::qWait(100);
    return true;
}

QFileDialog* fileDialogOnTop() { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }

// The group's label and items as the dialog shows them; an empty label without the group.
struct ShownGroup {
    QString label;
    QStringList items;
    int selected = -1;
};

ShownGroup shownGroup()
{
    ShownGroup group;
    QFileDialog* files = fileDialogOnTop();
    auto* combo = files ? files->findChild<QComboBox*>(QString::number(CTxFileDialog::kSelection)) : nullptr;
    if (!combo || !combo->isVisible())
        return group;
    for (QLabel* label : files->findChildren<QLabel*>())
        if (label->buddy() == combo)
            group.label = label->text();
    for (int i = 0; i < combo->count(); ++i)
        group.items << combo->itemText(i);
    group.selected = combo->currentIndex();
    return group;
}

QStringList numbered(long count)
{
    QStringList items;
    for (long n = 1; n <= count; ++n)
        items << QString::number(n);
    return items;
}

class FileDialogWindow : public MachineAloneWindow {
protected:
    void SetUp() override
    {
        if (startWithTheMillAndTheExampleProgram())
            openFile("Open &machine definition...", "fanuc_mill.mch");
    }
};

// Each file command offers the group of what its file is for: the channels for NC programs,
// the tool units for tool files, the works and a new one for stocks; a machine definition
// is for no unit and has none.
TEST_F(FileDialogWindow, EachFileCommandOffersItsUnitWorkOrChannelGroup)
{
    long works = 0;
    guiGetAllItemCntWJ(&works, nullptr, nullptr);
    const struct {
        const char* command;
        QString label;
        QStringList items;
    } cases[] = {
        {"Open &NC programs...", "CH:", numbered(guiGetChCount())},
        {"Open &tool file...", "TUD:", numbered(guiGetTUDCnt())},
        {"Open &stock file...", "WORK:", numbered(works + 1)},
        {"Open &machine definition...", "", {}},
    };
    for (const auto& c : cases) {
        ShownGroup shown;
        qt_->AddResponder(kTxFileDialogTemplate, [&](CDialogEx&) {
            qt_->ProcessEventsFor(200);
            shown = shownGroup();
            if (const char* screenshot = std::getenv("TX_GUI_FILE_DIALOG_SCREENSHOT"); screenshot && c.label == "CH:")
                if (QFileDialog* files = fileDialogOnTop()) {
                    files->resize(860, 500);
                    if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                        name->setText(QStringLiteral("job.nc"));
                    qt_->ProcessEventsFor(200);
                    EXPECT_TRUE(TxQtGrabWindow(*files, platFromUtf8(screenshot))) << screenshot;
                }
            return IDCANCEL;
        });
        ASSERT_TRUE(trigger(c.command)) << c.command;
        EXPECT_EQ(qt_->UnusedScripts(), 0u);
        EXPECT_EQ(shown.label, c.label) << c.command;
        EXPECT_EQ(shown.items, c.items) << c.command;
        if (!c.items.isEmpty())
            EXPECT_EQ(shown.selected, 0) << c.command;
    }
}

// The item the user picks in the group is the one the command gets: a stock file chosen for
// the new work (the last item, picked with the keyboard) goes to that work's number.
TEST_F(FileDialogWindow, TheItemPickedInTheGroupIsTheSelectionAfterOk)
{
    long works = 0;
    guiGetAllItemCntWJ(&works, nullptr, nullptr);
    CTxFileDialog dialog(TRUE, frame_, 4, 0, FALSE, -1);
    const std::wstring file = dataFile("job.nc");
    qt_->AddResponder(kTxFileDialogTemplate, [&](CDialogEx& shown) {
        qt_->ProcessEventsFor(200);
        QFileDialog* files = fileDialogOnTop();
        auto* combo = files ? files->findChild<QComboBox*>(QString::number(CTxFileDialog::kSelection)) : nullptr;
        EXPECT_NE(combo, nullptr);
        if (combo) {
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_End);
            qt_->ProcessEventsFor(50);
        }
        static_cast<CFileDialog&>(shown).m_paths = {file};
        return IDOK;
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nSelection, static_cast<int>(works)) << "the new work's number";
    EXPECT_EQ(dialog.m_params.ints[1], static_cast<int>(works)) << "and the engine's path block";
}

// Remember this folder, pressed in the NC programs' dialog, keeps the folder shown as the
// channel's folder: the next NC dialog of the channel starts there.
TEST_F(FileDialogWindow, RememberThisFolderMakesTheNextNcDialogStartThere)
{
    ASSERT_TRUE(userInputAvailable());
    const std::filesystem::path folder = data_.path() / "programs";
    std::filesystem::create_directory(folder);
    const QString shownFolder = QString::fromStdString(folder.string());
    qt_->AddResponder(kTxFileDialogTemplate, [&](CDialogEx&) {
        qt_->ProcessEventsFor(200);
        QFileDialog* files = fileDialogOnTop();
        if (!files)
            return IDCANCEL;
        files->setDirectory(shownFolder);
        qt_->ProcessEventsFor(200);
        for (QPushButton* button : files->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Remember this folder"))
                userClick(button);
        return IDCANCEL;
    });
    ASSERT_TRUE(trigger("Open &NC programs..."));
    tagGUIPackParams stored{};
    const GuiRegisteredPath folderOf{stored};
    folderOf.kind() = 5;
    folderOf.index() = 0;
    ASSERT_EQ(guiGetDirName(&stored), 0);
    EXPECT_EQ(std::wstring(folderOf.path()), platFromUtf8(folder.string()) + L"/");
    std::wstring startedAt;
    qt_->AddResponder(kTxFileDialogTemplate, [&](CDialogEx& dialog) {
        startedAt = static_cast<CFileDialog&>(dialog).m_strInitialPath;
        return IDCANCEL;
    });
    ASSERT_TRUE(trigger("Open &NC programs..."));
    EXPECT_EQ(startedAt, platFromUtf8(folder.string()) + L"/");
}

// Shift held down as the user clicks Open is told to the caller (a batch file is then read
// as it stands, not converted by its add-in); without Shift it is not.
TEST_F(FileDialogWindow, ShiftHeldAtOkIsToldToTheCaller)
{
    ASSERT_TRUE(userInputAvailable());
    const std::wstring file = dataFile("job.nc");
    for (const bool shift : {true, false}) {
        CTxFileDialog dialog(TRUE, frame_, 5, 0, FALSE, -1);
        qt_->AddResponder(kTxFileDialogTemplate, [&](CDialogEx& shown) {
            QFileDialog* files = fileDialogOnTop();
            auto* box = files ? files->findChild<QDialogButtonBox*>() : nullptr;
            QPushButton* open = box ? box->button(QDialogButtonBox::Open) : nullptr;
            EXPECT_NE(open, nullptr);
            if (!open)
                return IDCANCEL;
            files->setDirectory(QString::fromStdString(data_.path().string()));
            qt_->ProcessEventsFor(300); // the folder is read in the background
            // the name set as typed, without the completer's list over the button
            if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(QStringLiteral("job.nc"));
            qt_->ProcessEventsFor(50);
            if (shift)
                EXPECT_TRUE(holdShift(true));
            userClick(open);
            EXPECT_FALSE(files->isVisible()) << "Open clicked ends the dialog";
            if (shift)
                holdShift(false);
            static_cast<CFileDialog&>(shown).m_paths = {file};
            return IDOK;
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetPathName(), file);
        EXPECT_EQ(dialog.m_bShiftAtOk, shift);
    }
}

// The filters of the file dialog on top and the one selected, as the user sees them.
struct ShownFilters {
    QStringList filters;
    QString selected;
};

ShownFilters shownFilters()
{
    ShownFilters shown;
    if (QFileDialog* files = fileDialogOnTop()) {
        shown.filters = files->nameFilters();
        shown.selected = files->selectedNameFilter();
    }
    return shown;
}

// File > Load a batch file... names its file types in words, batch files of both forms
// preselected, then the program's own and every other form (read through an add-in).
TEST_F(FileDialogWindow, TheBatchDialogNamesItsFileTypes)
{
    ShownFilters shown;
    qt_->AddResponder(kTxFileDialogTemplate, [&](CDialogEx&) {
        qt_->ProcessEventsFor(200);
        shown = shownFilters();
        return IDCANCEL;
    });
    ASSERT_TRUE(trigger("Load a batc&h file..."));
    EXPECT_EQ(shown.filters,
              (QStringList{"Batch files (*.txb *)", "Batch files (*.txb)", "Batch files of any form (*)"}));
    EXPECT_EQ(shown.selected, QStringLiteral("Batch files (*.txb *)"));
}

// File > Open machine model... shows the models of both formats at once: a model of the
// earlier format is listed beside one of the current format without a change of filter.
TEST_F(FileDialogWindow, TheMachineModelDialogListsBothFormatsAtOnce)
{
    const std::filesystem::path folder = data_.path() / "models";
    std::filesystem::create_directory(folder);
    for (const char* name : {"old.msf", "new.msfx", "notes.txt"})
        std::ofstream(folder / name) << "x\n";
    ShownFilters shown;
    QStringList listed;
    qt_->AddResponder(kTxFileDialogTemplate, [&](CDialogEx&) {
        qt_->ProcessEventsFor(200);
        shown = shownFilters();
        QFileDialog* files = fileDialogOnTop();
        auto* view = files ? files->findChild<QListView*>(QStringLiteral("listView")) : nullptr;
        if (!view)
            return IDCANCEL;
        files->setDirectory(QString::fromStdString(folder.string()));
        for (int wait = 0; wait < 20 && listed.size() < 2; wait += 1) {
            qt_->ProcessEventsFor(100); // the folder is read in the background
            listed.clear();
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        }
        if (const char* screenshot = std::getenv("TX_GUI_MODEL_FILE_DIALOG_SCREENSHOT")) {
            files->resize(860, 500);
            qt_->ProcessEventsFor(200);
            EXPECT_TRUE(TxQtGrabWindow(*files, platFromUtf8(screenshot))) << screenshot;
        }
        return IDCANCEL;
    });
    ASSERT_TRUE(trigger("Open machine mo&del..."));
    EXPECT_EQ(shown.filters, (QStringList{"Machine models (*.msfx *.msf)", "Machine models, current format (*.msfx)",
                                          "Machine models, earlier format (*.msf)"}));
    EXPECT_EQ(shown.selected, QStringLiteral("Machine models (*.msfx *.msf)"));
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"new.msfx", "old.msf"}));
}

} // namespace
