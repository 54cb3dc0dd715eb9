// The engine's store of NC programs, exported to the GUI: per channel an ordered list of
// programs (CNcData) with their lines, breakpoints and bookmarks, the markers that follow
// lines and programs through edits, the executing line and the program-name index.
// Lookups answer 1/0, file operations 0 or a negative code. The store takes no lock.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gui_types.h"

class INcDataObject;
class CNcDataObjectOld;
class NcProgramText;
class CNcData;
class CNcDataManager;

// Results of the store.
constexpr long kNcDataOk = 0;
constexpr long kNcDataNotFound = -1;
constexpr long kNcDataBadArgument = -200;
constexpr long kNcDataProtected = -8;
constexpr long kNcDataNoMap = -100;

constexpr int kNcChannelCount = 5;

// Told of every inserted, deleted or changed line of its program.
class GUI_API CNcDataLineInfo {
public:
    explicit CNcDataLineInfo(CNcData* owner, int line);
    virtual ~CNcDataLineInfo();
    virtual void LinesInserted(int line, int count);
    virtual void LinesDeleted(int line, int count);
    virtual void LineChanged(int line);
    int Line() const { return m_line; }

protected:
    friend class CNcData;
    CNcData* m_owner;
    int m_line; // -1: no longer valid
};

class GUI_API CNcData {
public:
    CNcData();
    virtual ~CNcData();
    CNcData(const CNcData&) = delete;
    CNcData& operator=(const CNcData&) = delete;

    void SetLabel(const std::wstring& label) { m_label = label; }
    void SetFileName(const std::wstring& path) { m_fileName = path; }
    int GetLabel(std::wstring& out) const;
    int GetFileName(std::wstring& out) const;
    void SetShow(int show) { m_show = show; }
    int IsShow() const { return m_show; }
    int IsMaclib() const { return m_maclib; }
    int IsModified() const { return m_modified; }
    int IsSaved() const { return m_saved; }
    int IsEmpty();
    void AddLineInfo(CNcDataLineInfo* info);
    void RemoveLineInfo(CNcDataLineInfo* info);
    void CheckLineStatus(int) {}

    long Load(const wchar_t* path, int unused);
    long AppendTextFromFile(const wchar_t* path);
    long Save(const wchar_t* path);
    long OutPut(const wchar_t* path);
    long LoadMaclib(bool quiet);

    int GetLineCount();
    int GetLine(int line, std::wstring& out);
    wchar_t* GetLineChars(int line, int& len);
    long GetLineLength(int line);
    int InsertLine(int line, const std::wstring& text);
    int DeleteLine(int line);
    int SetLineText(int line, const std::wstring& text);
    int InsertText(int line, long col, const std::wstring& text);
    int DeleteText(int line, long col, int line2, long col2);
    void SetBreakPoint(int line, int on);
    int IsBreakPoint(int line);
    void SetBookmark(int line, int on);
    int IsBookmark(int line);
    int IsMaclib(int line);
    int GetLineFromPtr(const wchar_t* p);
    int GetExecLine();
    // The line holding a position of the run buffer; not found unless this program is the
    // one the interpreter runs.
    int GetRunTextLine(int64_t position);
    long SearchToolPath(int line);

    // The breakpoint stop marks a save took out of the text; the number put back.
    int RestoreBreakPoints();
    // Macro-library parts behind the main program: one 1 per part.
    void GetMaclibShowSetting(std::vector<int>& out) const;
    // The first line of the macro-library parts, -1 when there are none.
    int GetMaclibLine();
    // Whether the interpreter runs this program's text.
    bool IsRunText() const;
    NcProgramText* Text() { return m_text.get(); }
    CNcDataObjectOld* Lines() { return m_lines.get(); }

private:
    friend class CNcDataManager;
    void Initialize();
    void UpdateLines();
    void Edited();
    long WriteData(const wchar_t* path);
    int AddLine(const std::wstring& text);
    void NotifyInserted(int line, int count);
    void NotifyDeleted(int line, int count);

