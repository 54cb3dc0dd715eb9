// The form's control kinds as Qt widgets: each sample dialog opens with every control
// visible as its kind's widget, what the user does there reaches the dialog's member on OK,
// and the gallery of every kind is shown together (TX_GUI_FORMS_SCREENSHOT names the PNG
// its window is written to).
#include "gui/qt_session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QHeaderView>
#include <QMenu>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdlib>
#include <vector>
#include <QScrollBar>
#include <functional>

#include "mfc/qt/qt_form_views.h"
#include "mfc/qt/qt_view_peer.h"
#include "mfc/qt/x11_window_surface.h"
#include "support/form_gallery.h"

namespace {

using namespace form_gallery;

// A control's widget carries its id in decimal as object name, so id 1001 is looked up as "1001".
// findChild searches the whole tree below the form, which also reaches controls inside group boxes
// and tab pages. It gives null both when no child has the name and when the child is of another
// class.
template <class Widget>
Widget* control(QWidget* form, UINT id)
{
    return form->findChild<Widget*>(QString::number(id));
}

// The widget each kind is shown as.
bool shownAsItsKind(QWidget* form, const TxFormEntry& entry)
{
    const UINT id = entry.id;
    // The pointer returned as bool is the test itself: it is null when the widget with this id is
    // not of the class asked for.
    switch (entry.kind) {
    case TxFormKind::Edit:
    case TxFormKind::KeyCapture: return control<QLineEdit>(form, id);
    case TxFormKind::CheckBox: return control<QCheckBox>(form, id);
    case TxFormKind::RadioButton: return control<QRadioButton>(form, id);
    case TxFormKind::PushButton: return control<QPushButton>(form, id);
    case TxFormKind::Label: return control<QLabel>(form, id);
    case TxFormKind::GroupBox: return control<QGroupBox>(form, id);
    // Both combo kinds are a QComboBox; being editable or not is what tells them apart.
    case TxFormKind::ComboDropDown: return control<QComboBox>(form, id) && control<QComboBox>(form, id)->isEditable();
    case TxFormKind::ComboDropList: return control<QComboBox>(form, id) && !control<QComboBox>(form, id)->isEditable();
    case TxFormKind::Spin: return control<QSpinBox>(form, id);
    case TxFormKind::Slider: return control<QSlider>(form, id);
    // The id names the line edit; its button has the fixed name "browse" and is searched from the
    // edit's parent, so the two must share that parent. The button must also be visible, so a
    // browse edit on a tab page not chosen would give false here.
    case TxFormKind::BrowseEdit: {
        auto* edit = control<QLineEdit>(form, id);
        auto* browse = edit ? edit->parentWidget()->findChild<QToolButton*>(QStringLiteral("browse")) : nullptr;
        return browse && browse->isVisible();
    }
    case TxFormKind::List: return control<TxQtListView>(form, id);
    case TxFormKind::CheckTree: return control<QTreeWidget>(form, id);
    case TxFormKind::Tab: return control<QTabBar>(form, id);
    // A text label is a QLabel too, so the picture must be there as well: the pixmap of a label
    // without one is null.
    case TxFormKind::Image: return control<QLabel>(form, id) && !control<QLabel>(form, id)->pixmap().isNull();
    case TxFormKind::ColorButton:
    // A tool button alone is not enough for these two kinds: without a menu attached there would
    // be nothing to pop up.
    case TxFormKind::MenuButton: return control<QToolButton>(form, id) && control<QToolButton>(form, id)->menu();
    case TxFormKind::Preview: return control<TxQtPreviewHost>(form, id);
    // Any widget with the id passes for a child form; the colour grid below must also contain a
    // child named "colourGrid".
    case TxFormKind::ChildForm: return control<QWidget>(form, id);
    case TxFormKind::ColourGrid: return control<QWidget>(form, id) && control<QWidget>(form, id)->findChild<QWidget*>(QStringLiteral("colourGrid"));
    }
    // Reached by a kind that has no case above, so a newly added kind fails the gallery until it
    // gets its widget here.
    return false;
}

// The action of a tool button's menu whose text is given.
QAction* menuAction(QToolButton* button, const QString& text)
{
    // The button must have a menu. Texts are compared whole, so an item with a mnemonic, such as
    // "&Save", is not found as "Save"; with equal texts the first one wins.
    for (QAction* action : button->menu()->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Runs the sample with a responder that checks every control is visible as its kind's
// widget (those on tab pages not chosen hidden), plays the user on the widgets and presses OK (or Cancel); the members afterwards.
Values runShown(TxQtBackend* qt, UINT templateId, const std::function<void(QWidget*, CFormSample&)>& play,
                const char* press)
{
    // The responder is queued before DoModal and runs while the dialog is open. It captures play
    // and press by reference, which holds because DoModal returns before this function does.
    qt->AddResponder(templateId, [&](CDialogEx& dialog) {
        QWidget* form = QApplication::activeModalWidget();
        EXPECT_NE(form, nullptr);
        // EXPECT_NE records the failure but goes on, so null needs its own way out. An ASSERT
        // cannot be used here: it returns without a value, and this lambda must return one.
        if (!form)
            return INT_PTR(IDCANCEL);
        EXPECT_EQ(form->windowTitle().toStdWString(), dialog.GetWindowText());
        auto& sample = dynamic_cast<CFormSample&>(dialog);
        // This runs before the user is played, so it checks the dialog as it opens. A control on a
        // tab page not chosen is expected to exist and be of its kind, but to be hidden, as
        // IsShown tells.
        for (const TxFormEntry& entry : sample.FormEntries()) {
            auto* widget = control<QWidget>(form, entry.id);
            EXPECT_NE(widget, nullptr) << "control " << entry.id;
            EXPECT_EQ(widget && widget->isVisible(), sample.IsShown(entry.id)) << "control " << entry.id << " visible";
            EXPECT_TRUE(shownAsItsKind(form, entry)) << "control " << entry.id << " as its kind";
        }
        // An ASSERT failing inside play leaves only play; the button below is still pressed, so
        // the dialog still ends.
        play(form, dynamic_cast<CFormSample&>(dialog));
        // press is the button's object name, "ok" or "cancel", not the text on it.
        if (auto* button = form->findChild<QPushButton*>(QString::fromLatin1(press)))
            button->click();
        EXPECT_TRUE(dialog.IsEnded()) << press << " ended the dialog";
        // The same value is returned after OK as after Cancel. The tests that press "ok" expect
        // changed members all the same, so it is the click that settles the result, not this
        // value.
        return INT_PTR(IDCANCEL);
    });
    CFormSample sample(templateId);
    sample.DoModal();
    // A responder still queued means the dialog never opened with this template; without this line
    // the checks inside the responder would be skipped unnoticed.
    EXPECT_EQ(qt->UnusedScripts(), 0u);
    return sample.m;
}
// For plays that need only the widgets. A lambda with one parameter fits only this overload's
// std::function and one with two only the other's, so callers choose by the parameters they write.
Values runShown(TxQtBackend* qt, UINT templateId, const std::function<void(QWidget*)>& play, const char* press)
{
    return runShown(qt, templateId, [&play](QWidget* form, CFormSample&) { play(form); }, press);
}

// Waits until the condition holds, the events running meanwhile; false after 5 s.
bool waitFor(const std::function<bool()>& condition)
{
    // 500 rounds of 10 ms make the 5 s. The condition is asked once more after the loop, so one
    // that comes true during the last wait still counts; it must therefore bear being called again
    // after it has held.
    for (int i = 0; i < 500 && !condition(); ++i)
        QTest::qWait(10);
    return condition();
}

// Double-clicks the cell right of its check box, where the text is.
void doubleClickText(QTableView* view, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column);
    // Scrolling comes before measuring: visualRect gives viewport coordinates, and those of a row
    // out of view would put the click outside the viewport.
    view->scrollTo(index);
    const QRect cell = view->visualRect(index);
    const QPoint at(cell.right() - 10, cell.center().y());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

using FormGallery = QtTest;

TEST_F(FormGallery, EachKindsWidgetIsShownAndItsInputReachesTheDialogOnOk)
{
    enter();
    // Each case plays its input on a dialog, and expect changes a default Values in just the
    // members that input should reach. An empty expect says that OK must leave the members as they
    // were.
    const struct {
        const char* what;
        UINT templateId;
        std::function<void(QWidget*)> play;
        std::function<void(Values&)> expect;
    } cases[] = {
        {"label", kLabel,
         [](QWidget* form) {
             EXPECT_EQ(control<QLabel>(form, kCaption)->text(), QStringLiteral("Tools of the current program"));
         },
         [](Values&) {}},
        {"group box holds its check box", kGroupBox,
         [](QWidget* form) {
             auto* box = control<QGroupBox>(form, kStockBox);
             auto* keep = control<QCheckBox>(form, kKeepStock);
             EXPECT_EQ(box->title(), QStringLiteral("Stock"));
             EXPECT_EQ(keep->parentWidget(), box);
             EXPECT_TRUE(keep->isChecked());
             // The box starts checked, so one click clears it, which is the false expected below.
             keep->click();
         },
         [](Values& v) { v.keepStock = false; }},
        {"drop-down typed", kDropDown,
         [](QWidget* form) {
             auto* combo = control<QComboBox>(form, kToolName);
             EXPECT_EQ(combo->count(), 3);
             EXPECT_EQ(combo->currentText(), QStringLiteral("T2 drill"));
             // With the old text selected, the typing replaces "T2 drill" instead of being added
             // to it.
             combo->lineEdit()->selectAll();
             QTest::keyClicks(combo->lineEdit(), QStringLiteral("T7 tap"));
         },
         [](Values& v) { v.toolName = L"T7 tap"; }},
        {"drop-list chosen", kDropList,
         [](QWidget* form) {
             auto* combo = control<QComboBox>(form, kUnit);
             EXPECT_EQ(combo->currentText(), QStringLiteral("inch"));
             combo->setCurrentIndex(2);
             // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so
             // the test sends it by hand to stand for the user's pick.
             emit combo->activated(2);
         },
         [](Values& v) { v.unit = 2; }},
        {"spin stepped up", kSpin,
         [](QWidget* form) {
             auto* spin = control<QSpinBox>(form, kCount);
             EXPECT_EQ(spin->maximum(), 20);
             EXPECT_EQ(spin->value(), 4);
             spin->stepUp();
         },
         [](Values& v) { v.count = 5; }},
        {"slider moved", kSlider,
         [](QWidget* form) {
             auto* slider = control<QSlider>(form, kSpeed);
             EXPECT_EQ(slider->maximum(), 10);
             slider->setValue(8);
         },
         [](Values& v) { v.speed = 8; }},
        {"browse edit typed", kBrowse,
         [](QWidget* form) {
             auto* edit = control<QLineEdit>(form, kFolder);
             EXPECT_EQ(edit->text(), QStringLiteral("/tmp"));
             edit->selectAll();
             QTest::keyClicks(edit, QStringLiteral("/srv/nc"));
         },
         [](Values& v) { v.folder = L"/srv/nc"; }},
        {"list: a name edited in place, Enter commits", kList,
         [](QWidget* form) {
             auto* view = control<TxQtListView>(form, kParts);
             EXPECT_EQ(view->model()->rowCount(), 3);
             const QPixmap tool = view->model()->index(1, kPartName).data(Qt::DecorationRole).value<QPixmap>();
             EXPECT_EQ(tool.width(), kToolPictureSize / 2) << "the row's tool from the list's images";
             // Rows count from 0 and the names from 1, so row 1 is "part 2" and ends up in
             // parts[1].
             doubleClickText(view, 1, kPartName);
             auto* editor = view->findChild<QLineEdit*>(QStringLiteral("cellEditor"));
             ASSERT_NE(editor, nullptr);
             EXPECT_EQ(editor->text(), QStringLiteral("part 2"));
             editor->selectAll();
             QTest::keyClicks(editor, QStringLiteral("bracket"));
             QTest::keyClick(editor, Qt::Key_Return);
             EXPECT_TRUE(waitFor([view] {
                 return view->model()->index(1, kPartName).data().toString() == QStringLiteral("bracket");
             })) << "the view commits Enter once back in its loop";
         },
         [](Values& v) { v.parts[1].name = L"bracket"; }},
        {"list: Tab commits the name and opens the unit's drop list", kList,
         [](QWidget* form) {
             auto* view = control<TxQtListView>(form, kParts);
             doubleClickText(view, 0, kPartName);
             auto* editor = view->findChild<QLineEdit*>(QStringLiteral("cellEditor"));
             ASSERT_NE(editor, nullptr);
             editor->selectAll();
             QTest::keyClicks(editor, QStringLiteral("axle"));
             QTest::keyClick(editor, Qt::Key_Tab);
             QComboBox* units = nullptr;
             // The name's editor and the unit's have the same object name, so the class asked for
             // tells them apart. The condition also stores what it finds, so units is set once the
             // wait succeeds.
             ASSERT_TRUE(waitFor([&] { return (units = view->findChild<QComboBox*>(QStringLiteral("cellEditor"))); }));
             EXPECT_FALSE(units->isEditable());
             units->setCurrentIndex(1);
             QTest::keyClick(units, Qt::Key_Return);
             EXPECT_TRUE(waitFor([view] { return view->model()->index(0, kPartUnit).data() == QStringLiteral("inch"); }));
         },
         [](Values& v) {
             v.parts[0].name = L"axle";
             v.parts[0].unit = L"inch";
         }},
        {"list: Esc cancels the edit", kList,
         [](QWidget* form) {
             auto* view = control<TxQtListView>(form, kParts);
             doubleClickText(view, 0, kPartName);
             auto* editor = view->findChild<QLineEdit*>(QStringLiteral("cellEditor"));
             ASSERT_NE(editor, nullptr);
             QTest::keyClicks(editor, QStringLiteral("x"));
             // The run that presses OK also expects unchanged members, so the dropped "x" must not
             // be committed later when the dialog closes.
             QTest::keyClick(editor, Qt::Key_Escape);
         },
         [](Values&) {}},
        {"list: a colour chosen from its cell's editor", kList,
         [](QWidget* form) {
             auto* view = control<TxQtListView>(form, kParts);
             const QRect cell = view->visualRect(view->model()->index(2, kPartColour));
             // One click opens the colour's editor, where the name's cell is given a double click.
             // The editor is looked up at once, with no wait between.
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
             auto* editor = view->findChild<QComboBox*>(QStringLiteral("cellEditor"));
             ASSERT_NE(editor, nullptr);
             EXPECT_EQ(editor->count(), 5) << "the column's four colours and the other colours";
             editor->setCurrentIndex(1);
             emit editor->activated(1);
         },
         [](Values& v) { v.parts[2].colour = 0x00FF00; }},
        {"check tree: an axis checked", kTree,
         [](QWidget* form) {
             auto* tree = control<QTreeWidget>(form, kAxes);
             QTreeWidgetItem* machine = tree->topLevelItem(0);
             EXPECT_EQ(machine->checkState(0), Qt::Checked);
             EXPECT_EQ(machine->child(0)->text(0), QStringLiteral("X axis"));
             // The machine is the top item and X its first child; in the members X is axes[1], not
             // axes[0].
             machine->child(0)->setCheckState(0, Qt::Checked);
         },
         [](Values& v) { v.axes[1] = true; }},
        {"tab clicked", kTab,
         [](QWidget* form) {
             auto* tabs = control<QTabBar>(form, kPages);
             EXPECT_EQ(tabs->count(), 3);
             // tabRect is in the tab bar's own coordinates, so the click is sent to the bar and
             // not to the form.
             QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
             EXPECT_EQ(tabs->currentIndex(), 1);
         },
         [](Values& v) { v.page = 1; }},
        {"colour button: a colour of its popup", kColor,
         [](QWidget* form) {
             auto* button = control<QToolButton>(form, kCutColour);
             QWidget* grid = button->menu()->findChild<QWidget*>(QStringLiteral("colourGrid"));
             ASSERT_NE(grid, nullptr);
             QRect red;
             // Each entry of txCells is a pair: the colour's number, then its rectangle in the
             // grid. Colours are numbered with red in the lowest byte, so 0x0000FF is red. If no
             // entry matches, the rectangle stays empty and the ASSERT below stops before a click
             // at a meaningless place.
             for (const QVariant& cell : grid->property("txCells").toList())
                 if (cell.toList().at(0).toLongLong() == 0x0000FF)
                     red = cell.toList().at(1).toRect();
             ASSERT_FALSE(red.isEmpty()) << "the grid's red cell";
             // popup returns at once, where exec would wait for the menu to close, so the click on
             // the grid can follow while the menu is open.
             button->menu()->popup(button->mapToGlobal(button->rect().bottomLeft()));
             QTest::mouseClick(grid, Qt::LeftButton, {}, red.center());
         },
         [](Values& v) { v.cutColour = 0x0000FF; }},
        {"image: the drill", kImage,
         [](QWidget* form) {
             const QImage shown = control<QLabel>(form, kToolPicture)->pixmap().toImage();
             EXPECT_EQ(shown.width(), kToolPictureSize);
             EXPECT_EQ(shown.pixelColor(16, 20), QColor(0x40, 0xA0, 0x20));
             // The corner must be fully transparent: the picture's background is not painted over
             // the form.
             EXPECT_EQ(shown.pixelColor(0, 0).alpha(), 0);
         },
         [](Values&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Values expected;
        c.expect(expected);
        EXPECT_TRUE(runShown(qt_, c.templateId, c.play, "ok") == expected) << "OK";
        // The same input is played again on a new sample, so nothing carries over from the OK run;
        // Cancel must give back the untouched defaults.
        EXPECT_TRUE(runShown(qt_, c.templateId, c.play, "cancel") == Values{}) << "Cancel";
    }
}

// A menu button's item acts when chosen; the preview's window gets a GL surface that the
// dialog draws into, and the X server shows what it drew.
TEST_F(FormGallery, TheMenuButtonActsAndThePreviewShowsWhatTheDialogDraws)
{
    enter();
    Values v = runShown(qt_, kMenu,
                        [](QWidget* form) {
                            QAction* save = menuAction(control<QToolButton>(form, kActions), QStringLiteral("Save"));
                            ASSERT_NE(save, nullptr);
                            // trigger chooses the item without opening the menu.
                            save->trigger();
                        },
                        "ok");
    EXPECT_EQ(v.actions, 2);
    runShown(qt_, kPreview,
             [](QWidget* form, CFormSample& sample) {
                 auto* host = control<TxQtPreviewHost>(form, kStockView);
                 // The drawing comes from the event loop some time after the dialog opens, so it
                 // is waited for; the surface and the centre pixel are looked at only after a
                 // first paint.
                 ASSERT_TRUE(waitFor([&] { return sample.paints > 0; })) << "the dialog drew";
                 EXPECT_TRUE(host->HasSurface());
                 EXPECT_EQ(sample.centre[0], 230);
                 EXPECT_EQ(sample.centre[1], 180);
                 int width = 0, height = 0;
                 std::vector<uint8_t> rgba;
                 ASSERT_TRUE(waitFor([&] {
                     // The order matters: the pixel is indexed only after the read has succeeded
                     // with a width above 0. Pixels lie row by row, 4 bytes each, so in a window
                     // 200 wide and 100 high the centre starts at (50 * 200 + 100) * 4 = 40400.
                     // The byte there is compared with the 230 the dialog found.
                     return txX11ReadWindow(host->winId(), &width, &height, &rgba) && width > 0 &&
                            rgba[(static_cast<size_t>(height / 2) * width + width / 2) * 4] == 230;
                 })) << "the window shows the triangle";
             },
             "ok");
}

// Ten thousand rows: the view asks the owner only for the cells it shows; scrolled far down,
// a cell edited in place commits to the owner's row; a check box and the header's drag
// reach the list.
TEST_F(FormGallery, ATenThousandRowListScrollsAndEditsInPlace)
{
    enter();
    const Values v = runShown(
        qt_, kBigList,
        [](QWidget* form, CFormSample& sample) {
            auto* view = control<TxQtListView>(form, kParts);
            CTxListCtrlEx& list = sample.List(kParts);
            EXPECT_EQ(view->model()->rowCount(), 10000);
            QTest::qWait(50);
            // Kept as a baseline: the check after scrolling counts only the queries made since, so
            // neither the opening nor the jump may walk through the 10,000 rows of three cells.
            const int shownQueries = sample.cellQueries;
            EXPECT_GT(shownQueries, 0);
            EXPECT_LT(shownQueries, 3000) << "far fewer than the 30,000 cells";

            // The bar counts rows, not pixels: value 9870 must bring row 9870 to the top, give or
            // take one.
            view->verticalScrollBar()->setValue(9870);
            QTest::qWait(20);
            EXPECT_NEAR(list.GetTopIndex(), 9870, 1);
            EXPECT_LT(sample.cellQueries - shownQueries, 3000);

            doubleClickText(view, 9876, kPartName);
            auto* editor = view->findChild<QLineEdit*>(QStringLiteral("cellEditor"));
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->text(), QStringLiteral("part 9877"));
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("flange"));
            QTest::keyClick(editor, Qt::Key_Return);
            EXPECT_TRUE(waitFor([&sample] { return sample.rows[9876].name == L"flange"; }));
            // 13 is the key code of Enter, the key that ended the edit.
            EXPECT_EQ(list.GetLastEditKey(), 13);

            doubleClickText(view, 9877, kPartName); // scrolling away commits with no key
            editor = view->findChild<QLineEdit*>(QStringLiteral("cellEditor"));
            ASSERT_NE(editor, nullptr);
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("hub"));
            view->verticalScrollBar()->setValue(100);
            QTest::qWait(20);
            EXPECT_EQ(sample.rows[9877].name, L"hub");
            EXPECT_EQ(list.GetLastEditKey(), 0);

            // The state is set through the model, so the row need not be in view and no click has
            // to hit the box.
            view->model()->setData(view->model()->index(120, kPartName), Qt::Unchecked, Qt::CheckStateRole);
            EXPECT_FALSE(sample.rows[120].used) << "the check box told the owner";

            // the border between the part and the unit, dragged inside the rows while a
            // cell is being edited: the drag commits what was typed
            doubleClickText(view, 101, kPartName);
            editor = view->findChild<QLineEdit*>(QStringLiteral("cellEditor"));
            ASSERT_NE(editor, nullptr);
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("shaft"));
            // The right edge of the name's column in viewport coordinates. That column starts at
            // 0, so the number is also its width before the drag.
            const int border = view->columnViewportPosition(kPartName) + view->columnWidth(kPartName);
            // The row found 30 pixels down, then 4 pixels into it: the drag happens among the
            // cells, not on the header.
            const int y = view->rowViewportPosition(view->rowAt(30)) + 4;
            // A move with no button pressed comes first; 2 pixels beside the border is near enough
            // for the split cursor to show.
            QTest::mouseMove(view->viewport(), QPoint(border + 2, y));
            EXPECT_EQ(view->viewport()->cursor().shape(), Qt::SplitHCursor);
            QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(border + 2, y));
            QTest::mouseMove(view->viewport(), QPoint(border + 42, y));
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(border + 42, y));
            // The new width is where the pointer was let go, not the old width plus the distance.
            // With a width of 120, the press is at 122 and the release at 162, and the column
            // becomes 162, not 160.
            EXPECT_EQ(list.GetColumnWidth(kPartName), border + 42) << "x less the column's left edge (0)";
            EXPECT_EQ(view->columnWidth(kPartName), border + 42) << "the view shows the list's width";
            EXPECT_EQ(sample.rows[101].name, L"shaft");

            view->horizontalHeader()->moveSection(0, 2);
            // The array lists columns by their place on screen. Moving the first place to the
            // third turns 0, 1, 2 into 1, 2, 0.
            EXPECT_EQ(list.GetColumnOrderArray(), (std::vector<int>{1, 2, 0}));
        },
        "ok");
    // ASSERT, since the lines below index far into the vector and would run past the end of a
    // shorter one.
    ASSERT_EQ(v.parts.size(), 10000u);
    EXPECT_EQ(v.parts[9876].name, L"flange");
    EXPECT_EQ(v.parts[9877].name, L"hub");
    EXPECT_FALSE(v.parts[120].used);
}

