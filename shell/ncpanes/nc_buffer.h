// The line cache of one NC program tab. The text stays in the engine's program store; the
// buffer keeps one small record per line (length, display width, marks, word count) in a
// gap array, makes every edit through the store and patches its records, tells its view
// what changed with a hint that shifts the view's positions, and keeps the undo list.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cmd_target.h"

class CNcDataManager;
class CNcDataNcWordParser;
class CNcDataWordParser;

// What a view keeps of an edit: the range it covered. Adjust moves a position the view holds
// (caret, selection ends, anchors, first visible line) so it stays on the same text.
class CNcContext {
public:
    CNcContext(int startColumn, int startLine, int endColumn, int endLine)
        : m_startColumn(startColumn), m_startLine(startLine), m_endColumn(endColumn), m_endLine(endLine) {}
    virtual ~CNcContext() = default;
    virtual void Adjust(int& column, int& line) const;

    int m_startColumn;
    int m_startLine;
    int m_endColumn;
    int m_endLine;
};

// Text went in from start to end: positions after the insertion point follow the text; a
// position exactly at the insertion point stays in front of it.
class CNcInsert : public CNcContext {
public:
    using CNcContext::CNcContext;
    void Adjust(int& column, int& line) const override;
};

// The range from start to end went out: positions behind it move up, positions inside it
// collapse to its start.
class CNcDelete : public CNcContext {
public:
    using CNcContext::CNcContext;
    void Adjust(int& column, int& line) const override;
};

// What the buffer asks of the view it serves. The editor view implements it.
class CNcBufferView {
public:
    virtual ~CNcBufferView() = default;
    // hint is null when nothing has to be shifted; code is one of kNcChange*.
    virtual void OnBufferChanged(const CNcContext* hint, int code, int line) = 0;
    // An undo group was closed; text is that of the last record (one character or more).
    virtual void OnUndoGroupEnd(int editKind, const std::wstring& text) = 0;
    virtual int GetHalfPageLines() const = 0;
    virtual int GetTopLine() const = 0;
    virtual void ScrollToLine(int topLine, bool immediately) = 0;
    virtual void ClearFindHighlight() = 0;
};

// Change codes handed to CNcBufferView::OnBufferChanged.
constexpr int kNcChangeAll = 4096;   // every record rebuilt; line is -1
constexpr int kNcChangeMarks = 768;  // the marks of the line changed
constexpr int kNcChangeInLine = 257; // text changed inside the line only
constexpr int kNcChangeLines = 3;    // lines added or removed from the line on

// Line-record flags.
constexpr int32_t kNcLineExec = 0x1;
constexpr int32_t kNcLineBreak = 0x2;
constexpr int32_t kNcLineBookmark = 0x8;
constexpr int32_t kNcLineMaclib = 0x10; // read-only: no edit starts or ends on it

// Undo-record flags.
constexpr uint32_t kNcUndoInsert = 0x1;
constexpr uint32_t kNcUndoOwnsText = 0x10;
constexpr uint32_t kNcUndoGroupStart = 0x100;

// Edit kinds the buffer's callers hand in and get back.
constexpr int kNcEditTyped = 4;
constexpr int kNcEditDrop = 7;

// The undo list holds at most this many records; beyond it the oldest group goes.
constexpr int kNcUndoLimit = 1024;

// Display columns: a tab goes to the next multiple of 4, an East-Asian wide, full-width or
// ambiguous character takes 2 columns, a line end and anything else 1.
int TextColumnToIndex(const wchar_t* text, int length, int column);
int TextIndexToColumn(const wchar_t* text, int length, int index);
int TextCharColumns(wchar_t c, int column);

// The application state the buffer asks before an edit: a run or a job holds the store.
class CNcBufferHost {
public:
    virtual ~CNcBufferHost() = default;
    virtual uint32_t GetUiBusyFlags() const = 0;
};

class CNcBuffer : public TxDynamic<CNcBuffer, CCmdTarget, "CNcBuffer"> {
public:
    struct NCLINEDATA {
        int32_t length = 0; // characters, without line end
        int32_t width = 0;  // display columns of the whole line
        int32_t flags = 0;  // kNcLine*
        int32_t words = 0;  // words the word parser counts
    };

    struct TXNCUNDODATA {
        int32_t startColumn = 0;
        int32_t startLine = 0;
        int32_t endColumn = 0; // after the inserted text, or the end of the deleted range
        int32_t endLine = 0;
        uint32_t flags = 0;    // kNcUndo*
        int32_t editKind = 0;
        // The text: one character in single, two or more in owned (kNcUndoOwnsText).
        wchar_t single = 0;
        std::unique_ptr<wchar_t[]> owned;

        std::wstring Text() const;
        bool IsInsertion() const { return (flags & kNcUndoInsert) != 0; }
        bool StartsGroup() const { return (flags & kNcUndoGroupStart) != 0; }
    };

    CNcBuffer();
    ~CNcBuffer() override;
    CNcBuffer(const CNcBuffer&) = delete;
    CNcBuffer& operator=(const CNcBuffer&) = delete;

