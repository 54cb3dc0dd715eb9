// What the DXF overlay dialogs ask of the program around them; any may be empty. The frame
// fills them in.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "gui_types.h"

class CWnd;

struct TxDxfServices {
    // A number as the program shows numbers (its display precision, zeros kept).
    std::function<std::wstring(double)> formatNumber;
    std::function<void()> redrawViews;
    // The message pane's counts read again.
    std::function<void()> updateMessages;
    // The engine's pending messages shown as a list.
    std::function<void()> showErrors;
    // A drawing to load chosen by the user, with whether all its layers are wanted; false
    // when the user cancelled.
    std::function<bool(CWnd* parent, std::wstring& path, bool& allLayers)> chooseDrawing;
    // Starts the drawing's load as the frame's background job owned by the dialog; false
    // when another job runs or the job cannot start.
    std::function<bool(CWnd* owner, const std::wstring& path, bool allLayers)> startLoad;
    // Whether cells may be edited: no run, job or batch under way.
    std::function<bool()> idle;
    // The active 3D view's number (-1 without one), and that view painted again at once.
    std::function<long()> activeView;
    std::function<void(long view)> repaintView;
    // The frame's pick mode: the two-point adjustment picks in its own (leaving it ends the
    // adjustment through CDxfDisplay::EndPick).
    std::function<void(long mode, bool reset)> setPickMode;
    // The display dialog has closed: the frame leaves its pick mode and forgets the dialog.
    std::function<void()> closed;
    // The places a point can be taken from instead of typing it, in menu order, and the
    // point of the entry chosen; false when it yields none (a chooser cancelled).
    std::function<std::vector<std::wstring>()> pointSources;
    std::function<bool(int index, txpos& point)> pointFromSource;
    // The large image set is chosen: the dialogs' pictures come from their large strips.
    bool largeImages = false;
};
