// How every tool list opens an item's editor: the engine is positioned on the entry, the
// editor is loaded from it and run modally; IDCANCEL without a dialog when the entry is not
// there. The notify window hears of each stored item (UM_ITEM_STORED).
#pragma once
#include "toolparts/tool_services.h"

class CWnd;

struct TxEditorTarget {
    long channel = 0;
    CWnd* parent = nullptr;
    CWnd* notify = nullptr;      // the parent when null
    bool numberEditable = true;  // false: the number stays as it is (the tool pane)
    const TxToolServices* services = nullptr; // no services when null
    // The New... launchers start an entry of the library under its first free number
    // instead of an item of the channel (the engine's error list when none is free).
    bool libraryMode = false;
};

INT_PTR NewMillTool(const TxEditorTarget& target, int32_t kind);
INT_PTR EditCurMillTool(const TxEditorTarget& target, long number, const wchar_t* textNumber = nullptr);
// A new milling tool of the channel that starts from the tool library's entry of that id.
INT_PTR EditViewMillTool(const TxEditorTarget& target, long entry);
// The tool library's milling entry of that id, edited in place.
INT_PTR EditLibMillTool(const TxEditorTarget& target, long entry);
// A new insert of the kind with its shape's and kind's defaults; the channel's insert of
// that number.
INT_PTR NewBiteTool(const TxEditorTarget& target, int32_t kind);
INT_PTR EditCurBiteTool(const TxEditorTarget& target, long number, const wchar_t* textNumber = nullptr);
// A new insert of the channel that starts from the tool library's entry of that number.
INT_PTR EditViewBiteTool(const TxEditorTarget& target, long entry);
// The tool library's insert entry of that id, edited in place.
INT_PTR EditLibBiteTool(const TxEditorTarget& target, long entry);
// A new holder of the kind key; the channel's holder of that number.
INT_PTR NewHolder(const TxEditorTarget& target, int32_t kind);
INT_PTR EditCurHolder(const TxEditorTarget& target, long number);
// A new holder of the channel that starts from the holder library's entry of that id.
INT_PTR EditViewHolder(const TxEditorTarget& target, long entry);
// The holder library's entry of that id, edited in place.
INT_PTR EditLibHolder(const TxEditorTarget& target, long entry);
// A new D, H or P offset by its letter; the channel's offset of that number.
INT_PTR NewOffset(const TxEditorTarget& target, wchar_t letter);
INT_PTR EditCurOffsetD(const TxEditorTarget& target, long number);
INT_PTR EditCurOffsetH(const TxEditorTarget& target, long number);
INT_PTR EditCurOffsetP(const TxEditorTarget& target, long number);
// A new attachment of the kind, starting from the kind's first dimensions; the channel's
// attachment of that number; a new one from the attachment library's entry; the library's
// entry itself, edited in place.
INT_PTR NewAttachment(const TxEditorTarget& target, int32_t kind);
INT_PTR EditCurAttachment(const TxEditorTarget& target, long number);
INT_PTR EditViewAttachment(const TxEditorTarget& target, long entry);
INT_PTR EditLibAttachment(const TxEditorTarget& target, long entry);
// The editor of a list row by its row flag (kViewMill, kViewInsert, kViewHolder, kViewD, kViewH,
// kViewP); IDCANCEL
// for a row whose editor is not there.
INT_PTR EditListItem(const TxEditorTarget& target, uint32_t rowFlags, long number, const wchar_t* textNumber);
