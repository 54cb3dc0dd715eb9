// Tool attachments: the pose of index heads built from their records and turned, and the
// attachment list file with its bad input.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <sys/stat.h>

#include "support/scratch_folder.h"
#include "txl_attach.h"

namespace {

// The tolerance is needed because the cosine of 90 degrees comes out near 6e-17 instead of 0, so a
// turned coordinate is rarely exact.
void ExpectPoint(const txpos& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

// Destroys the attachment when the test leaves, also when a failed ASSERT ends it early.
struct AttachmentHolder {
    AttachmentHolder() : a(txlCreateAttachment()) {}
    ~AttachmentHolder() { txlDestroyAttachment(a); }
    tagAttachment* a;
};

// Slot 0 is the reach along x and slot 2 the drop, so the tool point starts at (100, 0, -50). The
// build sets tipPoint and curPoint alike; turning by 90 about z then carries curPoint to (0, 100,
// -50).
TEST(AttachmentPose, RightAngleHeadTurnsItsToolPoint)
{
    AttachmentHolder h;
    h.a->param->kind = kAttachStdType1;
    h.a->param->params[0] = 100;
    h.a->param->params[2] = 50;
    ASSERT_EQ(txlBuildAttachmentParam(h.a), kTxlOk);
    ExpectPoint(h.a->pose->tipPoint, 100, 0, -50);
    ExpectPoint(h.a->pose->curPoint, 100, 0, -50);
    const txpos spin{0, 0, 90};
    ASSERT_EQ(txlRotateAttachment(h.a, &spin), kTxlOk);
    ExpectPoint(h.a->pose->curPoint, 0, 100, -50);
    const txpos withX{33, 0, 90}; // x plays no part
    // The second turn starts again from the built position and doesn't add to the first. Two
    // accumulated turns of 90 would end at (-100, 0, -50).
    ASSERT_EQ(txlRotateAttachment(h.a, &withX), kTxlOk);
    ExpectPoint(h.a->pose->curPoint, 0, 100, -50);
    EXPECT_EQ(txlRotateAttachment(h.a, nullptr), kTxlErrArgument);
}

// angleB is the tilt away from +z and angleC the direction's angle in the xy plane. +x and +y both
// give a tilt of -90 and differ only in C, 0 against 90. Along z that angle has no meaning, and C
// is 0.
TEST(AttachmentPose, ToolDirectionGivesTheAngles)
{
    const struct {
        txpos direction;
        double angleB, angleC;
    } cases[] = {{{0, 0, 1}, 0, 0}, {{0, 0, -1}, 180, 0}, {{1, 0, 0}, -90, 0}, {{0, 1, 0}, -90, 90}};
    for (const auto& c : cases) {
        AttachmentHolder h;
        h.a->param->kind = kAttachIdxStl;
        // For this kind slots 3 to 5 hold the tool direction.
        h.a->param->params[3] = c.direction.x;
        h.a->param->params[4] = c.direction.y;
        h.a->param->params[5] = c.direction.z;
        ASSERT_EQ(txlBuildAttachmentParam(h.a), kTxlOk);
        EXPECT_NEAR(h.a->pose->angleB, c.angleB, 1e-9);
        EXPECT_NEAR(h.a->pose->angleC, c.angleC, 1e-9);
    }
    AttachmentHolder unknown;
    unknown.a->param->kind = 12345;
    EXPECT_EQ(txlBuildAttachmentParam(unknown.a), kTxlErrArgument);
    EXPECT_EQ(txlBuildAttachmentParam(nullptr), kTxlErrArgument);
}

// The list belongs to the fixture and is deleted in its destructor, so a test may stop at any
// ASSERT after loading.
class AttachListFile : public ::testing::Test {
protected:
    ~AttachListFile() override { txlAllDeleteAttachList(&list_); }
    std::wstring Write(const std::string& name, const std::string& text) const
    {
        const std::wstring path = folder_.file(platFromUtf8(name));
        writeBytes(path, text);
        return path;
    }
    // The temporary path string lives until the call has returned, so the pointer from c_str()
    // stays valid during the load.
    long Load(const std::string& text) { return txlLoadAttachList(&list_, Write("heads.idx", text).c_str()); }
    const tagAttachParam* Record(long number) const
    {
        // The lookup takes the address of a non-const list pointer, which this const method can't
        // give for the member, so it passes a local copy.
        tagAttachList* list = list_;
        const tagAttachList* node = txlGetAttachList(&list, number);
        return node && node->attachment ? node->attachment->param : nullptr;
    }
    long Count() const
    {
        long n = 0;
        for (const tagAttachList* node = list_; node; node = node->next)
            ++n;
        return n;
    }

    const TempFolder folder_{"txl-attach-"};
    tagAttachList* list_ = nullptr;
};

// Only the numbers 1, 2 and 4 enter the list. The first option line has no record to belong to,
// IDX1000 and the number of 23 digits are out of range, the second IDX2 is a duplicate and IDX3 is
// of the undefined type. Apart from the first of these, the option lines show what happens next to
// a refused record.
TEST_F(AttachListFile, RecordsNumbersAndOptionLines)
{
    ASSERT_EQ(Load("< C_PHASE 30\n"
                   "IDX-1 IDX_STL 1 2 3 0 0 1 \"head.stl\" angle\n"
                   "IDX1000 IDX_STDTYPE_1 100 0 50 10 20 30 40 0\n"
                   "< C_PHASE -30\n"
                   "IDX2 IDX_STDTYPE_2 10 30 5 6 7 1e300 \"two words\"\n"
                   "IDX2 ATT_STD_BOX 1 2 3 4 5 6 7 8\n"
                   "< FIX_STL fixed.stl\n"
                   "IDX3 IDX_NOTDEFTYPE\n"
                   "IDX99999999999999999999999 ATT_STD_CYL 1 2\n"
                   "IDX4 ATT_STD_STEP \"part.step\" >15 box\n"
                   "< STEP_OPTION 0.01 45 0.02 -1\n"),
              kTxlOk);
    EXPECT_EQ(Count(), 3);
    const tagAttachParam* stl = Record(1);
    ASSERT_NE(stl, nullptr);
    // IDX-1 is found under number 1. Its phase of -30 is brought into the range 0 to below 360:
    // -30 + 360 = 330.
    EXPECT_DOUBLE_EQ(stl->params[6], 330); // the option after IDX1000 belongs to IDX-1
    EXPECT_EQ(std::wstring(stl->paths[0]), folder_.file(L"head.stl"));
    EXPECT_STREQ(stl->name, L"angle");
    const tagAttachParam* two = Record(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->kind, kAttachStdType2);
    EXPECT_DOUBLE_EQ(two->params[0], 30);
    // The phase given is 1e300; what matters is that it ends up within one turn, not its exact
    // value.
    EXPECT_TRUE(two->params[5] >= 0 && two->params[5] < 360);
    EXPECT_STREQ(two->name, L"two words");
    EXPECT_EQ(two->paths[2][0], L'\0'); // the duplicate's option line was not read
    const tagAttachParam* step = Record(4);
    ASSERT_NE(step, nullptr);
    // The number after the > sign goes to slot 10.
    EXPECT_DOUBLE_EQ(step->params[10], 15);
    // The option line gives degrees and the record keeps radians. The 45 given is limited to 30
    // degrees, which is pi / 6, and the -1 for the second angle becomes 0.
    EXPECT_NEAR(step->angTol[0], 3.141592653589793 / 6, 1e-15);
    EXPECT_DOUBLE_EQ(step->angTol[1], 0);
    EXPECT_DOUBLE_EQ(step->linTol[1], 0.02);
}

// Paths are full in memory but written without the folder when the part lies beside the list. A
// name is quoted only if it holds a blank, so box stays bare. Numbers get four decimals and lines
// end in CR LF. C_PHASE is written even though the input never set it, and the step angle goes
// back to degrees.
TEST_F(AttachListFile, SavedListReadsBackWithBareNamesAndQuotedBlanks)
{
    ASSERT_EQ(Load("IDX1 IDX_STL 1 2 3 0 0 1 \"head.stl\" \"right angle\"\n< FIX_STL \"fixed.stl\"\n"
                   "IDX2 ATT_STD_STEP \"part.step\" >15 box\n< STEP_OPTION 0.01 20\n"),
              kTxlOk);
    const std::wstring saved = folder_.file(L"saved.idx");
    ASSERT_EQ(txlSaveAttachList(&list_, saved.c_str()), kTxlOk);
    const std::string text = readBytes(saved);
    EXPECT_NE(text.find("IDX1 IDX_STL 1.0000 2.0000 3.0000 0.0000 0.0000 1.0000 \"head.stl\" \"right angle\" \r\n"
                        "<  FIX_STL \"fixed.stl\"\r\n<    C_PHASE 0.0000\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("IDX2 ATT_STD_STEP \"part.step\" >15.0000 box \r\n<    STEP_OPTION 0.0100 20.0000\r\n"),
              std::string::npos)
        << text;
    // Deleted first, so that the records checked below can only come from the saved file.
    txlAllDeleteAttachList(&list_);
    ASSERT_EQ(txlLoadAttachList(&list_, saved.c_str()), kTxlOk);
    ASSERT_NE(Record(1), nullptr);
    EXPECT_EQ(std::wstring(Record(1)->paths[2]), folder_.file(L"fixed.stl"));
    EXPECT_STREQ(Record(1)->name, L"right angle");
    txlSortAttachList(&list_);
    EXPECT_EQ(list_->number, 1);
}

// The text holds 1001 records, numbered 0 to 1000. Numbers 0 to 999 are kept, so the loop must run
// to 1000 to go one past the limit, and the load still reports success.
TEST_F(AttachListFile, AThousandAttachmentsAtMost)
{
    std::string text;
    for (int i = 0; i <= 1000; ++i)
        text += "IDX" + std::to_string(i) + " IDX_STDTYPE_1 100 0 50 10 20 30 40 0\n";
    ASSERT_EQ(Load(text), kTxlOk);
    EXPECT_EQ(Count(), 1000);
}

TEST_F(AttachListFile, BadInputAndFailedSaves)
{
    // An unknown head makes the load return an error, but reading goes on: IDX2 on the next line
    // is still stored, hence the count of 1.
    EXPECT_EQ(Load("IDX1 NO_SUCH_HEAD 1 2\nIDX2 IDX_STDTYPE_1 1 2 3 4 5 6 7 8\n"), kTxlErrArgument);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(txlLoadAttachList(&list_, folder_.file(L"none.idx").c_str()), kTxlErrOpen);
    EXPECT_EQ(txlLoadAttachList(nullptr, L"x"), kTxlErrArgument);
    // Deleting a number that isn't in the list counts as success.
    EXPECT_EQ(txlDeleteAttachList(&list_, 77), kTxlOk);
    const std::wstring locked = Write("locked.idx", "old\n");
    // The mode 0444 makes the save fail when it opens its target, and the old text must survive
    // that. This relies on running as an ordinary user, since root may write to read-only files.
    chmod(platToUtf8(locked).c_str(), 0444);
    EXPECT_EQ(txlSaveAttachList(&list_, locked.c_str()), kTxlErrCreate);
    EXPECT_EQ(readBytes(locked), "old\n");
    // a phase of 1e300 is reduced at once, not turned by 360 at a time
    const auto start = std::chrono::steady_clock::now();
    // As a double, 1e300 - 360 is still 1e300, so a loop that subtracts whole turns would never
    // end.
    ASSERT_EQ(Load("IDX5 IDX_STDTYPE_1 100 0 50 10 20 30 40 1e300\n"), kTxlOk);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

} // namespace
