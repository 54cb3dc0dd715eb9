// One program's multi-line edits, observers and text-level stop marks.
#include <gtest/gtest.h>

#include "nc_data.h"
#include "ncdata/nc_program_text.h"

namespace {

std::unique_ptr<CNcData> programOf(int n)
{
    auto data = std::make_unique<CNcData>();
    data->Load(L"", 0);
    data->DeleteLine(0);
    for (int i = 0; i < n; ++i)
        data->InsertLine(i, L"G01X" + std::to_wstring(i));
    return data;
}

std::vector<std::wstring> allLines(CNcData& d)
{
    std::vector<std::wstring> out;
    for (int i = 0; i < d.GetLineCount(); ++i) {
        std::wstring line;
        d.GetLine(i, line);
        out.push_back(line);
    }
    return out;
}

} // namespace

TEST(NcDataEdits, InsertAndDeleteTextSplitAndJoinLines)
{
    struct Case {
        const char* what;
        bool insert;
        int line;
        long col;
        int line2;
        long col2;
        std::wstring text;
        // The number of lines gained or lost, not of characters: text put inside a line gives 0,
        // one line feed in the inserted text gives 1.
        int result;
        std::vector<std::wstring> expected; // lines 4 to 8 afterwards
    };
    const std::vector<Case> cases = {
        {"two lines before line 5", true, 5, 0, 0, 0, L"A\nB\n", 2, {L"G01X4", L"A", L"B", L"G01X5", L"G01X6"}},
        {"text inside a line", true, 5, 3, 0, 0, L"X", 0, {L"G01X4", L"G01XX5", L"G01X6", L"G01X7", L"G01X8"}},
        {"line split at a column", true, 5, 3, 0, 0, L"X\nY", 1, {L"G01X4", L"G01X", L"YX5", L"G01X6", L"G01X7"}},
        {"whole lines", false, 2, 0, 4, 0, L"", 2, {L"G01X6", L"G01X7", L"G01X8", L"G01X9", L""}},
        {"joined lines", false, 2, 3, 4, 1, L"", 2, {L"G01X6", L"G01X7", L"G01X8", L"G01X9", L""}},
    };
    for (const Case& c : cases) {
        auto d = programOf(10);
        const int r = c.insert ? d->InsertText(c.line, c.col, c.text) : d->DeleteText(c.line, c.col, c.line2, c.col2);
        EXPECT_EQ(r, c.result) << c.what;
        std::vector<std::wstring> all = allLines(*d);
        // A delete can leave as few as eight lines, and the slice below reads up to index 8. The
        // padding keeps the iterators in range and supplies the empty last string that the delete
        // rows expect.
        all.resize(std::max<size_t>(all.size(), 9));
        EXPECT_EQ(std::vector<std::wstring>(all.begin() + 4, all.begin() + 9), c.expected) << c.what;
        EXPECT_EQ(d->IsModified(), 1) << c.what;
    }
    auto d = programOf(10);
    d->DeleteText(2, 3, 4, 1);
    std::wstring line;
    d->GetLine(2, line);
    EXPECT_EQ(line, L"G0101X4") << "head of line 2 joined with line 4 from its second character";
}

TEST(NcDataEdits, ObserversFollowInsertedAndDeletedLines)
{
    auto d = programOf(10);
    // The observers are registered by address. Being declared after the program, they are
    // destroyed before it.
    CNcDataLineInfo before(d.get(), 2), after(d.get(), 6), inside(d.get(), 4);
    for (CNcDataLineInfo* i : {&before, &after, &inside})
        d->AddLineInfo(i);
    d->InsertLine(3, L"N1");
    EXPECT_EQ(before.Line(), 2);
    EXPECT_EQ(after.Line(), 7);
    d->DeleteLine(5); // the old line 4
    EXPECT_EQ(inside.Line(), -1);
    EXPECT_EQ(after.Line(), 6);
}

TEST(NcDataEdits, BreakpointsLiveAsStopMarksInTheText)
{
    auto d = programOf(3);
    d->SetBreakPoint(1, 1);
    EXPECT_EQ(d->IsBreakPoint(1), 1);
    int len = 0;
    wchar_t* chars = d->GetLineChars(1, len);
    // The character just behind the line's text is its end, and a breakpoint replaces the line
    // feed there. Pointer and length are fetched anew after each change, since G00 is shorter than
    // the text it replaces and the old length would point elsewhere.
    EXPECT_EQ(chars[len], kBreakStopMark);
    d->SetLineText(1, L"G00");
    EXPECT_EQ(d->IsBreakPoint(1), 1) << "a changed line keeps its stop mark";
    chars = d->GetLineChars(1, len);
    EXPECT_EQ(chars[len], kBreakStopMark);
    d->SetBreakPoint(1, 0);
    chars = d->GetLineChars(1, len);
    EXPECT_EQ(chars[len], kEndOfBlock);
}

TEST(NcProgramTextMarks, StopMarksAreResetAndRestoredByOffset)
{
    NcProgramText text;
    // The three marks sit at offsets 2, 4 and 6. After both resets they all read as plain line
    // feeds, and only the breakpoint at 2 comes back.
    text.Assign(std::wstring(L"A") + wchar_t(kBreakStopMark) + L"B" + wchar_t(kCallStopMark) + L"C" +
                wchar_t(kLoopStopMark));
    text.ResetStopMarks();
    text.ResetDummyStopMarks();
    EXPECT_EQ(text.Range(1, 7), L"A\nB\nC\n");
    EXPECT_EQ(text.RestoreStopMarks(), 1);
    EXPECT_EQ(text.CharAt(2), kBreakStopMark);
    EXPECT_EQ(text.CharAt(4), kEndOfBlock) << "dummy marks are not restored";
}

TEST(NcProgramTextMarks, EditsOutsideTheMainProgramAreRefused)
{
    NcProgramText text;
    text.Assign(L"AB\n");
    text.SetMaclibParts({L"M\n"}, {true});
    const int64_t end = text.TextEnd();
    // The main program covers offsets 1 to 3 and the library part begins at 4, so the 4 here
    // reaches into the part. The 0 in the next call is refused too, and neither call changes the
    // length.
    EXPECT_EQ(text.prgDeleteChars(1, 1, 4), kEngFailed);
    EXPECT_EQ(text.prgDeleteChars(2, 2, 0), kEngFailed);
    EXPECT_EQ(text.TextEnd(), end);
    const int32_t v = text.Version();
    EXPECT_EQ(text.prgDeleteChars(1, 1, 1), kTextOk);
    EXPECT_EQ(text.TextEnd(), end - 1);
    // Removing one main character moves the part from offset 4 to 3; its recorded start must
    // follow, or later bounds would be off by one.
    EXPECT_EQ(text.Parts()[0].start, 3);
    EXPECT_EQ(text.Version(), v + 1);
    // inserts grow the buffer instead of running past it
    const std::wstring big(text.Capacity() + 10, L'x');
    EXPECT_EQ(text.prgInsertChars(1, big.data(), big.size()), kTextOk);
    EXPECT_EQ(text.TextEnd(), end - 1 + static_cast<int64_t>(big.size()));
    EXPECT_EQ(text.CharAt(text.TextEnd()), 0);
}
