/*
 * Checks the calls through which a GUI reads and steers the message list, with msgReport as the
 * source of most records. A report returns a serial counted from 1, while guiGetMessage takes a
 * display number that starts at 0 and follows the mask of shown kinds. The mask, the adjustable
 * settings and the list keep their state between calls, so later expectations in a test rest on
 * its earlier steps.
 */
#include "core/message_list.h"
#include "engine/core/engine_fixture.h"

namespace {

class MessageApiTest : public EngineTest {};

TEST_F(MessageApiTest, CountsAndRenumbersByKindMask)
{
    msgReport(0, 0, 0, kMsgNoBlockPosition, L"plain");
    msgReport(-2004, 0, 0, kMsgNoBlockPosition);
    msgReport(9021, 0, 0, kMsgNoBlockPosition | kMsgAsInformation, 1.0, 2.0, 3.0);
    msgReport(9022, 0, 0, kMsgNoBlockPosition | kMsgAsInformation2, 1.0, 2.0, 3.0);
    msgReport(-3950, 0, 0, kMsgNoBlockPosition);
    msgReport(-2005, 0, 0, kMsgNoBlockPosition);
    // The mask 25 is 16 + 8 + 1 and covers the plain text and the two kinds of information. The
    // warning -3950 has bit 2 and is left out.
    EXPECT_EQ(guiGetMessageCount(25), 3);
    EXPECT_EQ(guiGetMessageCount(4), 2);
    EXPECT_EQ(guiSetShowMessMode(4), 0);
    EXPECT_EQ(guiGetMessage(0)->code, -2004);
    // Display numbers are given anew among the shown kinds: -2005 was reported sixth but is the
    // second error, hence number 1.
    EXPECT_EQ(guiGetMessage(1)->code, -2005);
    EXPECT_EQ(guiGetMessage(2), nullptr);
    EXPECT_EQ(guiGetMessage(-1), nullptr);
    msgReport(-2006, 0, 0, kMsgNoBlockPosition);
    EXPECT_EQ(guiGetMessage(2)->code, -2006);
}

// The shown count the run compares after every block follows each report, a changed mask
// and a list filtered down to some kinds.
TEST_F(MessageApiTest, TheShownCountFollowsReportsMaskAndFilter)
{
    msgReport(0, 0, 0, kMsgNoBlockPosition, L"plain");
    msgReport(-2004, 0, 0, kMsgNoBlockPosition);
    msgReport(9021, 0, 0, kMsgNoBlockPosition | kMsgAsInformation, 1.0, 2.0, 3.0);
    msgReport(-2005, 0, 0, kMsgNoBlockPosition);
    EXPECT_EQ(msgCountShown(), 4);
    EXPECT_EQ(guiSetShowMessMode(4), 0); // errors only
    EXPECT_EQ(msgCountShown(), 2);
    msgReport(-2006, 0, 0, kMsgNoBlockPosition);
    msgReport(0, 0, 0, kMsgNoBlockPosition, L"hidden");
    // Only the error raises the shown count, from 2 to 3. The hidden text is recorded all the
    // same, which is why showing all kinds gives 4 + 2 = 6.
    EXPECT_EQ(msgCountShown(), 3);
    EXPECT_EQ(guiSetShowMessMode(kMsgShowAll), 0);
    EXPECT_EQ(msgCountShown(), 6);
    // The argument names the kinds to keep, not those to remove, so 0 empties the list.
    EXPECT_EQ(guiResetMessage(4), 0); // the errors stay
    EXPECT_EQ(msgCountShown(), 3);
    EXPECT_EQ(guiResetMessage(0), 0);
    EXPECT_EQ(msgCountShown(), 0);
}

TEST_F(MessageApiTest, MessageObjectPointsIntoTheProgramText)
{
    loadProgram("G00X1\nG01X2\n");
    // The cursor has to reach the second block and that block has to be made current before the
    // report, because the record takes its position from the current block.
    prgCursorToNextBlock();
    prgMakeCursorBlockCurrent();
    msgReport(-2004, 0, 0, 0);
    msgReport(-2005, 0, 0, kMsgNoBlockPosition);
    int32_t kind = 5;
    EXPECT_EQ(guiSetMessageObj(0, 0), 0);
    // The pointer leads into the program text and does not end with the block, so five characters
    // are taken.
    EXPECT_EQ(std::wstring(guiGetMessageObj(&kind), 5), L"G01X2");
    EXPECT_EQ(kind, 0);
    // The second record has no block position. The failed call also drops the earlier selection,
    // so a null pointer and kind -1 follow.
    EXPECT_EQ(guiSetMessageObj(0, 1), -1);
    EXPECT_EQ(guiGetMessageObj(&kind), nullptr);
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(guiSetMessageObj(0, 7), -1);
}

TEST_F(MessageApiTest, PositionMarkerNeedsARecordWithAPosition)
{
    const long serial = msgReport(-2004, 0, 0, kMsgNoBlockPosition);
    msgReport(-2005, 0, 0, kMsgNoBlockPosition);
    const txpos p{1, 2, 3};
    EXPECT_EQ(msgSetPosition(serial, &p, -33), 0);
    // msgSetPosition goes by serial, where 0 is no record; guiSetShowMessPos below goes by display
    // number, where 0 is the first one.
    EXPECT_EQ(msgSetPosition(0, &p, -33), -1);
    EXPECT_EQ(msgSetPosition(serial, nullptr, -33), -1);
    EXPECT_EQ(guiSetShowMessPos(-1), 0);
    EXPECT_EQ(guiSetShowMessPos(0), 0);
    // The second record exists but never received a position.
    EXPECT_EQ(guiSetShowMessPos(1), -1);
    EXPECT_EQ(msgSetLinkedRecord(serial, 2), 0);
    EXPECT_EQ(msgSetLinkedRecord(serial, -1), -1);
    // The refused value -1 has left the link at 2.
    EXPECT_EQ(guiGetMessage(0)->linkedRecord, 2);
}

TEST_F(MessageApiTest, ReportingOnTheGuisBehalf)
{
    guiSetMessage(0, 0, 108, 0, 1, std::wstring(300, L'a').c_str());
    // The record's text holds 255 characters and its terminator, so 300 are cut.
    EXPECT_EQ(std::wcslen(guiGetMessage(0)->text), 255u);
    EXPECT_EQ(guiGetMessage(0)->location, 108);
    EXPECT_EQ(guiSetMessageStr(nullptr), -1);
    EXPECT_EQ(guiSetMessageStr(L"hello"), 2);
    EXPECT_EQ(guiSetMessageID(0, 0), -1);
    // The refused calls used up no serial, so this record follows 2 directly.
    EXPECT_EQ(guiSetMessageID(-2004, 0), 3);
    EXPECT_EQ(guiDbgSetMessage(), 0);
    EXPECT_EQ(guiGetMessageTotalCount(), 4);
}

TEST_F(MessageApiTest, AdjustableMessagesForTheOptionsPage)
{
    EXPECT_EQ(guiSetShowMessCategory(3), 0); // NC program errors are not adjustable
    EXPECT_EQ(guiGetMessageAttrStr(0, nullptr), -1);
    const long all = guiGetVariableMessAttrCount();
    EXPECT_EQ(all, 63);
    EXPECT_EQ(guiSetShowMessCategory(0), all);
    EXPECT_EQ(guiSetShowMessCategory(2), 22);
    std::vector<tagGUIMessAttr> attrs(all);
    // The array must have room for all 63 entries; one fewer is refused.
    EXPECT_EQ(guiGetVariableMessAttr(attrs.data(), all - 1), -1);
    EXPECT_EQ(guiGetVariableMessAttr(attrs.data(), all), 0);
    EXPECT_EQ(attrs[0].code, -2082);
    EXPECT_EQ(attrs[0].current, 1);
    EXPECT_EQ(attrs[0].category, 2);
    // Setting 0 switches the message off, and msgReport then returns 0 instead of a serial.
    guiSetMessCurSetting(-2082, 0);
    guiSetMessCurSetting(-2004, 0); // not adjustable: unchanged
    EXPECT_EQ(msgReport(-2082, 0, 0, kMsgNoBlockPosition), 0);
    EXPECT_GT(msgReport(-2004, 0, 0, kMsgNoBlockPosition), 0);
    guiSetMessCurSetting(-2082, 0x7F000002); // bits beyond the setting are not taken
    guiGetVariableMessAttr(attrs.data(), all);
    EXPECT_EQ(attrs[0].current, 2);
    EXPECT_EQ(attrs[0].category, 2);
    guiSetDefaultMessSetting();
    EXPECT_GT(msgReport(-2082, 0, 0, kMsgNoBlockPosition), 0);
    wchar_t buffer[8];
    guiGetMessageByErrorNo(-2004, buffer, 8);
    // Eight places hold seven characters and the terminator.
    EXPECT_STREQ(buffer, L"The blo");
}

} // namespace
