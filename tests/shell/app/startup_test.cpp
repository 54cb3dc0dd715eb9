/*
 * Checks the decisions made while the program starts and when a batch ends: whether a window is
 * wanted, which edition the switches choose, whether another instance may run, which project and
 * settings are read, and which exit status results. The edition bit links several of these, since
 * it determines the marker name that an instance locks and the section name in the settings. Tests
 * of pure functions are tables of cases, while those that touch files use the AppFolders fixture
 * for their runtime and data folders. The instance tests take real locks, one of them across a
 * forked process, so their steps depend on order.
 */
#include "settings/env_file.h"
#include "app/instance_lock.h"
#include "app/txshell_app.h"
#include "shell/app/app_env.h"
#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A window only with a display and a GUI back-end; a batch or a test list runs unseen
// unless the window is asked for, and a test list always does.
TEST(GuiBackendChoice, ABatchGetsTheWindowOnlyWhenItIsAskedFor)
{
    const struct {
        const char* backend;
        const char* display;
        std::vector<std::wstring> arguments;
        bool window;
    } cases[] = {
        {"", ":1", {L"-qor_%_"}, true},
        {"", "", {L"-qor_%_"}, false},
        {"headless", ":1", {L"-qor_%_"}, false},
        {"", ":1", {L"-qor_%_", L"-batchmode", L"-batch", L"job.txb"}, false},
        {"window", ":1", {L"-qor_%_", L"-batchmode", L"-batch", L"job.txb"}, true},
        {"window", "", {L"-qor_%_", L"-batchmode", L"-batch", L"job.txb"}, false},
        {"window", ":1", {L"-qor_%_", L"-testf", L"tests.xml"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.backend) + " on '" + c.display + "', " + std::to_string(c.arguments.size()) + " words");
        // Both objects live for one pass of the loop, so each case runs with its own pair of
        // values.
        const ScopedEnv backend{"TXSHELL_BACKEND", c.backend};
        const ScopedEnv display{"DISPLAY", c.display};
        EXPECT_EQ(txWantsGuiBackend(true, c.arguments), c.window);
    }
    // This runs outside the loop, under whatever display the test machine has; the first argument
    // alone must decide the answer.
    EXPECT_FALSE(txWantsGuiBackend(false, {L"-qor_%_"})) << "no back-end to make";
}

// Pass exactly one known edition bit. For 0 or for two bits together txEditionInfo returns null,
// which would be dereferenced here.
const TxEdition& edition(DWORD bit) { return *txEditionInfo(bit); }

// The vector is taken by value, so putting the program name in front, where argv has it, leaves
// the caller's table of cases unchanged.
CCLInfo parsed(std::vector<const char*> args)
{
    args.insert(args.begin(), "txshell");
    CCLInfo cl(L"/start");
    cl.ParseCommandLine(static_cast<int>(args.size()), args.data());
    return cl;
}

TEST(Edition, FirstSwitchInTheFixedOrderWins)
{
    // When two switches are given, Brenmo goes before Qor, Kestal before Dravik and Pelmor before
    // Rx5. Two different switches lead to Rx5, and a switch that names no edition here gives 0,
    // just like an empty command line.
    const struct {
        std::vector<const char*> args;
        DWORD edition;
    } cases[] = {
        {{}, 0},
        {{"-vinteq_%_"}, 0},
        {{"-qor_%_"}, kEditionQor},
        {{"-qor_%_", "-brenmo_%_"}, kEditionBrenmo},
        {{"-dravik_%_", "-kestal_%_"}, kEditionKestal},
        {{"-rx5_%_"}, kEditionRx5},
        {{"-3axis_%_"}, kEditionRx5},
        {{"-rx5_%_", "-pelmor_%_"}, kEditionPelmor},
    };
    for (const auto& c : cases)
        EXPECT_EQ(txEditionFromCommandLine(parsed(c.args)), c.edition) << (c.args.empty() ? "" : c.args[0]);
}

TEST(Edition, MarkerNamesCarryRunNumberAndEditionNumber)
{
    // The name is followed by one digit for the run and the edition number padded to seven digits:
    // RX5, 1 and 0000007 give RX510000007. Kestal's marker uses a different name, QUENTA.
    EXPECT_EQ(txInstanceMarkerName(edition(kEditionQor), 0), L"Qor00000014");
    EXPECT_EQ(txInstanceMarkerName(edition(kEditionRx5), 1), L"RX510000007");
    EXPECT_EQ(txInstanceMarkerName(edition(kEditionKestal), 0), L"QUENTA00000027");
    EXPECT_EQ(txEditionInfo(0), nullptr);
    EXPECT_EQ(txEditionInfo(kEditionQor | kEditionRx5), nullptr);
}

