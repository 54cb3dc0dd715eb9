// The add-in manager against add-ins built by the tests: which files of the folder count
// as add-ins, the entries and name slots, a conversion and a save exchange through a real
// library, and the refusals of unsafe or crashing libraries.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "automation/addin_manager.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class AddIns : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        folder_ = scratch_.path() / "addins";
        fs::create_directory(folder_);
        fs::permissions(folder_, fs::perms::owner_all);
        log_ = (scratch_.path() / "calls.txt").string();
        ::setenv("TX_TEST_ADDIN_LOG", log_.c_str(), 1);
        install(TX_TEST_ADDIN, "TxTestU.so");
        manager_.folder = platFromUtf8(folder_.string());
        manager_.editionText = L"QOR";
        manager_.editionWord = 0x10;
        manager_.warn = [this](const std::wstring& text) { warnings_.push_back(platToUtf8(text)); };
    }
    void TearDown() override { ::unsetenv("TX_TEST_ADDIN_LOG"); }

    void install(const char* built, const char* name, fs::perms perms = fs::perms::owner_all)
    {
        const fs::path to = folder_ / name;
        fs::copy_file(built, to, fs::copy_options::overwrite_existing);
        fs::permissions(to, perms);
    }
    std::string calls() const { return readBytes(platFromUtf8(log_)); }
    bool warned(const std::string& part) const
    {
        for (const std::string& w : warnings_)
            if (w.find(part) != std::string::npos)
                return true;
        return false;
    }

    const TempFolder scratch_{"addins-"};
    fs::path folder_;
    std::string log_;
    CTxAddInManager manager_;
    std::vector<std::string> warnings_;
};

TEST_F(AddIns, ScanTakesTheAddInsOfTheFolderOnly)
{
    install(TX_TEST_ADDIN, "TxConv64U.so");
    install(TX_TEST_ADDIN, "TxTestU.res.so");
    install(TX_TEST_ADDIN, "txlowerU.so");
    install(TX_TEST_ADDIN, "TxPlain.so");
    install(TX_CRASH_ADDIN, "TxCrashU.so");
    fs::create_directory(folder_ / "TxFolderU.so");
    manager_.SetAddInName(0x1, L"TXTESTU");
    manager_.SetAddInName(0x40, L"Gone");
    manager_.LoadAddIns();

    ASSERT_EQ(manager_.entries.size(), 3u);
    EXPECT_EQ(manager_.entries[0].name, L"TxTestU");
    EXPECT_EQ(manager_.entries[0].kind, 0x1u);
    EXPECT_EQ(manager_.entries[0].label, L"NC Load");
    EXPECT_EQ(manager_.entries[0].description, L"test NC converter");
    EXPECT_EQ(manager_.entries[1].kind, 0x40u);
    EXPECT_EQ(manager_.entries[1].label, L"MCH Load");
    EXPECT_EQ(manager_.entries[2].label, L"WRK Save");
    // the slot names the library in its own spelling; a slot naming no library is emptied
    EXPECT_EQ(manager_.entries[0].enabled, 1);
    EXPECT_EQ(manager_.entries[1].enabled, 0);
    EXPECT_EQ(manager_.entries[2].enabled, 0);
    EXPECT_EQ(manager_.GetAddInName(0x1), L"TxTestU");
    EXPECT_EQ(manager_.GetAddInName(0x41), L"TxTestU");
    EXPECT_EQ(manager_.GetAddInName(0x40), L"");
    EXPECT_EQ(manager_.kindMask, 0x1u);
    EXPECT_EQ(manager_.GetEnabledAddInName(0x41), L"TxTestU");
    EXPECT_TRUE(warned("cannot be loaded")) << "the crashing add-in was not refused";
    EXPECT_NE(calls().find("version 2025\nedition QOR\n"), std::string::npos) << calls();
}