// A tab control's pages are forms below its tabs: a click on a tab shows its page and hides
// the others, and what the user does on a page reaches the dialog (TX_GUI_TAB_PAGES_SCREENSHOT
// names the PNG of the stock's page).
TEST_F(FormGallery, ATabShowsItsPageAndHidesTheOthers)
{
    enter();
    const Values v = runShown(
        qt_, kTabPages,
        [](QWidget* form, CFormSample& sample) {
            auto* tabs = control<QTabBar>(form, kPages);
            ASSERT_EQ(tabs->count(), 3);
            auto* stack = form->findChild<QStackedWidget*>();
            ASSERT_NE(stack, nullptr);
            // One page for each of the three tabs, all in a single stack.
            EXPECT_EQ(stack->count(), 3);
            EXPECT_TRUE(control<QComboBox>(form, kToolName)->isVisible());
            EXPECT_TRUE(control<QLineEdit>(form, kName)->isVisible()) << "below the pages: always shown";

            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
            EXPECT_EQ(stack->currentIndex(), 1);
            EXPECT_FALSE(control<QComboBox>(form, kToolName)->isVisible());
            auto* keep = control<QCheckBox>(form, kKeepStock);
            EXPECT_TRUE(keep->isVisible());
            EXPECT_EQ(keep->parentWidget(), control<QGroupBox>(form, kStockBox)) << "the box on the page holds it";
            keep->click();
            // The check in runShown saw the first page only; this repeats it for visibility now
            // that the second page is chosen.
            for (const TxFormEntry& entry : sample.FormEntries())
                EXPECT_EQ(control<QWidget>(form, entry.id)->isVisible(), sample.IsShown(entry.id)) << entry.id;
            if (const char* screenshot = std::getenv("TX_GUI_TAB_PAGES_SCREENSHOT")) {
                QTest::qWait(100);
                EXPECT_TRUE(TxQtGrabWindow(*form, QString::fromLocal8Bit(screenshot).toStdWString())) << screenshot;
            }
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
            EXPECT_TRUE(control<QSlider>(form, kSpeed)->isVisible());
            EXPECT_FALSE(keep->isVisible());
            // Back to the second tab, so that OK finds page 1 chosen. The check box was hidden in
            // between, and its changed state must have survived that.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        },
        "ok");
    Values expected;
    // Written as the opposite of the default, since the test clicks the box once whatever state it
    // starts in.
    expected.keepStock = !Values{}.keepStock;
    expected.page = 1;
    EXPECT_TRUE(v == expected);
}

// Every kind together; the radio buttons are one group inside the stock's box.
TEST_F(FormGallery, TheGalleryShowsEveryKindTogether)
{
    enter();
    const Values v = runShown(qt_, kGallery,
                              [](QWidget* form) {
                                  auto* right = control<QRadioButton>(form, kSideRight);
                                  // Qt makes radio buttons with the same parent exclude each
                                  // other, so the parent matters: choosing the right side must
                                  // clear the left one.
                                  EXPECT_EQ(right->parentWidget(), control<QGroupBox>(form, kStockBox));
                                  right->click();
                                  EXPECT_FALSE(control<QRadioButton>(form, kSideLeft)->isChecked());
                                  // Pressed after the side is chosen, and side 1 is still expected
                                  // at the end: the button adds to resets and leaves the choice
                                  // alone.
                                  control<QPushButton>(form, kReset)->click();
                                  if (const char* screenshot = std::getenv("TX_GUI_FORMS_SCREENSHOT")) {
                                      QTest::qWait(200); // the preview drawn, the list filled
                                      // the X server's pixels: the preview's GL is no Qt paint
                                      EXPECT_TRUE(TxQtGrabWindow(*form, QString::fromLocal8Bit(screenshot).toStdWString()))
                                          << screenshot;
                                  }
                              },
                              "ok");
    // Members not named here must still have their defaults, so opening and accepting the full
    // gallery may not alter a control nobody touched.
    Values expected;
    expected.side = 1;
    expected.resets = 1;
    EXPECT_TRUE(v == expected);
}

} // namespace