using InstanceSlots = AppFolders;

TEST_F(InstanceSlots, TwoPerEditionAndOnlyWithRunTwo)
{
    // One process holds these locks at the same time and they must still exclude each other.
    // Record locks taken with fcntl belong to the process and would not conflict here.
    AppInstanceLock first, second, third;
    EXPECT_EQ(txAcquireInstanceSlot(edition(kEditionQor), false, &first), 0);
    EXPECT_EQ(txAcquireInstanceSlot(edition(kEditionQor), false, &second), -1);
    // Slot 0 is still held by first, so permission for a second run leads to slot 1. With both
    // slots taken the next attempt gives -1 even with that permission.
    EXPECT_EQ(txAcquireInstanceSlot(edition(kEditionQor), true, &second), 1);
    EXPECT_EQ(txAcquireInstanceSlot(edition(kEditionQor), true, &third), -1);
    EXPECT_FALSE(third.Held());
    // another edition has slots of its own
    EXPECT_EQ(txAcquireInstanceSlot(edition(kEditionBrenmo), false, &third), 0);
    // Only slot 0 becomes free, as second keeps slot 1. A start without permission for a second
    // run can therefore succeed again.
    first.Release();
    AppInstanceLock fourth;
    EXPECT_EQ(txAcquireInstanceSlot(edition(kEditionQor), false, &fourth), 0);
}

