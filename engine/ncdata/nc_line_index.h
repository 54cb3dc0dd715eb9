// The line index over a program's text: line numbers to places in the text without
// copying it, line edits done in place. Line records come from a block pool, sit in a gap
// array (cheap edits near the last one) and keep their starts relative to the buffer, with
// the shift after an edit applied lazily.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NcProgramText;

// Line flags.
constexpr int kLineFlagBreakPoint = 1;
constexpr int kLineFlagBookmark = 16;

class INcDataObject {
public:
    virtual ~INcDataObject() = default;
    virtual int GetLineCount() = 0;
    virtual int InsertLine(int line, const std::wstring& text) = 0;
    virtual int DeleteLine(int line) = 0;
    virtual int SetLineText(int line, const std::wstring& text) = 0;
    virtual int GetLine(int line, std::wstring& out) = 0;
    virtual wchar_t* GetLineChars(int line, int& len) = 0;
    virtual int GetLineLength(int line) = 0;
    virtual void SetLineFlags(int line, int set, int clear) = 0;
    virtual int GetLineFlags(int line) = 0;
    virtual void ReserveLines(int n) = 0;
    virtual void ReserveText(int size) = 0;
    virtual bool HasLineEnd(int line) = 0;
};

// A pool of fixed-size blocks of records; blocks with free records stand first.
template <class T>
class CTxAllocator {
public:
    explicit CTxAllocator(int blockSize) : m_blockSize(blockSize) {}
    virtual ~CTxAllocator() { FreeAll(); }
    CTxAllocator(const CTxAllocator&) = delete;
    CTxAllocator& operator=(const CTxAllocator&) = delete;

    // A fresh record, or null when no block can be created.
    T* Alloc();
    void Free(T* record);
    // Returns every record; keeps the first block for reuse.
    void ReleaseAll();
    int BlockCount() const;

private:
    struct Block {
        Block* next = nullptr;
        std::unique_ptr<T[]> records;
        std::unique_ptr<int[]> links;
        int firstFree = 0;
        int freeCount = 0;
    };
    Block* NewBlock();
    void ResetBlock(Block* b);
    void FreeAll();

    Block* m_first = nullptr;
    Block* m_last = nullptr;
    int m_blockSize;
};

class CNcDataObjectOld final : public INcDataObject {
public:
    struct LINE_NODE {
        int32_t start = 0;   // from the buffer start; the first program character is 1
        int32_t length = -1; // without the end character; -1 while not filled
        int32_t flags = 0;
    };

    explicit CNcDataObjectOld(NcProgramText& text);
    ~CNcDataObjectOld() override;

    int GetLineCount() override { return static_cast<int>(m_slots.size()) - m_gapLength; }
    int InsertLine(int line, const std::wstring& text) override;
    int DeleteLine(int line) override;
    int SetLineText(int line, const std::wstring& text) override;
    int GetLine(int line, std::wstring& out) override;
    wchar_t* GetLineChars(int line, int& len) override;
    int GetLineLength(int line) override;
    void SetLineFlags(int line, int set, int clear) override;
    int GetLineFlags(int line) override;
    void ReserveLines(int n) override;
    void ReserveText(int) override {}
    bool HasLineEnd(int line) override;

    void BuildLines();
    // The line whose first character is at p (from GetLineChars) or at a position, or -1.
    int FindLineByPtr(const wchar_t* p);
    int FindLineByPosition(int64_t position);
    // The line whose text (or line end) holds the position, not only the one starting there.
    int FindLineHolding(int64_t position);
    int64_t GetLineStart(int line) const;
    void ShiftLines(int from, int delta);
    int MaclibFirstLine() const { return m_maclibFirstLine; }
    int PoolBlocks() const { return m_pool.BlockCount(); }

private:
    LINE_NODE* Node(int line) const;
    void InsertSlot(int line, LINE_NODE* node);
    void RemoveSlot(int line);
    void MoveGap(int to);
    void Grow(int n);
    void AppendNode(int64_t start, int64_t length, int flags);

    NcProgramText& m_text;
    std::vector<LINE_NODE*> m_slots;
    int m_gapStart = 0;
    int m_gapLength = 0;
    double m_growthFactor = 0.3;
    int m_growthStep = 0;
    CTxAllocator<LINE_NODE> m_pool;
    int m_cachedLine = -1;
    int64_t m_cachedPos = -1;
    int m_maclibFirstLine = -1;
    bool m_busy = false;
    int m_shiftFrom = 0;
    int64_t m_pendingShift = 0;
};
