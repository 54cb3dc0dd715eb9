// What the machine-model pane asks of the main window: whether a run or job holds it, whether
// a model is loaded, and the refreshes that belong to the window as a whole.
#pragma once

class CVmPaneHost {
public:
    virtual ~CVmPaneHost() = default;
    // A run or job holds the window (the engine must not be told of selections).
    virtual bool Busy() const = 0;
    virtual bool ModelLoaded() const = 0;
    // The engine's collected errors, when it has any.
    virtual void ShowErrorList() = 0;
    virtual void RedrawViews() = 0;
    // The message pane's counts read again.
    virtual void UpdateMessages() = 0;
    // While the moving-axis dialog is open the views draw the current axis's marker and the
    // window holds its runs and files.
    virtual void SetMoveAxisDialogShown(bool) {}
};
