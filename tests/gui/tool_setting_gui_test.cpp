// File > Tool setting in the window on the lathe example: the dialog fits a 1,000-pixel
// screen with its Close button, T1's insert editor names its feed without teeth, and opening and
// closing the editor without a change leaves no tool data to save.
#include "gui/edition_window.h"
#include "gui/user_input.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app_strings.h"
#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "file_dialog.h"
#include "mfc/qt/qt_view_peer.h"
#include "ncpanes/tx_message_dlg.h"
#include "plat_text.h"
#include "support/scratch_folder.h"
#include "tooldlg/tool_bite_dlg.h"
#include "tooldlg/tool_holder_dlg.h"
#include "tooldlg/tool_mill_dlg.h"
#include "toolparts/tool_mill_pages.h"
#include "toolparts/tool_mill_param.h"
#include "tooldlg/tool_setting_dlg.h"
#include "tooldlg/tool_setting_lib.h"
#include "tooldlg/tool_setting_tabs.h"
#include "toolparts/tool_profile_table.h"
#include "toolparts/tool_select_holder.h"
#include "toolparts/tool_select_layer.h"

namespace {

namespace fs = std::filesystem;

// The example's project opened from File > Open project.
class ToolSettingWindow : public EditionWindowTest {
protected:
    void Open(const std::string& example)
    {
        for (const char* extension : {".mch", ".nc", ".tol", ".prjx"})
            fs::copy_file(fs::path(TX_EXAMPLES_DIR) / (example + extension), data_.path() / (example + extension));
        Start(L"-qor_%_");
        const std::wstring project = platFromUtf8((data_.path() / (example + ".prjx")).string());
        qt_->AddResponder(kTxFileDialogTemplate, [project](CDialogEx& dialog) {
            static_cast<CFileDialog&>(dialog).m_paths = {project};
            return IDOK;
        });
        ASSERT_TRUE(trigger("&Open project..."));
        ASSERT_TRUE(waitForJob());
    }
    // Tool setting from the menu: arm (which sets up the editor's responder) runs in the open
    // dialog, then the row is double-clicked and the dialog closed with OK.
    bool editRowInToolSetting(int row, std::function<void(CDialogEx&)> arm)
    {
        qt_->AddResponder(CToolSetting::IDD, [arm, row](CDialogEx& dialog) {
            arm(dialog);
            dynamic_cast<CToolSetting&>(dialog).List(CToolSetting::kList).DoubleClick(row);
            if (auto* ok = QApplication::activeModalWidget()->findChild<QPushButton*>(QStringLiteral("ok")))
                ok->click();
            return IDOK;
        });
        return trigger("Too&l setting...");
    }
    // Tool setting from the menu, its milling page's user-defined tool button clicked: play works
    // the new tool's editor (the form and its outline's table), which is closed after it.
    bool editNewUserTool(std::function<void(QWidget& form, QTableView& table)> play)
    {
        constexpr UINT kUserToolButton = 1718;
        qt_->AddResponder(CToolSetting::IDD, [this, play](CDialogEx&) {
            qt_->AddResponder(CToolMill::IDD, [this, play](CDialogEx&) {
                qt_->ProcessEventsFor(200);
                QWidget* form = QApplication::activeModalWidget();
                auto* table = form ? form->findChild<QTableView*>(QString::number(TxProfileTable::kList)) : nullptr;
                if (!table)
                    return IDCANCEL;
                play(*form, *table);
                if (auto* close = form->findChild<QPushButton*>(QString::number(CToolMill::kClose)))
                    close->click();
                return IDOK;
            });
            if (auto* button = onTop<QPushButton>(kUserToolButton))
                button->click();
            if (auto* ok = buttonOnTop("ok"))
                ok->click();
            return IDOK;
        });
        return trigger("Too&l setting...");
    }
    // Types the text into the editor's field as the user does, the field's text after it.
    QString typed(QWidget* form, UINT id, const QString& text)
    {
        // a value with presets is a drop-down combo box, its edit inside
        auto* combo = form ? form->findChild<QComboBox*>(QString::number(id)) : nullptr;
        QLineEdit* field = combo ? combo->lineEdit() : form ? form->findChild<QLineEdit*>(QString::number(id)) : nullptr;
        if (!field)
            return QStringLiteral("no field");
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        qt_->ProcessEventsFor(50);
        return field->text();
    }
};

QString labelText(QWidget* form, UINT id)
{
    auto* label = form ? form->findChild<QLabel*>(QString::number(id)) : nullptr;
    return label ? label->text() : QString();
}

TEST_F(ToolSettingWindow, TheInsertEditorNamesTurningConditionsAndAnUnchangedToolNeedsNoSave)
{
    Open("lathe");
    if (IsSkipped() || HasFatalFailure())
        return;
    int height = 0, closeBottom = 0;
    QString feedLabel, spindleLabel;
    ASSERT_TRUE(editRowInToolSetting(0, [&](CDialogEx&) {
        qt_->ProcessEventsFor(200);
        QWidget* window = QApplication::activeModalWidget();
        height = window ? window->frameGeometry().height() : 0;
        if (auto* ok = window ? window->findChild<QPushButton*>(QStringLiteral("ok")) : nullptr)
            closeBottom = ok->mapTo(window, ok->rect().bottomLeft()).y();
        qt_->AddResponder(CToolBite::IDD, [&](CDialogEx&) {
            qt_->ProcessEventsFor(200);
            QWidget* form = QApplication::activeModalWidget();
            feedLabel = labelText(form, CToolCut::kBase + 1574);
            spindleLabel = labelText(form, CToolCut::kBase + 1576);
            if (auto* close = form ? form->findChild<QPushButton*>(QString::number(CToolBite::kClose)) : nullptr)
                close->click();
            return IDOK;
        });
    }));
    EXPECT_GT(height, 0);
    EXPECT_LE(height, 1000) << "the whole dialog on a 1,000-pixel screen";
    EXPECT_LE(closeBottom, 1000);
    // the rows are named for what the run's check compares them with: the first row's values
    // are the tool's feeds (an insert has no teeth: per minute or per revolution, as chosen),
    // the second row's its spindle speeds
    EXPECT_EQ(feedLabel, QStringLiteral("Feed"));
    EXPECT_EQ(spindleLabel, QStringLiteral("Spindle speed"));
    EXPECT_EQ(frame_->QuerySaveTolFile(0), IDNO) << "nothing was changed: no question";
}

// The example's T3, a drill D8: 118 typed into its point angle and 2.4 into its cutting length
// stay as typed while the editor follows each with the other: a point of 118 degrees is
// 4 / tan 59 = 2.4034 long, one 2.4 long has 2 atan(4 / 2.4) = 118.0725 degrees.
TEST_F(ToolSettingWindow, TheDrillEditorTakesTheTypedPointAngleAndCuttingLength)
{
    Open("job");
    if (IsSkipped() || HasFatalFailure())
        return;
    constexpr int kDrillRow = 2;
    constexpr UINT kPointAngle = CToolMillParam::kFirstValue + 2, kCuttingLength = CToolMillParam::kFirstValue + 4;
    QString angle, length, lengthAfterAngle;
    double storedAngle = 0, storedLength = 0;
    ASSERT_TRUE(editRowInToolSetting(kDrillRow, [&](CDialogEx&) {
        qt_->AddResponder(CToolMill::IDD, [&](CDialogEx& editor) {
            qt_->ProcessEventsFor(200);
            QWidget* form = QApplication::activeModalWidget();
            angle = typed(form, kPointAngle, QStringLiteral("118"));
            lengthAfterAngle = typed(form, kCuttingLength, QString());
            length = typed(form, kCuttingLength, QStringLiteral("2.4"));
            auto& param = dynamic_cast<CToolMillParam&>(*dynamic_cast<CToolMill&>(editor).ParamDlg());
            if (auto* save = form ? form->findChild<QPushButton*>(QString::number(CToolMill::kSave)) : nullptr)
                save->click();
            storedAngle = param.m_dParam[2];
            storedLength = param.m_dParam[4];
            if (auto* close = form ? form->findChild<QPushButton*>(QString::number(CToolMill::kClose)) : nullptr)
                close->click();
            return IDOK;
        });
    }));
    EXPECT_EQ(angle, QStringLiteral("118")) << "not 1.018";
    EXPECT_NEAR(lengthAfterAngle.toDouble(), 2.4034, 1e-3);
    EXPECT_EQ(length, QStringLiteral("2.4")) << "not 2.04";
    EXPECT_DOUBLE_EQ(storedLength, 2.4);
    EXPECT_NEAR(storedAngle, 118.0725, 1e-3);
}

// T1 saved as it was leaves the tool data as the file has them: no question when another
// tool file is opened; saved with another name, it asks.
TEST_F(ToolSettingWindow, SavingAnUnchangedToolAsksNothingAChangedOneAsks)
{
    Open("lathe");
    if (IsSkipped() || HasFatalFailure())
        return;
    const auto saveT1 = [&](const QString& name) {
        return editRowInToolSetting(0, [&, name](CDialogEx&) {
            qt_->AddResponder(CToolBite::IDD, [&, name](CDialogEx&) {
                qt_->ProcessEventsFor(200);
                QWidget* form = QApplication::activeModalWidget();
                if (!name.isEmpty())
                    typed(form, CToolBite::kName, name);
                if (auto* save = form ? form->findChild<QPushButton*>(QString::number(CToolBite::kSave)) : nullptr)
                    save->click();
                if (auto* close = form ? form->findChild<QPushButton*>(QString::number(CToolBite::kClose)) : nullptr)
                    close->click();
                return IDOK;
            });
        });
    };
    ASSERT_TRUE(saveT1(QString()));
    EXPECT_EQ(frame_->QuerySaveTolFile(0), IDNO) << "saved as it was: nothing to save";
    ASSERT_TRUE(saveT1(QStringLiteral("renamed insert")));
    qt_->ScriptBox(IDS_SAVE_CHANGED_TOOLS, IDCANCEL);
    EXPECT_EQ(frame_->QuerySaveTolFile(0), IDCANCEL) << "a changed name is asked about";
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
}

// The example's holder 1, a collet holder D40 L60, in its editor's preview: the body of the
// holder, not its outline (a line around it covers some hundred pixels, the body thousands).
TEST_F(ToolSettingWindow, TheHolderEditorPreviewsTheHolderAsABody)
{
    Open("job");
    if (IsSkipped() || HasFatalFailure())
        return;
    constexpr int kHolderOneRow = 4; // after the three tools and holder 0
    size_t drawn = 0;
    ASSERT_TRUE(editRowInToolSetting(kHolderOneRow, [&](CDialogEx&) {
        qt_->AddResponder(CToolHolder::IDD, [&](CDialogEx&) {
            qt_->ProcessEventsFor(300);
            QWidget* form = QApplication::activeModalWidget();
            drawn = drawnPixels(form ? form->findChild<QWidget*>(QString::number(CToolHolder::kPreview)) : nullptr);
            if (auto* close = form ? form->findChild<QPushButton*>(QString::number(CToolHolder::kClose)) : nullptr)
                close->click();
            return IDOK;
        });
    }));
    EXPECT_GT(drawn, 3000u);
}

// The widget's pixels as the X server shows them, empty when they cannot be read.
struct Grab {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    explicit Grab(QWidget* widget)
    {
        if (!widget || !TxQtGrabPixels(*widget, &width, &height, &rgba))
            rgba.clear();
    }
    bool yellow(int x, int y) const
    {
        const uint8_t* p = &rgba[4 * (static_cast<size_t>(y) * width + x)];
        return p[0] == 255 && p[1] == 255 && p[2] == 0;
    }
};

// The box of the pixels yellow in one grab and not in the other: the line drawn thick in
// yellow in the first, not the tool's own yellow.
QRect yellowOnlyIn(const Grab& one, const Grab& other)
{
    QRect box;
    if (one.rgba.empty() || one.rgba.size() != other.rgba.size())
        return box;
    for (int y = 0; y < one.height; ++y)
        for (int x = 0; x < one.width; ++x)
            if (one.yellow(x, y) && !other.yellow(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Types the text into the table's cell as a user does: a double click opens the cell's
// editor, Enter commits it.
void typeCell(QTableView* table, int row, int column, const QString& text)
{
    const QModelIndex index = table->model()->index(row, column);
    const QRect cell = table->visualRect(index);
    const QPoint at(cell.right() - 10, cell.center().y());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    if (auto* editor = table->findChild<QLineEdit*>(QStringLiteral("cellEditor"))) {
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    QTest::qWait(50);
}

// The user-defined tool's button on the milling page, then the profile typed into its table:
// the preview draws each row's line over the solid, a click on a row draws its line thick
// in yellow where the row says (row 3: out from X 10 to X 40 at Z 60; row 4: from its end up
// the side to Z 150), and a row that goes back down is refused with the engine's words
// (TX_GUI_PROFILE_LINES_SCREENSHOT names the PNG).
TEST_F(ToolSettingWindow, TheUserToolsTypedRowsAreItsPreviewsLinesAndAFallingRowIsRefused)
{
    Open("job");
    if (IsSkipped() || HasFatalFailure())
        return;
    QRect across, side;
    QString cellText;
    std::vector<std::wstring> said;
    qt_->AddResponder(IDD_TX_MESSAGE, [&](CDialogEx& dialog) {
        for (const tagMessage* m : static_cast<CTxMessageDlg&>(dialog).GetMessages()) {
            said.push_back(m->text);
            if (m->cause)
                said.push_back(m->cause->text);
        }
        return INT_PTR(CTxMessageDlg::kCancel);
    }, TxResponderLife::Standing);
    ASSERT_TRUE(editNewUserTool([&](QWidget& form, QTableView& table) {
        QWidget* preview = form.findChild<QWidget*>(QString::number(CToolMill::kPreview));
        ASSERT_NE(preview, nullptr);
        for (int row = 0; const auto& [x, z] : {std::pair{"10", "0"}, {"10", "60"}, {"40", "60"}, {"40", "150"}}) {
            typeCell(&table, row, 1, QString::fromLatin1(x));
            typeCell(&table, row++, 2, QString::fromLatin1(z));
        }
        cellText = table.model()->index(3, 2).data().toString();
        std::vector<Grab> grabs;
        for (int row : {2, 3}) {
            const QRect cell = table.visualRect(table.model()->index(row, 1));
            QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
            qt_->ProcessEventsFor(200);
            grabs.emplace_back(preview);
        }
        across = yellowOnlyIn(grabs[0], grabs[1]);
        side = yellowOnlyIn(grabs[1], grabs[0]);
        if (const char* path = std::getenv("TX_GUI_PROFILE_LINES_SCREENSHOT"))
            EXPECT_TRUE(TxQtGrabWindow(form, platFromUtf8(path))) << path;
        typeCell(&table, 4, 1, QStringLiteral("40"));
        typeCell(&table, 4, 2, QStringLiteral("100"));
        qt_->ProcessEventsFor(100);
    }));
    EXPECT_EQ(cellText.toStdWString(), TxToolNumberText(150)) << "the typed Z shown in the cell";
    ASSERT_FALSE(across.isEmpty()) << "the chosen row's line is drawn";
    ASSERT_FALSE(side.isEmpty());
    // the preview looks down at the tool from beside it, the axis upright
    EXPECT_GT(side.height(), 2 * side.width()) << "row 4's line runs along the axis, 90 long";
    EXPECT_GT(side.height(), across.height() + 10) << "row 3's line, 30 long, across the axis";
    EXPECT_TRUE(across.intersects(side.adjusted(-4, -4, 4, 4))) << "the side starts where the line across ends";
    EXPECT_LT(across.left(), side.left() - 5) << "which comes out from nearer the axis";
    EXPECT_EQ(said, (std::vector<std::wstring>{L"The tool is rejected.", L"The user-defined tool is not valid."}));
}

// The row of the chooser's list whose number column reads the number, -1 when none does.
int chooserRow(QTableView* list, const QString& number)
{
    for (int row = 0; list && row < list->model()->rowCount(); ++row)
        if (list->model()->index(row, 0).data().toString() == number)
            return row;
    return -1;
}

// T1's holder field names no holder of the file (7): its "..." opens the chooser with no row
// chosen, and the list taking the focus makes row 0 current without choosing it. OK then says
// to choose a row and the chooser stays open; holder 1 double-clicked is written in. With
// holder 1 in the field the chooser opens on its row and OK takes it.
TEST_F(ToolSettingWindow, TheHolderChoosersOkWithNoRowChosenAsksForOneAndStaysOpen)
{
    ASSERT_TRUE(userInputAvailable());
    Open("job");
    if (IsSkipped() || HasFatalFailure())
        return;
    bool rowZeroOnlyCurrent = false, openAfterOk = false;
    QString afterNothingChosen, afterPreselected, preselectedRow;
    ASSERT_TRUE(editRowInToolSetting(0, [&](CDialogEx&) {
        qt_->AddResponder(CToolMill::IDD, [&](CDialogEx&) {
            qt_->ProcessEventsFor(200);
            QWidget* editor = QApplication::activeModalWidget();
            auto* field = editor ? editor->findChild<QLineEdit*>(QString::number(CToolMill::kHolder)) : nullptr;
            auto* browse = field ? field->parentWidget()->findChild<QToolButton*>(QStringLiteral("browse")) : nullptr;
            if (!browse)
                return IDCANCEL;
            qt_->AddResponder(CToolSelectHolder::IDD, [&](CDialogEx&) {
                qt_->ProcessEventsFor(200);
                QWidget* chooser = QApplication::activeModalWidget();
                auto* list = onTop<QTableView>(CToolSelectHolder::kList);
                if (!list)
                    return IDCANCEL;
                list->setFocus(Qt::TabFocusReason);
                qt_->ProcessEventsFor(50);
                rowZeroOnlyCurrent = list->currentIndex().row() == 0 && !list->selectionModel()->hasSelection();
                constexpr UINT kChooseARowFirst = 40045;
                qt_->ScriptBox(kChooseARowFirst, IDOK);
                if (auto* ok = buttonOnTop("ok"))
                    ok->click();
                qt_->ProcessEventsFor(100);
                openAfterOk = QApplication::activeModalWidget() == chooser;
                if (!openAfterOk)
                    return IDCANCEL;
                // the pointer's double click through the X server, as a user's comes
                const QPoint one = list->visualRect(list->model()->index(chooserRow(list, QStringLiteral("1")), 0)).center();
                userClick(list->viewport(), one);
                userClick(list->viewport(), one);
                qt_->ProcessEventsFor(300);
                return IDCANCEL; // what the double click left open
            });
            typed(editor, CToolMill::kHolder, QStringLiteral("7"));
            browse->click();
            afterNothingChosen = field->text();
            qt_->AddResponder(CToolSelectHolder::IDD, [&](CDialogEx&) {
                qt_->ProcessEventsFor(200);
                auto* list = onTop<QTableView>(CToolSelectHolder::kList);
                const QModelIndexList chosen = list ? list->selectionModel()->selectedRows() : QModelIndexList{};
                if (!chosen.isEmpty())
                    preselectedRow = chosen.front().data().toString();
                if (auto* ok = buttonOnTop("ok"))
                    ok->click();
                return IDOK;
            });
            browse->click();
            afterPreselected = field->text();
            if (auto* close = onTop<QPushButton>(CToolMill::kClose))
                close->click();
            return IDOK;
        });
    }));
    EXPECT_TRUE(rowZeroOnlyCurrent) << "the list with the focus, nothing chosen";
    EXPECT_TRUE(openAfterOk) << "OK with no row chosen leaves the chooser open";
    EXPECT_EQ(qt_->UnusedScripts(), 0u) << "the chooser asked for a row";
    EXPECT_EQ(afterNothingChosen, QStringLiteral("1")) << "the holder double-clicked, not holder 0";
    EXPECT_EQ(preselectedRow, QStringLiteral("1"));
    EXPECT_EQ(afterPreselected, QStringLiteral("1"));
}

} // namespace

// The editor's "Outline from a DXF drawing" clicked with Shift held lets the user choose the
// drawing's layer: the chooser lists its layers and the picked layer's loop (0,0) (5,0) (5,20)
// (0,20) is the outline. Clicked plainly it takes layer 0, empty here, at once and says so
// (Shift not kept from the click before).
TEST_F(ToolSettingWindow, ShiftWithOutlineFromADrawingChoosesTheDrawingsLayer)
{
    Open("job");
    if (IsSkipped() || HasFatalFailure())
        return;
    const std::wstring drawing = platFromUtf8(TX_DXF_DATA_DIR "/tool_layers.dxf");
    qt_->AddResponder(kTxFileDialogTemplate, [drawing](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {drawing};
        return IDOK;
    }, TxResponderLife::Standing);
    std::vector<std::wstring> said;
    qt_->AddResponder(IDD_TX_MESSAGE, [&](CDialogEx& dialog) {
        for (const tagMessage* m : static_cast<CTxMessageDlg&>(dialog).GetMessages())
            said.push_back(m->text);
        return INT_PTR(CTxMessageDlg::kCancel);
    }, TxResponderLife::Standing);
    QStringList layers;
    const auto pickFirst = [&](CDialogEx&) {
        qt_->ProcessEventsFor(100);
        auto* combo = onTop<QComboBox>(CToolSelLayer::kLayers);
        if (!combo)
            return IDCANCEL;
        for (int i = 0; i < combo->count(); ++i)
            layers << combo->itemText(i);
        // the list dropped down with a click and the layer clicked in it
        QTest::mouseClick(combo, Qt::LeftButton);
        qt_->ProcessEventsFor(QApplication::doubleClickInterval() + 100); // the list takes no click sooner
        QAbstractItemView* list = combo->view();
        const QModelIndex first = combo->model()->index(combo->findText(QStringLiteral("FIRST")), 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
        qt_->ProcessEventsFor(100);
        if (const char* path = std::getenv("TX_GUI_LAYER_CHOOSER_SCREENSHOT"))
            EXPECT_TRUE(TxQtGrabWindow(*combo->window(), platFromUtf8(path))) << path;
        if (QPushButton* ok = buttonOnTop("ok"))
            QTest::mouseClick(ok, Qt::LeftButton);
        return IDOK;
    };
    std::vector<std::wstring> withShift, plain;
    const auto outline = [](const QTableView& table) {
        std::vector<std::wstring> cells;
        for (int row = 0; row < 4; ++row)
            for (int column : {1, 2})
                cells.push_back(table.model()->index(row, column).data().toString().toStdWString());
        return cells;
    };
    size_t saidWithShift = 0;
    ASSERT_TRUE(editNewUserTool([&](QWidget& form, QTableView& table) {
        auto* fromDrawing = form.findChild<QPushButton*>(QString::number(TxProfileTable::kDxf));
        ASSERT_NE(fromDrawing, nullptr);
        // Shift held on the keyboard while the button is clicked
        qt_->AddResponder(CToolSelLayer::IDD, pickFirst);
        QTest::keyPress(form.windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
        QTest::mouseClick(fromDrawing, Qt::LeftButton, Qt::ShiftModifier);
        QTest::keyRelease(form.windowHandle(), Qt::Key_Shift, Qt::NoModifier);
        qt_->DropResponders(CToolSelLayer::IDD);
        withShift = outline(table);
        saidWithShift = said.size();
        QTest::mouseClick(fromDrawing, Qt::LeftButton);
        plain = outline(table);
    }));
    // the drawing's layer table as written, Defpoints with it
    EXPECT_EQ(layers, (QStringList{QStringLiteral("0"), QStringLiteral("Defpoints"), QStringLiteral("FIRST"),
                                   QStringLiteral("SECOND")}));
    // the loop's end points after its start, clipped at the axis; the fourth row left empty
    std::vector<std::wstring> fromFirst;
    for (double value : {5, 0, 5, 20, 0, 20, 0, 0})
        fromFirst.push_back(TxToolNumberText(value));
    EXPECT_EQ(withShift, fromFirst) << "FIRST's outline";
    EXPECT_EQ(saidWithShift, 0u);
    EXPECT_EQ(said, (std::vector<std::wstring>{L"The DXF elements do not form a chain."})) << "layer 0 taken plainly";
    EXPECT_EQ(plain, fromFirst) << "a refused drawing leaves the outline as it was";
}

// A click on the row of a form's list, with the keys held.
void clickRow(QTableView* table, int row, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    if (table)
        QTest::mouseClick(table->viewport(), Qt::LeftButton, keys, table->visualRect(table->model()->index(row, 0)).center());
}

// Holder 1 (D40 L60) seen in its editor, then a new combined holder: its preview is empty,
// not the holder seen before; a candidate clicked shows in it (dashed), Add stacks it, both
// candidates selected with Ctrl and added come after it in their order; a candidate clicked
// again shows beside the stack and a click into the pieces takes it out of the picture
// (TX_GUI_COMBINED_PREVIEW_SCREENSHOT names the form's PNG with the candidate beside three
// pieces).
TEST_F(ToolSettingWindow, TheCombinedHoldersPreviewDrawsItsPiecesAndTheCandidateClicked)
{
    Open("job");
    if (IsSkipped() || HasFatalFailure())
        return;
    constexpr int kHolderOneRow = 4; // after the three tools and holder 0
    constexpr UINT kCombinedHolderButton = 2593;
    using C = CToolHolderCombParam;
    size_t empty = 0, candidate = 0, onePiece = 0, threePieces = 0;
    bool candidateShown = false, candidateGone = false;
    QStringList pieces;
    QString length;
    qt_->AddResponder(CToolSetting::IDD, [&](CDialogEx& dialog) {
        qt_->AddResponder(CToolHolder::IDD, [&](CDialogEx&) {
            qt_->ProcessEventsFor(300);
            if (auto* close = onTop<QPushButton>(CToolHolder::kClose))
                close->click();
            return IDOK;
        });
        dynamic_cast<CToolSetting&>(dialog).List(CToolSetting::kList).DoubleClick(kHolderOneRow);
        qt_->AddResponder(CToolHolder::IDD, [&](CDialogEx&) {
            const auto shown = [&] {
                qt_->ProcessEventsFor(300);
                return drawnPixels(onTop<QWidget>(CToolHolder::kPreview));
            };
            auto* candidates = onTop<QTableView>(C::kCandidates);
            auto* add = onTop<QPushButton>(C::kAdd);
            empty = shown();
            clickRow(candidates, 1);
            candidate = shown();
            if (add)
                add->click();
            onePiece = shown();
            clickRow(candidates, 0, Qt::ControlModifier);
            if (add)
                add->click();
            threePieces = shown();
            const Grab stack(onTop<QWidget>(CToolHolder::kPreview));
            clickRow(candidates, 1);
            shown();
            candidateShown = Grab(onTop<QWidget>(CToolHolder::kPreview)).rgba != stack.rgba;
            if (const char* path = std::getenv("TX_GUI_COMBINED_PREVIEW_SCREENSHOT"))
                EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(path))) << path;
            clickRow(onTop<QTableView>(C::kPieces), 0);
            shown();
            candidateGone = Grab(onTop<QWidget>(CToolHolder::kPreview)).rgba == stack.rgba;
            if (auto* table = onTop<QTableView>(C::kPieces))
                for (int row = 0; row < table->model()->rowCount(); ++row)
                    pieces << table->model()->index(row, 0).data().toString();
            if (auto* field = onTop<QLineEdit>(C::kTotalLength))
                length = field->text();
            if (auto* close = onTop<QPushButton>(CToolHolder::kClose))
                close->click();
            return IDOK;
        });
        if (auto* button = onTop<QPushButton>(kCombinedHolderButton))
            button->click();
        if (auto* ok = buttonOnTop("ok"))
            ok->click();
        return IDOK;
    });
    ASSERT_TRUE(trigger("Too&l setting..."));
    EXPECT_LT(empty, 50u) << "a new combined holder has nothing to show";
    EXPECT_GT(candidate, 100u) << "the candidate clicked";
    EXPECT_GT(onePiece, candidate) << "the piece stacked on the candidate";
    EXPECT_GT(threePieces, onePiece);
    EXPECT_EQ(pieces, (QStringList{"1", "0", "1"})) << "both selected candidates added in their order";
    EXPECT_TRUE(candidateShown) << "the candidate beside the stack";
    EXPECT_TRUE(candidateGone) << "the stack alone again";
    EXPECT_FALSE(length.isEmpty());
}

// A library file of the tools of the tool file's text, as File > Tool libraries saves one.
void writeToolLibrary(const fs::path& folder, const char* name, const char* tools)
{
    const fs::path toolFile = folder / (std::string(name) + ".tol"), library = folder / name;
    writeBytes(platFromUtf8(toolFile.string()), tools);
    guiInitToolLib();
    ASSERT_GE(guiLibImport(1, platFromUtf8(toolFile.string()).c_str()), 0);
    ASSERT_EQ(guiSaveToolLib(1, platFromUtf8(library.string()).c_str()), 0);
    guiTermToolLib();
}

QStringList columnOf(QTableView* view, int column)
{
    QStringList texts;
    for (int row = 0; view && row < view->model()->rowCount(); ++row)
        texts << view->model()->index(row, column).data().toString();
    return texts;
}

// The milling page's Tool library > Milling tools...: the browser opens a library file with its
// own button, searches by kind and by a diameter range, sorts by a click on the name column's
// title and opens the row shown first in the editor; opening another file asks first about the
// library's unsaved changes, Cancel keeping the file, No loading the other one.
TEST_F(ToolSettingWindow, TheLibraryBrowserSearchesSortsAndOpensAnotherFile)
{
    Open("job");
    if (IsSkipped() || HasFatalFailure())
        return;
    writeToolLibrary(data_.path(), "shop.lib",
                     "T1 FLAT 10 60 25 1 # Rougher\n"
                     "T2 DRILL 8 70 2.4 4 # Centre drill\n"
                     "T3 BALL 6 50 15 2 # Finisher\n"
                     "T4 FLAT 20 80 30 1 # Big flat\n");
    writeToolLibrary(data_.path(), "other.lib", "T1 BALL 12 55 20 2 # Other ball\n");
    const std::wstring shop = platFromUtf8((data_.path() / "shop.lib").string());
    const std::wstring other = platFromUtf8((data_.path() / "other.lib").string());
    const auto chooseFile = [this](const std::wstring& path) {
        qt_->AddResponder(kTxFileDialogTemplate, [path](CDialogEx& dialog) {
            static_cast<CFileDialog&>(dialog).m_paths = {path};
            return IDOK;
        });
    };
    using B = CToolSettingLib;
    QStringList opened, balls, fromNineToTwentyFive, byName, byNameDown, afterCancel, afterNo, shown;
    QString shopPath, keptPath, otherPath, editorName;
    bool modifiedAfterLoad = true;
    qt_->AddResponder(CToolSetting::IDD, [&](CDialogEx& dialog) {
        auto& setting = dynamic_cast<CToolSetting&>(dialog);
        qt_->AddResponder(B::IDD, [&](CDialogEx&) {
            qt_->ProcessEventsFor(100);
            auto* list = onTop<QTableView>(B::kList);
            auto* path = onTop<QLineEdit>(B::kPath);
            auto* kind = onTop<QComboBox>(B::kKind);
            const auto click = [this](UINT id) {
                if (auto* button = onTop<QPushButton>(id))
                    button->click();
                qt_->ProcessEventsFor(50);
            };
            const auto typeInto = [this](UINT id, const char* text) {
                auto* field = onTop<QLineEdit>(id);
                if (!field)
                    return;
                QTest::mouseClick(field, Qt::LeftButton);
                field->selectAll();
                QTest::keyClicks(field, QString::fromUtf8(text));
                qt_->ProcessEventsFor(20);
            };
            EXPECT_TRUE(list && path && kind);
            if (!list || !path || !kind)
                return IDCANCEL;
            chooseFile(shop);
            click(B::kOpenFile);
            opened = columnOf(list, 1);
            shopPath = path->text();

            // the kind filter, moved with the keyboard as the user does
            const int ball = kind->findText(QStringLiteral("Ball end mill"));
            EXPECT_GT(ball, 0);
            kind->setFocus();
            for (int step = 0; step < ball; ++step)
                QTest::keyClick(kind, Qt::Key_Down);
            click(B::kSearch);
            balls = columnOf(list, 1);
            QTest::keyClick(kind, Qt::Key_Home);
            typeInto(B::kLowD, "9");
            typeInto(B::kHighD, "25");
            click(B::kSearch);
            fromNineToTwentyFive = columnOf(list, 1);

            QHeaderView* header = list->horizontalHeader();
            const auto clickTitle = [&](int column) {
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                                  QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                         header->height() / 2));
                qt_->ProcessEventsFor(50);
            };
            clickTitle(1);
            byName = columnOf(list, 1);
            clickTitle(1);
            byNameDown = columnOf(list, 1);
            if (const char* screenshot = std::getenv("TX_GUI_LIBRARY_BROWSER_SCREENSHOT"))
                EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;

            qt_->AddResponder(CToolMill::IDD, [&](CDialogEx& editor) {
                editorName = QString::fromStdWString(dynamic_cast<CToolMill&>(editor).m_strName);
                if (auto* close = onTop<QPushButton>(CToolMill::kClose))
                    close->click();
                return IDCANCEL;
            });
            clickRow(list, 0);
            click(B::kOpen);
            click(B::kShowAll);
            shown = columnOf(list, 1);

            // an earlier change to the library: the question comes before the file dialog
            setting.m_wLibModified[0] = true;
            qt_->ScriptBox(40102, IDCANCEL);
            click(B::kOpenFile);
            afterCancel = columnOf(list, 1);
            keptPath = path->text();
            qt_->ScriptBox(40102, IDNO);
            chooseFile(other);
            click(B::kOpenFile);
            afterNo = columnOf(list, 1);
            otherPath = path->text();
            modifiedAfterLoad = setting.m_wLibModified[0];
            click(IDOK);
            return IDOK;
        });
        QAction* millingTools = nullptr;
        if (auto* menu = onTop<QToolButton>(CToolSettingTabMill::kLibraryMenu); menu && menu->menu())
            for (QAction* action : menu->menu()->actions())
                if (action->text() == QStringLiteral("Milling tools..."))
                    millingTools = action;
        EXPECT_NE(millingTools, nullptr);
        if (millingTools)
            millingTools->trigger();
        if (auto* ok = buttonOnTop("ok"))
            ok->click();
        return IDOK;
    });
    ASSERT_TRUE(trigger("Too&l setting..."));
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
    // before a sort the rows come in the library's order
    const auto sorted = [](QStringList texts) {
        texts.sort();
        return texts;
    };
    EXPECT_EQ(sorted(opened), (QStringList{"Big flat", "Centre drill", "Finisher", "Rougher"}));
    EXPECT_EQ(shopPath.toStdWString(), shop);
    EXPECT_EQ(balls, (QStringList{"Finisher"}));
    EXPECT_EQ(sorted(fromNineToTwentyFive), (QStringList{"Big flat", "Rougher"})) << "D8 and D6 lie below the range";
    EXPECT_EQ(byName, (QStringList{"Big flat", "Rougher"}));
    EXPECT_EQ(byNameDown, (QStringList{"Rougher", "Big flat"}));
    EXPECT_EQ(editorName, QStringLiteral("Rougher")) << "the editor opens the entry of the row shown first";
    EXPECT_EQ(shown.size(), 4);
    EXPECT_EQ(afterCancel.size(), 4) << "Cancel keeps the library";
    EXPECT_EQ(keptPath.toStdWString(), shop);
    EXPECT_EQ(afterNo, (QStringList{"Other ball"}));
    EXPECT_EQ(otherPath.toStdWString(), other) << "the other file is the library's file now";
    EXPECT_FALSE(modifiedAfterLoad) << "the loaded library has no unsaved changes";
}

// The box of the row's check box clicked, as the user ticks a row.
void tickRow(QTableView* table, int row)
{
    if (!table)
        return;
    QStyleOptionViewItem option;
    option.initFrom(table->viewport());
    option.rect = table->visualRect(table->model()->index(row, 0));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, table);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, box.center());
}

