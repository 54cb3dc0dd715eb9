// Line index: pool, gap array, lazy start shift, pointer cache, and the line edits that
// change the program text in place.
#include "ncdata/nc_line_index.h"

#include <algorithm>
#include <new>

#include "ncdata/nc_program_text.h"
#include "core/engine_status.h"

namespace {
constexpr int kPoolBlockSize = 1000;
constexpr int kInitialSlots = 10;
constexpr int kMinGrowth = 10;
} // namespace

// ---- pool ----

template <class T>
typename CTxAllocator<T>::Block* CTxAllocator<T>::NewBlock()
{
    // Plain nothrow new is used so that a failed allocation comes back as null, which Alloc passes
    // on to its caller.
    Block* b = new (std::nothrow) Block;
    if (!b)
        return nullptr;
    b->records.reset(new (std::nothrow) T[m_blockSize]);
    b->links.reset(new (std::nothrow) int[m_blockSize]);
    if (!b->records || !b->links) {
        delete b;
        return nullptr;
    }
    ResetBlock(b);
    return b;
}

// Chains all records into the free list through links, where -1 ends the chain. With a block of 4
// the links read 1, 2, 3, -1 and the first free index is 0.
template <class T>
void CTxAllocator<T>::ResetBlock(Block* b)
{
    for (int i = 0; i < m_blockSize; ++i)
        b->links[i] = i + 1 < m_blockSize ? i + 1 : -1;
    b->firstFree = 0;
    b->freeCount = m_blockSize;
}

// Takes a record from the front block only. That is enough because full blocks move to the back
// and Free brings a block with room to the front, so a full front block means that no block has a
// free record.
template <class T>
T* CTxAllocator<T>::Alloc()
{
    if (!m_first || m_first->firstFree < 0) {
        Block* b = NewBlock();
        if (!b)
            return nullptr;
        // The new block goes in front; m_last changes only when the list was empty.
        b->next = m_first;
        m_first = b;
        if (!m_last)
            m_last = b;
    }
    Block* b = m_first;
    const int i = b->firstFree;
    b->firstFree = b->links[i];
    --b->freeCount;
    if (b->firstFree < 0 && b != m_last) {
        // a full block moves to the back so that the front keeps free records
        m_first = b->next;
        b->next = nullptr;
        m_last->next = b;
        m_last = b;
    }
    // A reused record still holds its old values, so it is reset to defaults here; a fresh
    // LINE_NODE has length -1.
    b->records[i] = T{};
    return &b->records[i];
}

// Finds the owning block by address range, walking the list, so the cost grows with the number of
// blocks. A pointer that belongs to no block is ignored.
template <class T>
void CTxAllocator<T>::Free(T* record)
{
    Block* prev = nullptr;
    Block* b = m_first;
    while (b && !(record >= b->records.get() && record < b->records.get() + m_blockSize)) {
        prev = b;
        b = b->next;
    }
    if (!b)
        return;
    const int i = static_cast<int>(record - b->records.get());
    b->links[i] = b->firstFree;
    b->firstFree = i;
    ++b->freeCount;
    // The front block stays where it is, even when it is now wholly free, so the pool keeps a
    // block ready for the next Alloc.
    if (!prev)
        return;
    prev->next = b->next;
    if (m_last == b)
        m_last = prev;
    // A wholly free block behind the front is given back to the heap; it has already been
    // unlinked, and m_last no longer points to it.
    if (b->freeCount == m_blockSize) {
        delete b;
        return;
    }
    b->next = m_first;
    m_first = b;
}

// Record pointers handed out earlier must not be used after this, whichever block they came from.
template <class T>
void CTxAllocator<T>::ReleaseAll()
{
    if (!m_first)
        return;
    Block* keep = m_first;
    for (Block* b = keep->next; b;) {
        Block* next = b->next;
        delete b;
        b = next;
    }
    keep->next = nullptr;
    ResetBlock(keep);
    m_last = keep;
}

template <class T>
void CTxAllocator<T>::FreeAll()
{
    for (Block* b = m_first; b;) {
        Block* next = b->next;
        delete b;
        b = next;
    }
    m_first = m_last = nullptr;
}

template <class T>
int CTxAllocator<T>::BlockCount() const
{
    int n = 0;
    for (Block* b = m_first; b; b = b->next)
        ++n;
    return n;
}

// The member templates are defined in this source file, so each record type used elsewhere needs
// its own instantiation here.
template class CTxAllocator<CNcDataObjectOld::LINE_NODE>;

