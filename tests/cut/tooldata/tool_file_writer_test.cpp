// The tool file writer: exact text of tool, offset and holder lines, the changed length
// of tools in use, and read-write-read round trips of whole tool files.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "cut/tooldata/tool_file_test_util.h"
#include "txl_magazine.h"

namespace {

// Joins folder and name with a slash and widens the UTF-8 result, because the magazine calls take
// wide paths.
std::wstring DataFile(const char* folder, const char* name)
{
    return platFromUtf8(std::string(folder) + "/" + name);
}

// Writes the magazine to the path and returns the file's bytes. A failed write is recorded with
// EXPECT, so the caller still gets whatever the file holds and its own comparison runs too. With
// the defaults the lengths are written as they are stored; the base length matters to the tests
// here only when changeLengths is true.
std::string WriteToText(tagToolMagazine* magazine, const std::wstring& path, bool changeLengths = false,
                        double baseLength = 0.0)
{
    EXPECT_EQ(txlRestoreToolMagazine(magazine, path.c_str(), changeLengths ? 1 : 0, baseLength), kTxlOk);
    return readBytes(path);
}

TEST(ToolFileWriter, ReadsAllOfAKindFileWithoutErrors)
{
    // A fresh fixture brings its own magazine, so nothing read by another test can be in it.
    ToolFileFixture file;
    ASSERT_EQ(txlBuildToolMagazine(file.magazine(), DataFile(TX_TEST_DATA_DIR, "tool_kinds.tol").c_str(), 40, 100, false), 0);
    // The error list is walked apart from the zero return above, and each entry becomes its own
    // failure, so one run shows all bad records with their codes instead of stopping at the first.
    for (ID_List* e = file.magazine()->errorList; e; e = e->next)
        ADD_FAILURE() << "record " << e->id << " code " << e->code;
}

// Reads a file, writes it, reads the written file and writes again: the two writes
// must agree byte for byte and hold the same records.
void ExpectStableRoundTrip(const std::wstring& source)
{
    // The helper runs for several files in one test; the trace puts the file's name into each
    // failure message.
    SCOPED_TRACE(platToUtf8(source));
    ToolFileFixture first, second;
    ASSERT_EQ(txlBuildToolMagazine(first.magazine(), source.c_str(), 40, 100, false), 0);
    // Writing an empty text creates the file and yields its path. The path is kept, since the
    // second magazine has to read this same file after the first magazine has overwritten it.
    const std::wstring once = first.Write("once.tol", "");
    const std::string written = WriteToText(first.magazine(), once);
    ASSERT_EQ(txlBuildToolMagazine(second.magazine(), once.c_str(), 40, 100, false), 0);
    // The writer's own output must be readable without a single complaint, whatever the source
    // file looked like.
    EXPECT_EQ(second.magazine()->errorList, nullptr);
    const std::string rewritten = WriteToText(second.magazine(), second.Write("twice.tol", ""));
    // Two writes are compared and not the source with a write, because the writer normalises: "T1
    // FLAT 10" comes out as "T1  FLAT  10.0000". After one pass the text must no longer change.
    EXPECT_EQ(written, rewritten);
    // Equal bytes alone would not show a record dropped by the first write, since both texts would
    // then lack it. Counting the records in both magazines does.
    int records = 0, reread = 0;
    for (const tagToolList* r = first.magazine()->toolList; r; r = r->next)
        ++records;
    for (const tagToolList* r = second.magazine()->toolList; r; r = r->next)
        ++reread;
    EXPECT_EQ(records, reread);
}

// Pairs of folder and file name, used by the plain round trip below and again under a
// decimal-comma locale.
const char* const kRoundTripFiles[][2] = {
    {TX_TEST_DATA_DIR, "tool_kinds.tol"},
    {TX_TEST_DATA_DIR, "milling_tools.tol"},
    {TX_EXAMPLES_DIR, "job.tol"},
};

TEST(ToolFileWriter, WrittenFilesReadBackAndWriteTheSameBytes)
{
    for (const auto& file : kRoundTripFiles)
        ExpectStableRoundTrip(DataFile(file[0], file[1]));
}

// Collects the .tol files standing directly in the two folders. The iterator does not descend into
// subfolders and gives no fixed order, so callers must not rely on which file comes first.
std::vector<std::wstring> EveryToolFile()
{
    std::vector<std::wstring> files;
    for (const char* folder : {TX_EXAMPLES_DIR, TX_TEST_DATA_DIR})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".tol")
                files.push_back(platFromUtf8(entry.path().string()));
    return files;
}