// The job's tool file has no holder 0: the default holder it gets lists its D40 L100 at once, as
// does a combined holder of holders 1 and 0 (its tool end is holder 0). Holder 0 ticked alone,
// Delete says why it stays and asks nothing; a straight holder saved under number 1 asks
// whether to overwrite holder 1 (TX_GUI_DEFAULT_HOLDER_SCREENSHOT names the note's PNG,
// TX_GUI_HOLDER_IN_USE_SCREENSHOT the question's).
TEST_F(ToolSettingWindow, TheDefaultHolderListsItsSizesAndStaysWithAWordWhy)
{
    Open("job");
    if (IsSkipped() || HasFatalFailure())
        return;
    constexpr int kDefaultHolderRow = 3, kCombinedRow = 5;
    constexpr UINT kStraightHolderButton = 1722, kCombinedHolderButton = 2593;
    using C = CToolHolderCombParam;
    QString defaultSizes, combinedSizes, tickedState;
    QStringList numbersAfterDelete;
    ShownBox told, asked;
    const auto saveAndClose = [this] {
        for (UINT button : {CToolHolder::kSave, CToolHolder::kClose})
            if (auto* shown = onTop<QPushButton>(button))
                shown->click();
    };
    qt_->AddResponder(CToolSetting::IDD, [&](CDialogEx&) {
        qt_->ProcessEventsFor(200);
        auto* list = onTop<QTableView>(CToolSetting::kList);
        if (!list)
            return IDCANCEL;
        defaultSizes = list->model()->index(kDefaultHolderRow, 3).data().toString();

        tickRow(list, kDefaultHolderRow);
        tickedState = list->model()->index(kDefaultHolderRow, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked
                          ? QStringLiteral("ticked") : QStringLiteral("not ticked");
        qt_->SetPolicy(TxModalPolicy::Unattended); // the boxes shown for real and clicked
        answerNextBox(&told, QStringLiteral("OK"), "TX_GUI_DEFAULT_HOLDER_SCREENSHOT");
        if (auto* remove = onTop<QPushButton>(CToolSetting::kDelete))
            remove->click();
        qt_->ProcessEventsFor(100);
        numbersAfterDelete = columnOf(list, 0);

        qt_->AddResponder(CToolHolder::IDD, [&](CDialogEx&) {
            qt_->ProcessEventsFor(200);
            QWidget* form = QApplication::activeModalWidget();
            typed(form, CToolHolder::kNumber, QStringLiteral("1"));
            answerNextBox(&asked, QStringLiteral("No"), "TX_GUI_HOLDER_IN_USE_SCREENSHOT");
            saveAndClose();
            return IDOK;
        });
        if (auto* button = onTop<QPushButton>(kStraightHolderButton))
            button->click();

        qt_->AddResponder(CToolHolder::IDD, [&](CDialogEx&) {
            qt_->ProcessEventsFor(200);
            QWidget* form = QApplication::activeModalWidget();
            typed(form, CToolHolder::kNumber, QStringLiteral("5"));
            auto* candidates = onTop<QTableView>(C::kCandidates);
            for (int row : {1, 0}) { // holder 1 at the spindle, holder 0 at the tool
                clickRow(candidates, row);
                if (auto* add = onTop<QPushButton>(C::kAdd))
                    add->click();
            }
            saveAndClose();
            return IDOK;
        });
        if (auto* button = onTop<QPushButton>(kCombinedHolderButton))
            button->click();
        qt_->ProcessEventsFor(100);
        combinedSizes = list->model()->index(kCombinedRow, 0).data().toString() + QStringLiteral(" ") +
                        list->model()->index(kCombinedRow, 3).data().toString();
        qt_->SetPolicy(TxModalPolicy::Strict);
        if (auto* ok = buttonOnTop("ok"))
            ok->click();
        return IDOK;
    });
    ASSERT_TRUE(trigger("Too&l setting..."));
    EXPECT_EQ(defaultSizes, QStringLiteral("D:40.0000  L:100.0000")) << "the sizes the saved file will have";
    EXPECT_EQ(tickedState, QStringLiteral("ticked"));
    EXPECT_EQ(told.text, QStringLiteral("Holder 0 is the default holder of the tool data and cannot be deleted: "
                                        "tools without a holder of their own are held by it."));
    EXPECT_EQ(told.icon, QMessageBox::Information);
    EXPECT_EQ(numbersAfterDelete, (QStringList{"1", "2", "3", "0", "1"}));
    EXPECT_EQ(asked.text, QStringLiteral("Holder 1 is in use already. Overwrite it?"));
    EXPECT_EQ(combinedSizes, QStringLiteral("5 D:40.0000  L:160.0000"));
}
