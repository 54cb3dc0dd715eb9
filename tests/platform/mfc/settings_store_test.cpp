/*
 * Checks that numbers, texts and byte lists survive in an XML settings file, each found by its
 * section and entry name. The round-trip test writes through one store object and reads through a
 * second on the same path, so the values have to pass through the file. Other tests plant a
 * damaged file, let two processes write at once or make a write fail, and then look at what the
 * file still holds. The default path is tested through XDG_DATA_HOME, which that test changes for
 * the whole process and puts back at its end.
 */
#include "settings_store.h"

#include <sys/wait.h>
#include <unistd.h>

#include "win_app.h"
#include "support/scratch_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::wstring kSection = L"BRENMO\\Batch\\27.0\\Workspace\\Run Options";

class SettingsStore : public ScratchFolder {
protected:
    std::wstring StorePath() const { return Path("data/txshell/registry.xml"); }
};

TEST_F(SettingsStore, ValuesKeepTheirTypeAndExactText)
{
    CTxSettingsStore store(StorePath());
    const std::vector<BYTE> bytes = {0x00, 0x7F, 0xFF, 0x10};
    ASSERT_TRUE(store.PutInt(kSection, L"Decimals", -4));
    // Spaces at both ends and the characters <, & and " are what XML handling easily trims or
    // breaks, so this text must come back exactly.
    ASSERT_TRUE(store.PutString(kSection, L"Last Project", L"  /tmp/a <b> & \"c\".prjx  "));
    ASSERT_TRUE(store.PutString(kSection, L"Empty", L""));
    ASSERT_TRUE(store.PutBinary(kSection, L"Placement", bytes));
    // The same entry name in a second section; it must outlive the removal of all of kSection
    // further down.
    ASSERT_TRUE(store.PutString(L"Other", L"Decimals", L"x"));

    CTxSettingsStore reader(StorePath());
    int number = 0;
    std::wstring text = L"unchanged";
    std::vector<BYTE> read;
    EXPECT_TRUE(reader.GetInt(kSection, L"decimals", &number)); // names ignore the case
    EXPECT_EQ(number, -4);
    EXPECT_TRUE(reader.GetString(kSection, L"Last Project", &text));
    EXPECT_EQ(text, L"  /tmp/a <b> & \"c\".prjx  ");
    // Here text still holds the project path, so an empty result shows that a stored empty string
    // is found and replaces what was there.
    EXPECT_TRUE(reader.GetString(kSection, L"Empty", &text));
    EXPECT_EQ(text, L"");
    EXPECT_TRUE(reader.GetBinary(kSection, L"Placement", &read));
    EXPECT_EQ(read, bytes);

    // Another type, another section or a missing entry is not found.
    EXPECT_FALSE(reader.GetInt(kSection, L"Last Project", &number));
    EXPECT_FALSE(reader.GetString(kSection, L"Decimals", &text));
    EXPECT_FALSE(reader.GetInt(L"BRENMO\\Batch\\27.0\\Workspace", L"Decimals", &number));
    EXPECT_FALSE(reader.GetInt(kSection, L"Missing", &number));
    // The failed reads above left the caller's variable alone, so it keeps the value of the last
    // successful one.
    EXPECT_EQ(number, -4);

    // The reader was opened before this removal and must still notice it, so a store may not go on
    // answering from an earlier read.
    EXPECT_TRUE(store.Remove(kSection, L"Decimals"));
    EXPECT_FALSE(reader.GetInt(kSection, L"Decimals", &number));
    EXPECT_TRUE(reader.GetString(kSection, L"Empty", &text));
    // An empty entry name removes the whole section.
    EXPECT_TRUE(store.Remove(kSection, L""));
    EXPECT_FALSE(reader.GetString(kSection, L"Empty", &text));
    EXPECT_TRUE(reader.GetString(L"Other", L"Decimals", &text));
}