// What a tool record holds that a file line or one of its attribute lines gives, to the
// four places the writer keeps.
void ExpectSameRecord(const tagToolList& a, const tagToolList& b)
{
    // Names the record in failures by letter and number, such as "T5".
    SCOPED_TRACE(std::string(1, static_cast<char>(a.letter)) + std::to_string(a.number));
    EXPECT_EQ(a.letter, b.letter);
    EXPECT_EQ(a.number, b.number);
    EXPECT_STREQ(a.name, b.name);
    EXPECT_STREQ(a.comment, b.comment);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.holderNo, b.holderNo);
    EXPECT_EQ(a.cutColor, b.cutColor);
    EXPECT_EQ(a.flagB, b.flagB);
    EXPECT_EQ(a.flagH, b.flagH);
    // The numeric fields are paired in a table so that one loop applies the same tolerance to all
    // of them. A numeric field added to the record and to the file format needs a pair here to be
    // covered.
    const double values[][2] = {{a.dia, b.dia},           {a.length, b.length},       {a.edgeLength, b.edgeLength},
                                {a.param1, b.param1},     {a.param2, b.param2},       {a.param3, b.param3},
                                {a.param4, b.param4},     {a.cValue, b.cValue},       {a.setAngle, b.setAngle},
                                {a.cutDepthQ, b.cutDepthQ}, {a.radiusOffset, b.radiusOffset},
                                {a.lengthOffset, b.lengthOffset}, {a.cutterXyz[0], b.cutterXyz[0]},
                                {a.cutterXyz[1], b.cutterXyz[1]}, {a.cutterXyz[2], b.cutterXyz[2]}};
    // Half a unit of the fourth decimal: 1.23456 is written as 1.2346 and comes back 0.00004 away,
    // which has to pass.
    for (const auto& v : values)
        EXPECT_NEAR(v[0], v[1], 5e-5);
    EXPECT_EQ(a.hasCutterXyz, b.hasCutterXyz);
    EXPECT_EQ(a.sameHole, b.sameHole);
    EXPECT_EQ(a.hasBush, b.hasBush);
    EXPECT_EQ(a.cutConditionFlag1, b.cutConditionFlag1);
    EXPECT_EQ(a.cutVolumeFlag, b.cutVolumeFlag);
}

// Walks both lists in step, so the order of the holders has to survive as well as their contents.
// It stops at the end of the shorter list and leaves the rest to the two checks after the loop.
void ExpectSameHolders(const tagHolderList* a, const tagHolderList* b)
{
    for (; a && b; a = a->next, b = b->next) {
        SCOPED_TRACE("holder " + std::to_string(a->id));
        EXPECT_EQ(a->id, b->id);
        EXPECT_EQ(a->kind, b->kind);
        EXPECT_STREQ(a->name, b->name);
        EXPECT_STREQ(a->comment, b->comment);
        // The loop below indexes both holders by the first one's count, so unequal counts must end
        // the comparison here. The ASSERT leaves just this helper; the calling test goes on.
        ASSERT_EQ(a->valueCount, b->valueCount);
        // The second bound keeps the index inside the array even if the stored count is larger
        // than it.
        for (int i = 0; i < a->valueCount && i < kTxlHolderValues; ++i)
            EXPECT_NEAR(a->values[i], b->values[i], 5e-5);
    }
    // After the walk a pointer that is not null marks the longer list: a left over means a holder
    // vanished in writing, b left over means one was added.
    EXPECT_EQ(a, nullptr) << "the written file lost a holder";
    EXPECT_EQ(b, nullptr) << "the written file gained a holder";
}

