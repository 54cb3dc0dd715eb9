// Readers of records from text files that another program wrote: delimited lines and lines
// in fixed columns. Each hands a line back as its field texts, neither trimmed nor
// converted; the caller interprets them. The files are read in code page 932.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "afx_collections.h"

class CTxFile;

class ITxTextDataReader {
public:
    virtual ~ITxTextDataReader() = default;
    // 1 when open (a reader already open keeps its place), 0 when the path cannot be
    // opened; the lines before firstLine (1-based) are skipped.
    virtual int Open(const std::wstring& path, long firstLine) = 0;
    // 1 with the next line's fields, 0 at the end of the file or when not open. An empty
    // line gives no fields.
    virtual int ReadRecord(CStringArray& fields) = 0;
};

class CTxCsvReader : public ITxTextDataReader {
public:
    // delimiter 0 is TAB, 1 the comma, anything else the blank; quote 0 gives quotes no
    // meaning; collapse makes a run of delimiters count as one.
    CTxCsvReader(long delimiter, wchar_t quote, bool collapse);
    ~CTxCsvReader() override;

    int Open(const std::wstring& path, long firstLine) override;
    int ReadRecord(CStringArray& fields) override;

    // The fields of one line.
    void SplitLine(const std::wstring& line, std::vector<std::wstring>& fields) const;
    wchar_t Delimiter() const { return m_delimiter; }

private:
    // Appends the field starting at start; the start of the next field, or kLineEnded.
    static constexpr int kLineEnded = -1;
    long ParseField(const std::wstring& line, size_t start, std::vector<std::wstring>& fields) const;

    wchar_t m_delimiter;
    wchar_t m_quote;
    bool m_collapse;
    std::unique_ptr<CTxFile> m_file;
    bool m_opened = false;
};

class CTxFixedWidthTextDataReader : public ITxTextDataReader {
public:
    // headerLine > 0: the 1-based line whose layout gives the columns; else the columns
    // are learnt from the data lines (the first line with the most columns).
    explicit CTxFixedWidthTextDataReader(long headerLine);
    ~CTxFixedWidthTextDataReader() override;

    int Open(const std::wstring& path, long firstLine) override;
    int ReadRecord(CStringArray& fields) override;

    // The line cut into runs of blanks and runs of other characters: each two runs from the
    // start make a column, a last run without its partner none. The line's columns replace
    // the known ones only when they are more.
    void LearnColumnWidths(const std::wstring& line);
    void SplitLine(const std::wstring& line, std::vector<std::wstring>& fields) const;
    const std::vector<long>& Widths() const { return m_widths; }

private:
    void Skip(long lines);

    long m_headerLine = 0;
    std::unique_ptr<CTxFile> m_file;
    std::vector<long> m_widths;
    bool m_opened = false;
};
