// The caption bar of a form's preview: a borderless tool window over the preview's top band,
// as wide as the preview, with the preview's title at the left and its view buttons at the
// right. A button's press goes to the form at once; the bar closes itself once the mouse has
// left it and tells its preview, which deletes it.
#pragma once
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <functional>

#include "dialog_form.h"

class QLabel;

// One flat view button of the bar: no focus frame, its tip the button's name.
class CTxCaptionWndButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    ~CTxCaptionWndButton() override;
};

class CTxCaptionWnd : public QWidget {
public:
    // buttons: the TxCaptionBit set the form offers; clicked gets a button's number, closed
    // is called once when the bar has hidden itself.
    CTxCaptionWnd(QWidget& preview, const QString& title, unsigned buttons, std::function<void(int)> clicked,
                   std::function<void()> closed);

    // The band at the top of a preview whose hover opens the bar, in pixels; also its height.
    static int BandHeight(const QWidget& preview);

private:
    void CheckCursor();

    QLabel* m_title;
    QTimer m_watch;
    std::function<void()> m_closed;
};