// Every tool file of the examples and the test data, read, written and read back, holds
// the same tools, holders and attribute lines. The written file is read into a magazine
// that held the file of every kind before: a read starts from an empty magazine.
TEST(ToolFileWriter, EveryToolFileReadsBackAsItWasRead)
{
    const std::vector<std::wstring> files = EveryToolFile();
    // Without a lower limit, an empty folder would let the loop below run zero times and the test
    // pass without checking a thing.
    ASSERT_GE(files.size(), 8u);
    for (const std::wstring& source : files) {
        SCOPED_TRACE(platToUtf8(source));
        ToolFileFixture first, second;
        ASSERT_EQ(txlBuildToolMagazine(first.magazine(), source.c_str(), 40, 100, false), 0);
        // The path comes from the second fixture, but the first magazine is the one written to it;
        // the second then reads it.
        const std::wstring written = second.Write("written.tol", "");
        WriteToText(first.magazine(), written);
        const std::wstring everyKind = DataFile(TX_TEST_DATA_DIR, "tool_kinds.tol");
        // Fills the second magazine with other tools and holders first. If the next read kept any
        // of them, they would show up as differing or surplus entries in the comparisons below.
        ASSERT_EQ(txlBuildToolMagazine(second.magazine(), everyKind.c_str(), 40, 100, false), 0);
        ASSERT_EQ(txlBuildToolMagazine(second.magazine(), written.c_str(), 40, 100, false), 0);
        EXPECT_EQ(second.magazine()->errorList, nullptr);
        // Records are compared by position, so a tool that changes its place in the list fails
        // even when its data is intact.
        const tagToolList *a = first.magazine()->toolList, *b = second.magazine()->toolList;
        for (; a && b; a = a->next, b = b->next)
            ExpectSameRecord(*a, *b);
        // Both pointers must have run out together; one still set means the lists differ in
        // length.
        EXPECT_TRUE(!a && !b) << "the written file has another number of records";
        // The magazine keeps two holder lists, and each has to come back by itself; a holder moved
        // from one to the other fails both checks.
        ExpectSameHolders(first.magazine()->holderList, second.magazine()->holderList);
        ExpectSameHolders(first.magazine()->masterHolderList, second.magazine()->masterHolderList);
    }
}

// Sets a decimal-comma locale for the numbers: the installed one, or, on a system without
// it, one compiled from the system's locale sources into the folder (found through LOCPATH).
bool UseDecimalCommaLocale(const TempFolder& folder)
{
    // setlocale returns null and changes nothing when the locale is not installed, so falling
    // through to the build is harmless.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        return true;
    const std::string where = folder.path().string();
    // Building needs a folder to put the locale in and the system's locale source; without either
    // the caller gets false and skips the test.
    if (folder.folder().empty() || !std::filesystem::exists("/usr/share/i18n/locales/de_DE"))
        return false;
    // The slash in the output name makes localedef write to that folder instead of the system's
    // archive. The quotes keep a path with spaces in one piece, and the messages are discarded
    // because the exit status is all that is used.
    const std::string build = "localedef -i de_DE -f UTF-8 '" + where + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(build.c_str()) != 0)
        return false;
    // LOCPATH is set just around the setlocale call that has to find the compiled locale, and
    // removed afterwards so that later lookups and child processes do not see it.
    setenv("LOCPATH", where.c_str(), 1);
    const bool set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    return set;
}

TEST(ToolFileWriter, NumbersIgnoreADecimalCommaLocale)
{
    // The name is copied into a string at once, because the buffer setlocale returns may be
    // overwritten by the next call to it.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const TempFolder locales{"txl-locale-"};
    if (!UseDecimalCommaLocale(locales))
        GTEST_SKIP() << "no decimal-comma locale installed or buildable";
    char formatted[16];
    // Proves that the locale is in force: 1.5 must print as "1,5". Otherwise the checks below
    // would pass without having tested anything.
    std::snprintf(formatted, sizeof formatted, "%.1f", 1.5);
    ASSERT_STREQ(formatted, "1,5") << "the locale writes decimal commas";
    ToolFileFixture file;
    // Reading happens under the comma locale too. A locale-bound parser would stop at the point
    // and turn 10.5 into 10.
    ASSERT_EQ(file.Read("T1 FLAT 10.5 50 5 3\n"), 0);
    const std::string text = WriteToText(file.magazine(), file.Write("out.tol", ""));
    for (const auto& each : kRoundTripFiles)
        ExpectStableRoundTrip(DataFile(each[0], each[1]));
    // Puts the number category back, so that tests run later in the same process do not inherit
    // the comma.
    std::setlocale(LC_NUMERIC, saved.c_str());
    // Fails if either direction followed the locale: the writer would give "10,5000", the reader
    // "10.0000".
    EXPECT_NE(text.find("10.5000 50.0000 5.0000"), std::string::npos) << text;
}