// ---- gap array ----

CNcDataObjectOld::CNcDataObjectOld(NcProgramText& text)
    : m_text(text), m_slots(kInitialSlots, nullptr), m_gapLength(kInitialSlots), m_pool(kPoolBlockSize)
{
}

CNcDataObjectOld::~CNcDataObjectOld() = default;

CNcDataObjectOld::LINE_NODE* CNcDataObjectOld::Node(int line) const
{
    if (m_busy || line < 0 || line >= static_cast<int>(m_slots.size()) - m_gapLength)
        return nullptr;
    return m_slots[line < m_gapStart ? line : line + m_gapLength];
}

// Moves only the slots between the old and the new gap position, so edits close together cost
// little. The copy direction differs by case because source and target may overlap. Pointers left
// behind inside the gap are stale and are not read.
void CNcDataObjectOld::MoveGap(int to)
{
    if (to < m_gapStart)
        std::move_backward(m_slots.begin() + to, m_slots.begin() + m_gapStart,
                           m_slots.begin() + m_gapStart + m_gapLength);
    else if (to > m_gapStart)
        std::move(m_slots.begin() + m_gapStart + m_gapLength, m_slots.begin() + to + m_gapLength,
                  m_slots.begin() + m_gapStart);
    m_gapStart = to;
}

// Makes room for at least n slots in total, not n more. With the default factor of 0.3, n = 100
// gives 130 slots; for n = 10 the factor gives only 13, so the minimum growth raises it to 20.
void CNcDataObjectOld::Grow(int n)
{
    int capacity = m_growthStep >= 1 ? m_growthStep + n : static_cast<int>((m_growthFactor + 1.0) * n);
    capacity = std::max(capacity, n + kMinGrowth);
    const int size = static_cast<int>(m_slots.size());
    if (capacity <= size)
        return;
    // The gap must stand at the end before the resize, so that the new slots join it as one
    // unbroken gap.
    MoveGap(GetLineCount());
    m_slots.resize(static_cast<size_t>(capacity), nullptr);
    m_gapLength += capacity - size;
}

void CNcDataObjectOld::ReserveLines(int n)
{
    if (n > 0)
        Grow(GetLineCount() + n);
}

// The line must lie between 0 and the line count. The gap ends up just behind the new slot, so
// inserting the following line next moves nothing.
void CNcDataObjectOld::InsertSlot(int line, LINE_NODE* node)
{
    if (m_gapLength == 0)
        Grow(static_cast<int>(m_slots.size()));
    MoveGap(line);
    m_slots[m_gapStart++] = node;
    --m_gapLength;
}

// Widens the gap over the slot. If the gap starts at the line, the slot just behind the gap is
// swallowed; if it starts one later, the gap steps back over the slot before it. Only other
// positions need a move.
void CNcDataObjectOld::RemoveSlot(int line)
{
    if (m_gapStart != line && m_gapStart != line + 1)
        MoveGap(line);
    if (m_gapStart == line + 1)
        --m_gapStart;
    ++m_gapLength;
}

// ---- starts ----

int64_t CNcDataObjectOld::GetLineStart(int line) const
{
    // The slot is read without a range check, so the caller must pass an existing line. A stored
    // start of 40 in a range with a pending shift of 3 is reported as 43.
    const LINE_NODE* n = m_slots[line < m_gapStart ? line : line + m_gapLength];
    return n->start + (m_pendingShift != 0 && line >= m_shiftFrom ? m_pendingShift : 0);
}

// Adds delta to the starts of all lines from the given one on, but only notes it as one pending
// shift. The cached lookup is dropped even when nothing shifts, since an insert or delete may have
// renumbered lines.
void CNcDataObjectOld::ShiftLines(int from, int delta)
{
    m_cachedLine = -1;
    m_cachedPos = -1;
    if (delta == 0 || from >= GetLineCount())
        return;
    if (m_pendingShift == 0) {
        m_shiftFrom = from;
        m_pendingShift = delta;
        return;
    }
    if (from != m_shiftFrom) {
        const int lo = std::min(from, m_shiftFrom), hi = std::max(from, m_shiftFrom);
        const int64_t amount = m_shiftFrom < from ? m_pendingShift : delta;
        for (int i = lo; i < hi; ++i)
            Node(i)->start += static_cast<int32_t>(amount);
        m_shiftFrom = hi;
    }
    m_pendingShift += delta;
}