    int m_maclib = 0;
    int m_modified = 0;
    int m_saved = 1;
    int m_show = 1;
    std::unique_ptr<NcProgramText> m_text;
    std::unique_ptr<CNcDataObjectOld> m_lines;
    std::vector<CNcDataLineInfo*> m_lineInfos;
    std::wstring m_label;
    std::wstring m_fileName;
};

// A place (channel, file, line) that follows edits of lines and programs.
class GUI_API CNcDataMarker {
public:
    explicit CNcDataMarker(CNcDataManager* owner);
    virtual ~CNcDataMarker();
    virtual int LinesInserted(long ch, long file, int line, int count);
    virtual int LinesDeleted(long ch, long file, int line, int count);
    virtual int FilesSwapped(long ch, long a, long b);
    virtual int FileTransferred(long ch, long file, long ch2, long pos2);
    virtual int FileInserted(long ch, long pos);
    virtual int FileRemoved(long ch, long file);
    void Set(int ch, int file, int line, const std::wstring& text = L"");
    void CopyFrom(const CNcDataMarker& other);

    int channel = 0;
    int file = 0;
    int line = -1; // -1: the marked text is gone
    std::wstring text;

protected:
    CNcDataManager* m_owner;
};

// The executing line: it keeps a valid line when its lines or its file go.
class GUI_API CNcDataMarkerExec : public CNcDataMarker {
public:
    using CNcDataMarker::CNcDataMarker;
    int LinesDeleted(long ch, long file, int line, int count) override;
    int FileRemoved(long ch, long file) override;
};

struct CNcDataChannel;

// Breakpoint stop marks of the program the interpreter runs: taken out of the text (a save
// does it), put back where they were, and the dummy stop marks of calls and loops removed.
GUI_API void ResetStop();
GUI_API int RestoreBreakPoint();
GUI_API void ResetDumstop();
// Number of macro-library files the machine definition names, and the line at which the
// loaded macro libraries start (-1 when none is loaded).
GUI_API unsigned guiGetMaclibSize();
GUI_API int guiGetMaclibLine();

class GUI_API CNcDataManager {
public:
    static CNcDataManager& GetInstance();
    CNcDataManager(const CNcDataManager&) = delete;
    CNcDataManager& operator=(const CNcDataManager&) = delete;

    void Initialize();

    // Programs of a channel.
    long InsertData(long ch, long pos);
    void RemoveData(long ch, long file);
    void SwapData(long ch, long a, long b);
    void TransferData(long ch, long file, long ch2, long pos2);
    long GetFileCount(long ch, int all);
    const CNcData* GetNcData(long ch, long file);
    long CheckExistNcFile(long ch, const std::wstring& path);

    // Files.
    long Load(long ch, long file, const wchar_t* path, int noPathRecord, int quiet);
    long AppendTextFromFile(long ch, long file, const wchar_t* path);
    long Save(long ch, long file, const wchar_t* path);
    long OutPut(long ch, long file, const wchar_t* path);
    long LoadMaclib(bool quiet);
    long InitObj(long ch);

    // Names and flags of a program.
    int GetLabel(long ch, long file, std::wstring& out);
    int GetFileName(long ch, long file, std::wstring& out);
    void SetShow(long ch, long file, int show);
    int IsShow(long ch, long file);
    int IsMaclib(long ch, long file);
    void GetMaclibShowSetting(std::vector<int>& out);

    // Lines.
    int GetLineCount(long ch, long file);
    int GetLine(long ch, long file, int line, std::wstring& out);
    wchar_t* GetLineChars(long ch, long file, int line, int& len);
    long GetLineLength(long ch, long file, int line);
    int InsertLine(long ch, long file, int line, const std::wstring& text);
    int DeleteLine(long ch, long file, int line);
    int InsertText(long ch, long file, int line, long col, const std::wstring& text);
    int DeleteText(long ch, long file, int line, long col, int line2, long col2);
    int SetLineText(long ch, long file, int line, const std::wstring& text);
    void SetBreakPoint(long ch, long file, int line, int on);
    int IsBreakPoint(long ch, long file, int line);
    long SearchToolPath(long ch, long file, int line);