// One input and the text expected for it. The input uses bare line feeds, the output carriage
// return and line feed; the default holder line is not part of the expected text.
struct LineCase {
    const char* input;   // a tool file
    const char* written; // the exact text the writer gives for it
};

// Among the rules these pin down: numbers get four decimals, but the drill's 2.4 gets six; a
// length and edge length not given become 170; F3000.4 loses its fraction; the space after # goes,
// so "# #x" ends as "#x". P600 leaves no text while P3 does, and a CUTDEPTHQ of 0 leaves no line.
// The face mill's holder 12 is written twice, on the tool line and as a HOLDER line.
const LineCase kLineCases[] = {
    {"T1 FLAT 10 50 5 3 /12 # rough\n", "T1  FLAT  10.0000 50.0000 5.0000 3 /12 #rough\r\n"},
    {"D5 2.5\n", "D5  2.5000\r\n"},
    {"P600 1 2 3 4 5 6 7 8 9\n", ""},
    {"P3 1 2 3 4 5 6 7 8 9\n", "P3  1 2.0000 3.0000 4.0000 5.0000 6.0000 7.0000 8.0000 9.0000\r\n"},
    {"/3 USER_HOLDER 10 0 10 50 R2\n", "/3 USER_HOLDER 10.0000 0.0000 10.0000 50.0000 R2.0000\r\n"},
    {"T1 FLAT 10 B H C1.5 V2 W3 F3000.4 # #x\n",
     "T1  FLAT  10.0000 170.0000 170.0000 0 B H C1.5000 V2.0000 W3.0000 F3000 #x\r\n"
     "<    OPT_PARAMETER 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000\r\n"},
    {"T4 DRILL 8 70 2.4 4\n<    CUTDEPTHQ 2.5\n<    SAMEHOLE\n",
     "T4  DRILL  8.0000 70.0000 2.400000 4\r\n<    CUTDEPTHQ  2.5000\r\n<    SAMEHOLE \r\n"},
    {"T4 DRILL 8 70 2.4 4\n<    CUTDEPTHQ 0\n", "T4  DRILL  8.0000 70.0000 2.400000 4\r\n"},
    {"T$BIG FLAT 10 50 5 1\n", "T$BIG  FLAT  10.0000 50.0000 5.0000 1\r\n"},
    {"T9 FACEMILL CIRCLE 10 /12\n<    CUTCOLOR 5\n",
     "T9  FACEMILL  CIRCLE 10.0000 /12\r\n<    CUTCOLOR 5\r\n<    HOLDER 12\r\n"},
    {"T5 0 2 LEFTBITE OUTERCUT 3 95 20 10 25 30 40 S 12.7 0.8 # outer\n",
     "T5  0 2 LEFTBITE OUTERCUT 3 95.0000 20.0000 10.0000 25.0000 30.0000 40.0000 S 12.7000 0.8000 #outer\r\n"},
    // An outline value that four decimals would turn into another one gets all its digits.
    {"T2 USERDEFTOOL 20 0 0.00002 5 0.00002 20\n",
     "T2  USERDEFTOOL  20.0000 0 1.99999995e-05 5.0000 1.99999995e-05 20.0000 \r\n"},
};

TEST(ToolFileWriter, WritesTheExactLines)
{
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.input);
        ToolFileFixture file;
        // Read returns 0 for all of these inputs, including the P600 line that yields no output.
        ASSERT_EQ(file.Read(c.input), 0);
        // The default holder 0 is written too; it is left out of the comparison.
        std::string text = WriteToText(file.magazine(), file.Write("out.tol", ""));
        // The reader adds this holder by itself, so its line appears in each output although no
        // input here asks for it.
        const std::string holder0 = "/0 STD_HOLDER 40.0000 100.0000\r\n";
        const size_t at = text.find(holder0);
        // Has to be an ASSERT: erasing at npos would throw instead of reporting a failure.
        ASSERT_NE(at, std::string::npos);
        // erase returns the shortened string, which is compared whole, so an extra line or a stray
        // blank anywhere fails the case.
        EXPECT_EQ(text.erase(at, holder0.size()), c.written);
    }
}

