// A frame's Qt window: QMainWindow with a QMdiArea as client area, the menus and the
// toolbar of the frame's commands, the status panes (each with a QProgressBar shown while
// its pane has a progress bar) and dock panes. Commands become WM_COMMAND sent to the
// frame; closing the window posts WM_CLOSE and leaves the decision to the frame.
#pragma once
#include <QLabel>
#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTreeWidget>

#include <vector>

#include "mfc/window_peer.h"

class TxQtMainWindow : public QMainWindow {
public:
    explicit TxQtMainWindow(HWND frame) : m_frame(frame) {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    HWND m_frame;
};

class TxQtFramePeer : public TxFramePeer {
public:
    // Registers itself in frames (the back-end's list of frames to refresh) until destroyed.
    TxQtFramePeer(CFrameWnd& frame, const TxFrameLayout& layout, std::vector<TxQtFramePeer*>& frames);
    ~TxQtFramePeer() override;

    void Refresh() override;
    std::unique_ptr<TxViewPeer> CreateView(CWnd& view, const wchar_t* title, std::string* error) override;
    bool Screenshot(const std::wstring& path) override;

    void ArrangeViews(int layout) override;
    QMainWindow* Window() const { return m_window; }
    QMdiArea* Client() const { return m_client; }

private:
    struct Command {
        UINT id;
        QAction* action;
    };
    struct Dock {
        TxDockText source;
        QPlainTextEdit* text;
        std::wstring shown;
    };
    struct GridDock {
        TxDockGrid source;
        QDockWidget* dock;
        QTreeWidget* tree;
        std::vector<TxPropertyRow> shown;
        unsigned long revision = ~0UL;
    };
    void AddCommands(std::span<const TxMenuCommand> commands);
    void AddGridDock(const TxDockGrid& pane);
    static void RefreshGridDock(GridDock& dock);
    void AddSliders(const std::vector<CToolBarSliderButton*>& sliders);
    void RefreshCommands();
    void RefreshStatus();

    CFrameWnd& m_frame;
    TxFrameLayout m_layout;
    std::vector<TxQtFramePeer*>& m_frames;
    TxQtMainWindow* m_window;
    QMdiArea* m_client;
    std::vector<Command> m_commands;
    std::vector<QLabel*> m_paneTexts;
    std::vector<QProgressBar*> m_paneBars;
    std::vector<Dock> m_docks;
    std::vector<GridDock> m_gridDocks;
    QToolBar* m_toolBar = nullptr;
    std::vector<CToolBarSliderButton*> m_sliders;
};
