// The assembly records after a grid work file's cells: their byte layout, the list order
// they load and save in, and records no engine writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/message_list.h"
#include "plat_text.h"
#include "support/scratch_folder.h"
#include "work/assembly_list.h"

namespace {

// Checks the stored form of assembly items by sending them through the serialiser, the parser and
// the list that the engine keeps. Most tests make an item with namedItem, turn it into a record,
// put records into a temporary file and read that file back, then compare the texts left in the
// list. Records that no item can produce are made by patching bytes of a good one. The list is
// shared by all the tests, so the fixture resets it after each.
AssemblyItem namedItem(const char* text, int32_t shape = kAssemblyShapeBox)
{
    AssemblyItem item;
    item.shape = shape;
    item.kind = kAssemblyJigPart;
    item.sizes = {10, 20, 30};
    item.position = {-1.5, 2.5, 3.5};
    item.rotation = 90;
    std::strncpy(item.text.data(), text, item.text.size() - 1);
    item.cellBox = {1, 2, 3, 4};
    return item;
}

// A null item becomes a readable text, so a gap in the list shows up as a mismatch instead of a
// crash.
std::string textOf(const AssemblyItem* item) { return item ? item->text.data() : "(none)"; }

class AssemblyList : public ::testing::Test {
protected:
    // The list lives outside the fixture. Without the reset, StandardStockKeepsTheList could find
    // items of an earlier test beside its own "kept".
    void TearDown() override { wrkResetAssemblyList(nullptr); }
    // A file holding the records one after the other.
    std::FILE* fileOf(const std::vector<AssemblyRecord>& records)
    {
        std::FILE* f = std::tmpfile();
        for (const AssemblyRecord& r : records)
            std::fwrite(r.data(), 1, r.size(), f);
        // The caller gets the file open at its first record and has to close it, which also
        // deletes it.
        std::rewind(f);
        return f;
    }
    std::vector<std::string> listTexts()
    {
        std::vector<std::string> out;
        for (size_t i = 0; i < wrkAssemblyCount(); ++i)
            out.push_back(textOf(wrkAssemblyItemAt(i)));
        return out;
    }
};

TEST_F(AssemblyList, RecordFieldsSitAtTheirOffsets)
{
    const AssemblyItem item = namedItem("jig");
    const AssemblyRecord r = wrkSerialiseAssemblyItem(item);
    int32_t shape = 0;
    double sizeY = 0, rotation = 0;
    // The -1 starts differ from the expected 0, so the checks pass only if the record really holds
    // zeros there.
    int32_t x1 = 0, link = -1, facets = -1;
    std::memcpy(&link, r.data(), 4);
    std::memcpy(&shape, r.data() + 4, 4);
    std::memcpy(&sizeY, r.data() + 24, 8);
    std::memcpy(&rotation, r.data() + 64, 8);
    // The four cellBox integers follow the 64 text bytes at 332, so they start at 396 and the
    // third, 3, lies at 396 + 8 = 404.
    std::memcpy(&x1, r.data() + 404, 4);
    std::memcpy(&facets, r.data() + 412, 4);
    EXPECT_EQ(link, 0);
    EXPECT_EQ(facets, 0);
    EXPECT_EQ(shape, kAssemblyShapeBox);
    EXPECT_EQ(r[8], kAssemblyJigPart);
    EXPECT_EQ(sizeY, 20);
    EXPECT_EQ(rotation, 90);
    EXPECT_EQ(x1, 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(r.data() + 332), "jig");
    AssemblyItem back;
    ASSERT_EQ(wrkParseAssemblyItem(r, &back), 0);
    // Comparing whole records covers the fields not checked one by one. It can't notice a field
    // misplaced alike in both directions, which is why the offsets are checked above.
    EXPECT_EQ(wrkSerialiseAssemblyItem(back), r);
}

// An STL model's scale sits in the four bytes older engines left 0: an unscaled item's record
// stays as it was, and a record without a scale reads as scale 1.
TEST_F(AssemblyList, TheModelScaleKeepsOlderRecordsAsTheyWere)
{
    const struct {
        double scale;
        // Scale 1 and the unusable scales 0, -3 and NaN are all stored as 0 and read back as 1.
        // 2.5 is exact as a float, so it can be compared without a tolerance.
        float stored; // at offset 12
        double readBack;
    } cases[] = {{1, 0, 1}, {2.5, 2.5f, 2.5}, {0, 0, 1}, {-3, 0, 1}, {NAN, 0, 1}};
    for (const auto& c : cases) {
        AssemblyItem item = namedItem("model", kAssemblyShapeCad);
        item.scale = c.scale;
        const AssemblyRecord r = wrkSerialiseAssemblyItem(item);
        float stored = -1;
        std::memcpy(&stored, r.data() + 12, 4);
        EXPECT_EQ(stored, c.stored) << c.scale;
        AssemblyItem back;
        ASSERT_EQ(wrkParseAssemblyItem(r, &back), 0) << c.scale;
        EXPECT_EQ(back.scale, c.readBack) << c.scale;
    }
}

TEST_F(AssemblyList, ThreeRecordsLoadAndSaveInReverse)
{
    std::FILE* in = fileOf({wrkSerialiseAssemblyItem(namedItem("first")), wrkSerialiseAssemblyItem(namedItem("second")),
                            wrkSerialiseAssemblyItem(namedItem("third"))});
    ASSERT_EQ(wrkReadAssemblyRecords(in, L"/w/base.wrk"), 0);
    std::fclose(in);
    // Reading reverses the file's order, while writing follows the list from its front. One load
    // and save therefore turns the file round, and a second would restore it.
    EXPECT_EQ(listTexts(), (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_EQ(wrkAssemblyBasePath(), L"/w/base.wrk");

    std::FILE* out = std::tmpfile();
    ASSERT_EQ(wrkWriteAssemblyRecords(out), 0);
    std::rewind(out);
    std::vector<std::string> saved;
    AssemblyRecord r{};
    while (std::fread(r.data(), 1, r.size(), out) == r.size()) {
        AssemblyItem item;
        ASSERT_EQ(wrkParseAssemblyItem(r, &item), 0);
        saved.push_back(item.text.data());
    }
    std::fclose(out);
    EXPECT_EQ(saved, (std::vector<std::string>{"third", "second", "first"}));
}

TEST_F(AssemblyList, RecordsNoEngineWritesStopTheReading)
{
    // Exactly one field of an otherwise good record is changed, so the refusal can only come from
    // that field.
    const auto broken = [](auto change) {
        AssemblyRecord r = wrkSerialiseAssemblyItem(namedItem("bad"));
        change(r);
        return r;
    };
    const double nan = std::nan(""), inf = INFINITY;
    const struct {
        const char* name;
        AssemblyRecord record;
    } cases[] = {
        {"unknown shape", broken([](AssemblyRecord& r) { r[4] = 7; })},
        {"kind 0", broken([](AssemblyRecord& r) { r[8] = 0; })},
        {"NaN size", broken([&](AssemblyRecord& r) { std::memcpy(r.data() + 16, &nan, 8); })},
        {"infinite position", broken([&](AssemblyRecord& r) { std::memcpy(r.data() + 48, &inf, 8); })},
        {"infinite rotation", broken([&](AssemblyRecord& r) { std::memcpy(r.data() + 64, &inf, 8); })},
        {"negative scale", broken([](AssemblyRecord& r) {
             // Patched in as bytes because the serialiser stores 0 for a negative scale, so no
             // item could yield this record.
             const float scale = -2;
             std::memcpy(r.data() + 12, &scale, 4);
         })},
        {"NaN scale", broken([](AssemblyRecord& r) {
             const float scale = NAN;
             std::memcpy(r.data() + 12, &scale, 4);
         })},
        {"unterminated path", broken([](AssemblyRecord& r) { std::memset(r.data() + 72, 'a', 260); })},
        {"unterminated text", broken([](AssemblyRecord& r) { std::memset(r.data() + 332, 'a', 64); })},
    };
    for (const auto& c : cases) {
        std::FILE* in = fileOf({wrkSerialiseAssemblyItem(namedItem("good")), c.record,
                                wrkSerialiseAssemblyItem(namedItem("after"))});
        EXPECT_EQ(wrkReadAssemblyRecords(in, L"/w/base.wrk"), kEngErrFormat) << c.name;
        std::fclose(in);
        // The record before the bad one stays and the one after is not reached. A single "good" in
        // every round also shows that each read replaces the previous list.
        EXPECT_EQ(listTexts(), std::vector<std::string>{"good"}) << c.name;
    }
    // a short tail is the end of the records, not a record
    std::FILE* in = fileOf({wrkSerialiseAssemblyItem(namedItem("only"))});
    // fileOf leaves the position at the start, where the three bytes would overwrite the record
    // instead of following it.
    std::fseek(in, 0, SEEK_END);
    std::fwrite("xyz", 1, 3, in);
    std::rewind(in);
    EXPECT_EQ(wrkReadAssemblyRecords(in, L"/w/base.wrk"), 0);
    std::fclose(in);
    EXPECT_EQ(listTexts(), std::vector<std::string>{"only"});
}

TEST_F(AssemblyList, CadItemsNeedTheirFile)
{
    TempFolder folder{"assembly-"};
    const std::wstring model = folder.file(L"model.stl");
    // The model is left empty: reading the records needs the file to exist, not to hold any
    // facets.
    std::FILE* stl = std::fopen(platToUtf8(model).c_str(), "wb");
    ASSERT_NE(stl, nullptr);
    std::fclose(stl);
    AssemblyItem present = namedItem("cad", kAssemblyShapeCad);
    std::strncpy(present.path.data(), platToUtf8(model).c_str(), present.path.size() - 1);
    AssemblyItem missing = present;
    // strncpy fills the rest of the array with zeros, so nothing of the longer model.stl path
    // remains behind the new one.
    std::strncpy(missing.path.data(), platToUtf8(folder.file(L"gone.stl")).c_str(), missing.path.size() - 1);
    std::FILE* in = fileOf({wrkSerialiseAssemblyItem(present), wrkSerialiseAssemblyItem(missing)});
    EXPECT_EQ(wrkReadAssemblyRecords(in, L"/w/base.wrk"), kEngErrNoFile);
    std::fclose(in);
    // The item read before the missing model stays in the list despite the error.
    EXPECT_EQ(wrkAssemblyCount(), 1u);
}

TEST_F(AssemblyList, StandardStockKeepsTheList)
{
    ASSERT_EQ(wrkAddAssemblyRecord(namedItem("kept")), 0);
    std::FILE* in = fileOf({wrkSerialiseAssemblyItem(namedItem("other"))});
    // With this standard stock path the read succeeds but neither clears the list nor takes
    // "other" from the file.
    EXPECT_EQ(wrkReadAssemblyRecords(in, L"/w/_tx$stdstock__box.wrk"), 0);
    std::fclose(in);
    EXPECT_EQ(listTexts(), std::vector<std::string>{"kept"});
}

} // namespace
