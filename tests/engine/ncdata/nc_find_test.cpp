// Find across the programs of a channel loaded as a run loads them: positions, case and
// whole-word options, both directions, wrap-around and the other-file flag.
#include <gtest/gtest.h>

#include "core/program_text.h"
#include "gui_ncedit.h"
#include "ncdata/nc_store_settings.h"
#include "support/scratch_fixture.h"

namespace {

class NcFind : public ScratchFolder {
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        // The manager is a single instance shared by the tests, so store, settings and line
        // continuation are put into a known state before the programs are loaded.
        store().Initialize();
        ncStoreSettings() = NcStoreSettings{};
        prgText().lineContinuation = false;
        Load(0, 0, "a.nc", "G01X1\nG01X10\nM30\n");
        Load(0, 1, "b.nc", "g01 X1\n(X1)\n");
        Load(1, 0, "c.nc", "G00Z5\nM30\n");
    }
    static CNcDataManager& store() { return CNcDataManager::GetInstance(); }
    // Adds a slot to the channel and then loads into the given file number, so calls for one
    // channel must pass 0, 1 and so on in order.
    void Load(long ch, long file, const std::string& name, const std::string& text)
    {
        WriteBytes(Path(name), text);
        ASSERT_EQ(store().InsertData(ch, -1), 0);
        ASSERT_EQ(store().Load(ch, file, Path(name).c_str(), 0, 0), 0);
    }
};

struct Place {
    long file;
    int line;
    long col;
    bool operator==(const Place&) const = default;
};

} // namespace

TEST_F(NcFind, FindNextAcrossTwoPrograms)
{
    // The store supplies both counts. The count of program a is itself one past its last line
    // index and serves as a start position beyond the lines.
    const int lastLineOfB = store().GetLineCount(0, 1) - 1;
    const int linesOfA = store().GetLineCount(0, 0);
    struct Case {
        const wchar_t* text;
        int caseSensitive, word, reverse;
        long channel;
        // Going forward, a match that begins at the start column counts: g01 from 0,0,0 is found
        // at 0,0,0. Going backwards it does not: from 1,0,4, where an X1 begins, the search moves
        // on to 0,1,3.
        Place from;
        int found;
        Place to;
        // Set once the search has left the starting program, even if it comes round to the same
        // one: M30 from 0,2,1 ends at 0,2,0 with 1. It stays 0 for an empty search text and for a
        // channel without programs.
        int otherFile;
    } cases[] = {
        {L"X1", 0, 0, 0, 0, {0, 0, 0}, 1, {0, 0, 3}, 0},
        {L"X1", 0, 0, 0, 0, {0, 0, 4}, 1, {0, 1, 3}, 0},
        {L"X1", 0, 0, 0, 0, {0, 1, 4}, 1, {1, 0, 4}, 1},
        {L"X1", 0, 1, 0, 0, {0, 0, 4}, 1, {1, 0, 4}, 1},  // X1 is not the word X10
        {L"X10", 0, 1, 0, 0, {0, 0, 0}, 1, {0, 1, 3}, 0}, // X10 after an X1 of another line
        {L"g01", 1, 0, 0, 0, {0, 0, 0}, 1, {1, 0, 0}, 1},
        {L"g01", 0, 0, 0, 0, {0, 0, 0}, 1, {0, 0, 0}, 0},
        {L"X1", 0, 0, 1, 0, {0, 0, 0}, 1, {1, lastLineOfB, 1}, 1}, // backwards wraps to the last program
        {L"X1", 0, 0, 1, 0, {1, 0, 4}, 1, {0, 1, 3}, 1},
        {L"M30", 0, 0, 0, 0, {0, 2, 1}, 1, {0, 2, 0}, 1}, // the start line's head comes last
        {L"M30", 0, 0, 0, 0, {0, linesOfA, 0}, 1, {0, 2, 0}, 1}, // start beyond the lines
        {L"ZZZ", 0, 0, 0, 0, {0, 1, 2}, 0, {0, 1, 2}, 1},
        {L"Z5", 0, 0, 0, 1, {0, 0, 2}, 1, {0, 0, 3}, 0},
        {L"X1", 0, 0, 0, 1, {0, 0, 2}, 0, {0, 0, 2}, 1}, // one program, no match: wrapped
        {L"", 0, 0, 0, 0, {0, 0, 0}, 0, {0, 0, 0}, 0},
        {L"G01X1G01X10M30g01X1", 0, 0, 0, 0, {0, 0, 0}, 0, {0, 0, 0}, 1},
        {L"X1", 0, 0, 0, 3, {0, 0, 0}, 0, {0, 0, 0}, 0}, // a channel without programs
    };
    for (const Case& c : cases) {
        // A new search object for each row keeps options from carrying over to the next.
        CNcDataFindReplace find(store(), c.channel, c.text);
        find.SetCase(c.caseSensitive);
        find.SetWord(c.word);
        find.SetReverse(c.reverse);
        // FindNext takes the start position by reference and writes the match into it, so each row
        // works on a copy.
        Place at = c.from;
        const int found = find.FindNext(at.file, at.line, at.col);
        SCOPED_TRACE(::testing::Message() << "find " << c.text << " from " << c.from.file << "," << c.from.line << ","
                                          << c.from.col << " reverse " << c.reverse);
        EXPECT_EQ(found, c.found);
        if (found) {
            // Place has no printer of its own, so the message spells out the position reached.
            EXPECT_EQ(at, c.to) << at.file << "," << at.line << "," << at.col;
        }
        EXPECT_EQ(find.IsOtherFile(), c.otherFile);
    }
}

TEST_F(NcFind, RepeatedFindsVisitEveryMatchAndComeBackToTheFirst)
{
    // Without SetCase the lower-case x1 matches X1, and without SetWord it also matches the head
    // of X10. That gives four matches, so the fifth find has to wrap to the first.
    CNcDataFindReplace find(store(), 0, L"x1");
    Place at{0, 0, 0};
    std::vector<Place> seen;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(find.FindNext(at.file, at.line, at.col), 1);
        seen.push_back(at);
        // The start column is included in a forward search, so without this step every call would
        // return the same match. From 0,0,4 the next hit is 0,1,3.
        ++at.col; // the pane puts the caret after the match's first character
    }
    EXPECT_EQ(seen, (std::vector<Place>{{0, 0, 3}, {0, 1, 3}, {1, 0, 4}, {1, 1, 1}, {0, 0, 3}}));
}

TEST_F(NcFind, MatchAtTheEndOfATenMegabyteLineIsFound)
{
    std::string line;
    // Eight characters a turn reach exactly 10,000,000, which is therefore the column where Z9
    // begins.
    while (line.size() < 10'000'000)
        line += "X1.5Y2.5";
    Load(2, 0, "long.nc", line + "Z9\n");
    CNcDataFindReplace find(store(), 2, L"z9");
    // The digit 5 stands right before Z9, and the whole-word option must still accept the match,
    // as it does for X10 in G01X10.
    find.SetWord(1);
    Place at{0, 0, 0};
    ASSERT_EQ(find.FindNext(at.file, at.line, at.col), 1);
    EXPECT_EQ(at, (Place{0, 0, static_cast<long>(line.size())}));
}
