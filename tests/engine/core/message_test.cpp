/*
 * Checks the way of a message from its definition row through formatting, switches and settings to
 * the record list, the error queue and the log file. The reporter tests send messages through
 * msgReport and look at the returned serial, the stored records, the queue and the log text.
 * Switches, context and settings are shared state that decides what a report does, so tests that
 * change them put them back. The last two tests cover the lookup of GUI texts and the binding of
 * message texts.
 */
#include <chrono>
#include <fstream>
#include <sstream>

#include "core/engine_texts.h"
#include "core/message_defs.h"
#include "core/message_format.h"
#include "core/message_list.h"
#include "core/message_texts.h"
#include "engine/core/engine_fixture.h"

namespace {

TEST(MessageDefinitions, HoldEveryMessageRowInDescendingOrder)
{
    const auto& rows = msgDefinitions();
    ASSERT_EQ(rows.size(), 473u);
    EXPECT_EQ(rows.front().number, -2);
    EXPECT_EQ(rows.back().number, -23506);
    // The strict comparison also rules out a number that occurs twice.
    for (size_t i = 1; i < rows.size(); ++i)
        ASSERT_GT(rows[i - 1].number, rows[i].number);

    // In the expected values 0x80 in the top byte goes with the adjustable rows and the digit
    // after it is the category, as in 0x82 for category 2. The last hex digit is 2 for an error, 1
    // for a warning and 0 for a message that is off.
    const struct {
        int32_t number;
        uint32_t attr;
    } cases[] = {
        {-2004, 0x03000022u},   // NC program error
        {-9003, 0x7F000022u},   // fatal
        {-3950, 0x00000011u},   // warning
        {-3998, 0x00000011u},   // warning: a cut stock keeps its precision
        {-5000, 0x81000122u},   // adjustable, record flag 1
        {-5003, 0x81000022u},
        {-2082, 0x82000011u},   // adjustable warning of category 2
        {-6022, 0x82000000u},   // adjustable, off
    };
    for (const auto& c : cases) {
        auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.number == c.number; });
        // This has to stop the test before the iterator is used, since a missing row would leave
        // it at end().
        ASSERT_NE(it, rows.end()) << c.number;
        EXPECT_EQ(it->attr, c.attr) << c.number;
    }
}