TEST_F(AddIns, ConversionGivesTheProducedFilesInOrder)
{
    manager_.LoadAddIns();
    manager_.SetAddInName(0x1, L"TxTestU");
    manager_.ApplyNames();
    ASSERT_TRUE(manager_.LoadFile(0x1, L"/data/in.nc"));
    EXPECT_EQ(manager_.outputList, (std::vector<std::wstring>{L"/data/in.nc.1", L"/data/in.nc.2"}));
    EXPECT_NE(calls().find("load 1 /data/in.nc"), std::string::npos) << calls();
    EXPECT_FALSE(manager_.LoadFile(0x40, L"/data/in.mch")) << "no add-in is bound to the kind";

    EXPECT_TRUE(warned("add-in loaded: " + (folder_ / "TxTestU.so").string())) << "each load is logged";

    // a library of another ABI number, even one that starts with the same digit
    ::setenv("TX_TEST_ADDIN_COMPILER", "12", 1);
    EXPECT_FALSE(manager_.LoadFile(0x1, L"/data/in.nc"));
    ::unsetenv("TX_TEST_ADDIN_COMPILER");
    EXPECT_TRUE(warned("Failed Get AddIn Version\nAddIn:12 TARVEX:1"));
    EXPECT_TRUE(manager_.outputList.empty());

    manager_.editionWord = 99; // an edition the add-in does not serve
    EXPECT_FALSE(manager_.LoadFile(0x1, L"/data/in.nc"));
    EXPECT_TRUE(manager_.outputList.empty());
}

// The exchange answers the codes it knows (the work's positions, the current work
// coordinate), acknowledges them, and never claims the save.
TEST_F(AddIns, SaveExchangeAnswersAndLeavesTheSaveToTheProgram)
{
    manager_.SetAddInName(kAddInSaveWork, L"TxTestU");
    manager_.work.workPositions = [](long work, TxAddInPos* first, TxAddInPos* second) {
        *first = {1, 2, 3 + static_cast<double>(work)};
        *second = {0, 0, 90};
        return true;
    };
    // the work coordinate's further linear values (the last three) move its X, Y, Z
    manager_.work.currentWorkCoord = [](std::array<double, 9>& d) { d = {1, 2, 3, 4, 5, 6, 7, 8, 9}; };
    EXPECT_FALSE(manager_.SaveFile(L"/data/out.wrk", 4));
    EXPECT_NE(calls().find("save 512 /data/out.wrk\npos 1 1 1 2 7\npos 1 2 0 0 90\ndone 1\n"
                           "pos 2 1 8 10 12\npos 2 2 4 5 6\ndone 2\ndone 331777\n"
                           "done 331778\ndone 331779\ndone 331780\n"),
              std::string::npos)
        << calls();
    manager_.ShowAdvanced(0); // no entries: nothing
    manager_.LoadAddIns();
    manager_.ShowAdvanced(1);
    EXPECT_NE(calls().find("advanced 64"), std::string::npos);
}

// The stock edits of the exchange (anchor, colour, turn over, rotate or turn about Z) happen
// only in the editions they belong to; each is acknowledged either way.
TEST_F(AddIns, SaveExchangeEditsTheStockTheEditionAllows)
{
    manager_.SetAddInName(kAddInSaveWork, L"TxTestU");
    std::string edits;
    manager_.work.workEdit = [&](int16_t kind, long work, long value, const TxAddInPos& a, const TxAddInPos& b) {
        edits += std::to_string(kind) + " w" + std::to_string(work) + " v" + std::to_string(value) + " (" +
                 std::to_string(static_cast<int>(a.x)) + "," + std::to_string(static_cast<int>(a.y)) + ") (" +
                 std::to_string(static_cast<int>(b.x)) + "," + std::to_string(static_cast<int>(b.y)) + ")\n";
    };
    const struct {
        int32_t edition;
        const char* edits;
    } cases[] = {
        {0x10, "0 w4 v0 (1,1) (0,0)\n4 w4 v0 (0,0) (0,0)\n3 w4 v0 (4,1) (4,2)\n"}, // tile stock
        {0x01, "0 w4 v0 (1,1) (0,0)\n4 w4 v0 (0,0) (0,0)\n1 w4 v0 (0,0) (0,0)\n"}, // 3-axis grid
        {0x08, "4 w4 v0 (0,0) (0,0)\n2 w4 v0 (0,0) (0,0)\n"},                      // turning
    };
    for (const auto& c : cases) {
        manager_.editionWord = c.edition;
        edits.clear();
        EXPECT_FALSE(manager_.SaveFile(L"/data/out.wrk", 4));
        EXPECT_EQ(edits, c.edits) << c.edition;
    }
}

