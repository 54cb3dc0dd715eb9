// The IGES file layer: record lengths, delimiters, reals, sections and the checks that keep
// a broken or hostile file from crashing, hanging or allocating what it claims.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/engine_fixture.h"
#include "engine/work/iges_test_file.h"
#include "work/iges/iges_curves.h"
#include "work/iges/iges_reader.h"
#include "work/iges/iges_surfaces.h"

namespace {

// Samples every surface the walk hands over and counts the triangles.
struct CountingSink final : IgesSurfaceSink {
    IgesSampling sampling;
    long triangles = 0;
    CountingSink()
    {
        // Coarse steps are enough, because the tests that use this sink look only at whether
        // triangles come out and whether two counts agree.
        sampling.coarseSteps = 4;
        sampling.curveSteps = 24;
        sampling.emit = [this](const txpos*) { ++triangles; };
    }
    void surface(IgesReader& r, long pointer, const IgesEntry& e) override
    {
        igesSampleSurfaceEntry(r, sampling, pointer, e);
    }
    bool progress(IgesReader&) override { return false; }
};

class IgesReaderTest : public EngineTest {
protected:
    // Passes 1 and 2 over the bytes; the first failing code, or 0.
    long walk(const std::string& bytes, long* triangles = nullptr)
    {
        // The file is created once and then rewritten in place, so the test that walks one file
        // for each cut length does not leave a file behind for every one of them.
        if (path_.empty())
            path_ = writeFile("", L"igs-");
        // Opening for writing empties the file first, so a shorter text leaves no tail of the
        // longer one before it.
        std::FILE* f = std::fopen(platToUtf8(path_).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        const std::wstring& path = path_;
        CountingSink sink;
        IgesReader reader;
        reader.sink = &sink;
        // Both passes use the same reader and sink. A failing pass returns at once, and then
        // neither the triangle count nor surfaces_ is updated: they keep the values from before
        // the call.
        for (int pass = 1; pass <= 2; ++pass) {
            reader.pass = pass;
            if (const long r = igesWalkFile(reader, path.c_str(), 0.5); r != 0)
                return r;
        }
        if (triangles)
            *triangles = sink.triangles;
        surfaces_ = reader.surfaceTotal;
        return 0;
    }
    long surfaces_ = 0;
    std::wstring path_;
};

// A trimmed patch: 128 base (dependent), a 126 line in parameter space as its loop, 142, 144.
std::vector<IgesTestEntity> trimmedPatch()
{
    std::vector<IgesTestEntity> e;
    e.push_back(igesTestPatch(0, 0, 10, 10, 0, 0, 0, 0, true));                    // 1
    // The loop consists of five points in the parameter space of the patch, the last equal to the
    // first. From 0.1 to 0.9 on a 10 x 10 patch it keeps the square from 1 to 9.
    e.push_back(igesTestEntity(106, {1, 5, 0, 0.1, 0.1, 0.9, 0.1, 0.9, 0.9, 0.1, 0.9, 0.1, 0.1})); // 3
    e.push_back(igesTestEntity(142, {0, 1, 3, 0, 1}));                               // 5
    e.push_back(igesTestEntity(144, {1, 1, 0, 5}));                                  // 7
    return e;
}

TEST_F(IgesReaderTest, RecordLengthFollowsTheLineEnds)
{
    // A record has 80 columns, and the line end adds 0, 1 or 2 bytes. Files without line ends are
    // read too, so the length has to be found from the bytes.
    const struct {
        const char* lineEnd;
        long length;
    } cases[] = {{"", 80}, {"\n", 81}, {"\r\n", 82}};
    for (const auto& c : cases) {
        IgesReader reader;
        reader.path = writeFile(igesTestFile(trimmedPatch(), c.lineEnd), L"igs-");
        ASSERT_EQ(igesOpenFile(reader), 0) << c.length;
        EXPECT_EQ(reader.recordLength, c.length);
        long triangles = 0;
        EXPECT_EQ(walk(igesTestFile(trimmedPatch(), c.lineEnd), &triangles), 0);
        EXPECT_GT(triangles, 0) << c.length;
    }
}

TEST_F(IgesReaderTest, RealsTakeTheDExponentInTheCLocale)
{
    // The D exponent counts as E, and blanks around the number are accepted. Refused are a decimal
    // comma, text left over after the number, an empty field, and what strtod would take but a
    // coordinate must not be: nan, an overflow such as 1e999, and hexadecimal.
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"1.5D+02", true, 150},  {" 1.5d2 ", true, 150}, {"+2.", true, 2},      {"-.25E1", true, -2.5},
                 {"1,5", false, 0},       {"nan", false, 0},      {"1e999", false, 0},   {"", false, 0},
                 {"0x10", false, 0},      {"3.0D0D", false, 0}};
    for (const auto& c : cases) {
        double v = 0;
        EXPECT_EQ(igesParseReal(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

TEST_F(IgesReaderTest, DelimitersComeFromTheGlobalSection)
{
    // A delimiter is given as a counted string: in 1H//1H!/ the 1H takes one character, the slash,
    // the next slash already separates, and 1H! names the record delimiter. Empty fields mean the
    // defaults, comma and semicolon. A count other than 1, as in 9H, falls back to them as well.
    const struct {
        const char* record;
        const char* param;
        const char* rec;
    } cases[] = {{",,4Htest;", ",", ";"}, {"1H,,1H;,4Htest;", ",", ";"}, {"1H//1H!/4Htest!", "/", "!"},
                 {"1H//1H;/", "/", ";"}, {"9H,,", ",", ";"}};
    for (const auto& c : cases) {
        std::string param, rec;
        igesParseDelimiters(c.record, param, rec);
        EXPECT_EQ(param, c.param) << c.record;
        EXPECT_EQ(rec, c.rec) << c.record;
    }
    // a whole file split with other delimiters reads as the comma one does
    long commas = 0, slashes = 0;
    ASSERT_EQ(walk(igesTestFile(trimmedPatch()), &commas), 0);
    // The same entities with other delimiters have to give the same number of triangles, so a
    // value split at the wrong place would show as a different count or an error.
    ASSERT_EQ(walk(igesTestFile(trimmedPatch(), "\n", "1H//1H!/4Htest!", '/', '!'), &slashes), 0);
    EXPECT_GT(commas, 0);
    EXPECT_EQ(slashes, commas);
}

TEST_F(IgesReaderTest, DependentSurfacesCountButAreNotSampledAlone)
{
    long withTrim = 0;
    ASSERT_EQ(walk(igesTestFile(trimmedPatch()), &withTrim), 0);
    EXPECT_EQ(surfaces_, 2);
    // The base patch alone still counts as a surface but gives no triangles, because its dependent
    // mark leaves it to a parent, and there is none. The count starts at -1, so the 0 must come
    // from the walk.
    std::vector<IgesTestEntity> baseOnly{trimmedPatch()[0]};
    long alone = -1;
    ASSERT_EQ(walk(igesTestFile(baseOnly), &alone), 0);
    EXPECT_EQ(surfaces_, 1);
    EXPECT_EQ(alone, 0);
    long none = -1;
    ASSERT_EQ(walk(igesTestFile({igesTestEntity(110, {0, 0, 0, 1, 1, 1})}), &none), 0);
    EXPECT_EQ(surfaces_, 0);
    EXPECT_EQ(none, 0);
}

// Cut at any byte: -9003 with the path and tolerance as detail, or whole once only the
// terminate record (and the last line end) is lost.
TEST_F(IgesReaderTest, AFileCutAnywhereFailsWithAReadError)
{
    const std::string whole = igesTestFile(trimmedPatch(), "\n");
    // The terminate record starts with the section counts, and the first two of them form this
    // text. In the start section a line end follows the number instead, so the search finds the
    // terminate record.
    const size_t terminate = whole.rfind("S      1G");
    // At this cut the last parameter record still has its 80 columns and only its newline is gone,
    // so the file reads whole. One byte less damages the record and must fail.
    const size_t lastParamEnd = terminate - 1; // before its line end
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        msgRebuildFilteredList(kMsgShowAll);
        const long r = walk(whole.substr(0, cut));
        if (cut < lastParamEnd)
            ASSERT_EQ(r, kMsgFileUnreadable) << cut;
        else
            ASSERT_EQ(r, 0) << cut;
    }
    msgRebuildFilteredList(kMsgShowAll);
    walk(whole.substr(0, whole.size() / 2));
    ASSERT_NE(msgList()->last, nullptr);
    EXPECT_EQ(msgList()->last->msg.code, kMsgFileUnreadable);
    const std::wstring detail = msgList()->last->msg.detail;
    // The tolerance of 0.5 that walk passes is printed with six decimals.
    EXPECT_NE(detail.find(L" <0.500000>"), std::wstring::npos) << platToUtf8(detail);
    EXPECT_NE(detail.find(L"igs-"), std::wstring::npos);
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // If the text to replace is missing, the expectation fails. Otherwise the unchanged good file
    // would go into the table as if it were the broken one.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST_F(IgesReaderTest, BadInputGivesItsCode)
{
    const std::string good = igesTestFile(trimmedPatch());
    // The index is the position in trimmedPatch: 0 the patch, 1 the loop points, 2 the curve on
    // surface, 3 the trimmed surface. Each call starts from a fresh copy, so one case does not
    // affect the next.
    auto withParams = [](size_t index, std::vector<std::string> params) {
        std::vector<IgesTestEntity> e = trimmedPatch();
        e[index].params = std::move(params);
        return igesTestFile(e);
    };
    std::vector<IgesTestEntity> selfMatrix = trimmedPatch();
    // The fifth entity has directory number 9 and names itself as its parent matrix. The patch
    // uses it, so following the chain would not end without a check.
    selfMatrix.push_back(igesTestEntity(124, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}));
    selfMatrix.back().matrix = 9; // itself
    selfMatrix[0].matrix = 9;
    std::vector<IgesTestEntity> selfComposite = trimmedPatch();
    // A composite curve with one member, which is the composite itself. The curve on surface is
    // changed to use it as its loop, or the walk would not reach it.
    selfComposite.push_back(igesTestEntity(102, {1, 9}));
    selfComposite[2].params = igesNumbers({0, 1, 9, 0, 1});
    std::vector<IgesTestEntity> pastFile = trimmedPatch();
    pastFile[3].paramPointerOverride = 999;
    // Positions in the parameters of a 128 with two poles of degree 1 each way: 0 to 3 are the
    // upper indices and degrees, 4 to 8 the flags, 9 to 12 and 13 to 16 the knots, 17 to 20 the
    // weights, and the points start at 21. Flag 6 must be 0 for the weights to count.
    std::vector<std::string> zeroWeight = igesTestPatch(0, 0, 1, 1, 0, 0, 0, 0).params;
    zeroWeight[17] = "0";
    zeroWeight[6] = "0"; // rational
    std::vector<std::string> knotsDown = igesTestPatch(0, 0, 1, 1, 0, 0, 0, 0).params;
    // This makes the first knots 0, 2, 1, 1, which go down after the second.
    knotsDown[10] = "2";
    std::vector<std::string> nanPoint = igesTestPatch(0, 0, 1, 1, 0, 0, 0, 0).params;
    nanPoint[21] = "NaN";
    std::vector<std::string> hugeCount = igesTestPatch(0, 0, 1, 1, 0, 0, 0, 0).params;
    hugeCount[0] = "99999999";
    // An unknown section letter has a code of its own; the other cases give the general read
    // error. The huge counts have to be refused before memory is reserved or a loop runs for them.
    const struct {
        const char* name;
        std::string bytes;
        long code;
    } cases[] = {
        {"no parameter section", good.substr(0, good.find('P') - 1), kMsgFileUnreadable},
        {"unknown section letter", replaced(good, "G      1", "X      1"), kIgesErrSectionLetter},
        {"missing sections", igesTestRecord("only a start", 'S', 1, "\n"), kMsgFileUnreadable},
        {"base pointer 0", withParams(3, igesNumbers({0, 1, 0, 5})), kMsgFileUnreadable},
        {"loop pointer past the file", withParams(3, igesNumbers({1, 1, 0, 4001})), kMsgFileUnreadable},
        {"parameters past the file", igesTestFile(pastFile), kMsgFileUnreadable},
        {"self-referencing matrix", igesTestFile(selfMatrix), kMsgFileUnreadable},
        {"self-referencing composite", igesTestFile(selfComposite), kMsgFileUnreadable},
        {"zero weight", withParams(0, zeroWeight), kMsgFileUnreadable},
        {"knots going down", withParams(0, knotsDown), kMsgFileUnreadable},
        {"NaN", withParams(0, nanPoint), kMsgFileUnreadable},
        {"huge count", withParams(0, hugeCount), kMsgFileUnreadable},
        {"huge loop count", withParams(3, igesNumbers({1, 1, 2000000000, 5})), kMsgFileUnreadable},
        {"copious count beyond the file", withParams(1, igesNumbers({1, 500000, 0, 0.1})), kMsgFileUnreadable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(walk(c.bytes), c.code) << c.name;
}

TEST_F(IgesReaderTest, MatrixChainsComposeParentLast)
{
    // 124 at 3 moves by (1, 0, 0) and points to 124 at 5, which turns 90 degrees about z
    std::vector<IgesTestEntity> e{igesTestEntity(110, {1, 0, 0, 2, 0, 0}),
                                  igesTestEntity(124, {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0}),
                                  igesTestEntity(124, {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0})};
    e[1].matrix = 5;
    IgesReader reader;
    reader.path = writeFile(igesTestFile(e), L"igs-");
    ASSERT_EQ(igesOpenFile(reader), 0);
    // The point (1, 0, 0) is moved first, to (2, 0, 0), and then turned to (0, 2, 0). The opposite
    // order would give (1, 1, 0), so the expected values tell the two apart.
    const IgesMatrix m = igesComposeMatrix(reader, 3);
    ASSERT_EQ(reader.result, 0);
    double p[3] = {1, 0, 0};
    igesTransformPoint(m, p);
    EXPECT_NEAR(p[0], 0, 1e-12);
    EXPECT_NEAR(p[1], 2, 1e-12);

    // one link alone: its own values and the pointer to the next link
    IgesMatrix first;
    long parent = -1;
    ASSERT_TRUE(igesReadMatrix(reader, 3, first, parent));
    EXPECT_EQ(parent, 5);
    EXPECT_DOUBLE_EQ(first.t[0], 1);
    // This comes last because the failed read leaves its error code in the reader.
    EXPECT_FALSE(igesReadMatrix(reader, 1, first, parent)); // a line is no matrix
    EXPECT_EQ(reader.result, kMsgFileUnreadable);
}

TEST_F(IgesReaderTest, DirectoryFieldsComeWithoutBlanks)
{
    std::vector<IgesTestEntity> e{igesTestEntity(110, {0, 0, 0, 1, 0, 0}), igesTestEntity(104, {1, 1, 0, 0, 0, -1, 0, 1, 0, 0, 1})};
    e[1].form = 1;
    e[1].matrix = 1;
    IgesReader reader;
    reader.path = writeFile(igesTestFile(e), L"igs-");
    ASSERT_EQ(igesOpenFile(reader), 0);
    EXPECT_EQ(igesDirField(reader, 1), ""); // nothing read yet
    IgesEntry entry;
    ASSERT_TRUE(igesReadDirectory(reader, 3, entry));
    // An entry has 20 fields of 8 columns on two lines. Fields 10 and 20 are the sequence numbers
    // and lose their section letter: 3 and 4 for this entry. The type stands in 1 and 11, the
    // matrix in 7, the form in 15. Fields 0 and 21 do not exist and give an empty text.
    const struct {
        int field;
        const char* text;
    } cases[] = {{1, "104"}, {2, "2"}, {7, "1"}, {10, "3"}, {11, "104"}, {15, "1"}, {20, "4"}, {0, ""}, {21, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(igesDirField(reader, c.field), c.text) << "field " << c.field;
    EXPECT_EQ(entry.form, 1);
    EXPECT_EQ(entry.matrix, 1);
}

} // namespace

namespace {

// One fixed-column record: the data, padded to its columns, then the section letter and number.
std::string igesRecord(const std::string& data, long columns, const std::string& pointer, char section, long number)
{
    // The letter and 7 digits fill columns 73 to 80.
    char sequence[24];
    std::snprintf(sequence, sizeof sequence, "%c%7ld", section, number);
    // The columns and the pointer must make 72 together: 72 with an empty pointer, or 64 with the
    // 8 columns of the directory pointer in the parameter section. The data must not be longer
    // than its columns, because the pad count is unsigned.
    return data + std::string(static_cast<size_t>(columns) - data.size(), ' ') + pointer + sequence + "\n";
}

// A bilinear patch z = 5 + 0.1 x over 50 x 40 (entity 128) whose parameter data is cut into
// records at the given places: a value may end a record's data columns, or go on in the next.
std::string tiltedPlane(const std::vector<std::string>& parameterRecords)
{
    std::string file = igesRecord("hand-written tilted plane", 72, "", 'S', 1);
    file += igesRecord("1H,,1H;,4Htest;", 72, "", 'G', 1);
    file += igesRecord("     128       1       0       0       0       0       0       000000000", 72, "", 'D', 1);
    // The fourth field is the number of parameter records. Seven blanks in front make it 8 columns
    // wide as long as the count has one digit.
    file += igesRecord("     128       0       0" + std::to_string(parameterRecords.size()).insert(0, 8 - 1, ' ') +
                           "       0",
                       72, "", 'D', 2);
    long number = 0;
    // The number left after this loop is the count of parameter records, which the terminate
    // record repeats.
    for (const std::string& data : parameterRecords)
        file += igesRecord(data, 64, "       1", 'P', ++number);
    char terminate[80];
    std::snprintf(terminate, sizeof terminate, "S%7dG%7dD%7dP%7ld", 1, 1, 2, number);
    return file + igesRecord(terminate, 72, "", 'T', 1);
}

} // namespace

// A value that fills a record's data columns, or that a record's end cuts in two, is read
// whole: the lost value put a corner of the patch at the origin and dropped half its area.
TEST_F(IgesReaderTest, AValueAtTheEndOfARecordsDataIsReadWhole)
{
    // These are 62 characters, so adding 40 fills the 64 data columns exactly. The value is the y
    // of the third corner, (0, 40, 5); in the last case it is written as 40. and its point falls
    // into the second record.
    const std::string head = "128,1,1,1,1,0,0,1,0,0,0,0,1,1,0,0,1,1,1,1,1,1,0,0,5,50,0,10,0,";
    const struct {
        const char* what;
        std::vector<std::string> records;
    } cases[] = {
        {"each value within a record", {head, "40,5,50,40,10,0,1,0,1;"}},
        {"a value ends the data columns", {head + "40", ",5,50,40,10,0,1,0,1;"}},
        {"a value cut by the record's end", {head + "40", ".,5,50,40,10,0,1,0,1;"}},
    };
    for (const auto& c : cases) {
        // Keeps the precondition of igesRecord, before tiltedPlane pads the records.
        ASSERT_LE(c.records[0].size(), 64u) << c.what;
        struct AreaSink final : IgesSurfaceSink {
            IgesSampling sampling;
            double area = 0, maxY = 0;
            AreaSink()
            {
                sampling.coarseSteps = 4;
                sampling.curveSteps = 24;
                // The patch is a plane, so its triangles lie on it exactly and the area does not
                // depend on the number of steps. This allows the narrow limit of 1e-6 below.
                sampling.emit = [this](const txpos* p) {
                    const txpos a{p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z};
                    const txpos b{p[2].x - p[0].x, p[2].y - p[0].y, p[2].z - p[0].z};
                    area += 0.5 * std::hypot(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
                    for (int i = 0; i < 3; ++i)
                        maxY = std::max(maxY, p[i].y);
                };
            }
            void surface(IgesReader& r, long pointer, const IgesEntry& e) override
            {
                igesSampleSurfaceEntry(r, sampling, pointer, e);
            }
            bool progress(IgesReader&) override { return false; }
        } sink;
        const std::string bytes = tiltedPlane(c.records);
        const std::wstring path = writeFile(bytes, L"igs-");
        IgesReader reader;
        reader.sink = &sink;
        for (int pass = 1; pass <= 2; ++pass) {
            reader.pass = pass;
            ASSERT_EQ(igesWalkFile(reader, path.c_str(), 0.5), 0) << c.what << "\n" << bytes;
        }
        // by hand: 50 x 40 x sqrt(1 + 0.1^2)
        EXPECT_NEAR(sink.area, 2000 * std::sqrt(1.01), 1e-6) << c.what;
        // Checks the value at the cut directly: the far edge of the patch stands at y 40 only if
        // it was read whole.
        EXPECT_NEAR(sink.maxY, 40, 1e-9) << c.what;
    }
}
