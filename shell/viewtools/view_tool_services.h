// What the view tools (the measuring window, the collation of measured points) ask of the
// program around them; any may be empty. The frame fills them in.
#pragma once
#include <functional>
#include <string>

class CWnd;

struct TxViewToolServices {
    // A number as the program shows numbers (its display precision, zeros kept).
    std::function<std::wstring(double)> formatNumber;
    // Every 3D view told the pick word it picks with (a tool bit with the attribute).
    std::function<void(long word)> setViewsPickMode;
    std::function<void()> redrawViews;
    // The tool's pick mode left: the frame ends the pick and closes or releases the tool.
    std::function<void()> leavePickMode;
    // The engine's pending messages shown as a list, and the message pane's counts again.
    std::function<void()> showErrors;
    std::function<void()> updateMessages;
    // A path of the engine's file kind to open (the engine records it); empty when the
    // user cancelled.
    std::function<std::wstring(CWnd* parent, int fileKind, const std::wstring& proposal)> chooseOpenPath;
    // A shape file (STL or STEP) of the engine's file kind to open, through the dialog whose
    // Tessellation button sets how finely a STEP file is meshed; that setting stays in the
    // engine for the chosen file until the caller has loaded it. Empty when the user cancelled.
    std::function<std::wstring(CWnd* parent, int fileKind, const std::wstring& proposal)> chooseShapeFile;
    // A path of the engine's file kind to save to, starting at the proposal (the engine
    // records it); empty when the user cancelled.
    std::function<std::wstring(CWnd* parent, int fileKind, const std::wstring& proposal)> chooseSavePath;
    // The file pane's entry of the collation's result shown again.
    std::function<void()> refreshCollationFile;
};

// A number as the services show numbers (three decimals without a number format).
std::wstring TxViewToolNumber(const TxViewToolServices& services, double value);
// The number a typed text begins with, read in the C locale (leading blanks skipped, the
// rest ignored); 0 when it begins with none.
double TxLeadingNumber(const std::wstring& text);
// The whole number a typed text begins with; 0 when it begins with none.
long TxLeadingWholeNumber(const std::wstring& text);