TEST_F(SettingsStore, DamagedValuesReadAsMissing)
{
    fs::create_directories(root_ / "data/txshell");
    WriteBytes(StorePath(), "<config><S><Big>i:99999999999;</Big><Odd>b:ABC;</Odd><Bad>b:ZZ;</Bad>"
                            "<NoMark>i:5</NoMark><Plain>7</Plain></S></config>");
    CTxSettingsStore store(StorePath());
    int number = 0;
    std::vector<BYTE> bytes;
    // Big is beyond the int range (at most 2147483647), NoMark lacks the closing semicolon and
    // Plain has no type in front. None of them may come back as a number.
    for (const wchar_t* entry : {L"Big", L"NoMark", L"Plain"})
        EXPECT_FALSE(store.GetInt(L"S", entry, &number)) << entry;
    // Bytes are written as pairs of hex digits: ABC leaves half a pair over, and ZZ is not hex.
    EXPECT_FALSE(store.GetBinary(L"S", L"Odd", &bytes));
    EXPECT_FALSE(store.GetBinary(L"S", L"Bad", &bytes));
}

// Two programs write at once, each its own entries: every entry of both survives.
TEST_F(SettingsStore, TwoWritersLoseNothing)
{
    const int perWriter = 60;
    const auto writeEntries = [&](const wchar_t* prefix) {
        // The store is made inside the lambda, so after the fork each process has its own.
        // Failures are counted and returned because a failed expectation in the child would not
        // reach the parent; the exit status carries the result instead.
        CTxSettingsStore store(StorePath());
        int failures = 0;
        for (int i = 0; i < perWriter; ++i)
            failures += store.PutInt(kSection, prefix + std::to_wstring(i), i) ? 0 : 1;
        return failures;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the child at once, without the fixture's teardown or the tests that follow, which
    // belong to the parent.
    if (child == 0)
        ::_exit(writeEntries(L"child") == 0 ? 0 : 1);
    EXPECT_EQ(writeEntries(L"parent"), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    CTxSettingsStore store(StorePath());
    for (int i = 0; i < perWriter; ++i)
        for (const wchar_t* prefix : {L"parent", L"child"}) {
            // Starts at -1 because 0 is a stored value, so an entry that was not read cannot pass
            // for the first one.
            int value = -1;
            EXPECT_TRUE(store.GetInt(kSection, prefix + std::to_wstring(i), &value)) << prefix << i;
            EXPECT_EQ(value, i);
        }
}

TEST_F(SettingsStore, FailedWriteKeepsTheOldFile)
{
    CTxSettingsStore store(StorePath());
    ASSERT_TRUE(store.PutString(kSection, L"Kept", L"old value"));
    // The bytes to compare with after the failed write. 4000 characters cannot fit under the limit
    // of 64 bytes, so PutString has to return false and leave the file exactly as it is here.
    const std::string old = ReadBytes(StorePath());

    // A full disk, as the writer sees it.
    EXPECT_EQ(runWithFileSizeLimit(64, [&] { return store.PutString(kSection, L"Big", std::wstring(4000, L'x')) ? 1 : 0; }), 0);
    EXPECT_EQ(ReadBytes(StorePath()), old);

    // A settings file that cannot be read is not overwritten with a fresh one.
    WriteBytes(StorePath(), "<config><!-- never closed <S><k>s:v;</k></S></config>");
    const std::string unreadable = ReadBytes(StorePath());
    EXPECT_FALSE(store.PutInt(kSection, L"New", 1));
    EXPECT_EQ(ReadBytes(StorePath()), unreadable);
    // Nor is a file of some other kind that took its name.
    WriteBytes(StorePath(), "<html><body>not settings</body></html>");
    EXPECT_FALSE(store.PutInt(kSection, L"New", 1));
    EXPECT_EQ(ReadBytes(StorePath()), "<html><body>not settings</body></html>");
    // An empty file is a fresh start.
    WriteBytes(StorePath(), "");
    EXPECT_TRUE(store.PutInt(kSection, L"New", 1));
}

TEST_F(SettingsStore, DefaultFileFollowsXdgDataHome)
{
    const char* oldData = std::getenv("XDG_DATA_HOME");
    // The value is copied because a later setenv may invalidate the string getenv returned. From
    // then on oldData only tells whether the variable was set, which decides between restoring and
    // unsetting it at the end.
    const std::string saved = oldData ? oldData : "";
    const char* home = std::getenv("HOME");
    ::setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
    EXPECT_EQ(CTxSettingsStore::DefaultPath(), Path("xdg/txshell/registry.xml"));
    ::setenv("XDG_DATA_HOME", "relative/path", 1);
    // A relative XDG_DATA_HOME is ignored and the path falls back to .local/share under HOME,
    // which can be checked only if HOME is set.
    if (home) {
        EXPECT_EQ(CTxSettingsStore::DefaultPath(), platFromUtf8(std::string(home) + "/.local/share/txshell/registry.xml"));
    }

    // The application's profile functions use that file, under its registry key.
    ::setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
    {
        CWinApp app(L"txshell");
        app.SetRegistryKey(L"Halvek Technology");
        EXPECT_EQ(app.GetProfileInt(L"Settings", L"Decimals", 4), 4u);
        EXPECT_TRUE(app.WriteProfileInt(L"Settings", L"Decimals", 3));
        EXPECT_TRUE(app.WriteProfileString(L"Settings", L"Name", L"job"));
        const BYTE placement[] = {1, 2, 3};
        EXPECT_TRUE(app.WriteProfileBinary(L"Settings", L"Placement", placement, 3));
        EXPECT_EQ(app.GetProfileInt(L"Settings", L"Decimals", 4), 3u);
        EXPECT_EQ(app.GetProfileString(L"Settings", L"Name"), L"job");
        std::vector<BYTE> read;
        EXPECT_TRUE(app.GetProfileBinary(L"Settings", L"Placement", &read));
        EXPECT_EQ(read, std::vector<BYTE>({1, 2, 3}));
        // A null text deletes the entry, so the next read gives its default, "none".
        EXPECT_TRUE(app.WriteProfileString(L"Settings", L"Name", nullptr));
        EXPECT_EQ(app.GetProfileString(L"Settings", L"Name", L"none"), L"none");
    }
    CTxSettingsStore store(Path("xdg/txshell/registry.xml"));
    int decimals = 0;
    // The section is put together from the registry key, the application name and the section
    // passed to the profile functions.
    EXPECT_TRUE(store.GetInt(L"Halvek Technology\\txshell\\Settings", L"Decimals", &decimals));
    EXPECT_EQ(decimals, 3);
    const auto mode = fs::status(root_ / "xdg/txshell").permissions();
    EXPECT_EQ(mode & fs::perms::all, fs::perms::owner_all);

    if (oldData)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

} // namespace

namespace {

// Sections are found by the start of their path, case of A to Z ignored, each named by the
// rest of its path; emptied sections are gone.
TEST_F(SettingsStore, SectionsAreFoundByTheStartOfTheirPath)
{
    CTxSettingsStore store(StorePath());
    ASSERT_TRUE(store.PutInt(L"Temp\\TxToolBar-477", L"Name", 1));
    ASSERT_TRUE(store.PutInt(L"Temp\\TxToolBar-477\\", L"Visible", 1));
    ASSERT_TRUE(store.PutInt(L"Temp\\Tx_Bar 2", L"Name", 1));
    ASSERT_TRUE(store.PutInt(L"Temp\\Gone", L"Name", 1));
    // Begins with "Temp" but not with "Temp\", so it is not listed below. The section ending in a
    // backslash counts as one of its own beside the one without.
    ASSERT_TRUE(store.PutInt(L"Tempo\\Other", L"Name", 1));
    ASSERT_TRUE(store.Remove(L"Temp\\Gone", L""));
    EXPECT_EQ(store.SectionsUnder(L"TEMP\\"),
              (std::vector<std::wstring>{L"TxToolBar-477", L"TxToolBar-477\\", L"Tx_Bar 2"}));
    EXPECT_TRUE(store.SectionsUnder(L"Nothing\\").empty());
}

} // namespace
