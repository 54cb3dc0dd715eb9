// Paged bytes: what was written stays readable after its pages left the resident span,
// reading a long text through leaves only a span resident, and reads going back and forth
// between two far places keep both resident instead of reading them in again each time.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/paged_bytes.h"

namespace {

constexpr int64_t kSpan = 64 << 10;
constexpr int64_t kTextBytes = 8 << 20;

class PagedBytesTest : public ::testing::Test {
protected:
    void SetUp() override { PagedBytes::SetSpanBytes(kSpan); }
    void TearDown() override { PagedBytes::SetSpanBytes(m_span); }

private:
    int64_t m_span = PagedBytes::SpanBytes();
};

uint8_t patternAt(int64_t i) { return static_cast<uint8_t>('A' + i % 23); }

// Filled through Write a megabyte at a time, as the loader fills it.
PagedBytes patterned()
{
    PagedBytes bytes;
    EXPECT_TRUE(bytes.Allocate(kTextBytes));
    std::vector<uint8_t> chunk(PagedBytes::kChunkBytes);
    for (int64_t at = 0; at < kTextBytes; at += PagedBytes::kChunkBytes) {
        for (size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = patternAt(at + static_cast<int64_t>(i));
        EXPECT_TRUE(bytes.Write(at, chunk.data(), static_cast<int64_t>(chunk.size())));
    }
    return bytes;
}

// The resident kilobytes of the mapping that holds p.
long residentKb(const void* p)
{
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<uintptr_t>(p);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2) // a mapping's first line
            inside = at >= from && at < to;
        long kb = 0;
        if (inside && std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1)
            return kb;
    }
    return -1;
}

TEST_F(PagedBytesTest, WrittenBytesSurviveTheirPagesLeavingTheSpan)
{
    PagedBytes bytes = patterned();
    ASSERT_TRUE(bytes.FileBacked()) << "no unnamed file could be made";
    // stop marks written far apart: each write moves the span and hands the last one back
    const std::vector<int64_t> marks = {10, kTextBytes / 2, 5, kTextBytes - 1, kSpan, kTextBytes / 3};
    for (int64_t at : marks)
        bytes.Set(at, 2);
    for (int64_t at : marks)
        EXPECT_EQ(bytes.At(at), 2) << at;
    for (int64_t at = 0; at < kTextBytes; at += 4099) {
        const bool marked = std::find(marks.begin(), marks.end(), at) != marks.end();
        ASSERT_EQ(bytes.At(at), marked ? 2 : patternAt(at)) << at;
    }
    const uint8_t* view = bytes.View(kTextBytes / 2 - 3, kTextBytes / 2 + 3);
    EXPECT_EQ(view[3], 2);
    EXPECT_EQ(view[2], patternAt(kTextBytes / 2 - 1));
}

TEST_F(PagedBytesTest, ReadingThroughKeepsOnlyTheSpanResident)
{
    PagedBytes bytes = patterned();
    ASSERT_TRUE(bytes.FileBacked());
    const uint8_t* base = bytes.View(0, 1);
    long sum = 0;
    for (int64_t at = 0; at < kTextBytes; ++at)
        sum += bytes.At(at);
    for (int64_t at = kTextBytes; at > 0; at -= 4096)
        sum += *bytes.View(at - 1, at); // backwards too
    EXPECT_GT(sum, 0);
    const long resident = residentKb(base);
    ASSERT_GE(resident, 0) << "the mapping is not in /proc/self/smaps";
    EXPECT_LE(resident, 4 * kSpan / 1024) << "the whole text stayed resident";
}

long minorFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

TEST_F(PagedBytesTest, ReadsBackAndForthBetweenTwoPlacesKeepBothResident)
{
    PagedBytes bytes = patterned();
    ASSERT_TRUE(bytes.FileBacked());
    const int64_t caller = 100, callee = kTextBytes - 100; // a sub-program at the text's end
    long sum = bytes.At(caller) + bytes.At(callee);
    const long before = minorFaults();
    for (int i = 0; i < 1000; ++i)
        sum += bytes.At(caller + i % 64) + bytes.At(callee - i % 64);
    EXPECT_GT(sum, 0);
    EXPECT_LT(minorFaults() - before, 100) << "each jump read its pages in again";
}

} // namespace