// ---- rebuild ----

void CNcDataObjectOld::AppendNode(int64_t start, int64_t length, int flags)
{
    LINE_NODE* node = m_pool.Alloc();
    if (!node)
        return;
    node->start = static_cast<int32_t>(start);
    node->length = static_cast<int32_t>(length);
    node->flags = flags;
    InsertSlot(GetLineCount(), node);
}

// Scans the text from position 1 and records one line per block end. Two characters, an end, three
// characters and an end give starts 1 and 4 with lengths 2 and 3.
void CNcDataObjectOld::BuildLines()
{
    m_busy = true;
    // All old records go back to the pool, so the gap is stretched over every slot and the pending
    // shift is cleared; the new starts are stored in full.
    m_pool.ReleaseAll();
    m_gapStart = 0;
    m_gapLength = static_cast<int>(m_slots.size());
    m_pendingShift = 0;
    m_shiftFrom = 0;
    m_cachedLine = -1;
    m_cachedPos = -1;
    m_maclibFirstLine = -1;
    const NcTextChars& buf = m_text.Chars();
    const int64_t mainEnd = m_text.MainEnd();
    const int64_t last = m_text.prgIndexedEnd();
    const bool partsFollow = mainEnd != m_text.TextEnd();
    for (int64_t p = 1; p <= last && buf.At(p) != 0;) {
        int64_t q = p;
        while (q <= last && buf.At(q) != 0 && !ncIsBlockEndChar(buf.At(q)))
            ++q;
        const bool ended = q <= last && ncIsBlockEndChar(buf.At(q));
        // Text without an end character makes a last line only if it is not empty, and a lone last
        // character at the main end makes none.
        if (!ended && (q == p || (p == last && mainEnd == last)))
            break;
        if (p == mainEnd && partsFollow)
            m_maclibFirstLine = GetLineCount();
        // The break point flag is read back from the end character itself. Other flags, such as
        // kLineFlagBookmark, have no mark in the text and start cleared.
        AppendNode(p, q - p, ended && buf.At(q) == kBreakStopMark ? kLineFlagBreakPoint : 0);
        if (!ended)
            break;
        p = q + 1;
    }
    m_busy = false;
}

int CNcDataObjectOld::FindLineByPtr(const wchar_t* p) { return FindLineByPosition(m_text.PositionOf(p)); }

int CNcDataObjectOld::FindLineByPosition(int64_t pos)
{
    if (m_busy || pos < 0)
        return kNcDataNotFound;
    // An empty cache holds -1, which cannot match because negative positions were turned away
    // above.
    if (pos == m_cachedPos)
        return m_cachedLine;
    // starts grow with the line number, so the line is found by halving
    int lo = 0, hi = GetLineCount() - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int64_t s = GetLineStart(mid);
        if (s == pos) {
            m_cachedLine = mid;
            m_cachedPos = pos;
            return mid;
        }
        if (s < pos)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return kNcDataNotFound;
}

// Finds the last line starting at or before the position, then checks its end. A line with start 4
// and length 3 holds 4 to 7, where 7 is its end character.
int CNcDataObjectOld::FindLineHolding(int64_t pos)
{
    if (m_busy || pos < 0)
        return kNcDataNotFound;
    int lo = 0, hi = GetLineCount() - 1, found = kNcDataNotFound;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (GetLineStart(mid) <= pos)
            found = mid, lo = mid + 1;
        else
            hi = mid - 1;
    }
    if (found == kNcDataNotFound || pos > GetLineStart(found) + GetLineLength(found))
        return kNcDataNotFound;
    return found;
}

// ---- lines ----

int CNcDataObjectOld::GetLine(int line, std::wstring& out)
{
    const LINE_NODE* n = Node(line);
    if (!n)
        return 0;
    const int64_t start = GetLineStart(line);
    out = m_text.Range(start, start + std::max(0, n->length));
    return 1;
}

wchar_t* CNcDataObjectOld::GetLineChars(int line, int& len)
{
    const LINE_NODE* n = Node(line);
    if (!n)
        return nullptr;
    // Filled only for an existing line; otherwise len keeps the caller's value.
    len = std::max(0, n->length);
    const int64_t start = GetLineStart(line);
    // the line with its end character, which callers read as chars[len]
    return const_cast<wchar_t*>(m_text.WideAt(start, start + len));
}

