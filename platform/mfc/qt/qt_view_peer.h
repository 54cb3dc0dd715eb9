// A 3D view's native window in an MDI child of the frame: Qt never paints it (the
// surface's GL does), and its paint, size, key and mouse events become our window
// messages, sent to the view's WindowProc on the GUI thread.
#pragma once
#include <QMdiArea>
#include <QWidget>

#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "window_peer.h"

class TxQtNativeView : public QWidget {
public:
    explicit TxQtNativeView(HWND view);
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void ShowViewCursor();
    HWND m_view;
};

class TxQtViewPeer : public TxViewPeer {
public:
    static std::unique_ptr<TxViewPeer> Create(QMdiArea& client, CWnd& view, const std::wstring& title,
                                              std::string* error);
    ~TxQtViewPeer() override;
    PlatDrawSurface* Surface() override { return m_surface.get(); }
    void Size(int* width, int* height) const override;
    unsigned long NativeWindow() const override;
    void Activate() override;
    void SetTitle(const std::wstring& title) override;
    void Place(int x, int y, int width, int height) override;
    bool GetPlace(TxViewPlace* place) const override;
    void SetPlace(const TxViewPlace& place) override;

private:
    TxQtViewPeer() = default;
    QWidget* m_frame = nullptr; // the MDI child holding the view
    TxQtNativeView* m_widget = nullptr;
    std::unique_ptr<PlatDrawSurface> m_surface;
};

// The window's pixels as the X server shows them (RGBA, rows from the top), and written
// as a PNG file.
bool TxQtGrabPixels(QWidget& window, int* width, int* height, std::vector<uint8_t>* rgba);
bool TxQtGrabWindow(QWidget& window, const std::wstring& path);
