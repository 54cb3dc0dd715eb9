// What the tool dialogs ask of the program around them: the engine's error list, the
// main frame's note that the tool data changed, the continuous-input setting and the
// tool file commands.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "win_types.h"

class CWnd;
struct tagGUIPackParams;

// A shape file the user chose: its path (empty when cancelled) and whether the file type
// chosen in the dialog was STEP.
struct TxShapeFileChosen {
    std::wstring path;
    bool step = false;
};

struct TxToolServices {
    std::function<void()> showErrors;
    std::function<void()> toolsChanged;
    // Whether an editor stays open for the next item after a save ("ToolNotCont" off), and
    // its change by the user.
    std::function<bool()> continuousInput;
    std::function<void(bool on)> setContinuousInput;
    // The tool file commands of the tool setting dialog: the channel the user chose in the
    // file dialog, -1 when cancelled.
    std::function<long(long channel, bool add)> openToolFile;
    std::function<long(long channel)> saveToolFile;
    // The project's file of a tool library (kind 1 tools, 2 holders, 3 attachments), empty
    // for none; where the user saves one, empty when cancelled.
    std::function<std::wstring(long kind)> libraryFile;
    std::function<std::wstring(long kind)> saveLibraryPath;
    // The DXF drawing the user chose to read a profile from; empty when cancelled.
    std::function<std::wstring()> openDxfFile;
    // The application's edition bits.
    std::function<DWORD()> edition;
    // Whether the program is busy (a run going on): the panes' commands wait.
    std::function<bool()> busy;
    // Mounting a tool on the machine by hand: possible while a machine definition is loaded;
    // the frame mounts the channel's tool.
    std::function<bool()> mountAllowed;
    std::function<void(long channel, long number)> mountTool;
    // The file the user chose to open, of that file kind (a library file, a tool file, an
    // attachment list); empty when cancelled.
    std::function<std::wstring(long fileKind)> openFilePath;
    // Builds the attachment the block describes anew in the open attachment preview, as a
    // job behind a progress dialog on the parent: the engine's result, kShellFailed when
    // the job could not start.
    std::function<int(CWnd* parent, const tagGUIPackParams& block)> rebuildAttachmentPreview;
    // The attachment list changed: the index-head file, not the tool file, keeps it.
    std::function<void()> attachmentsChanged;
    // The program's shape file dialog for the file kind, starting at the path given (the
    // kind's last folder when empty). A tessellation the user sets there for a STEP file is
    // left in the engine (guiGetOCCSTEPParam) for the caller, which clears it.
    std::function<TxShapeFileChosen(CWnd* parent, long fileKind, const std::wstring& path)> chooseShapeFile;
};

// Edition bits the tool dialogs follow: a turning edition (its inserts first) and the
// milling-only edition (no inserts, no P offsets).
constexpr DWORD kEditionTurningFirst = 0x8, kEditionMillingOnly = 0x20;

// Services that do nothing: the tool dialogs' defaults.
const TxToolServices& TxNoToolServices();

// Message boxes of the tool dialogs, recorded by their text's id: the text alone, or
// with words before or after it.
int TxToolBox(UINT textId, UINT type, const std::wstring& before = {}, const std::wstring& after = {});
// A number as the dialogs show it (four decimals, trailing zeros dropped) and read back
// (a text that is no number reads 0).
std::wstring TxToolNumberText(double value);
double TxToolNumber(const std::wstring& text);
// A tool named by a text instead of a number (its number is -2) is stored as the text after
// the prefix "T$", at most 127 characters in all; the editors show it without the prefix.
std::wstring TxToolStoredTextNumber(const std::wstring& shown);
std::wstring TxToolShownTextNumber(const std::wstring& stored);
// The number fields firstId, firstId + 1, ... and their values, both ways of an exchange.
class TxFormExchange;
void TxExchangeNumbers(TxFormExchange& dx, UINT firstId, double* values, int count);
// An integer field's value; 0 for a text that is none.
long TxToolInteger(const std::wstring& text);
// The exchange block keeps some values as the bits of 32-bit floats in its integers.
float TxToolFloat(int32_t bits);
int32_t TxToolFloatBits(float value);

// An editor stored an item: wParam its number (-2 for a text number), lParam its kind's
// row flag (kViewMill, kViewD, ...).
constexpr UINT UM_ITEM_STORED = 11040;
// Tells the owner of a stored item. A modal dialog has no window handle to post to, so the
// owner's message map takes the message directly then.
class CWnd;
void TxTellItemStored(CWnd* owner, long number, uint32_t kind);