// Writing changes the record as well as the file. A ball or flat taper goes out under the TAPERED
// keyword, and its kind in memory is kToolTapered afterwards, so code that needs the special kind
// after a write must work it out again.
TEST(ToolFileWriter, TapersAreWrittenAsTheTaperedLineAndStaySo)
{
    ToolFileFixture file;
    ASSERT_EQ(file.Read("T5 TAPERED 0 50 10 2 10 30 4\n"), 0);
    tagToolList* t = file.magazine()->toolList;
    t->kind = kToolBallTaper;
    const std::string text = WriteToText(file.magazine(), file.Write("out.tol", ""));
    // rfind with start 0 can match only at the beginning, so this is a prefix test; it also shows
    // that the tool line comes before the holder's.
    EXPECT_EQ(text.rfind("T5  TAPERED  0.0000 50.0000", 0), 0u) << text;
    EXPECT_EQ(t->kind, kToolTapered);
    t->kind = kToolFlatTaper;
    // The text is not needed this time; the call is made for what it does to the record.
    WriteToText(file.magazine(), file.Write("out.tol", ""));
    EXPECT_EQ(t->kind, kToolTapered);
    EXPECT_EQ(t->param3, 0.0);
}

// With changed lengths on, a tool in use is written with the base length plus its own allowance,
// while a tool not in use keeps its length. For user outlines and face mill shanks the new length
// has to be worked into the shape's own numbers.
TEST(ToolFileWriter, ToolsInUseGetTheBaseLengthPlusTheirAllowance)
{
    ToolFileFixture file;
    ASSERT_EQ(file.Read("T1 FLAT 10 50 5 1\nT2 FLAT 10 50 5 1\n"
                        "T3 USERDEFTOOL 5 1 5 0 5 20 10 40\nT4 USERDEFTOOL 5 1 5 0 5 20\n"
                        "T5 FACEMILL CIRCLE 10\n<    FACEMILLSHANKTYPE_2 10 20 16 30\n"),
              0);
    // All but tool 2 are in use, and only tool 1 has an allowance, so each expected line below
    // isolates one rule.
    for (tagToolList* r = file.magazine()->toolList; r; r = r->next) {
        r->inUse = r->number != 2;
        r->toolAllowance = r->number == 1 ? 2.0 : 0.0;
    }
    const std::string text = WriteToText(file.magazine(), file.Write("out.tol", ""), true, 30.0);
    // Base 30 plus allowance 2 gives 32; the diameter and the edge length stay.
    EXPECT_NE(text.find("T1  FLAT  10.0000 32.0000 5.0000"), std::string::npos) << text;
    EXPECT_NE(text.find("T2  FLAT  10.0000 50.0000 5.0000"), std::string::npos) << text;
    // The outline's last segment runs from radius 5 at height 20 to radius 10 at height 40. Cut at
    // 30 it ends half way, at radius 5 + 5 * 10 / 20 = 7.5.
    EXPECT_NE(text.find("T3  USERDEFTOOL  5.0000 1 5.0000 0.0000 5.0000 20.0000 7.5000 30.0000 \r\n"),
              std::string::npos) << text;
    // This outline stops at 20, short of 30, so a point at height 30 with the last radius 5 is
    // added.
    EXPECT_NE(text.find("T4  USERDEFTOOL  5.0000 1 5.0000 0.0000 5.0000 20.0000 5.0000 30.0000 \r\n"),
              std::string::npos) << text;
    // For this face mill the change falls on the shank line's last value, which drops from 30 to
    // 10.
    EXPECT_NE(text.find("<    FACEMILLSHANKTYPE_2  10.0000 20.0000 16.0000 10.0000\r\n"), std::string::npos) << text;
}

