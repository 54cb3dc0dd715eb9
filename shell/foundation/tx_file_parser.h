// Line-oriented text split into fields: blanks or tabs separate, double quotes enclose
// (also in the middle of a field), "#" starts a comment field that runs to the line end.
// The parser is fed one character at a time and reports fields and line ends to a sink;
// what a comment, an empty field or a line means is the sink's business.
#pragma once
#include <string>

class CTxFileHandler {
public:
    virtual ~CTxFileHandler() = default;
    virtual void BeginInput() = 0;
    virtual void EndInput() = 0;
    // The texts are valid only during the call.
    virtual void AddField(const wchar_t* field) = 0;
    virtual void EndLine(const wchar_t* line) = 0;
};

class CTxFileContext {
public:
    explicit CTxFileContext(CTxFileHandler* handler) : m_pHandler(handler) {}
    virtual ~CTxFileContext() = default;

    // Hands the field read so far to the sink and starts the next one.
    void DeliverField();

    CTxFileHandler* m_pHandler;
    std::wstring m_strField;
    std::wstring m_strLine; // the line as read, without its line end
    bool m_bLineStart = true;
};

// One state of the tokeniser; each operation returns the next state, or null to refuse
// the character. The states carry no data: one shared instance each.
class CTxFileState {
public:
    virtual ~CTxFileState() = default;
    virtual CTxFileState* OnCR(wchar_t c, CTxFileContext& context) const = 0;
    virtual CTxFileState* OnLF(wchar_t c, CTxFileContext& context) const = 0;
    virtual CTxFileState* OnQuote(wchar_t c, CTxFileContext& context) const = 0;
    virtual CTxFileState* OnBlank(wchar_t c, CTxFileContext& context) const = 0;
    virtual CTxFileState* OnTab(wchar_t c, CTxFileContext& context) const = 0;
    virtual CTxFileState* OnSharp(wchar_t c, CTxFileContext& context) const = 0;
    virtual CTxFileState* OnOther(wchar_t c, CTxFileContext& context) const = 0;

    template <class State>
    static CTxFileState* Instance()
    {
        static State state;
        return &state;
    }
};

class CTxFileParser {
public:
    explicit CTxFileParser(CTxFileHandler* handler);
    virtual ~CTxFileParser();
    CTxFileParser(const CTxFileParser&) = delete;
    CTxFileParser& operator=(const CTxFileParser&) = delete;

    // Starts a new input; must precede the first Input.
    void Reset();
    // False when the character is refused; the parser may then only be finished or reset.
    bool Input(wchar_t c);
    // Delivers a pending field and line, then ends the input.
    void Finish();

private:
    CTxFileState* m_state = nullptr;
    CTxFileContext* m_context;
};
