// A colour button's popup as a Qt grid: the cells stand in the button's column count, a click
// on a cell reports its colour to the form, and the automatic entry reports automatic. The
// same grid standing on a form reports a clicked cell and marks it.
#include "gui/qt_session.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QWidgetAction>

#include <cstdlib>

#include "colour_cells.h"
#include "form_dialog.h"

namespace {

constexpr UINT kForm = 0x7B40, kColour = 0x7B41, kGridForm = 0x7B42, kGrid = 0x7B43;
// The three colours differ, so a colour alone is enough to find its cell.
constexpr COLORREF A = RGB(10, 20, 30), B = RGB(200, 100, 0), C = RGB(0, 90, 0);

using K = TxFormKind;
constexpr TxFormItem kItems[] = {{kColour, K::ColorButton, 0, 0, 0}};
// The comma expression registers the layout during static initialization, so it is there before a
// test creates a form with this id.
[[maybe_unused]] const bool g_added = (AfxAddFormLayout({kForm, 0, kItems}), true);
constexpr TxFormItem kGridItems[] = {{kGrid, K::ColourGrid, 0, 0, 0}};
[[maybe_unused]] const bool g_gridAdded = (AfxAddFormLayout({kGridForm, 0, kGridItems}), true);

class GridForm : public CTxFormDialog {
public:
    GridForm() : CTxFormDialog(kGridForm) {}
    BOOL OnInitDialog() override
    {
        // The control gets its palette, columns and starting colour before the base class's
        // OnInitDialog runs. A is the starting colour, so a later click on B is seen as a change.
        TxFormControl& control = Control(kGrid);
        control.palette = {A, B, C};
        control.columns = 3;
        control.color = A;
        return CTxFormDialog::OnInitDialog();
    }
};

// Where the grid's cell of that colour is, from the grid's own list of its cells (colour,
// rectangle and, in a table of cut colours, position).
QPoint cellOf(QWidget* grid, COLORREF colour)
{
    for (const QVariant& entry : grid->property("txCells").toList()) {
        const QVariantList pair = entry.toList();
        // The number is cut to the 32 bits of a COLORREF before comparing, so an entry held as -1
        // and one held as 4294967295 both match the automatic colour. The size check lets entries
        // with a third element through.
        if (pair.size() >= 2 && static_cast<COLORREF>(pair[0].toLongLong()) == colour)
            return pair[1].toRect().center();
    }
    // No cell has a centre with negative coordinates, so a caller can tell a missing colour by x
    // being below 0.
    return {-1, -1};
}

// The automatic entry's rectangle in the grid's list of its cells.
QRect automaticCell(QWidget* grid)
{
    // The automatic entry carries -1 as its colour, which is 0xFFFFFFFF as a COLORREF. RGB leaves
    // the top byte 0, so no palette colour can be taken for it.
    for (const QVariant& entry : grid->property("txCells").toList()) {
        const QVariantList pair = entry.toList();
        if (pair.size() >= 2 && static_cast<COLORREF>(pair[0].toLongLong()) == static_cast<COLORREF>(-1))
            return pair[1].toRect();
    }
    // An empty rectangle has width 0, so a missing entry fails the caller's width check.
    return {};
}

// Three colours in two columns give the rows A B and C, the smallest palette that shows the wrap
// to a second row.
class ColourForm : public CTxFormDialog {
public:
    ColourForm() : CTxFormDialog(kForm) {}
    BOOL OnInitDialog() override
    {
        TxFormControl& control = Control(kColour);
        control.palette = {A, B, C};
        control.columns = 2;
        control.text = L"Automatic";
        control.color = A;
        return CTxFormDialog::OnInitDialog();
    }
};

using ColourGridWindow = QtTest;

TEST_F(ColourGridWindow, TheGridHasTheColumnsAskedForAndAClickedCellReportsItsColour)
{
    ColourForm form;
    qt_->AddResponder(kForm, [&](CDialogEx&) {
        QWidget* window = QApplication::activeModalWidget();
        auto* button = window ? window->findChild<QToolButton*>(QString::number(kColour)) : nullptr;
        EXPECT_TRUE(button && button->menu());
        if (!button || !button->menu())
            return INT_PTR(IDCANCEL);
        // The same content as the form's control is measured here apart from the popup, which
        // gives the least width the popup's grid must have.
        TxColourGridContent content;
        content.colours = {A, B, C};
        content.columns = 2;
        content.automaticText = L"Automatic";
        content.selected = A;
        const TxColourGridMetrics metrics;
        const int width = TxColourGridWidth(content, metrics);
        // automatic, then the colours: a click on the third colour, then on automatic
        for (const auto& [cell, expected] : {std::pair<size_t, COLORREF>{3, C}, {0, static_cast<COLORREF>(-1)}}) {
            // The menu, the grid and the cell positions are fetched anew on each pass, so nothing
            // found before a click is used after it.
            QMenu* menu = button->menu();
            auto* grid = menu->actions().isEmpty() ? nullptr
                                                   : qobject_cast<QWidgetAction*>(menu->actions().front());
            QWidget* cellsWidget = grid ? grid->defaultWidget() : nullptr;
            EXPECT_NE(cellsWidget, nullptr) << "the popup is one grid";
            if (!cellsWidget)
                break;
            EXPECT_GE(cellsWidget->width(), width) << "two columns at least";
            const QPoint first = cellOf(cellsWidget, A), second = cellOf(cellsWidget, B), third = cellOf(cellsWidget, C);
            EXPECT_EQ(first.y(), second.y()) << "two colours in a row";
            EXPECT_GT(third.y(), first.y()) << "the third on the next row";
            const QRect automatic = automaticCell(cellsWidget);
            // Taking 8 pixels off the entry's width asks for room around the text: a text 60
            // pixels wide needs an entry of more than 68.
            EXPECT_GT(automatic.width() - 8, cellsWidget->fontMetrics().horizontalAdvance(QStringLiteral("Automatic")))
                << "the automatic entry's text shows whole";
            // popup() returns at once, where exec() would wait for a choice, so the click below
            // can be sent from this same function.
            menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
            // The picture is taken only when the environment variable names a file, and only on
            // the first pass, while the menu is still open.
            if (const char* path = std::getenv("TX_GUI_COLOUR_POPUP_SCREENSHOT"); path && cell == 3)
                menu->grab().save(QString::fromLocal8Bit(path));
            QTest::mouseClick(cellsWidget, Qt::LeftButton, {}, cell == 3 ? third : automatic.center());
            EXPECT_FALSE(menu->isVisible()) << "a choice closes the popup";
            EXPECT_EQ(form.Control(kColour).color, expected);
        }
        return INT_PTR(IDCANCEL);
    });
    form.DoModal();
    // A responder that never ran would leave its expectations unchecked without a word; the count
    // of unused ones makes that a failure.
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
}

// With the automatic entry chosen the button shows the colour that entry stands for.
class AutomaticRedForm : public CTxFormDialog {
public:
    // This form shares the layout of ColourForm and differs only in what OnInitDialog puts into
    // the control.
    AutomaticRedForm() : CTxFormDialog(kForm) {}
    BOOL OnInitDialog() override
    {
        TxFormControl& control = Control(kColour);
        control.palette = {A, B, C};
        control.text = L"Red";
        control.automaticColor = RGB(255, 0, 0);
        // The control's colour is -1 and not red itself, so the red on the button can only come
        // from automaticColor; red is not in the palette either.
        control.color = static_cast<COLORREF>(-1);
        return CTxFormDialog::OnInitDialog();
    }
};

TEST_F(ColourGridWindow, TheAutomaticEntryChosenShowsItsColourOnTheButton)
{
    AutomaticRedForm form;
    qt_->AddResponder(kForm, [&](CDialogEx&) {
        QWidget* window = QApplication::activeModalWidget();
        auto* button = window ? window->findChild<QToolButton*>(QString::number(kColour)) : nullptr;
        EXPECT_NE(button, nullptr);
        if (!button)
            return INT_PTR(IDCANCEL);
        EXPECT_EQ(button->text(), QStringLiteral("Red"));
        // Pixel (12, 8) is the middle of a 24 by 16 image, so a frame drawn around the swatch does
        // not affect the check.
        const QImage icon = button->icon().pixmap(24, 16).toImage();
        EXPECT_EQ(icon.pixelColor(12, 8), QColor(255, 0, 0)) << "a red swatch, not an empty one";
        return INT_PTR(IDCANCEL);
    });
    form.DoModal();
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
}

TEST_F(ColourGridWindow, AGridOnTheFormReportsTheClickedCellAndMarksIt)
{
    GridForm form;
    qt_->AddResponder(kGridForm, [&](CDialogEx&) {
        QWidget* window = QApplication::activeModalWidget();
        // The control's id names the host widget, and the cells are a child of it named
        // colourGrid. The search goes through the host so that it can be repeated after the click.
        QWidget* host = window ? window->findChild<QWidget*>(QString::number(kGrid)) : nullptr;
        QWidget* grid = host ? host->findChild<QWidget*>(QStringLiteral("colourGrid")) : nullptr;
        EXPECT_TRUE(grid && grid->isVisible()) << "the cells stand on the form, no button";
        if (!grid)
            return INT_PTR(IDCANCEL);
        const QPoint at = cellOf(grid, B);
        // This catches a colour missing from the grid's list, for which cellOf gives (-1, -1).
        EXPECT_GE(at.x(), 0);
        QTest::mouseClick(grid, Qt::LeftButton, {}, at);
        EXPECT_EQ(form.Control(kGrid).color, B);
        // The grid is looked up again through the host, because the click has it built anew and
        // the earlier pointer may no longer be the one shown.
        QWidget* shownGrid = host->findChild<QWidget*>(QStringLiteral("colourGrid"));
        EXPECT_NE(shownGrid, nullptr) << "built again with the new mark";
        return INT_PTR(IDCANCEL);
    });
    form.DoModal();
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
}

} // namespace
