// The user's own input to the program's window: the pointer's clicks through the X server's
// test extension (the window the control is in, Qt's grabs, popups and modality decide who
// gets them) and keys typed into the focused control.
#pragma once
#include <QApplication>
#include <QPoint>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <initializer_list>

#include "gui/gui_window.h"

// The control of that id on the modal form on top, or null.
template <class Widget>
Widget* onTop(unsigned id)
{
    return shownChild<Widget>(QApplication::activeModalWidget(), id);
}

// The dialog button of that object name ("ok", "cancel") on the modal form on top, or null.
QPushButton* buttonOnTop(const char* name);
// Whether the X server's test extension can be driven.
bool userInputAvailable();
// A left click of the pointer at the widget's point (its centre by default).
void userClick(QWidget* widget, QPoint at = {});
// The pointer pressed at the widget's point, moved in a few steps to the other and released
// there, as the user drags a splitter's handle.
void userDrag(QWidget* widget, QPoint from, QPoint to);
// Keys typed into the focused control of the window on top, over what it held.
void userType(const QString& text);
// The values typed into the fields firstId, firstId + 1, ... of the form on top, each clicked
// first, then its OK clicked.
void userFillIn(unsigned firstId, std::initializer_list<const char*> values);
// The set-up's add page chosen with a click on its tab.
void chooseAddPage();
// The set-up's next opening: what the user does in it, then OK clicked.
void answerTheSetUp(TxQtBackend& qt, std::function<void()> onThePage);
// The set-up's add page chosen and its Add a stock clicked (its shape dialog answered by then):
// false, and the set-up cancelled, when the page does not offer it.
bool addStockFromTheAddPage();
// Pixels of the image that are not its background (its corner's colour).
size_t drawnPixels(const Image& image);
// Pixels of the widget, as the X server shows it, that are not its corner's colour (0 without one).
size_t drawnPixels(QWidget* widget);