// A global, because the callback is a plain function with no parameter through which the test
// could hand it a counter.
long g_procCalls = 0;

// Gives one line of text and returns -1, which ends the calls; the text put in the buffer with
// that same call is still written.
long ProcStopsAtOnce(wchar_t* buffer, unsigned long capacity, long)
{
    ++g_procCalls;
    std::swprintf(buffer, capacity, L"# user text\n");
    return -1;
}

TEST(ToolFileWriter, TheWriteProcedureTextEndsTheFile)
{
    ToolFileFixture file;
    ASSERT_EQ(file.Read("T1 FLAT 10 50 5 1\n"), 0);
    txlSetUserProcToolMagazine(file.magazine(), nullptr, ProcStopsAtOnce);
    // Reset here so that the count belongs to this write alone, even when the test is repeated in
    // one process.
    g_procCalls = 0;
    const std::string text = WriteToText(file.magazine(), file.Write("out.tol", ""));
    EXPECT_EQ(g_procCalls, 1);
    // "# user text" is 11 characters and the line end 2, hence 13. The callback ended its line
    // with a bare line feed, which the file must hold as carriage return and line feed.
    EXPECT_EQ(text.substr(text.size() - 13), "# user text\r\n");
}

TEST(ToolFileWriter, FailuresKeepTheOldFile)
{
    ToolFileFixture file;
    ASSERT_EQ(file.Read("T1 FLAT 10 50 5 1\n"), 0);
    // A null path, an empty path and a null magazine are all refused as argument errors, apart
    // from the creation errors tested after them.
    EXPECT_EQ(txlRestoreToolMagazine(file.magazine(), nullptr, 0, 0), kTxlErrArgument);
    EXPECT_EQ(txlRestoreToolMagazine(file.magazine(), L"", 0, 0), kTxlErrArgument);
    EXPECT_EQ(txlRestoreToolMagazine(nullptr, L"x.tol", 0, 0), kTxlErrArgument);
    // Appending to the path of an existing file names a folder "out.tol-none" that does not exist,
    // so the file cannot be created there.
    const std::wstring missing = file.Write("out.tol", "") + L"-none/x.tol";
    EXPECT_EQ(txlRestoreToolMagazine(file.magazine(), missing.c_str(), 0, 0), kTxlErrCreate);
    const std::wstring locked = file.Write("locked.tol", "old\n");
    // Read-only permission makes opening for writing fail while the old text can still be read
    // back for the check below.
    chmod(platToUtf8(locked).c_str(), 0444);
    EXPECT_EQ(txlRestoreToolMagazine(file.magazine(), locked.c_str(), 0, 0), kTxlErrCreate);
    EXPECT_EQ(readBytes(locked), "old\n");
}

} // namespace

namespace {

// The expected text is wide because GetReportString returns a wide string.
struct ReportCase {
    const char* input;
    const wchar_t* report; // of the first record
};

// Numbers are padded to two digits, so 1 gives T01 and 123 stays. The T7 case fixes the order of
// the extras whatever the input order: C, B, V, W, holder, F, comment, with no H. A user outline
// starts with its last pair, 10 and 40, and a turning tool yields just its number and blanks.
const ReportCase kReportCases[] = {
    {"T1 FLAT 10 50 20 5\n", L"T01  FLAT 10.0000 50.0000 20.0000 5"},
    {"T123 BALL 6 40 10 2\n", L"T123  BALL 6.0000 40.0000 10.0000 2"},
    {"T7 FLAT 10 50 20 5 H B C1.5 V2 W3 F3000 /4 # rough\n",
     L"T07  FLAT 10.0000 50.0000 20.0000 5 C1.5000 B V2.0000 W3.0000 /4 F3000 rough"},
    {"T3 BULLNOSE 10 50 20 2 3\n", L"T03  BULLNOSE 10.0000 50.0000 20.0000 2.0000 3"},
    {"T8 TSLOT2 20 50 5 8 12 6\n", L"T08  TSLOT2 20.0000 50.0000 5.0000 8.0000 12.0000 6"},
    {"T14 USERDEFTOOL 20 10 5 0 5 20 10 40\n", L"T14  USERDEFTOOL 10.0000 40.0000 20.0000 10"},
    {"T5 95 2 LEFTBITE OUTERCUT 3 95 20 10 25 30 40 S 12.7 0.8\n", L"T05   "},
};

TEST(ToolReportText, DescribesTheRecordLikeItsToolLine)
{
    for (const ReportCase& c : kReportCases) {
        SCOPED_TRACE(c.input);
        ToolFileFixture file;
        ASSERT_EQ(file.Read(c.input), 0);
        // The record is dereferenced on the next line, so an empty list must end the test here.
        ASSERT_NE(file.magazine()->toolList, nullptr);
        EXPECT_EQ(file.magazine()->toolList->GetReportString(), c.report);
    }
}

} // namespace

