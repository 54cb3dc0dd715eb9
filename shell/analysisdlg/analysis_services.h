// What the analysis dialogs ask of the program around them; any may be empty.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "gui_types.h"
#include "win_types.h"

class CWnd;

struct TxAnalysisServices {
    // The engine's pending messages to the user.
    std::function<void()> showErrors;
    // A path to save a file of the engine's file kind to, starting at the proposal (empty:
    // the kind's last folder); empty when the user cancelled.
    std::function<std::wstring(CWnd* parent, int fileKind, const std::wstring& proposal)> chooseSavePath;
    // A path of the engine's file kind to open, starting at the proposal; empty when the
    // user cancelled.
    std::function<std::wstring(CWnd* parent, int fileKind, const std::wstring& proposal)> chooseOpenPath;
    // The model comparison started as a job that tells its result (0 done, 1 nothing to do,
    // -1 failed) when it ends; false when none started.
    std::function<bool(std::function<void(long result)> ended)> startModelComp;
    // The design's work file built from a shape file as a job owned by the dialog, which
    // hears its end as UM_THREAD_RESULT; false when none started.
    std::function<bool(CWnd* owner, const std::wstring& shape, const std::wstring& work)> startBuildWork;
    // The thickness check started as a job writing the thickened stock to the path, which
    // tells its result (negative: failed) when it ends; false when none started.
    std::function<bool(double thickness, const std::wstring& path, std::function<void(long result)> ended)>
        startThickness;
    // The message pane's counts shown again.
    std::function<void()> updateMessages;
    // Opens the file with the program the desktop associates with it; false when none did.
    std::function<bool(const std::wstring& path)> openFile;
    // The numeric format numbers and times are shown with ("%.4lf").
    std::function<std::wstring()> numberFormat;
    // The edition word (0x10 and 0x20: the tile-stock editions).
    DWORD edition = 0;
    // The program draws its pictures from the large image set.
    bool largeImages = false;
    // The 3D views drawn again.
    std::function<void()> redrawViews;
    // A number as the program shows numbers (its number format, not trimmed).
    std::function<std::wstring(double)> formatNumber;
    // A number as the program shows it with its trailing zeros taken off.
    std::function<std::wstring(double)> formatTrimmed;
    // The hole comparison's tolerance kept in the settings file as it is shown.
    std::function<void(const std::wstring& tolerance)> storeHoleCompTolerance;
    // The hole report's coordinate choice kept in the settings file.
    std::function<void(long choice)> storeHoleCoord;
    // The file pane's text-output entry shown again after a report was written.
    std::function<void()> refreshTextOutput;
    // The file pane's entries shown again after a work file was written and opened.
    std::function<void()> refreshFiles;
    // The NC panes show the line of the engine object of the kind (0x40: the hole report's
    // current process).
    std::function<void(int kind)> showSourceLine;
    // The model comparison's binding made the views' own, its area pick off, telling its
    // rubber bands to the owner window; a null owner puts back the binding it replaced.
    std::function<void(CWnd* owner)> bindViews;
    // That binding's area pick on or off.
    std::function<void(bool on)> areaPick;
    // A modeless analysis window has closed.
    std::function<void()> closed;
    // The hole report's detail mode began (true) or its window closed (false): the views
    // show the hole cycle's moves and leave out what would hide them while it lasts.
    std::function<void(bool shown)> holeDetailShown;
    // The places a point can be taken from instead of typing it, and the point of one of
    // them (false: none, a chooser cancelled).
    std::function<std::vector<std::wstring>()> pointSources;
    std::function<bool(int index, txpos& point)> pointFromSource;
    // The path a work file chosen by the user is written to: the chosen one, or the first
    // file an add-in bound to work saving produced from it.
    std::function<std::wstring(const std::wstring& chosen)> workSaveTarget;
};

// A message box of the analysis dialogs by the ids of its texts, joined by line breaks.
int TxAnalysisBox(std::initializer_list<UINT> textIds, UINT type);