int CNcDataObjectOld::GetLineLength(int line)
{
    const LINE_NODE* n = Node(line);
    return n ? std::max(0, n->length) : 0;
}

int CNcDataObjectOld::GetLineFlags(int line)
{
    const LINE_NODE* n = Node(line);
    return n ? n->flags : 0;
}

bool CNcDataObjectOld::HasLineEnd(int line)
{
    const LINE_NODE* n = Node(line);
    return n && m_text.CharAt(GetLineStart(line) + n->length) == kEndOfBlock;
}

void CNcDataObjectOld::SetLineFlags(int line, int set, int clear)
{
    LINE_NODE* n = Node(line);
    if (!n)
        return;
    // A bit in both set and clear ends up set.
    n->flags = set | (n->flags & ~clear);
    const int64_t end = GetLineStart(line) + n->length;
    if (end >= m_text.TextEnd() || !ncIsBlockEndChar(m_text.CharAt(end)))
        return;
    // The end character is swapped one for one, so no length or start changes. BuildLines later
    // finds the break point by this mark.
    if (set & kLineFlagBreakPoint)
        m_text.SetCharAt(end, kBreakStopMark);
    else if (clear & kLineFlagBreakPoint)
        m_text.SetCharAt(end, kEndOfBlock);
}

int CNcDataObjectOld::SetLineText(int line, const std::wstring& text)
{
    LINE_NODE* n = Node(line);
    if (!n)
        return 0;
    const int64_t start = GetLineStart(line);
    const int old = n->length;
    // The old end character is put back after the new text, so a break point mark survives the
    // edit.
    wchar_t endChar = kEndOfBlock;
    if (old >= 0) {
        const wchar_t c = m_text.CharAt(start + old);
        if (ncIsBlockEndChar(c))
            endChar = c;
        if (m_text.prgDeleteChars(start, start, old + 1) != kTextOk)
            return 0;
    }
    // The text is cut at its first kEndOfBlock, so one call cannot turn a line into two.
    std::wstring chars = text.substr(0, text.find(kEndOfBlock));
    const int newLength = static_cast<int>(chars.size());
    chars.push_back(endChar);
    if (m_text.prgInsertChars(start, chars.data(), chars.size()) != kTextOk)
        return 0;
    n->length = newLength;
    // A record fresh from InsertLine has length -1, so the difference also counts the new end
    // character: 7 characters shift the following lines by 8, while going from 4 to 7 shifts them
    // by 3.
    ShiftLines(line + 1, newLength - old);
    return 1;
}

int CNcDataObjectOld::InsertLine(int line, const std::wstring& text)
{
    if (m_busy || line < 0 || line > GetLineCount())
        return 0;
    LINE_NODE* node = m_pool.Alloc();
    if (!node)
        return 0;
    // The new line begins right after the end character of the line before it: start 4 and length
    // 3 give 8. A line number equal to the count appends.
    const int64_t start = line == 0 ? 1 : GetLineStart(line - 1) + Node(line - 1)->length + 1;
    InsertSlot(line, node);
    // The shift must go on covering the same old lines, which have moved down by one.
    if (m_pendingShift != 0 && m_shiftFrom >= line)
        ++m_shiftFrom;
    // a line inside the pending-shift range stores its start without the shift
    const int64_t pending = m_pendingShift != 0 && line >= m_shiftFrom ? m_pendingShift : 0;
    node->start = static_cast<int32_t>(start - pending);
    if (!SetLineText(line, text)) {
        // Undoes the slot and the range start in step, then returns the record.
        RemoveSlot(line);
        if (m_pendingShift != 0 && m_shiftFrom > line)
            --m_shiftFrom;
        m_pool.Free(node);
        return 0;
    }
    return 1;
}

int CNcDataObjectOld::DeleteLine(int line)
{
    LINE_NODE* n = Node(line);
    if (!n)
        return 0;
    const int64_t start = GetLineStart(line);
    // Start and length are read before the record goes back to the pool, as the shift below still
    // needs the length.
    const int length = n->length;
    if (m_text.prgDeleteChars(start, start, length + 1) != kTextOk)
        return 0;
    RemoveSlot(line);
    m_pool.Free(n);
    // The range start moves up with its lines. If the deleted line was itself the start, the
    // number now names the next line, which was also in the range.
    if (m_pendingShift != 0 && line < m_shiftFrom)
        --m_shiftFrom;
    // The line after the deleted one now has its number, so the shift begins there.
    ShiftLines(line, -(length + 1));
    return 1;
}
