// The revolved-solid file block: both formats round-trip every stored field, an empty
// block reads back as "no solid", the skip flag reads past the elements to the next block,
// and truncated or damaged blocks are refused instead of read past the file's end.
#include <gtest/gtest.h>

#include "solid/rvl/rvl_fixture.h"
#include "support/scratch_fixture.h"

namespace {

class RvlFile : public ScratchFolder {};

// Here b is the element read back and a the one written. The check is not symmetric: attr and
// auxPtr are judged by what the format keeps, and tag is not compared at all.
void ExpectSameStoredFields(const tagRvlForms& a, const tagRvlForms& b, bool tagged)
{
    const auto same = [](const txpos& p, const txpos& q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
    EXPECT_TRUE(same(a.start, b.start) && same(a.end, b.end) && same(a.startNormal, b.startNormal) &&
                same(a.endNormal, b.endNormal) && same(a.center, b.center));
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.state, b.state);
    // The tagged format does not carry attr, so it must read back as 0. The profile gives its
    // elements 1, 8, 15 and 22, so a value that slipped through would show.
    EXPECT_EQ(b.attr, tagged ? 0 : a.attr);
    EXPECT_EQ(std::memcmp(&a.aux, &b.aux, sizeof a.aux), 0);
    EXPECT_EQ(b.auxPtr, nullptr);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.radius, b.radius);
    EXPECT_EQ(a.id, b.id);
}

TEST_F(RvlFile, BothFormatsRoundTripEveryStoredField)
{
    struct Case {
        int32_t format;
        size_t bytes;
    };
    // Expected sizes are a header plus four elements: 28 + 4 * 208 = 860 bytes plain and 37 + 4 *
    // 192 = 805 bytes tagged.
    for (const Case c : {Case{kRvlFilePlain, 28 + 4 * 208}, Case{kRvlFileTagged, 37 + 4 * 192}}) {
        SCOPED_TRACE(c.format);
        const std::wstring path = Path("profile.bin");
        tagRvls* written = MakeRectangleProfile(20, 40);
        written->forms->auxPtr = written; // never stored
        // Both cases write to the same path, so the size check also proves that kRvlOpenCreate
        // drops the old content: the 805-byte block follows one of 860 bytes.
        ASSERT_EQ(slWriteFileRvl(path.c_str(), written, kRvlOpenCreate, c.format), kSlOk);
        EXPECT_EQ(ReadBytes(path).size(), c.bytes);

        tagRvls* read = slCreateRvl();
        int32_t end = 0;
        ASSERT_EQ(slReadFileRvl(path.c_str(), 0, &end, read, 0), kSlOk);
        // The block starts at offset 0, so the offset reported just after it equals the file size.
        EXPECT_EQ(end, static_cast<int32_t>(c.bytes));
        EXPECT_EQ(read->color, 5);
        EXPECT_EQ(read->stepCount, 36);
        EXPECT_DOUBLE_EQ(read->subGrid, 0.002);
        // This has to stop the test on a mismatch, because the loop below advances b without
        // checking it for null.
        ASSERT_EQ(slCountRvlForm(read), 4);
        for (tagRvlForms *a = written->forms, *b = read->forms; a; a = a->next, b = b->next)
            ExpectSameStoredFields(*a, *b, c.format == kRvlFileTagged);
        slDestroyRvl(read);
        slDestroyRvl(written);
    }
}

TEST_F(RvlFile, EmptySolidReadsBackAsNoSolid)
{
    const std::wstring path = Path("empty.bin");
    tagRvls* empty = slCreateRvl();
    for (int32_t format : {kRvlFilePlain, kRvlFileTagged}) {
        ASSERT_EQ(slWriteFileRvl(path.c_str(), empty, kRvlOpenCreate, format), kSlOk);
        tagRvls* read = slCreateRvl();
        EXPECT_EQ(slReadFileRvl(path.c_str(), 0, nullptr, read, 0), kRvlEmpty);
        slDestroyRvl(read);
    }
    slDestroyRvl(empty);
}

