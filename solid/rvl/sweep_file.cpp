// Reading a sweep definition file: each outline command is checked against the grammar
// and handed with its numbers to the handler installed for it.
#include <string>
#include <vector>

#include "rvl/rvl_internal.h"
#include "sl_sweep.h"
#include "sl_text_items.h"
#include "tx_file.h"

namespace {

constexpr int kSweepCodePage = 932;

enum SweepCode : int32_t {
    kNone = 0,
    kFlatPlane = 7,
    kXyPlane = 0,
    kFrom = 100,
    kLine = 101,
    kArcClw = 102,
    kArcCcw = 103,
    kArc3 = 104,
};

tagSLdeflang kSweepKeywords[] = {
    {L"xzplane", kFlatPlane, nullptr, 0},
    {L"XZPLANE", kFlatPlane, nullptr, 0},
    {L"zxplane", kFlatPlane, nullptr, 0},
    {L"ZXPLANE", kFlatPlane, nullptr, 0},
    {L"xyplane", kXyPlane, nullptr, 0},
    {L"XYPLANE", kXyPlane, nullptr, 0},
    {L"from", kFrom, nullptr, 0},
    {L"FROM", kFrom, nullptr, 0},
    {L"line", kLine, nullptr, 0},
    {L"LINE", kLine, nullptr, 0},
    {L"arcclw", kArcClw, nullptr, 0},
    {L"ARCCLW", kArcClw, nullptr, 0},
    {L"arcccw", kArcCcw, nullptr, 0},
    {L"ARCCCW", kArcCcw, nullptr, 0},
    {L"arc3", kArc3, nullptr, 0},
    {L"ARC3", kArc3, nullptr, 0},
    {nullptr, 0, nullptr, 0},
};

struct SweepHandlers {
    SLsweepHandler slot[4] = {nullptr, nullptr, nullptr, nullptr};
};

// The handlers live in one function-local static shared by the whole process, so what
// slSweepCallBack installs stays in place for later reads.
SweepHandlers& Handlers()
{
    static SweepHandlers handlers;
    return handlers;
}

// Numbers count from 1 and slots from 0. The cast checks nothing: the installed function must
// really have the signature Fn, or calling it is undefined behaviour.
template <typename Fn>
Fn HandlerAs(int number)
{
    return reinterpret_cast<Fn>(Handlers().slot[number - 1]);
}

class SweepParser {
public:
    // False when the line breaks the grammar.
    bool Line(wchar_t* text)
    {
        const int count = slGetItem(text, items_.data(), L'#');
        if (count <= 0)
            return true;
        const long index = slWhichWord(kSweepKeywords, items_[0].text);
        if (index < 0)
            return Numbers(count);
        const int32_t code = kSweepKeywords[index].code;
        const int values = count - 1;
        double v[4] = {0, 0, 0, 0};
        switch (code) {
        case kXyPlane:
            // This command must come before "from", which is the first to move current_ off kNone.
            // It leaves current_ alone itself. The numbers are read even when no handler is
            // installed, so the grammar check does not depend on the handlers.
            if (current_ != kNone || values != 2 || !Read(1, 2, v))
                return false;
            if (auto plane = HandlerAs<SLsweepPlaneFn>(kSweepPlaneHandler))
                plane(0, v[0], v[1]);
            return true;
        case kFrom:
            if (current_ != kNone || values != 2 || !Read(1, 2, v))
                return false;
            current_ = kFrom;
            if (auto start = HandlerAs<SLsweepPointFn>(kSweepStartHandler))
                start(v[0], v[1]);
            return true;
        case kLine:
        case kArcClw:
        case kArcCcw:
        case kArc3:
            // The code is kept as the current command before its numbers are read, because Element
            // chooses its branch by current_ and later number lines reuse it.
            current_ = code;
            return Element(1, values);
        default:
            return false;
        }
    }

private:
    bool Read(int first, int count, double* v) const
    {
        for (int i = 0; i < count; ++i)
            if (!rvl::ReadFiniteNumber(items_[first + i].text, &v[i]))
                return false;
        return true;
    }

    bool Numbers(int count)
    {
        const wchar_t c = items_[0].text[0];
        // Only a digit or a sign can open a continuation line, and "from" cannot be continued, so
        // a bare pair of numbers right after it is refused.
        const bool number = (c >= L'0' && c <= L'9') || c == L'+' || c == L'-';
        if (!number || current_ == kNone || current_ == kFrom)
            return false;
        return Element(0, count);
    }

    // The numbers of the current element command from items[first].
    bool Element(int first, int values)
    {
        double v[4] = {0, 0, 0, 0};
        if (current_ == kLine) {
            if (values != 2 || !Read(first, 2, v))
                return false;
            if (auto line = HandlerAs<SLsweepPointFn>(kSweepLineHandler))
                line(v[0], v[1]);
            return true;
        }
        // The three arc commands share one handler and take four numbers each; the command code
        // goes first so that the handler can tell them apart.
        if (values != 4 || !Read(first, 4, v))
            return false;
        if (auto arc = HandlerAs<SLsweepArcFn>(kSweepArcHandler))
            arc(current_, v[0], v[1], v[2], v[3]);
        return true;
    }

    std::vector<tagSLitem> items_ = std::vector<tagSLitem>(128);
    int32_t current_ = kNone;
};

} // namespace

SL_API long slSweepCallBack(int number, SLsweepHandler handler)
{
    // The range check keeps the slot index inside the array. Passing null takes a handler out
    // again, since each call site tests its slot first.
    if (number < kSweepPlaneHandler || number > kSweepArcHandler)
        return kSlErrGeneral;
    Handlers().slot[number - 1] = handler;
    return kSlOk;
}

static long ReadSweepUnguarded(const wchar_t* path)
{
    if (!path || !*path)
        return kSlErrOpenRead;
    CTxFile file(kSweepCodePage);
    if (!rvl::OpenTextFile(file, path))
        return kSlErrOpenRead;
    SweepParser parser;
    std::wstring line;
    long status = kSlOk;
    // Handlers run while the file is being read, and reading stops at the first bad line. Commands
    // from the lines before it have already been delivered by then, so a caller that gets an error
    // must discard what it collected.
    while (status == kSlOk && file.ReadLine(line))
        if (line.size() > rvl::kProfileLineChars || !parser.Line(line.data()))
            status = kSlErrGeneral;
    file.Close();
    return status;
}

SL_API long slReadSweep(const wchar_t* path)
{
    // The item vector and the line string can throw on allocation, so the read runs under
    // rvl::NoThrow with kSlErrGeneral as its fallback result.
    return rvl::NoThrow<long>(kSlErrGeneral, [&] { return ReadSweepUnguarded(path); });
}