// Arguments arrive with their type and their count, so the formatter can compare a placeholder
// with what is really there. A mismatch prints a question mark and the rest of the text still
// comes out.
TEST(MessageFormat, PlaceholdersWithoutAFittingArgumentPrintAQuestionMark)
{
    struct Case {
        const wchar_t* format;
        std::vector<MsgArg> args;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"%s=%d", {MsgArg(L"X"), MsgArg(12)}, L"X=12"},
        {L"%5.2lf|%-3ld|%03x", {MsgArg(1.5), MsgArg(7L), MsgArg(10)}, L" 1.50|7  |00a"},
        {L"%c%s", {MsgArg(L'G'), MsgArg(L"01")}, L"G01"},
        {L"%s", {MsgArg(42)}, L"?"},                     // a number where text is expected
        {L"%d %s", {MsgArg(3)}, L"3 ?"},                 // missing argument
        {L"%f", {MsgArg(2)}, L"2.000000"},               // an integer widens to a double
        {L"%d", {MsgArg(2.5)}, L"?"},                    // a double never narrows
        {L"%n%p", {MsgArg(1), MsgArg(2)}, L"??"},        // never honoured
        {L"100%% %*d", {MsgArg(3)}, L"100% %*d"},        // star widths are kept as text
        {L"%.3s", {MsgArg(L"abcdef")}, L"abc"},
        {L"%s", {MsgArg(static_cast<const wchar_t*>(nullptr))}, L"(null)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(msgFormat(c.format, c.args.data(), c.args.size()), c.expected) << c.format;
}

class MessageReporterTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, then an empty log file is created and named, so that a test
        // finds only its own lines in it.
        EngineTest::SetUp();
        logPath_ = writeFile("", L"log-");
        guiSetLogFileName(logPath_.c_str());
    }

    std::string logText()
    {
        // Closing the log first makes sure that the lines written so far are in the file before it
        // is read.
        msgLogClose();
        // Binary mode keeps the \r\n line ends as they are, and the expected texts spell them out.
        std::ifstream in(platToUtf8(logPath_), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::wstring logPath_;
};

TEST_F(MessageReporterTest, BatchModeErrorLineCarriesKindAndLocation)
{
    // The prefix "error : " depends on this switch alone; the second report, with the switch off,
    // gives the same line without it.
    msgSwitches().kindPrefixes = true;
    const long serial = msgReport(-2004, 0, msgLocation(12, 3), kMsgNoBlockPosition);
    EXPECT_EQ(serial, 1);
    msgSwitches().kindPrefixes = false;
    msgReport(-2004, 0, msgLocation(12, 3), kMsgNoBlockPosition);
    EXPECT_EQ(logText(),
              "error : The block does not allow this word value.  [E:-2004, F:12, I:3]\r\n"
              "The block does not allow this word value.  [E:-2004, F:12, I:3]\r\n");
}

TEST_F(MessageReporterTest, DetailAndCauseLinesFollowTheMessage)
{
    ncSetErrorText(L"/programs/part.nc");
    // This call ends the part that belongs to the cause: the error text set before it and the
    // location 201 go to the line of -5. The text set after it, "while loading", belongs to the
    // message itself. In another order the two details would not land on these lines.
    msgSetCauseLocation(msgLocation(201, 0));
    ncSetErrorText(L"while loading");
    EXPECT_GT(msgReport(-1996, -5, msgLocation(40, 1), kMsgNoBlockPosition), 0);
    // This report shows that the pending details were used up by the one before, as its line
    // carries none.
    msgReport(0, 0, 0, kMsgNoBlockPosition, L"next");
    EXPECT_EQ(logText(),
              "The NC program file cannot be opened.  [E:-1996, F:40, I:1]\r\n"
              "    ==> while loading\r\n"
              "--- The file cannot be opened.  [E:-5, F:201, I:0]    ==> /programs/part.nc\r\n"
              "next\r\n");
    const tagMessage* m = guiGetMessage(0);
    ASSERT_NE(m, nullptr);
    // The cause is a record of its own behind a pointer, which must be there before the code and
    // the detail are read.
    ASSERT_NE(m->cause, nullptr);
    EXPECT_EQ(m->cause->code, -5);
    EXPECT_STREQ(m->cause->detail, L"/programs/part.nc");
    EXPECT_TRUE(msgDetailText().empty());
}

// A text's values stand after ": ": given, they are filled in; reported without them, or
// named as another message's cause, the text reads as the sentence before them. A cause
// that is a library's own status, no message number, still lets the message through.
TEST_F(MessageReporterTest, ValuesFillTheTextAndATextWithoutThemEndsBeforeThem)
{
    msgReport(-3, 0, msgLocation(7, 1), kMsgNoBlockPosition, L"/lib/MACLIB.txt");
    msgReport(-3, 0, msgLocation(7, 2), kMsgNoBlockPosition);
    // No cause location was set before this report, so the cause line shows F:0, I:0. The cause is
    // given by number only, and its text therefore ends before the value.
    msgReport(-1996, -3, msgLocation(40, 1), kMsgNoBlockPosition);
    // -1006 has no message text and is printed as an inner status, whereas -1163 in the next
    // report has one. In both cases the message itself is recorded.
    EXPECT_GT(msgReport(-3909, -1006, msgLocation(41, 1), kMsgNoBlockPosition), 0);
    msgReport(-1988, -1163, msgLocation(42, 1), kMsgNoBlockPosition);
    EXPECT_EQ(logText(),
              "The file does not exist or cannot be found: /lib/MACLIB.txt  [E:-3, F:7, I:1]\r\n"
              "The file does not exist or cannot be found.  [E:-3, F:7, I:2]\r\n"
              "The NC program file cannot be opened.  [E:-1996, F:40, I:1]\r\n"
              "--- The file does not exist or cannot be found.  [E:-3, F:0, I:0]\r\n"
              "The stock of a work cannot be built or its work file cannot be loaded.  [E:-3909, F:41, I:1]\r\n"
              "--- Inner status -1006.  [E:-1006, F:0, I:0]\r\n"
              "The tool file cannot be loaded.  [E:-1988, F:42, I:1]\r\n"
              "--- The tool file defines an H number twice.  [E:-1163, F:0, I:0]\r\n");
    // The text is cut at ": " together with both placeholders, and a full stop closes the
    // sentence.
    EXPECT_EQ(msgTextWithoutValues(L"Axis beyond its stroke: %s at %.3f"), L"Axis beyond its stroke.");
    // A text without ": " stays untouched. The doubled percent sign remains, so the result is
    // still a format and not finished output.
    EXPECT_EQ(msgTextWithoutValues(L"100%% done"), L"100%% done");
}

TEST_F(MessageReporterTest, SwitchesAndSettingsDecideWhatIsRecorded)
{
    // arrange changes switches or settings just before the report. kind is compared only where a
    // serial is expected, so rows with another result leave it 0.
    struct Case {
        const char* name;
        void (*arrange)();
        long code;
        long flags;
        long result; // -2: a serial number is expected
        int32_t kind;
    };
    const Case cases[] = {
        {"switched-off row", [] {}, -6022, 0, 0, 0},
        {"setting 3 is an error", [] { guiSetMessCurSetting(-6022, 3); }, -6022, 0, -2, kMsgError},
        {"warning while warnings are off is dropped", [] { msgSwitches().warningsOff = true; }, -3950, 0, 0, 0},
        {"error while warnings are off", [] { msgSwitches().warningsOff = true; }, -2004, 0, -2, kMsgError},
        {"fatal log-only still records", [] {}, -9003, kMsgLogOnly, -2, kMsgError},
        {"log-only of another category", [] {}, -2004, kMsgLogOnly, 0, 0},
        {"unknown number", [] {}, -424242, 0, -1, 0},
        {"silent evaluation drops errors", [] { msgSwitches().silentEvaluation = true; }, -2004, 0, 0, 0},
        {"information flag", [] {}, 9021, kMsgAsInformation, -2, kMsgInformation},
        {"free texts off", [] { msgSwitches().freeTextsOff = true; }, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Switches, settings and list are reset before arrange runs, because arrange makes its
        // change on top of the defaults. The empty list is also what makes 1 the serial expected
        // below.
        msgSwitches() = MessageSwitches{};
        guiSetDefaultMessSetting();
        guiResetMessage(0);
        c.arrange();
        const long result = msgReport(c.code, 0, 0, c.flags, 1.0, 2.0, 3.0);
        if (c.result == -2) {
            EXPECT_EQ(result, 1) << c.name;
            // The record is looked up again in the next line, so a missing one must end the test
            // here.
            ASSERT_NE(msgFindBySerial(1), nullptr) << c.name;
            EXPECT_EQ(msgFindBySerial(1)->msg.kind, c.kind) << c.name;
        } else {
            EXPECT_EQ(result, c.result) << c.name;
            // A report that returns 0 or -1 must leave nothing behind in the list either.
            EXPECT_EQ(guiGetMessageTotalCount(), 0) << c.name;
        }
    }
    // The last case leaves its switch set, so the defaults are restored for the tests that follow.
    msgSwitches() = MessageSwitches{};
    guiSetDefaultMessSetting();
}

TEST_F(MessageReporterTest, DroppedFreeTextKeepsTheDetailForTheNextReport)
{
    ncSetErrorText(L"kept");
    msgSwitches().freeTextsOff = true;
    EXPECT_EQ(msgReport(0, 0, 0, 0, L"dropped"), 0);
    // Only a report that goes through uses up the detail. The dropped one must leave it for the
    // message it was meant for.
    EXPECT_EQ(msgDetailText(), L"kept");
    msgSwitches().freeTextsOff = false;
}

TEST_F(MessageReporterTest, ToolNumberIsShownOnlyForAdjustableCategories)
{
    msgSwitches().showToolNumber = true;
    msgContext().toolNumber = 7;
    msgReport(-2004, 0, 0, kMsgNoBlockPosition);
    msgReport(-5000, 0, 0, kMsgNoBlockPosition);
    // -2004 is in category 3, which is not adjustable, and gets -1 although a tool number is set.
    // -5000 is in category 1 and takes the 7 from the context.
    EXPECT_EQ(msgFindBySerial(1)->msg.toolNumber, -1);
    EXPECT_EQ(msgFindBySerial(2)->msg.toolNumber, 7);
    EXPECT_NE(logText().find("T7 : "), std::string::npos);
    msgContext() = MessageContext{};
    msgSwitches() = MessageSwitches{};
}

TEST_F(MessageReporterTest, ResetKeepsTheKindsAskedForAndNoQueueEntryOutlivesItsRecord)
{
    msgReport(-2004, 0, 0, kMsgNoBlockPosition);                   // error, queued
    // Errors enter the queue by themselves, while a warning needs kMsgQueueWarning. The queue thus
    // holds -2004, -3950 and -2005, which gives the count of 3 below.
    msgReport(-3950, 0, 0, kMsgNoBlockPosition | kMsgQueueWarning); // warning, queued
    msgReport(0, 0, 0, kMsgNoBlockPosition, L"plain");
    msgReport(-2005, 0, 0, kMsgNoBlockPosition);
    EXPECT_EQ(guiGetErrorCount(), 3);
    EXPECT_EQ(guiResetMessage(4), 0);
    EXPECT_EQ(guiGetMessageTotalCount(), 2);
    EXPECT_EQ(guiGetMessage(0)->code, -2004);
    EXPECT_EQ(guiGetMessage(1)->code, -2005);
    EXPECT_EQ(guiGetErrorCount(), 2); // the warning's entry went with its record
    // Each call takes the oldest entry out of the queue, so the order is that of the reports and a
    // null pointer marks the end.
    EXPECT_EQ(guiGetError()->code, -2004);
    EXPECT_EQ(guiGetError()->code, -2005);
    EXPECT_EQ(guiGetError(), nullptr);
    // Two records were kept, so the next serial is 3, although four messages had been reported
    // before the reset.
    EXPECT_EQ(msgReport(0, 0, 0, 0, L"next"), 3); // serials continue from the kept count
}

TEST_F(MessageReporterTest, ErrorsOnlyModeLogsFreeTextsWithTheirBlockPosition)
{
    loadProgram("G00X1\nG01X2\n");
    // The second block is made current so that the position checked below differs from 0.
    prgCursorToNextBlock();
    prgMakeCursorBlockCurrent();
    msgSwitches().errorsOnly = true;
    EXPECT_EQ(msgReport(-3950, 0, 0, 0), 0);
    // Both flags would normally keep the position and the log line away. With errorsOnly on, a
    // free text gets them all the same, while the warning above is dropped.
    const long serial = msgReport(0, 0, 0, kMsgNoBlockPosition | kMsgNoLog, L"summary line");
    EXPECT_EQ(serial, 1);
    // The first block takes six characters with its line end, so the second one starts at offset
    // 6.
    EXPECT_EQ(msgFindBySerial(1)->msg.blockPosition, 6);
    msgSwitches().errorsOnly = false;
    EXPECT_NE(logText().find("summary line"), std::string::npos);
}

TEST_F(MessageReporterTest, BlockTraceShowsNestingAndTheCurrentBlock)
{
    // The long comment makes the block longer than the 255 characters that a record's text can
    // hold.
    loadProgram("G01X1(" + std::string(600, 'c') + ")\nM30\n");
    msgContext().callNesting = 2;
    msgTraceBlock();
    msgContext().callNesting = 0;
    const tagMessage* m = guiGetMessage(0);
    ASSERT_NE(m, nullptr);
    // The nesting depth 2 is printed in front as five characters, and the first six of the block
    // follow, 11 in all.
    EXPECT_EQ(std::wstring(m->text).substr(0, 11), L"  2> G01X1(");
    EXPECT_EQ(std::wcslen(m->text), 255u);
    EXPECT_TRUE(ncPendingMessageText().empty());
    // During the pre-scan a trace must record nothing, so the total below stays at 1. The run kind
    // is set back before the check.
    engRunState().runKind = kRunPreScan;
    msgTraceBlock();
    engRunState().runKind = kRunIdle;
    EXPECT_EQ(guiGetMessageTotalCount(), 1);
}

TEST_F(MessageReporterTest, BatchErrorsAreNotQueuedUnlessPrompting)
{
    msgSwitches().kindPrefixes = true;
    msgReport(-2004, 0, 0, kMsgNoBlockPosition);
    EXPECT_EQ(guiGetErrorCount(), 0);
    // With prefixes on, an error is recorded but not queued. Prompting brings the queue back and
    // also sets errorStop, so only the second of the two errors is counted.
    msgSwitches().batchPrompting = true;
    msgReport(-2004, 0, 0, kMsgNoBlockPosition);
    EXPECT_EQ(guiGetErrorCount(), 1);
    EXPECT_EQ(engRunState().errorStop, 1);
    msgSwitches() = MessageSwitches{};
}

TEST_F(MessageReporterTest, RecordsGrowPastOneBlock)
{
    for (int i = 0; i < 1200; ++i)
        ASSERT_EQ(msgReport(0, 0, 0, kMsgNoBlockPosition | kMsgNoLog, L"line"), i + 1);
    EXPECT_EQ(guiGetMessageCount(1), 1200);
    EXPECT_EQ(guiGetMessage(1199)->code, 0);
}

// Past its capacity the list drops its oldest records, never one a queued error entry
// refers to; display numbers run on from 0 and the shown count keeps growing.
TEST_F(MessageReporterTest, FullListDropsItsOldestUnqueuedRecords)
{
    msgReport(-2004, 0, 0, kMsgNoBlockPosition); // error, queued
    // The reports come to one error and kMsgListCapacity + extra lines, so extra + 1 of them do
    // not fit.
    const int extra = 3 * kMsgRecordsPerBlock;
    for (int i = 0; i < kMsgListCapacity + extra; ++i)
        msgReport(0, 0, 0, kMsgNoBlockPosition | kMsgNoLog, L"line " + std::to_wstring(i));
    const MessageList& list = *msgList();
    // Full means that the blocks together hold exactly the capacity: the list reuses room instead
    // of adding blocks.
    EXPECT_EQ(static_cast<int>(list.blocks.size()) * kMsgRecordsPerBlock, kMsgListCapacity);
    EXPECT_EQ(list.droppedRecords, extra + 1);
    EXPECT_EQ(guiGetMessageCount(kMsgShowAll), kMsgListCapacity);
    // Unlike the count of records, the shown count includes the dropped ones: all lines plus the
    // error.
    EXPECT_EQ(msgCountShown(), kMsgListCapacity + extra + 1);
    // The error is the oldest record, but its queue entry protects it, so the first lines were
    // dropped instead.
    EXPECT_EQ(guiGetMessage(0)->code, -2004);
    EXPECT_STREQ(guiGetMessage(1)->text, (L"line " + std::to_wstring(extra + 1)).c_str());
    EXPECT_STREQ(guiGetMessage(kMsgListCapacity - 1)->text,
                 (L"line " + std::to_wstring(kMsgListCapacity + extra - 1)).c_str());
    EXPECT_EQ(guiGetMessage(kMsgListCapacity), nullptr);
    EXPECT_EQ(guiGetError()->code, -2004);
    EXPECT_EQ(guiResetMessage(0), 0);
    EXPECT_EQ(msgList()->droppedRecords, 0);
    EXPECT_EQ(msgCountShown(), 0);
}

// Four times the capacity of queued errors and a few warnings: the list and its queue stay
// within the capacity, the oldest queued errors go first, each report takes constant time,
// and the reported counts hold every message, also the dropped ones.
TEST_F(MessageReporterTest, FloodOfQueuedErrorsIsCountedInFullWithinTheCapacity)
{
    const auto start = std::chrono::steady_clock::now();
    const int errors = 4 * kMsgListCapacity;
    for (int i = 0; i < errors; ++i) {
        msgReport(-2004, 0, 0, kMsgNoBlockPosition | kMsgNoLog);
        // Index 0 takes part as well, so the number of warnings equals errors / 1000 only as long
        // as errors is a multiple of 1000. A change of the capacity has to respect that.
        if (i % 1000 == 0)
            msgReport(-3950, 0, 0, kMsgNoBlockPosition | kMsgNoLog);
    }
    // The limit is a coarse one: it is there to catch a cost per report that grows with the length
    // of the list, not to measure speed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    const MessageList& list = *msgList();
    EXPECT_EQ(static_cast<int>(list.blocks.size()) * kMsgRecordsPerBlock, kMsgListCapacity);
    EXPECT_EQ(guiGetMessageCount(kMsgShowAll), kMsgListCapacity);
    // Here the queued errors fill the list, so records with a queue entry have to go too, and
    // their entries must leave with them.
    EXPECT_EQ(guiGetErrorCount(), guiGetMessageCount(4)); // every error kept is queued
    EXPECT_EQ(guiGetReportedMessageCount(4), errors);
    EXPECT_EQ(guiGetReportedMessageCount(2), errors / 1000);
    // The total includes dropped records, so its distance from the number kept is droppedRecords.
    EXPECT_EQ(guiGetMessageTotalCount() - guiGetMessageCount(kMsgShowAll), list.droppedRecords);
    // The count is taken beforehand because guiGetError removes the entry it returns.
    const long queued = guiGetErrorCount();
    long popped = 0;
    while (guiGetError())
        ++popped;
    EXPECT_EQ(popped, queued);
    EXPECT_EQ(guiResetMessage(0), 0);
    // A full reset also clears the counts of reported messages, not just the records.
    EXPECT_EQ(guiGetReportedMessageCount(4), 0);
}

TEST(MessageTexts, LookupsSearchFromTheirCache)
{
    static const trxConstLanguageTag table[] = {{1, L"one"}, {5, L"five"}, {9, L""}, {12, L"twelve"}};
    Language_wingui(table, 4);
    EXPECT_STREQ(langGetGuiText(1), L"one"); // found backward from index 0
    EXPECT_STREQ(langGetGuiText(12), L"twelve");
    EXPECT_STREQ(langGetGuiText(12), L"twelve");
    EXPECT_STREQ(langGetGuiText(5), L"five");
    // An id that is not in the table gives the text "unknown", unlike the registered empty text of
    // id 9, which gives a null pointer.
    EXPECT_STREQ(langGetGuiText(7), L"unknown");
    EXPECT_STREQ(langGetGuiText(12), L"twelve"); // after a miss the search starts over
    EXPECT_EQ(langGetGuiText(9), nullptr);       // registered empty text
    langFreeTexts();
}

TEST(MessageTexts, BindingRegisteredMessageTexts)
{
    static const trxConstLanguageTag texts[] = {{-2004, L"bad word"}, {-2, L"bad argument"}};
    // A call without texts is refused and must leave the definition rows active.
    EXPECT_EQ(guiInitErrorMessLanguage(nullptr, 0, nullptr, 0), -1);
    EXPECT_EQ(msgActiveRowCount(), kMessageDefinitionCount);
    EXPECT_EQ(guiInitErrorMessLanguage(texts, 2, nullptr, 0), 0);
    EXPECT_STREQ(langMessageText(*msgFindDefinition(-2004)), L"bad word");
    // No info texts were passed, so the row refers to none.
    EXPECT_EQ(msgFindDefinition(-2004)->infoIndex, -1);
    // A row whose number is not in the bound list has no text, even though its definition still
    // exists.
    EXPECT_EQ(langMessageText(*msgFindDefinition(-2005)), nullptr);
    // The adjustable messages come from the definition rows, so binding just two texts does not
    // change their number.
    EXPECT_EQ(langAdjustableCount(), 63);
    // The binding stays in force after the test, so the engine's own texts are bound again for
    // tests that compare message wording.
    guiInitErrorMessLanguage(engMessageTexts(), engMessageTextCount(), engMessageInfoTexts(),
                             engMessageInfoTextCount());
}

} // namespace
