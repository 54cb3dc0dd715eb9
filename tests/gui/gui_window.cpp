#include "gui/gui_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "app/main_frame.h"
#include "app/txshell_view.h"
#include "gui_view.h"
#include "mfc/qt/qt_backend.h"
#include "mfc/qt/x11_window_surface.h"

Image viewFromAbove(CMainFrame& frame, TxQtBackend& qt)
{
    Image image;
    EXPECT_EQ(guiSetPlaneTxView(frame.View()->m_lViewNo, 3), 0);
    QWidget::find(static_cast<WId>(frame.View()->Peer()->NativeWindow()))->repaint();
    qt.ProcessEventsFor(100);
    EXPECT_TRUE(txX11ReadWindow(frame.View()->Peer()->NativeWindow(), &image.width, &image.height, &image.rgba));
    return image;
}

QAction* findAction(QMainWindow& window, const QString& text)
{
    for (QAction* menu : window.menuBar()->actions())
        if (menu->menu())
            for (QAction* action : menu->menu()->actions())
                if (action->text() == text)
                    return action;
    return nullptr;
}
