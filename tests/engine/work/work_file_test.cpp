// The work-file header: the byte layout of both forms, the classification of a header by
// the strict and lenient checks, and the refusal of files whose body is not the wanted one.
#include <cstring>
#include <string>

#include "engine/work/work_fixture.h"
#include "work/work_file.h"

namespace {

// Cuts 32-byte slot i out of the header and drops the pad characters at its end, so a kind word
// compares without its filling. Pad inside the word stays, and a slot of nothing but pad gives an
// empty string.
std::string field(const char* header, int i, char pad)
{
    std::string f(header + 32 * i, 32);
    const size_t end = f.find_last_not_of(pad);
    return f.substr(0, end == std::string::npos ? 0 : end + 1);
}

// Sets the bytes by hand instead of calling wrkComposeGridHeader, so the layout test has an
// independent expectation. The copies carry no terminator; the zero fill pads each slot.
std::string gridHeader(const char* kind)
{
    std::string h(128, '\0');
    std::memcpy(&h[0], "TARVEX_FILE_HEADER", 18);
    std::memcpy(&h[32], kind, std::strlen(kind));
    std::memcpy(&h[64], "27.0$", 5);
    std::memcpy(&h[96], "WORK_FILE", 9);
    return h;
}

std::string stockHeader(const char* last)
{
    char h[128];
    wrkComposeStockHeader(kModeTileStock, 2, h);
    std::string s(h, 128);
    // Blanking all 31 characters first keeps a shorter word such as WORK_FILE from leaving the old
    // digit behind. Both replacements keep the length at 128, and the NUL at byte 127 survives.
    s.replace(96, 31, std::string(31, ' '));
    s.replace(96, std::strlen(last), last);
    return s;
}

using WorkFileTest = WorkTest;

TEST_F(WorkFileTest, GridHeaderIsFourNulPaddedFields)
{
    char h[128];
    wrkComposeGridHeader(kModeGrid3Axis, h);
    // The explicit length matters: the header holds NULs, and padding is compared too.
    EXPECT_EQ(std::string(h, 128), gridHeader("Brenmo"));
}

TEST_F(WorkFileTest, StockHeaderIsBlankPaddedWithTheBodyDigit)
{
    struct Case {
        int32_t mode, body;
        const char *kind, *version, *last;
    };
    const Case cases[] = {{kModeTileStock, 2, "Qor", "14.0$", "WORK_FILE2"},
                          {kModeTurning, 1, "Dravik", "27.0$", "WORK_FILE1"}};
    for (const Case& c : cases) {
        char h[128];
        wrkComposeStockHeader(c.mode, c.body, h);
        EXPECT_EQ(field(h, 0, ' '), "TARVEX_FILE_HEADER");
        EXPECT_EQ(field(h, 1, ' '), c.kind);
        EXPECT_EQ(field(h, 2, ' '), c.version);
        // Not read through field(): the NUL in byte 127 would stop the trimming and leave the
        // blanks in place.
        EXPECT_EQ(std::string(h + 96, 31), std::string(c.last) + std::string(31 - std::strlen(c.last), ' '));
        EXPECT_EQ(h[127], 0);
        wrkFileHeader parsed{};
        wrkParseStockHeader(h, &parsed);
        EXPECT_STREQ(parsed.kind, c.kind);
        EXPECT_EQ(parsed.bodyDigit, c.body);
    }
}

TEST_F(WorkFileTest, StrictAndLenientHeaderChecks)
{
    char tile[128];
    wrkComposeStockHeader(kModeTileStock, 2, tile);
    struct Case {
        std::string bytes;
        int strict;
        long result;
        // -1 means the position is not checked; accepted headers expect 128, the first byte after
        // the header.
        long position; // where the check leaves the file
    };
    // A file long enough but without the grid layout gives 0, while one ending inside the header
    // is a format error. Under the strict check the kind Qor fails by its word in a NUL-padded
    // header, but as another body in the blank-padded one.
    const Case cases[] = {
        {gridHeader("Brenmo") + "ZP0001D", 1, 1, 128},
        {gridHeader("Kestal"), 1, 1, 128},
        {gridHeader("Dravik"), 1, kEngErrOtherBody, -1},
        {gridHeader("Qor"), 1, kWrkErrKindWord, -1},
        {gridHeader("Pelmor"), 1, kWrkErrKindWord, -1},
        {gridHeader("Qor"), 0, 1, 128},             // lenient: any kind word
        {std::string(tile, 128), 1, kEngErrOtherBody, -1},
        {std::string(tile, 128), 0, 0, -1},
        {"ZP0001D" + std::string(200, '\0'), 1, 0, -1}, // an old grid file without header
        {"", 1, kEngErrFormat, -1},
        {gridHeader("Brenmo").substr(0, 32), 1, kEngErrFormat, -1},
        {gridHeader("Brenmo").substr(0, 64), 1, kEngErrFormat, -1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::wstring path = writeFile(c.bytes, L"hdr-");
        std::FILE* f = std::fopen(platToUtf8(path).c_str(), "rb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(wrkCheckFileHeader(f, c.strict), c.result) << "case " << i;
        if (c.position >= 0) {
            EXPECT_EQ(std::ftell(f), c.position) << "case " << i;
        }
        std::fclose(f);
    }
}

TEST_F(WorkFileTest, StockFileHeaderRefusesOtherBodies)
{
    char tile[128];
    wrkComposeStockHeader(kModeTileStock, 2, tile);
    struct Case {
        std::string bytes;
        long result;
    };
    // Length counts before content: 100 bytes of a good header are a format error, 128 wrong bytes
    // are no work file. The last row overwrites WORK_FILE and one NUL, so the header stays 128
    // bytes long.
    const Case cases[] = {
        {std::string(tile, 128) + "body", 0},
        {stockHeader("WORK_FILE1") + "body", kEngErrOtherBody}, // a turning body
        {stockHeader("WORK_FILE") + "body", 0},                 // the legacy tile body
        {stockHeader("WORK_FILE3"), kEngErrOtherBody},
        {stockHeader("SOMETHING"), kEngErrOtherBody},
        {std::string(tile, 100), kEngErrFormat},               // truncated header
        {std::string(128, 'x'), kEngErrNotWorkFile},
        {gridHeader("Dravik").replace(96, 10, "WORK_FILE1"), kEngErrOtherBody},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(wrkCheckStockFileHeader(writeFile(cases[i].bytes, L"stk-").c_str(), kWrkBodyTile),
                  cases[i].result)
            << "case " << i;
    // This name is never written, so the open itself must fail.
    EXPECT_EQ(wrkCheckStockFileHeader((tempFolder_ + L"missing.wrk").c_str(), kWrkBodyTile), kEngErrOpen);
}

} // namespace