    // Bookmarks, markers and the executing line.
    void SetBookmark(int ch, int file, int line, int on);
    int IsBookmark(int ch, int file, int line);
    int HasBookmark(int ch);
    int GetNextBookmark(int ch, int& file, int& line);
    int GetPrevBookmark(int ch, int& file, int& line);
    void ApplyBookMark(int ch);
    int SetExecLine(long ch, long file, int line);
    // Where the interpreter is now.
    int GetExecLine(long ch, int& file, int& line);
    // Where the executing line stood before the last SetExecLine.
    int GetExecLinePrev(long ch, int& file, int& line);
    // The block whose end code ended the main program in the last run, until a reset or a
    // new executing line; 0 when the run did not end so.
    int GetProgramEndLine(long ch, int& file, int& line);
    // The program and line holding a position of the run buffer (where messages point).
    int GetRunTextLine(int64_t position, int& ch, int& file, int& line);
    // The same for the characters of a block in the run text, as the engine's objects give
    // them (a picked element's, a message's, a hole's block...); 0 for null or other text.
    int GetRunTextLineOf(const wchar_t* chars, int& ch, int& file, int& line);
    void ResetExecLine(long ch);
    void SetBreakPointIBN(long ch, long number);
    void AddMarker(CNcDataMarker* marker);
    void RemoveMarker(CNcDataMarker* marker);

    // Program and sequence names.
    void GetPrgNameList(long ch, long file, std::vector<std::wstring>& out, int shownOnly);
    int GetPrgNameLine(long ch, const std::wstring& name, long& file, int& line);
    int SetStartPrgName(long ch, const std::wstring& name);
    int GetStartPrgName(long ch, std::wstring& name);
    int GetStartPrgName(int ch, int& file, int& line);
    int SetMarkerPrgName(long ch, const std::wstring& name, int alsoStart);
    int GetMarkerPrgName(int& ch, int& file, int& line);
    void SetPrgNameChr(long ch, const std::vector<std::wstring>& chars, bool numeric);
    bool HasPrgName(long ch, long file, int line);
    long GetPrgNumber(long ch, long file, int line);
    void SetSeqNameChr(long ch, const std::wstring& chr, bool numeric);
    bool GetSeqNameChr(long ch, std::wstring& chr);
    // The sequence name a line starts with (after comments, blanks and an optional skip).
    bool GetSeqName(long ch, long file, int line, std::wstring& out);
    int GetSeqNameLine(long ch, const std::wstring& prgName, const std::wstring& seqName, long& file, int& line);
    void GetPnumChr(std::wstring& out);

    // Channel state.
    int IsEmpty(long ch);
    int CheckDryrunRequest(long ch);
    void SetDryrunRequest(long ch, int value);

private:
    CNcDataManager();
    ~CNcDataManager();
    CNcDataChannel* Channel(long ch);
    CNcData* GetData(long ch, long file);
    void DestroyData();
    void DestroyCH(long ch);
    void Modified(long ch);
    void SetFileName(long ch, long file, const wchar_t* path);
    std::wstring GetNewLabel();
    long BuildPrgNameMap(long ch);
    long CheckPrgName(long ch);
    void PruneBookmarks(long ch);
    void InsertLineMarker(long ch, long file, int line, int count);
    void DeleteLineMarker(long ch, long file, int line, int count);
    void SwapFileMarker(long ch, long a, long b);
    void TransferFileMarker(long ch, long file, long ch2, long pos2);
    void InsertFileMarker(long ch, long pos);
    void RemoveFileMarker(long ch, long file);

    std::vector<std::unique_ptr<CNcDataChannel>> m_channels;
    std::vector<CNcDataMarker*> m_markers;
    std::unique_ptr<CNcDataMarker> m_markerPrg;
};
