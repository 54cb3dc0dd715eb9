// What the window tests read from the program's window: the view's pixels as the X server
// holds them and the menu commands by their texts.
#pragma once
#include <QMainWindow>
#include <QString>
#include <QWidget>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

class CMainFrame;
class QAction;
class QTableView;
class TxQtBackend;

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::array<int, 3> at(int x, int y) const
    {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

// The control of that id in the form: the one shown when pages of one layout, one shown at a
// time, share the id (the page the user sees); null when the form has none.
template <class Widget>
Widget* shownChild(QWidget* form, unsigned id)
{
    if (!form)
        return nullptr;
    const QList<Widget*> found = form->findChildren<Widget*>(QString::number(id));
    for (Widget* widget : found)
        if (widget->isVisible())
            return widget;
    return found.isEmpty() ? nullptr : found.front();
}

// The frame's view seen from above and aslant (plane 3).
Image viewFromAbove(CMainFrame& frame, TxQtBackend& qt);
// The frame's view turned to a standard plane (0 looks along Z), as the window shows it.
Image viewOnPlane(CMainFrame& frame, TxQtBackend& qt, long plane);
// The window's picture with another top-level window (a tool's dialog) laid over it where the
// screen shows it, written as a PNG; false when either cannot be read or the file written.
bool grabWithBar(QWidget& form, QWidget& bar, const std::wstring& path);
// The menu command of that text, or null.
QAction* findAction(QMainWindow& window, const QString& text);
// The header and cell texts of the table that its column's width cuts off, as "row,column:
// text" (row -1 for the header).
QStringList clippedTexts(const QTableView& table);
// The texts of the tabs of the form's tab bar of that id, in their order (none without it).
QStringList tabTexts(QWidget* form, unsigned id);
// A failed comparison of text lists shows the texts.
inline void PrintTo(const QStringList& texts, std::ostream* out) { *out << '"' << texts.join("\", \"").toStdString() << '"'; }
// The height of the program the first channel's NC pane shows (0 without the pane).
int shownProgramHeight(QMainWindow& window);

// One entry of a popup menu as the user sees it.
struct ShownEntry {
    QString text;
    bool enabled = false, checked = false;
};
// The next popup menu that opens (within half a second): its entries are kept in *seen and
// the entry of the text chosen (an empty text or none of that text: the menu is closed).
// When the environment variable screenshot names a file, the menu's picture goes there.
void answerNextPopup(std::vector<ShownEntry>* seen, const QString& choose = QString(), const char* screenshot = nullptr);

// The next modal window of that object name that opens (within half a second) is handed to
// act; when the environment variable screenshot names a file, its picture goes there first.
void answerNextModal(const QString& objectName, std::function<void(QWidget&)> act, const char* screenshot = nullptr);

// What a message box showed: its text, icon and buttons.
struct ShownBox {
    QString text;
    int icon = 0; // QMessageBox::Icon
    QStringList buttons;
};
// The next message box that opens (within half a second), shown for real (the back-end's
// policy must let an unscripted box open): what it shows is kept in *seen and the button of
// that text clicked (none of that text: the box is closed as by Escape). When the environment
// variable screenshot names a file, the box's picture goes there.
void answerNextBox(ShownBox* seen, const QString& click, const char* screenshot = nullptr);