TEST_F(InstanceSlots, KilledInstanceFreesItsSlot)
{
    // The pipe orders the two processes: the child writes after it has tried for the slot, so the
    // parent's read returns no earlier than that.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AppInstanceLock lock;
        const char result = static_cast<char>(txAcquireInstanceSlot(edition(kEditionQor), false, &lock));
        if (::write(ready[1], &result, 1) != 1)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    // The start value is neither a slot number nor the -1 of a failed attempt, so it cannot be
    // mistaken for an answer from the child.
    char childSlot = -2;
    ASSERT_EQ(::read(ready[0], &childSlot, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(childSlot, 0);
    AppInstanceLock lock;
    EXPECT_EQ(txAcquireInstanceSlot(edition(kEditionQor), false, &lock), -1);
    ::kill(child, SIGKILL);
    // SIGKILL cannot be caught, so no cleanup code runs in the child and the slot has to come free
    // through the kernel closing its files. Waiting for the child first matters: without it the
    // last attempt could run while the child still holds the lock.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(txAcquireInstanceSlot(edition(kEditionQor), false, &lock), 0);
}

TEST_F(InstanceSlots, MarkersArePrivateAndAnOpenFolderIsRefused)
{
    AppInstanceLock lock;
    // kTaken means that this caller now has the marker. The call also creates the folder and the
    // file whose modes are checked next.
    ASSERT_EQ(lock.TryAcquire(L"Qor00000014"), AppInstanceLock::kTaken);
    struct stat info {};
    ASSERT_EQ(::stat((runtime() + "/txshell").c_str(), &info), 0);
    // The mask removes the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((runtime() + "/txshell/Qor00000014.lock").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Released first, so that the refusal below can only come from the folder's mode and not from
    // a marker still held.
    lock.Release();

    // Mode 0755 gives others no right to write, yet being able to read and enter the folder is
    // already enough for a refusal.
    ASSERT_EQ(::chmod((runtime() + "/txshell").c_str(), 0755), 0);
    std::wstring problem;
    EXPECT_EQ(lock.TryAcquire(L"Qor00000014", &problem), AppInstanceLock::kUnusable);
    EXPECT_NE(problem.find(L"not a private folder"), std::wstring::npos);
}

TEST_F(InstanceSlots, LinkInPlaceOfTheMarkerIsNotFollowed)
{
    ASSERT_TRUE(fs::create_directories(runtime() + "/txshell"));
    // The folder must be private, or it would be refused for its mode and the link would never be
    // tested.
    fs::permissions(runtime() + "/txshell", fs::perms::owner_all);
    const std::string target = data() + "/victim";
    writeBytes(platFromUtf8(target), "keep");
    fs::create_symlink(target, runtime() + "/txshell/Qor00000014.lock");
    AppInstanceLock lock;
    EXPECT_EQ(lock.TryAcquire(L"Qor00000014"), AppInstanceLock::kUnusable);
    // The content is checked as well as the result, since opening the link for writing with
    // truncation would have emptied the target.
    EXPECT_EQ(readBytes(platFromUtf8(target)), "keep");
}

TEST(BatchExit, StatusFollowsHowTheBatchEnded)
{
    // An unreadable batch gives 6 whatever the run result says, even after a completed run. A run
    // result that is none of the named ones gives 1.
    const struct {
        bool unreadable;
        int runResult;
        int status;
    } cases[] = {
        {false, kRunResultCompleted, 0}, {false, kRunResultRunning, 2}, {false, kRunResultNotRun, 4},
        {false, kRunResultStopped, 5},   {true, kRunResultCompleted, 6}, {true, kRunResultStopped, 6},
        {false, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(txBatchExitStatus(c.unreadable, c.runResult), c.status) << c.unreadable << " " << c.runResult;
}

using BatchProject = AppFolders;

TEST_F(BatchProject, OwnProjectLoadedOnlyWhenItExists)
{
    // The dot in the folder name is deliberate: for a batch named job without an extension, a
    // search for the last dot in the whole path would cut the name inside jobs.d.
    const std::wstring folder = platFromUtf8(data() + "/jobs.d/");
    fs::create_directories(data() + "/jobs.d");
    EXPECT_EQ(txBatchBaseProject(folder + L"job.txb"), folder + L"job.prjx");
    EXPECT_EQ(txBatchBaseProject(folder + L"job"), folder + L"job.prjx");
    // The name can be worked out without the file, but the project to load stays empty until that
    // file exists.
    EXPECT_EQ(txBatchProjectToLoad(folder + L"job.txb"), L"");
    writeBytes(folder + L"job.prjx", "project");
    EXPECT_EQ(txBatchProjectToLoad(folder + L"job.txb"), folder + L"job.prjx");
}

TEST(SettingsFile, NameFollowsTheEngineVersion)
{
    // The offset changes with the version: 16 and 17 add 1995, 18 and 21 add 1997, 22 and 27 add
    // 1998, so 27 becomes 2025. Version 15 is used as it is.
    const struct {
        long version;
        long number;
    } cases[] = {{27, 2025}, {16, 2011}, {17, 2012}, {18, 2015}, {21, 2018}, {22, 2020}, {15, 15}};
    for (const auto& c : cases)
        EXPECT_EQ(CEnvFile::FileNumber(c.version), c.number) << c.version;
    EXPECT_EQ(CEnvFile::FileName(27), L"txshell2025.xml");
    // The number is padded with blanks to four places, so 15 leaves two blanks in the file name.
    EXPECT_EQ(CEnvFile::FileName(15), L"txshell  15.xml");
    EXPECT_EQ(CEnvFile::EditionSectionFor(kEditionKestal), L"Quenta");
    EXPECT_EQ(CEnvFile::EditionSectionFor(kEditionQor), L"Qor");
    EXPECT_EQ(CEnvFile::EditionSectionFor(0), L"");
}

using SettingsLoad = AppFolders;

TEST_F(SettingsLoad, RunTwoOnlyForExactlyOne)
{
    // The value counts only below a config root: the KeyMouse file loads, but its RunTwo is
    // ignored. The last text has a comment that is never closed, so it is not well-formed XML and
    // loading fails with the flag left clear.
    const struct {
        const char* xml;
        bool loads;
        bool runTwo;
    } cases[] = {
        {"<config><System><RunTwo>1</RunTwo></System></config>", true, true},
        {"<config><System><RunTwo>2</RunTwo></System></config>", true, false},
        {"<config><System><RunTwo>yes</RunTwo></System></config>", true, false},
        {"<config></config>", true, false},
        {"<KeyMouse><System><RunTwo>1</RunTwo></System></KeyMouse>", true, false},
        {"<config><!-- <System><RunTwo>1</RunTwo></System></config>", false, false},
    };
    const std::wstring folder = platFromUtf8(data() + "/txshell/");
    for (const auto& c : cases) {
        writeSettings(c.xml);
        // A new object for each case keeps flags read from one file out of the next.
        CEnvFile env(folder, kEditionQor, 27);
        EXPECT_EQ(env.Load(0), c.loads) << c.xml;
        EXPECT_EQ((env.SystemFlags() & CEnvFile::kSystemRunTwo) != 0, c.runTwo) << c.xml;
        EXPECT_EQ(readBytes(platFromUtf8(settingsFile())), c.xml) << "reading changed the file";
    }
}

TEST_F(SettingsLoad, HideVersionForAnyValueButZero)
{
    // The rule differs from RunTwo, where 2 counts as off; here 2 hides the version just as 1
    // does.
    const struct {
        const char* xml;
        bool hidden;
    } cases[] = {
        {"<config><Common><HideVersion>1</HideVersion></Common></config>", true},
        {"<config><Common><HideVersion>2</HideVersion></Common></config>", true},
        {"<config><Common><HideVersion>0</HideVersion></Common></config>", false},
        {"<config></config>", false},
    };
    const std::wstring folder = platFromUtf8(data() + "/txshell/");
    for (const auto& c : cases) {
        writeSettings(c.xml);
        CEnvFile env(folder, kEditionQor, 27);
        ASSERT_TRUE(env.Load(0)) << c.xml;
        EXPECT_EQ(env.HideVersion(), c.hidden) << c.xml;
    }
}

// The external editor is the settings' text as it stands (a path with blanks kept whole);
// none set, or Windows' notepad: empty, and the flag word says no editor is configured.
TEST_F(SettingsLoad, TheTextEditorComesFromTheCommonSection)
{
    // Notepad is recognised by the last part of the path and without regard to case, so the full
    // Windows path matches too. The whole name has to match, which is why notepadqq is kept.
    const struct {
        const char* xml;
        const wchar_t* editor;
    } cases[] = {
        {"<config><Common><TextEditor>/opt/my editor/bin/edit</TextEditor></Common></config>", L"/opt/my editor/bin/edit"},
        {"<config><Common><TextEditor></TextEditor></Common></config>", L""},
        {"<config></config>", L""},
        // Windows' standard editor: the standard choice here, nothing to start
        {"<config><Common><TextEditor>notepad.exe</TextEditor></Common></config>", L""},
        {"<config><Common><TextEditor>C:\\Windows\\NOTEPAD.EXE</TextEditor></Common></config>", L""},
        {"<config><Common><TextEditor>/usr/bin/notepadqq</TextEditor></Common></config>", L"/usr/bin/notepadqq"},
    };
    const std::wstring folder = platFromUtf8(data() + "/txshell/");
    for (const auto& c : cases) {
        writeSettings(c.xml);
        CEnvFile env(folder, kEditionQor, 27);
        ASSERT_TRUE(env.Load(0)) << c.xml;
        EXPECT_EQ(env.TextEditor(), c.editor) << c.xml;
        // Bit 0x4 is set exactly when there is an editor to start; the right side tests the first
        // character of the expected text.
        EXPECT_EQ((env.EnvFlags() & 0x4) != 0, *c.editor != 0) << c.xml;
    }
}

TEST_F(SettingsLoad, MissingFileTakesTheNewestOlderRelease)
{
    const std::string folder = data() + "/txshell/";
    fs::create_directories(folder);
    // Version 27 looks for the 2025 file, which is absent. RunTwo is set in the 2023 file alone,
    // so the flag shows which of the two older files was read.
    writeBytes(platFromUtf8(folder + "txshell2023.xml"), "<config><System><RunTwo>1</RunTwo></System></config>");
    writeBytes(platFromUtf8(folder + "txshell2017.xml"), "<config></config>");
    CEnvFile env(platFromUtf8(folder), kEditionQor, 27);
    EXPECT_TRUE(env.Load(0));
    EXPECT_EQ(env.SystemFlags(), CEnvFile::kSystemRunTwo);
    // The older file is also copied byte for byte under the current name, unlike a plain read,
    // which writes nothing.
    EXPECT_EQ(readBytes(platFromUtf8(settingsFile())), readBytes(platFromUtf8(folder + "txshell2023.xml")));
}

TEST_F(SettingsLoad, NoFileAtAllReadsAsDefaults)
{
    CEnvFile env(platFromUtf8(data() + "/txshell/"), kEditionQor, 27);
    // Having no file counts as success, whereas a malformed one makes Load fail. The defaults are
    // not written to disk either.
    EXPECT_TRUE(env.Load(0));
    EXPECT_EQ(env.SystemFlags(), 0);
    EXPECT_FALSE(fs::exists(settingsFile()));
}

} // namespace