TEST_F(RvlFile, SkipFlagReadsPastTheElementsToTheNextBlock)
{
    const std::wstring path = Path("two.bin");
    // Four leading bytes move the first block off offset 0, so a reader that ignored its start
    // offset would fail here.
    WriteBytes(path, "HEAD");
    tagRvls* first = MakeRectangleProfile(20, 40);
    tagRvls* second = MakeRectangleProfile(7, 9);
    second->color = 77;
    ASSERT_EQ(slWriteFileRvl(path.c_str(), first, kRvlOpenAppend, kRvlFileTagged), kSlOk);
    // The two blocks differ in format on purpose. slReadFileRvl takes no format argument, so it
    // has to tell them apart from the file's content.
    ASSERT_EQ(slWriteFileRvl(path.c_str(), second, kRvlOpenAppend, kRvlFilePlain), kSlOk);

    tagRvls* skipped = slCreateRvl();
    int32_t next = 0;
    // With the skip flag the header fields are still filled in, but no elements are attached. next
    // is an offset from the start of the file, here 4 + 805 = 809, and can be passed straight to
    // the following read.
    ASSERT_EQ(slReadFileRvl(path.c_str(), 4, &next, skipped, 1), kSlOk);
    EXPECT_EQ(skipped->forms, nullptr);
    EXPECT_EQ(skipped->color, 5);
    tagRvls* read = slCreateRvl();
    ASSERT_EQ(slReadFileRvl(path.c_str(), next, nullptr, read, 0), kSlOk);
    EXPECT_EQ(read->color, 77);
    EXPECT_EQ(slCountRvlForm(read), 4);
    for (tagRvls* s : {first, second, skipped, read})
        slDestroyRvl(s);
}

TEST_F(RvlFile, DamagedBlocksAndBadArgumentsAreRefused)
{
    const std::wstring path = Path("cut.bin");
    tagRvls* solid = MakeRectangleProfile(20, 40);
    ASSERT_EQ(slWriteFileRvl(path.c_str(), solid, kRvlOpenCreate, kRvlFilePlain), kSlOk);
    const std::string whole = ReadBytes(path);

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string hugeCount = whole;
    const int32_t count = 0x7fffffff;
    // The element count is the last four bytes of the 28-byte plain header. At 208 bytes an
    // element, this count asks for far more than the file holds, and the product does not fit in
    // 32 bits either.
    std::memcpy(hugeCount.data() + 24, &count, 4);
    std::string negativeCount = whole;
    const int32_t negative = -1;
    std::memcpy(negativeCount.data() + 24, &negative, 4);
    // The first cut leaves 10 of the 28 header bytes. The second leaves 859 of 860, so three
    // elements are complete and only the last one is short.
    const Case cases[] = {{"header cut", whole.substr(0, 10)},
                          {"element cut", whole.substr(0, whole.size() - 1)},
                          {"count beyond file", hugeCount},
                          {"negative count", negativeCount}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, c.bytes);
        tagRvls* read = slCreateRvl();
        EXPECT_EQ(slReadFileRvl(path.c_str(), 0, nullptr, read, 0), kSlErrRead);
        // A failed read leaves no partial list behind, even when earlier elements were intact.
        EXPECT_EQ(read->forms, nullptr);
        slDestroyRvl(read);
    }
    // Appending needs an existing file and must not create one, or the read on the next line would
    // find something to open.
    EXPECT_EQ(slWriteFileRvl(Path("missing.bin").c_str(), solid, kRvlOpenAppend, kRvlFilePlain), kSlErrOpenFile);
    EXPECT_EQ(slReadFileRvl(Path("missing.bin").c_str(), 0, nullptr, solid, 0), kSlErrOpenFile);
    EXPECT_EQ(slWriteFileRvl(nullptr, solid, kRvlOpenCreate, kRvlFilePlain), kSlErrGeneral);
    EXPECT_EQ(slReadFileRvl(path.c_str(), 0, nullptr, nullptr, 0), kSlErrGeneral);
    slDestroyRvl(solid);
}

} // namespace