// Libraries and folders that others can write are refused with a message, and so is a
// missing one; the manager goes on without them.
TEST_F(AddIns, UnsafeOrMissingLibrariesAreRefused)
{
    manager_.SetAddInName(0x1, L"TxTestU");
    const struct {
        const char* what;
        fs::perms file, folder;
        const char* message;
    } cases[] = {
        {"world-writable copy", fs::perms::owner_all | fs::perms::others_write, fs::perms::owner_all,
         "writable by group or others"},
        {"group-writable copy", fs::perms::owner_all | fs::perms::group_write, fs::perms::owner_all,
         "writable by group or others"},
        {"world-writable folder", fs::perms::owner_all, fs::perms::owner_all | fs::perms::others_all,
         "add-in folder refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        warnings_.clear();
        fs::permissions(folder_ / "TxTestU.so", c.file);
        fs::permissions(folder_, c.folder);
        EXPECT_FALSE(manager_.LoadFile(0x1, L"/data/in.nc"));
        EXPECT_TRUE(warned(c.message));
    }
    fs::permissions(folder_, fs::perms::owner_all);
    fs::permissions(folder_ / "TxTestU.so", fs::perms::owner_all);
    EXPECT_TRUE(manager_.LoadFile(0x1, L"/data/in.nc"));

    fs::remove(folder_ / "TxTestU.so");
    fs::create_symlink(TX_TEST_ADDIN, folder_ / "TxTestU.so");
    EXPECT_FALSE(manager_.LoadFile(0x1, L"/data/in.nc"));
    EXPECT_TRUE(warned("not a plain file"));
    fs::remove(folder_ / "TxTestU.so");
    EXPECT_FALSE(manager_.LoadFile(0x1, L"/data/in.nc"));
    EXPECT_TRUE(warned("add-in missing"));
    // (another name: the loader keeps a library it has seen under its path)
    std::ofstream(folder_ / "TxJunkU.so") << "not a shared object";
    fs::permissions(folder_ / "TxJunkU.so", fs::perms::owner_all);
    manager_.SetAddInName(0x1, L"TxJunkU");
    EXPECT_FALSE(manager_.LoadFile(0x1, L"/data/in.nc"));
    EXPECT_TRUE(warned("cannot be loaded"));
}

TEST_F(AddIns, EntriesLabelsAndSlotsFollowTheKindBits)
{
    EXPECT_EQ(manager_.AddEntry(0x1000, L"X", L""), 0);
    EXPECT_EQ(manager_.AddEntry(0x0, L"X", L""), 0);
    EXPECT_EQ(manager_.AddEntry(0x800, L"X", L"d"), 1);
    EXPECT_EQ(manager_.entries.back().label, L"DXF Save");
    EXPECT_EQ(CTxAddInManager::KindLabel(0x30), L"BAT Load");
    EXPECT_EQ(CTxAddInManager::KindLabel(0), L"");
    manager_.SetAddInName(0, L"ignored");
    manager_.SetAddInName(0x208, L"Saver");
    EXPECT_EQ(manager_.GetAddInName(0x8), L"Saver");
    EXPECT_EQ(manager_.GetAddInName(0x200), L"");

    manager_.folder.clear();
    EXPECT_FALSE(manager_.LoadFile(0x1, L"/data/in.nc"));
}

// The folder the settings name is taken only when it is absolute, exists and nobody but the
// user can put a library into it; each refusal is reported.
TEST_F(AddIns, FolderCheckRefusesFoldersOthersControl)
{
    const std::wstring folder = platFromUtf8(folder_.string());
    const struct {
        const char* what;
        std::wstring path;
        fs::perms perms;
        const char* message; // empty: accepted
    } cases[] = {
        {"private folder", folder, fs::perms::owner_all, ""},
        {"readable by all", folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_exec, ""},
        {"writable by others", folder, fs::perms::owner_all | fs::perms::others_write, "writable by group or others"},
        {"writable by the group", folder, fs::perms::owner_all | fs::perms::group_write, "writable by group or others"},
        {"relative", L"addins", fs::perms::owner_all, "not an absolute path"},
        {"empty", L"", fs::perms::owner_all, "not an absolute path"},
        {"missing", folder + L"/missing", fs::perms::owner_all, "40092"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        warnings_.clear();
        fs::permissions(folder_, c.perms);
        EXPECT_EQ(CheckAddInFolder(c.path, manager_.warn), *c.message == 0);
        if (*c.message)
            EXPECT_TRUE(warned(c.message));
        else
            EXPECT_TRUE(warnings_.empty());
    }
    fs::permissions(folder_, fs::perms::owner_all);
}

} // namespace
