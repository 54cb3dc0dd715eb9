// Editor services over NC program text, exported to the GUI: word parsers that split one
// line into words and NC words, the find across the programs of a channel, and the
// sequence-number renumbering of a program. The parsers keep a pointer to the caller's
// line, which must stay valid while they are used.
#pragma once
#include <string>
#include <vector>

#include "gui_types.h"
#include "nc_data.h"
#include "engine_status_codes.h"

class GUI_API CNcDataWordParser {
public:
    enum NCDATA_WORDTYPE { kLetter = 0, kNumber = 1, kComment = 2, kFullWidth = 3, kSpace = 4, kSymbol = 5 };
    enum NCDATA_FINDTYPE { kFindEqual = 0, kFindBeginsWith = 1, kFindEndsWith = 2 };

    static const wchar_t m_cSharp, m_cSlash, m_cZenSpace, m_cSpace, m_cUnderscore, m_cPlus, m_cMinus,
        m_cTab, m_cDot, m_cLParen, m_cRParen;

    explicit CNcDataWordParser(long parseType = 0);
    virtual ~CNcDataWordParser() = default;

    void SetTarget(const wchar_t* text, long length);
    void SetParseType(long type) { m_parseType = type; }
    void SetCommentChar(wchar_t open, wchar_t close);
    void IgnoreComment(int ignore) { m_ignoreComments = ignore; }

    long GetCount();
    int GetWord(long n, long& start, long& length, NCDATA_WORDTYPE* kind);
    int GetWord(long n, std::wstring& out);
    // Index of the word holding character pos; -1 outside the line.
    long GetWordIndex(long pos);
    int IsCharWord(long n);
    int IsNumberWord(long n);
    int IsCommentWord(long n);
    int IsSpaceWord(long n);
    // 0: not "/"; 2: "/" followed by one digit 1 to 9; 1: any other "/".
    long IsOptionalSkipWord(long n);
    int IsSharp(long pos) const;
    // First word from word from on that matches text (several words match consecutive words).
    long Find(const std::wstring& text, NCDATA_FINDTYPE type, long from);
    // Kind of the character at pos.
    NCDATA_WORDTYPE GetWordType(long pos) const;

private:
    void Init();
    bool GetWordInfo(long n, long& start, long& length);
    long FindWordEnd(long pos) const;
    bool IsCommentOpenAt(long pos) const;
    NCDATA_WORDTYPE KindOfWord(long start, long length) const;
    bool WordMatches(long n, const std::wstring& text, NCDATA_FINDTYPE type);
    long FindWord(const std::wstring& text, NCDATA_FINDTYPE type, long from);
    long FindTextW(const std::vector<std::wstring>& words, NCDATA_FINDTYPE type, long from);
    bool IsSingleWordText(const std::wstring& text) const;

    long m_parseType;
    const wchar_t* m_text = nullptr;
    long m_length = 0;
    wchar_t m_commentOpen = L'(';
    wchar_t m_commentClose = L')';
    int m_ignoreComments = 0;
    long m_wordCount = -1;
    long m_cachedWord = -1;
    long m_cachedStart = -1;
    long m_cachedLength = -1;
};

// NC words: an address with its number (G01, X-1.5), a variable (#100) or an address with
// a variable (X#5).
class GUI_API CNcDataNcWordParser {
public:
    CNcDataNcWordParser() = default;
    ~CNcDataNcWordParser();
    CNcDataNcWordParser(const CNcDataNcWordParser&) = delete;
    CNcDataNcWordParser& operator=(const CNcDataNcWordParser&) = delete;

    void SetTarget(const wchar_t* text, long length, int ignoreComment);
    // next = the position after the NC word that begins with the word holding pos.
    int GetNextWordStartPos(long pos, long& next);
    int GetWord(long n, std::wstring& out);
    int GetWordByStrPos(long pos, std::wstring& out);

private:
    CNcDataWordParser* m_words = nullptr;
    const wchar_t* m_text = nullptr;
    long m_length = 0;
    long m_cachedIndex = -1;
    long m_cachedEnd = -1;
};

// One search for a text across the programs of a channel; FindNext moves the position on
// to each further match, wrapping from the last program to the first (or back).
class GUI_API CNcDataFindReplace {
public:
    CNcDataFindReplace(CNcDataManager& store, long channel, const std::wstring& text);
    ~CNcDataFindReplace();
    CNcDataFindReplace(const CNcDataFindReplace&) = delete;
    CNcDataFindReplace& operator=(const CNcDataFindReplace&) = delete;

    void SetCase(int on) { m_case = on; }
    void SetWord(int on) { m_word = on; }
    void SetReverse(int on) { m_reverse = on; }
    int IsOtherFile() const { return m_otherFile; }
    // 1 with the position moved to the next match; 0 when none was found or a program or
    // line could not be read.
    int FindNext(long& file, int& line, long& col);

private:
    long FindString(const std::wstring& lineText, long start, long end);
    long FindWordMatch(const std::wstring& upperLine, long start, long end);
    bool StepLine(long& file, int& line);
    bool MoveToOtherProgram(long& file, int& line);

    CNcDataManager* m_store;
    CNcDataWordParser* m_parser = nullptr;
    std::wstring m_text;
    std::wstring m_working;
    int m_case = 0;
    int m_word = 0;
    int m_reverse = 0;
    int m_otherFile = 0;
    long m_channel;
};

// Renumbering settings in the parameter block: ints 0 to 4 are digits, start, step,
// leading zeros and restart at a program number; GetNArrange also puts the largest digit
// count (16) in int 5.
GUI_API void GetNArrange(tagGUIPackParams* params);
GUI_API void SetNArrange(tagGUIPackParams* params);
// Rewrites the N words of a program: 0; -1 when the settings, the channel or the program do
// not exist or the settings cannot number (digits outside 1 to 16, a step below 1, a
// negative start); kEngErrOpen; or the negative result of reading the rewritten
// text back. On any failure the program keeps its text and path.
GUI_API long DoNArrange(long ch, long file);

constexpr long kNArrangeMaxDigits = 16;

// Writes the NC words recorded while the word-registry debug switch was on into
// nc_defined_words.txt, nc_undefined_words.txt and nc_other_words.txt in the folder of the
// project last loaded; nothing before a project was loaded.
GUI_API void guiDumpNcWordRegistry();