    // The application whose busy word guards edits (none: edits are never refused for it).
    static void SetHost(CNcBufferHost* host);

    // Binding and loading.
    void Attach(int channel, int program);
    void Reload();
    void Clear();
    void RefreshLines(int first, int last);
    void SetView(CNcBufferView* view) { m_view = view; }
    CNcBufferView* GetView() const { return m_view; }
    // The view is going: records and undo go, nothing more is notified.
    void Detach();

    int GetChannel() const { return m_channel; }
    int GetProgram() const { return m_program; }
    void SetProgram(int program) { m_program = program; }
    bool IsAttached() const { return m_attached != 0; }
    bool IsModified() const { return m_modified != 0; }
    void SetModified(bool on) { m_modified = on ? 1 : 0; }
    bool IsLibraryProgram() const { return m_library != 0; }
    int GetExecLine() const { return m_execLine; }

    // Queries.
    int GetLineCount() const { return m_capacity - m_gapSize; }
    const NCLINEDATA& GetLineData(int line) const;
    int GetLineFlags(int line) const;
    // The line's text from the store (empty for a line the store does not have).
    std::wstring GetLine(int line) const;
    void GetText(int startLine, int startColumn, int endLine, int endColumn, std::wstring& out) const;
    int ColumnToIndex(int line, int column) const;
    int IndexToColumn(int line, int index) const;
    int WordStartAt(int line, int index, int parseOption);
    int NextWordStart(int line, int index, int parseOption);

    struct ColorRun {
        int32_t start = 0; // character index
        int32_t text = 0;  // NC editor colour entries
        int32_t back = 0;
    };
    // The colour runs of the line's words; false when the words could not all be read.
    bool GetColorRuns(int line, std::vector<ColorRun>& runs);

    // Editing without undo; false when refused (library program or line, a run or job).
    bool InsertText(int line, int column, const std::wstring& text, int& endLine, int& endColumn);
    bool DeleteText(int startLine, int startColumn, int endLine, int endColumn);

    // Editing with undo.
    bool InsertTextUndo(int line, int column, const std::wstring& text, int& endLine, int& endColumn,
                        int editKind, bool notify);
    bool DeleteTextUndo(int startLine, int startColumn, int endLine, int endColumn, int editKind);
    void BeginUndoGroup(bool continueGroup);
    void EndUndoGroup(bool notify);
    void AddUndoRecord(bool insertion, int startColumn, int startLine, int endColumn, int endLine,
                       const std::wstring& text, int editKind);
    // Undo and redo of one group, as the view's commands replay it; caret gets where the
    // caret belongs afterwards. False when there was nothing to undo or redo.
    bool Undo(int& caretColumn, int& caretLine);
    bool Redo(int& caretColumn, int& caretLine);
    bool CanUndo() const { return m_undoPos > 0; }
    bool CanRedo() const { return m_undoPos < static_cast<int>(m_undo.size()); }

    // The undo list as the view reads it.
    const std::vector<TXNCUNDODATA>& GetUndoList() const { return m_undo; }
    int GetUndoPosition() const { return m_undoPos; }
    void SetUndoPosition(int position) { m_undoPos = position; }
    int GetSavedUndoPosition() const { return m_savedUndoPos; }
    bool IsGroupOpen() const { return m_groupOpen != 0; }
    // The Enter key opens its group directly.
    void OpenNewGroup() { m_groupOpen = 1; m_newGroup = 1; }

    // Marks: breakpoints (kNcLineBreak) and bookmarks (kNcLineBookmark) are also the store's.
    void SetLineFlag(int line, int32_t mask, bool set);
    // Moves the executing-line mark and centres it in the view; -1 clears it.
    void SetExecLine(int line);
    // The store's executing line of this program, or -1.
    int StoreExecLine() const;

    int GetCapacity() const { return m_capacity; }

private:
    bool EditRefused() const;
    void Notify(const CNcContext* hint, int code, int line);
    NCLINEDATA& Record(int line);
    const NCLINEDATA& Record(int line) const;
    NCLINEDATA BuildRecord(int line) const;
    void ResizeLineStore(int request);
    void MoveGap(int index);
    void InsertRecords(int index, int count);
    void RemoveLineRecords(int index, int count);
    void AppendRecord(const NCLINEDATA& record);
    void ResetParsers();
    void ApplyStoreExecLine(int first, int last);

    int m_channel = -1;
    int m_program = -1;
    int m_attached = 0;
    int m_modified = 0;
    CNcBufferView* m_view = nullptr;
    int m_execLine = -1;
    int m_execGuard = 0;
    int m_library = 0;
    CNcDataManager* m_store;
    std::vector<NCLINEDATA> m_lines;
    int m_gapStart = 0;
    int m_gapSize = 0;
    int m_capacity = 0;
    int m_growthStep = 0;
    double m_growthFactor = 0.3;
    std::unique_ptr<CNcDataNcWordParser> m_ncWords;
    std::unique_ptr<CNcDataWordParser> m_words;
    int m_groupOpen = 0;
    int m_newGroup = 0;
    int m_undoPos = 0;
    int m_savedUndoPos = 0;
    std::vector<TXNCUNDODATA> m_undo;
};
