// Tool and holder libraries: library lines read into definitions, the library file loaded
// and saved in file order, and its bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "support/scratch_folder.h"
#include "txl_formulas.h"
#include "txl_attach.h"
#include "txl_library.h"

namespace {

struct ToolLineCase {
    const wchar_t* line;
    std::function<void(const tagToolData&)> check;
};

// Zero or unreadable sizes fall back to defaults, so FLAT 0 0 0 becomes 10, 10, 1. MILL is read as
// the flat kind. A drill keeps its point angle in slot 10, and slot 2 is calculated from it. For
// USERDEFTOOL the largest x of 5 gives diameter 10 and the largest z the length 20. A turning tool
// has two groups of numbers, before and after its side letter, each with its own count.
const ToolLineCase kToolLines[] = {
    {L"/T FLAT 0 0 0",
     [](const tagToolData& d) {
         EXPECT_EQ(d.kind, kToolFlat);
         EXPECT_DOUBLE_EQ(d.values[0], 10);
         EXPECT_DOUBLE_EQ(d.values[1], 10);
         EXPECT_DOUBLE_EQ(d.values[2], 1);
     }},
    {L"/T MILL 6 20 8",
     [](const tagToolData& d) {
         EXPECT_EQ(d.kind, kToolFlat);
         EXPECT_DOUBLE_EQ(d.values[2], 8);
     }},
    {L"/T FLAT abc 1e x # text",
     [](const tagToolData& d) {
         EXPECT_DOUBLE_EQ(d.values[0], 10);
         EXPECT_STREQ(d.comment, L"text");
     }},
    {L"/T DRILL 8 50 118",
     [](const tagToolData& d) {
         EXPECT_DOUBLE_EQ(d.values[10], 118);
         EXPECT_DOUBLE_EQ(d.values[2], txlGetDrillEdgeLen(118, 8, 50));
     }},
    {L"/T USERDEFTOOL 15 X5Z0 X5Z10 R1 X2Z20",
     [](const tagToolData& d) {
         EXPECT_DOUBLE_EQ(d.values[0], 10);
         EXPECT_DOUBLE_EQ(d.values[1], 20);
         EXPECT_DOUBLE_EQ(d.values[3], 10);
         EXPECT_DOUBLE_EQ(d.values[9], 1);
     }},
    {L"/T TAPERED 10 50 10 2 90 30", [](const tagToolData& d) { EXPECT_EQ(d.bad, 1); }},
    {L"/T FLAT 10 50 5 B #rough",
     [](const tagToolData& d) {
         EXPECT_EQ(d.flagB, 1);
         EXPECT_STREQ(d.comment, L"rough");
     }},
    {L"/T FACEMILL 80 50 10", [](const tagToolData& d) { EXPECT_EQ(d.kind, kToolFaceMill); }},
    {L"/T CHAMFER 20 50 8", [](const tagToolData& d) { EXPECT_EQ(d.kind, kToolChamfer); }},
    {L"/T RIGHTBITE OUTERCUT 2 10 3 R 1",
     [](const tagToolData& d) {
         EXPECT_EQ(d.hand, kHandRight);
         EXPECT_EQ(d.biteSub, 2);
         EXPECT_EQ(d.biteParamCount, 2);
         EXPECT_EQ(d.biteSideLetter, L'R');
         EXPECT_EQ(d.biteParam2Count, 1);
     }},
};

TEST(LibraryLines, ToolLinesBecomeDefinitions)
{
    for (const ToolLineCase& c : kToolLines) {
        SCOPED_TRACE(platToUtf8(c.line));
        // The reader takes a writable buffer, so each line is copied out of the constant table
        // first.
        std::wstring text = c.line;
        tagToolData* d = new tagToolData{};
        // Even the tapered tool with unusable sizes returns kTxlOk; only its bad flag tells it
        // apart.
        ASSERT_EQ(txlReadLibraryToolLine(text.data(), d), kTxlOk);
        c.check(*d);
        // Releases the definition itself along with its contents, which is why it is created with
        // new.
        txlFreeToolData(d);
    }
}

// An unknown kind is an error for tools and holders alike, and for a holder the bad flag is set
// too. The same definitions are used again for the next line.
TEST(LibraryLines, BadToolAndHolderLines)
{
    tagToolData* d = new tagToolData{};
    std::wstring unknown = L"/T NOSUCH 1 2 3";
    EXPECT_EQ(txlReadLibraryToolLine(unknown.data(), d), kTxlErrArgument);
    std::wstring many = L"/T LEFTBITE OUTERCUT 0";
    // Sixty numbers are more than the definition has slots for; the surplus is dropped without an
    // error and the count stops at kTxlBiteSlots.
    for (int i = 0; i < 60; ++i)
        many += L" 1";
    EXPECT_EQ(txlReadLibraryToolLine(many.data(), d), kTxlOk);
    EXPECT_EQ(d->biteParamCount, kTxlBiteSlots);
    txlFreeToolData(d);

    tagHolderData* h = new tagHolderData{};
    std::wstring step = L"/H STEP_HOLDER 40 30 60 20";
    ASSERT_EQ(txlReadLibraryHolderLine(step.data(), h), kTxlOk);
    EXPECT_DOUBLE_EQ(h->maxDia, 60);
    // The two section lengths add up: 30 + 20 = 50.
    EXPECT_DOUBLE_EQ(h->length, 50);
    std::wstring bad = L"/H ODD_HOLDER 1 2";
    EXPECT_EQ(txlReadLibraryHolderLine(bad.data(), h), kTxlErrArgument);
    EXPECT_EQ(h->bad, 1);
    txlFreeHolderData(h);
}

TEST(LibraryLines, ToolParametersAreCopiedForKindsWithValues)
{
    tagToolData d{};
    const double values[3] = {10, 50, 5};
    // kToolMill is refused although library lines may say MILL, since those lines are stored as
    // kToolFlat. Nothing is allocated on refusal.
    EXPECT_EQ(txlSetToolParam(&d, kToolMill, values, 3), kTxlErrArgument);
    EXPECT_EQ(d.values, nullptr);
    ASSERT_EQ(txlSetToolParam(&d, kToolFlat, values, 3), kTxlOk);
    // A second call must overwrite the existing array in place. The kind passed in only decides
    // whether values are accepted and isn't stored, so a caller has to set kind itself.
    double* kept = d.values;
    const double other[3] = {1, 2, 3};
    ASSERT_EQ(txlSetToolParam(&d, kToolBall, other, 3), kTxlOk);
    EXPECT_EQ(d.values, kept);
    EXPECT_DOUBLE_EQ(d.values[2], 3);
    EXPECT_EQ(d.kind, 0);
    delete[] d.values;
}

class LibraryFile : public ::testing::Test {
protected:
    std::wstring Write(const std::string& name, const std::string& text) const
    {
        const std::wstring path = folder_.file(platFromUtf8(name));
        writeBytes(path, text);
        return path;
    }
    const TempFolder folder_{"txl-lib-"};
};

// Entries are numbered from 1 in file order. The unreadable NOSUCH line still takes number 2, so
// the numbers after it match the file, but it has no definition and isn't written on saving: BALL
// follows FLAT directly.
TEST_F(LibraryFile, LoadSaveAndSaveAgainKeepTheFileOrder)
{
    const std::wstring source = Write("tools.lib", "/T FLAT 10 50 5 B #first\r\n/H STD_HOLDER 40 60\r\n"
                                                   "/T NOSUCH 1\r\n/T BALL 6 40 10\r\n/T DRILL 8 50 118\r\n"
                                                   "/T LEFTBITE OUTERCUT 3 95 20 10 25 30 40 S 12.7 0.8\r\n");
    tagLibrary* library = txlCreateLibrary(kTxlLibraryTools);
    ASSERT_EQ(txlLoadLibrary(library, source.c_str()), kTxlOk);
    EXPECT_EQ(txlGetLibraryDataCnt(library), 5); // the holder line is not a tool
    ASSERT_NE(txlGetLibraryList(library, 1), nullptr);
    EXPECT_EQ(txlGetLibraryList(library, 1)->toolData->kind, kToolFlat);
    EXPECT_EQ(txlGetLibraryList(library, 2)->toolData, nullptr); // unreadable: kept without definition
    const std::wstring once = folder_.file(L"once.lib"), twice = folder_.file(L"twice.lib");
    EXPECT_EQ(txlSaveLibrary(library, once.c_str()), kTxlOk);
    // Saving twice proves that writing doesn't change the library or its order.
    EXPECT_EQ(txlSaveLibrary(library, twice.c_str()), kTxlOk);
    const std::string written = readBytes(once);
    EXPECT_EQ(written, readBytes(twice));
    // With a start position of 0, rfind returns 0 only if the text begins with these lines.
    EXPECT_EQ(written.rfind("/T FLAT  10.0000 50.0000 5.0000 B #first\r\n/T BALL  6.0000 40.0000 10.0000\r\n", 0), 0u)
        << written;
    // The point angle has six decimals where the other sizes have four. The calculated edge length
    // isn't written, because it can be worked out again from the angle.
    EXPECT_NE(written.find("/T DRILL  8.0000 50.0000 118.000000\r\n"), std::string::npos) << written;
    ASSERT_EQ(txlLoadLibrary(library, once.c_str()), kTxlOk);
    const std::wstring again = folder_.file(L"again.lib");
    EXPECT_EQ(txlSaveLibrary(library, again.c_str()), kTxlOk);
    EXPECT_EQ(readBytes(again), written);
    txlDestroyLibrary(library);
}

// The tool line is passed over, leaving three holders. In a profile each point is written as one
// joined X and Z word, and a radius stays between the two points where it was read. The blank
// after # is dropped.
TEST_F(LibraryFile, HolderLibraryRoundTrip)
{
    const std::wstring source = Write("holders.lib", "/H STD_HOLDER 40 60 # collet\n/H TSTEP_HOLDER 20 30 40 50 60\n"
                                                     "/H USER_HOLDER X10Z0 X10Z20 R2 X30Z40\n/T FLAT 1 2 3\n");
    tagLibrary* library = txlCreateLibrary(kTxlLibraryHolders);
    ASSERT_EQ(txlLoadLibrary(library, source.c_str()), kTxlOk);
    EXPECT_EQ(txlGetLibraryDataCnt(library), 3);
    const std::wstring once = folder_.file(L"once.lib");
    ASSERT_EQ(txlSaveLibrary(library, once.c_str()), kTxlOk);
    EXPECT_EQ(readBytes(once), "/H STD_HOLDER  40.0000 60.0000 #collet\r\n"
                               "/H TSTEP_HOLDER  20.0000 30.0000 40.0000 50.0000 60.0000\r\n"
                               "/H USER_HOLDER   X10.0000Z0.0000 X10.0000Z20.0000 R2.0000 X30.0000Z40.0000\r\n");
    txlDestroyLibrary(library);
}

// Relative paths are taken from the library's own folder on loading and written relative again,
// subfolder included. The two entries without a definition keep their numbers 2 and 3 in memory
// but are left out of the saved file, so after a reload the STEP head moves up from 4 to 2.
TEST_F(LibraryFile, AttachmentLibraryKeepsOptionsAndPathsBesideItself)
{
    const std::wstring source = Write("heads.lib", "/A IDX_STL 1 2 3 0 0 1 \"sub/head.stl\" \"right angle\"\n"
                                                   "< FIX_STL fixed.stl\n< C_PHASE 30\n"
                                                   "/A IDX_NOTDEFTYPE\n"
                                                   "/A NOSUCH 1 2\n"
                                                   "/T FLAT 1 2 3\n"
                                                   "/A ATT_STD_STEP part.step >15 box\n< STEP_OPTION 0.01 20\n");
    tagLibrary* library = txlCreateLibrary(kTxlLibraryAttachments);
    ASSERT_EQ(txlLoadLibrary(library, source.c_str()), kTxlOk);
    EXPECT_EQ(txlGetLibraryDataCnt(library), 4);
    const tagLibList* head = txlGetLibraryList(library, 1);
    ASSERT_NE(head, nullptr);
    ASSERT_NE(head->attachParam, nullptr);
    EXPECT_EQ(head->attachParam->kind, kAttachIdxStl);
    EXPECT_EQ(std::wstring(head->attachParam->paths[0]), folder_.file(L"sub/head.stl"));
    EXPECT_EQ(std::wstring(head->attachParam->paths[2]), folder_.file(L"fixed.stl"));
    EXPECT_DOUBLE_EQ(head->attachParam->params[6], 30);
    EXPECT_STREQ(head->attachParam->name, L"right angle");
    EXPECT_EQ(txlGetLibraryList(library, 2)->attachParam, nullptr); // not defined
    EXPECT_EQ(txlGetLibraryList(library, 3)->attachParam, nullptr); // unknown kind
    const tagAttachParam* step = txlGetLibraryList(library, 4)->attachParam;
    ASSERT_NE(step, nullptr);
    // 20 degrees becomes about 0.349 radians in memory and is written back as 20.0000.
    EXPECT_NEAR(step->angTol[0], 20 * 3.141592653589793 / 180, 1e-12);

    const std::wstring once = folder_.file(L"once.lib"), twice = folder_.file(L"twice.lib");
    EXPECT_EQ(txlSaveLibrary(library, once.c_str()), kTxlOk);
    const std::string written = readBytes(once);
    EXPECT_EQ(written, "/A IDX_STL 1.0000 2.0000 3.0000 0.0000 0.0000 1.0000 \"sub/head.stl\" \"right angle\" \r\n"
                       "<  FIX_STL \"fixed.stl\"\r\n<    C_PHASE 30.0000\r\n"
                       "/A ATT_STD_STEP \"part.step\" >15.0000 box \r\n<    STEP_OPTION 0.0100 20.0000\r\n");
    // Loading into the same library replaces its entries; if they were added instead, the second
    // file would hold every head twice.
    ASSERT_EQ(txlLoadLibrary(library, once.c_str()), kTxlOk);
    EXPECT_EQ(txlSaveLibrary(library, twice.c_str()), kTxlOk);
    EXPECT_EQ(readBytes(twice), written);
    txlDestroyLibrary(library);
}

// One entry too many makes the load return an error, yet the library stays usable with the first
// 9999. A caller that treats every error as an empty library would lose them.
TEST_F(LibraryFile, TooManyEntriesKeepTheFirst9999)
{
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "/T FLAT 10 50 5\n";
    const std::wstring path = Write("big.lib", text);
    tagLibrary* library = txlCreateLibrary(kTxlLibraryTools);
    EXPECT_EQ(txlLoadLibrary(library, path.c_str()), kTxlErrTooManyEntries);
    EXPECT_EQ(txlGetLibraryDataCnt(library), 9999);
    txlDestroyLibrary(library);
}

TEST_F(LibraryFile, BadFilesAndArguments)
{
    tagLibrary* library = txlCreateLibrary(kTxlLibraryTools);
    // A file that can't be opened has its own code, apart from the one for bad arguments.
    EXPECT_EQ(txlLoadLibrary(library, folder_.file(L"none.lib").c_str()), kTxlErrOpen);
    EXPECT_EQ(txlLoadLibrary(library, nullptr), kTxlErrArgument);
    EXPECT_EQ(txlLoadLibrary(nullptr, L"x"), kTxlErrArgument);
    EXPECT_EQ(txlSaveLibrary(library, L""), kTxlErrArgument);
    EXPECT_EQ(txlCreateLibrary(4), nullptr);
    // an overlong line is cut, not overrun
    const std::wstring longLine = Write("long.lib", "/T FLAT 10 50 5 #" + std::string(10000, 'x') + "\n");
    EXPECT_EQ(txlLoadLibrary(library, longLine.c_str()), kTxlOk);
    EXPECT_EQ(txlGetLibraryDataCnt(library), 1);
    // Only entry 1 exists here, so 7 is an error. The attachment list behaves differently:
    // deleting an absent number there succeeds.
    EXPECT_EQ(txlDeleteLibraryList(library, 7), kTxlErrArgument);
    EXPECT_EQ(txlDeleteLibraryList(library, 1), kTxlOk);
    EXPECT_EQ(txlGetLibraryDataCnt(library), 0);
    txlDestroyLibrary(library);
}

} // namespace
