// The savers of a work's cut stock, one per output form. The frame's stock output, the set-up
// dialogs and the batch's work-file command all save through them, so that the engine call for
// a form and for the batch state is chosen in one place. A saver made with the report switch
// shows the engine's error list when the save failed.
#pragma once
#include <functional>
#include <memory>
#include <string>

class CSaveWrk {
public:
    // The output kinds of the frame's stock output.
    static constexpr int kKindWorkFile = 4, kKindStl = 8, kKindDxf = 12;

    explicit CSaveWrk(int report = 0) : m_nReport(report) {}
    virtual ~CSaveWrk() = default;
    // The engine's status: 0 written, negative not written.
    long Save(long work, const std::wstring& path);
    // The engine call alone, in the given batch state: for the worker thread, which takes
    // the state on the GUI thread and shows no list.
    virtual long Write(long work, const std::wstring& path, bool batch) const;

    // What the savers ask of the application: whether a batch named on the command line
    // drives it, and the engine's error list shown. Set once by the application; without
    // it a saver works as outside a batch and reports nothing.
    struct Host {
        std::function<bool()> inBatch;
        std::function<void()> showErrors;
    };
    static void SetHost(Host host);

    int m_nReport;

};

// STL and DXF are written in a batch as well: the batch names the file because it wants it,
// and a file passed over silently would be a failure reported as success.
class CSaveStl : public CSaveWrk {
public:
    using CSaveWrk::CSaveWrk;
    long Write(long work, const std::wstring& path, bool batch) const override;
};

class CSaveDxf : public CSaveWrk {
public:
    using CSaveWrk::CSaveWrk;
    long Write(long work, const std::wstring& path, bool batch) const override;
};

// The saver of an output kind; null for a kind that saves nothing.
std::unique_ptr<CSaveWrk> TxStockSaver(int kind, int report);
