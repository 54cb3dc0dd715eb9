// The Qt 6 back-end: a real window on an X display (xcb only). The message queue stays the
// one of the headless back-end: a post wakes a pump object on the GUI thread through one
// registered Qt event (at most one pending), and the pump hands a bounded batch of queued
// messages to their windows before it lets Qt look at input again. Timers of our windows
// are Qt timers that make the queue's timer due; modal dialogs and boxes run Qt's own
// loops, inside which the pump goes on draining. Responders and scripted answers still
// answer dialogs and boxes (tests run the real Qt dialogs under Xvfb that way).
#pragma once
#include <map>
#include <memory>
#include <string>

#include "modal_host.h"

class QDialog;

// What the pump did, for the measurements of the batch size.
struct TxPumpStats {
    long wakes = 0;      // wake events delivered
    long messages = 0;   // messages handed on
    long fullBatches = 0; // batches that ended at the bound with messages left
};

class TxQtBackend : public HeadlessBackend {
public:
    // Messages one wake hands on before input gets its turn.
    static constexpr int kPumpBatch = 64;

    // Makes the Qt application on the calling thread (the GUI thread). Null with the reason
    // when there is no X display to connect to.
    static std::unique_ptr<TxQtBackend> Create(int argc, const char* const* argv, std::string* error);
    ~TxQtBackend() override;

    bool ShowsWindows() const override { return true; }
    int RunMessageLoop(const PlatIdleHandler& idle) override;
    INT_PTR RunModal(CDialogEx& dialog) override;
    int MessageBox(const std::wstring& text, UINT type, UINT stringId) override;
    std::unique_ptr<TxFramePeer> CreateFramePeer(CFrameWnd& frame, const TxFrameLayout& layout) override;
    std::unique_ptr<TxPopupPeer> CreatePopupPeer(CWnd& wnd, int width, int height, BYTE alpha) override;
    // A form dialog gets a window that leaves the others usable; other dialogs are answered
    // as headless.
    void ShowModeless(CDialogEx& dialog) override;
    void CloseModeless(CDialogEx& dialog) override;
    void RaiseModeless(CDialogEx& dialog) override;
    void SetModelessHidden(CDialogEx& dialog, bool hidden) override;

    // Wakes the pump from any thread; a wake already pending absorbs it.
    void Wake();
    // Runs Qt's events (and with them the pump) for at most ms, or until done returns true.
    void ProcessEventsFor(int ms, const std::function<bool()>& done = nullptr);
    TxPumpStats PumpStats() const;

    struct Impl;

private:
    TxQtBackend();
    std::unique_ptr<Impl> m;
    // The windows of the modeless dialogs open now.
    std::map<CDialogEx*, QDialog*> m_modeless;
};
