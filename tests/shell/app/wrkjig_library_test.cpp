// The library file of stocks, jigs and chucks: what is written reads back the same, the
// other kinds' sections and a damaged file are left as they are, small parameters are left
// out, and the file lies where the settings put it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "modal_host.h"
#include "plat_text.h"
#include "support/scratch_folder.h"
#include "workdlg/wrkjig_lib.h"

namespace {

using Entry = CWrkJigLIB::WRKJIGLIBDATA;
// These numbers also stand as literal text in the expected XML below (`<JAWFORM>17024`,
// `<FORM>8451`), so a change here has to be made in those strings too.
constexpr int32_t kBox = 8451, kBar = 8706, kStl = 17024;

// A file that cannot be opened gives an empty string rather than an error, so a missing library
// shows up as a failed comparison in the calling test.
std::string fileText(const std::wstring& path)
{
    // Binary mode keeps the `\r\n` line ends as they lie on disk; the byte comparisons depend on
    // that.
    std::ifstream in(platToUtf8(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::wstring& path, const std::string& text)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // library can read the file at once. Earlier content is replaced.
    std::ofstream(platToUtf8(path), std::ios::binary) << text;
}

// Sets just the number, form and comment; everything else keeps the defaults of the entry type,
// and the tests count on jaw parameters of 0.
Entry entry(int32_t id, int32_t form, const std::wstring& comment)
{
    Entry e;
    e.nId = id;
    e.nForm = form;
    e.strComment = comment;
    return e;
}

// A library of the kind written with the entries; the file's text.
std::string writeLibrary(const std::wstring& path, int kind, const std::vector<Entry>& entries)
{
    {
        // The inner block ends the library's life before the file is read. Nothing here calls
        // Write(), so the changes need only be on disk once the object is gone.
        CWrkJigLIB library(path, kind);
        // The result is ignored because the first call for a path finds no file yet. On a later
        // call the file may already hold another kind's section.
        library.Read();
        for (const Entry& e : entries)
            library.AddItem(e);
    }
    return fileText(path);
}

// A fresh fixture is built for each test, so no library file carries over. `path_` is made from
// `folder_` and must stay declared after it.
class WrkJigLibrary : public ::testing::Test {
protected:
    void SetUp() override { AfxSetBackend(&boxes_); }
    // The backend is a member of the fixture, so the global pointer is cleared before that member
    // is destroyed.
    void TearDown() override { AfxSetBackend(nullptr); }
    HeadlessBackend boxes_{TxModalPolicy::Unattended};
    const TempFolder folder_{"txshell-wlib-"};
    const std::wstring path_ = folder_.file(L"mill.wlib");
};

TEST_F(WrkJigLibrary, WhatIsWrittenReadsBackTheSameAndWritesTheSameBytes)
{
    Entry chuck = entry(7, kBar, L"Jaws <soft> & hard");
    chuck.dParam[0] = 12.5;
    chuck.dParam[1] = 100;
    chuck.dParam[2] = 1e-11; // too small to be written
    chuck.nJawForm = kStl;
    chuck.strJawFile = L"jaws/soft.stl";
    Entry second = entry(3, kBox, L"Plate");
    second.dParam[4] = -30;
    const std::string written = writeLibrary(path_, CWrkJigLIB::kChuck, {chuck, second});

    // The ID directly under CHUCK is the number of entries, here 2, not an entry's own number.
    // rfind with position 0 tests for a prefix.
    EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<WRKJIG>\r\n  <CHUCK>\r\n    <ID>2</ID>", 0), 0u)
        << written;
    EXPECT_NE(written.find("<COMMENT>Jaws &lt;soft&gt; &amp; hard</COMMENT>"), std::string::npos);
    // PARAM1 followed directly by JAWFORM shows that neither the 1e-11 nor the untouched zeros
    // left an element behind.
    EXPECT_NE(written.find("<PARAM0>12.5</PARAM0>\r\n    <PARAM1>100.0</PARAM1>\r\n    <JAWFORM>"), std::string::npos);
    EXPECT_EQ(written.find("<PARAM2>"), std::string::npos);
    EXPECT_EQ(written.find("<JAWPARAM"), std::string::npos) << "jaw parameters of 0 are left out";
    EXPECT_NE(written.find("<JAWFORM>17024</JAWFORM>\r\n    <JAWFILE>jaws/soft.stl</JAWFILE>"), std::string::npos);

    {
        CWrkJigLIB library(path_, CWrkJigLIB::kChuck);
        ASSERT_EQ(library.Read(), 1);
        ASSERT_EQ(library.Entries().size(), 2u);
        const Entry& back = library.Entries()[0];
        EXPECT_EQ(back.strComment, chuck.strComment);
        EXPECT_EQ(back.nForm, kBar);
        EXPECT_DOUBLE_EQ(back.dParam[0], 12.5);
        EXPECT_EQ(back.strJawFile, chuck.strJawFile);
        EXPECT_EQ(back.dJawParam, (std::array<double, 13>{}));
        EXPECT_DOUBLE_EQ(library.Entries()[1].dParam[4], -30.0);
        // Nothing was changed after reading, so the rewrite is asked for explicitly.
        library.Write();
    }
    EXPECT_EQ(fileText(path_), written) << "read and written again, the file is byte-equal";
}

TEST_F(WrkJigLibrary, AParameterJustAboveTheLeftOutOnesIsWrittenAsZero)
{
    Entry box = entry(1, kBox, L"Thin");
    // 2e-10 is large enough to get an element, but its written digits round to 0.0. The value is
    // therefore lost on reading, and exactly 0 comes back.
    box.dParam[3] = 2e-10;
    EXPECT_NE(writeLibrary(path_, CWrkJigLIB::kWork, {box}).find("<PARAM3>0.0</PARAM3>"), std::string::npos);
    CWrkJigLIB library(path_, CWrkJigLIB::kWork);
    ASSERT_EQ(library.Read(), 1);
    EXPECT_EQ(library.Entries().at(0).dParam[3], 0.0);
}

TEST_F(WrkJigLibrary, SavingOneKindKeepsTheOtherKindsSectionsInTheirPlace)
{
    const std::string stocks = writeLibrary(path_, CWrkJigLIB::kWork, {entry(1, kBox, L"Block")});
    const std::string both = writeLibrary(path_, CWrkJigLIB::kJig, {entry(1, kBox, L"Vice")});
    // The closing root tag is cut off because the new JIG0 section goes in before it; all text up
    // to there must remain the start of the new file.
    const std::string stockPart = stocks.substr(0, stocks.rfind("</WRKJIG>"));
    EXPECT_EQ(both.rfind(stockPart, 0), 0u) << both;
    EXPECT_NE(both.find("  <JIG0>\r\n    <ID>1</ID>\r\n    <COMMENT>Vice</COMMENT>"), std::string::npos);
}

TEST_F(WrkJigLibrary, DeletingTheLastEntryLeavesItsSectionUnreadBehindTheCount)
{
    std::vector<Entry> five;
    for (int32_t id = 1; id <= 5; ++id)
        five.push_back(entry(id, kBox, L"Box " + std::to_wstring(id)));
    writeLibrary(path_, CWrkJigLIB::kWork, five);
    {
        CWrkJigLIB library(path_, CWrkJigLIB::kWork);
        ASSERT_EQ(library.Read(), 1);
        library.DeleteItem(5);
    }
    const std::string text = fileText(path_);
    // Sections count from 0 while the numbers start at 1: entry 5 lies in WORK4. With a count of
    // 4, reading stops after WORK3, so the leftover section does no harm.
    EXPECT_NE(text.find("<WORK>\r\n    <ID>4</ID>"), std::string::npos);
    EXPECT_NE(text.find("<WORK4>"), std::string::npos);
    CWrkJigLIB library(path_, CWrkJigLIB::kWork);
    ASSERT_EQ(library.Read(), 1);
    EXPECT_EQ(library.Entries().size(), 4u);
}

TEST_F(WrkJigLibrary, AnEntryWithoutNumberIsEmptyAndWrittenBackAsMinusOne)
{
    writeFile(path_, "<WRKJIG><WORK><ID>2</ID></WORK><WORK0><ID>4</ID><FORM>8451</FORM></WORK0>"
                     "<WORK1><COMMENT>lost</COMMENT></WORK1></WRKJIG>");
    {
        CWrkJigLIB library(path_, CWrkJigLIB::kWork);
        ASSERT_EQ(library.Read(), 1);
        ASSERT_EQ(library.Entries().size(), 2u);
        // The count of 2 still makes room for WORK1, so an entry without a number keeps its place
        // instead of moving later ones up.
        EXPECT_EQ(library.Entries()[1].nId, -1);
        EXPECT_EQ(library.CountOfForm(kBox), 1);
        library.Write();
    }
    EXPECT_NE(fileText(path_).find("<WORK1>\r\n    <ID>-1</ID>\r\n    <FORM>0</FORM>"), std::string::npos);
}

TEST_F(WrkJigLibrary, ADamagedFileIsRefusedAndNeverWritten)
{
    // The last two texts are well-formed XML and are refused for their count alone.
    const char* damaged[] = {
        "<WRKJIG><WORK><ID>1</ID></WORK><!-- <WORK0><ID>1</ID></WORK0></WRKJIG>", // comment never closed
        "<WRKJIG><WORK><ID>-3</ID></WORK></WRKJIG>",                        // impossible count
        "<WRKJIG><WORK><ID>999999999</ID></WORK></WRKJIG>",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        writeFile(path_, text);
        {
            CWrkJigLIB library(path_, CWrkJigLIB::kWork);
            // Added before Read() to show that a refused file does not clear the entries already
            // in memory.
            library.AddItem(entry(9, kBox, L"kept before"));
            EXPECT_EQ(library.Read(), 0);
            EXPECT_TRUE(library.Damaged());
            EXPECT_EQ(library.Entries().size(), 1u) << "the entries are left as they were";
            library.AddItem(entry(1, kBox, L"Block"));
        }
        // Checked after the block, since the library's end is the last chance for the entry added
        // after the failed Read() to reach the file.
        EXPECT_EQ(fileText(path_), text);
    }
}

TEST_F(WrkJigLibrary, ANumberInUseIsReplacedOnlyWhenTheUserAgrees)
{
    CWrkJigLIB library(path_, CWrkJigLIB::kWork);
    library.AddItem(entry(2, kBox, L"first"));
    // The answer must be queued before the AddItem() that raises the question.
    boxes_.ScriptBox(0, IDNO);
    library.AddItem(entry(2, kBar, L"second"));
    EXPECT_EQ(library.Entries().at(0).strComment, L"first");
    boxes_.ScriptBox(0, IDYES);
    library.AddItem(entry(2, kBar, L"second"));
    ASSERT_EQ(library.Entries().size(), 1u);
    EXPECT_EQ(library.Entries()[0].strComment, L"second");
    // No answer left over proves that both questions were really asked; a silent refusal would
    // otherwise pass the first half.
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
}

TEST_F(WrkJigLibrary, EntriesAreFoundByNumberOrByTheirPlaceAmongOneKindAndFreeNumbersFillGaps)
{
    CWrkJigLIB library(path_, CWrkJigLIB::kWork);
    for (const Entry& e : {entry(1, kBox, L"a"), entry(2, kBar, L"b"), entry(4, kBox, L"c")})
        library.AddItem(e);
    // Numbers 1, 2 and 4 are taken, so the gap at 3 comes before 5.
    EXPECT_EQ(library.NextFreeId(), 3);
    Entry found;
    found.nForm = kBox;
    // The entry passed in is both question and answer: its form selects the kind, and the place
    // counts from 0 within that kind. The boxes are "a" and "c", so place 1 gives "c" although it
    // is third in the library.
    ASSERT_TRUE(library.GetItem(1, found));
    EXPECT_EQ(found.strComment, L"c");
    found.nId = 2;
    // Place -1 switches to the search by `nId`; the form left from the previous call, a box, does
    // not hinder finding bar 2.
    ASSERT_TRUE(library.GetItem(-1, found));
    EXPECT_EQ(found.nForm, kBar);
    EXPECT_FALSE(library.GetItem(2, found)) << "there is no third box";
    library.AddItem(entry(3, kBox, L"d"));
    EXPECT_EQ(library.NextFreeId(), 5);
}

TEST(WrkJigLibraryPath, TheSettingsPlaceTheFile)
{
    struct Case {
        const wchar_t* machine;
        bool byMachine;
        // A directory when `byMachine` is true, with or without a closing slash; otherwise the
        // complete path of the library file.
        const wchar_t* folder;
        const wchar_t* expected;
    };
    // Only the last extension of the machine file is replaced, so mill.v2.mch gives mill.v2.wlib.
    // An empty folder falls back to the data folder, and an empty machine name leaves the bare
    // extension.
    const Case cases[] = {
        {L"/jobs/mill.v2.mch", true, L"", L"/home/u/data/mill.v2.wlib"},
        {L"/jobs/lathe.mch", true, L"/libs", L"/libs/lathe.wlib"},
        {L"/jobs/lathe.mch", true, L"/libs/", L"/libs/lathe.wlib"},
        {L"/jobs/lathe.mch", false, L"/shared/all.wlib", L"/shared/all.wlib"},
        {L"", true, L"", L"/home/u/data/.wlib"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxWrkJigLibPath(c.machine, c.byMachine, c.folder, L"/home/u/data/"), c.expected) << platToUtf8(c.machine);
}

} // namespace