namespace {

// Found by the writer's fuzz target: a holder line with an unknown kind and no number
// removed the default holder 0, so a written file read back with a different holder 0.
TEST(ToolFileWriter, ABadHolderLineKeepsTheDefaultHolder)
{
    ToolFileFixture file;
    // The first line defines holder 0 properly and the next two are the bad ones. The comment
    // "kept" tells the good definition apart from anything the others might have put in its place.
    ASSERT_EQ(file.Read("/0 STD_HOLDER 30 80 # kept\n/ R1 10 50 # other\n/0 STD_HOLDER 40 6x holder\n"
                        "T1 FLAT 10 50 5 1\n"),
              0);
    EXPECT_EQ(txlGetHolderList(file.magazine(), 0)->valueCount, 2);
    ASSERT_NE(txlGetHolderList(file.magazine(), 0), nullptr);
    EXPECT_STREQ(txlGetHolderList(file.magazine(), 0)->comment, L"kept");
    ASSERT_NE(txlGetToolStation(file.magazine(), 1), nullptr);
    // The tool names no holder, yet its station must have one, which fails if holder 0 is gone.
    EXPECT_NE(txlGetToolStation(file.magazine(), 1)->holder, nullptr);
    const std::string once = WriteToText(file.magazine(), file.Write("once.tol", ""));
    ToolFileFixture again;
    // Puts the same text back and returns its path, so the second magazine reads exactly what the
    // first one wrote.
    ASSERT_EQ(txlBuildToolMagazine(again.magazine(), file.Write("once.tol", once).c_str(), 40, 100, false), 0);
    EXPECT_EQ(WriteToText(again.magazine(), again.Write("twice.tol", "")), once);
}

// Also found by it: a holder line numbered with no digit defined holder 0, and a holder 0
// combined of holders the file does not define was dropped; either way the written file
// had no holder 0 and read back with the default one.
TEST(ToolFileWriter, HolderZeroIsNeverLostToABadCombination)
{
    // The byte 0x80 is neither a digit nor a complete UTF-8 character. The blank after it also
    // ends the hex escape, which would otherwise take in a following hex digit.
    for (const char* line : {"/\x80 COMBINE_HOLDER 1 3\n", "/x STD_HOLDER 30 80\n", "/0 COMBINE_HOLDER 7\n"}) {
        SCOPED_TRACE(line);
        ToolFileFixture file;
        ASSERT_EQ(file.Read(std::string(line) + "T1 FLAT 10 50 5 1\n"), 0);
        const tagHolderList* standard = txlGetHolderList(file.magazine(), 0);
        ASSERT_NE(standard, nullptr);
        // Kind and first value identify the default: had "/x STD_HOLDER 30 80" been taken as
        // holder 0, the value would be 30 and not 40.
        EXPECT_EQ(standard->kind, kHolderStd);
        EXPECT_EQ(standard->values[0], 40.0);
        const std::string once = WriteToText(file.magazine(), file.Write("once.tol", ""));
        EXPECT_NE(once.find("/0 STD_HOLDER 40.0000 100.0000"), std::string::npos) << once;
        ToolFileFixture again;
        ASSERT_EQ(txlBuildToolMagazine(again.magazine(), file.Write("once.tol", once).c_str(), 40, 100, false), 0);
        // If holder 0 had been lost in writing, the second magazine would have got a default of
        // its own and this second text would differ.
        EXPECT_EQ(WriteToText(again.magazine(), again.Write("twice.tol", "")), once);
    }
}

} // namespace
