/*
 * Checks named mutexes that are kept as lock files, where a second acquire reports
 * ERROR_ALREADY_EXISTS instead of waiting. The fixture points XDG_RUNTIME_DIR at a scratch folder
 * before a test and puts the old state back afterwards, so the locks normally land there. A test
 * holds one handle and sends a short-lived probe to ask whether the name is free. The last test
 * holds the lock in a forked child instead, because only a second process can show what its death
 * leaves behind.
 */
#include "plat_instance_lock.h"

#include "plat_text.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Lock files in a private runtime folder, so parallel test runs never share a name.
class InstanceLockTest : public ::testing::Test {
protected:
    InstanceLockTest()
    {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // The text is copied before setenv, which may invalidate the pointer getenv returned. The
        // flag keeps a variable that was set but empty apart from one that was not set.
        if (old)
            saved_ = old, hadSaved_ = true;
        setenv("XDG_RUNTIME_DIR", platToUtf8(runtime_.path().wstring()).c_str(), 1);
    }
    ~InstanceLockTest() override
    {
        if (hadSaved_)
            setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    // Only builds the text: "modes" gives txshell/modes.lock below the scratch folder. Nothing is
    // created.
    std::string lockPath(const std::string& name) const
    {
        return runtime_.path().string() + "/txshell/" + name + ".lock";
    }

    // Outcome of a fresh acquire: the last error, the handle closed again.
    static DWORD tryAcquire(const wchar_t* name)
    {
        HANDLE probe = CreateMutexW(nullptr, TRUE, name);
        // Read at once, before closing the probe can replace the error. A probe left open would
        // hold the name and spoil the next one.
        const DWORD error = GetLastError();
        if (probe)
            CloseHandle(probe);
        return error;
    }

    TempFolder runtime_;
    std::string saved_;
    bool hadSaved_ = false;
};

TEST_F(InstanceLockTest, ASecondAcquireIsRefusedUntilTheFirstGoes)
{
    HANDLE first = CreateMutexW(nullptr, TRUE, L"edition_1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(tryAcquire(L"edition_1"), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(tryAcquire(L"edition_2"), ERROR_SUCCESS) << "names are independent";

    ASSERT_TRUE(ReleaseMutex(first));
    // The first handle is still open here, so it is the release alone that frees the name, and a
    // second release finds nothing held.
    EXPECT_FALSE(ReleaseMutex(first));
    EXPECT_EQ(tryAcquire(L"edition_1"), ERROR_SUCCESS);

    HANDLE again = CreateMutexW(nullptr, TRUE, L"edition_1");
    ASSERT_TRUE(CloseHandle(again));
    EXPECT_FALSE(CloseHandle(again));
    EXPECT_EQ(tryAcquire(L"edition_1"), ERROR_SUCCESS) << "closing releases";
    CloseHandle(first);
}

TEST_F(InstanceLockTest, FolderAndFileArePrivate)
{
    HANDLE lock = CreateMutexW(nullptr, TRUE, L"modes");
    ASSERT_NE(lock, nullptr);
    struct stat info {};
    ASSERT_EQ(stat((runtime_.path().string() + "/txshell").c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(lockPath("modes").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    CloseHandle(lock);
}

TEST_F(InstanceLockTest, UnsafeNamesAndPlacesAreRefused)
{
    for (const wchar_t* name : {L"", L".", L"..", L"a/b", L"a\\b"}) {
        EXPECT_EQ(CreateMutexW(nullptr, TRUE, name), nullptr) << platToUtf8(name);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
    }
    EXPECT_EQ(CreateMutexW(nullptr, TRUE, nullptr), nullptr);

    // Made by hand with the right mode, so that only the link can be the cause of the refusal.
    ASSERT_EQ(mkdir((runtime_.path().string() + "/txshell").c_str(), 0700), 0);
    ASSERT_EQ(symlink("/dev/null", lockPath("linked").c_str()), 0);
    EXPECT_EQ(CreateMutexW(nullptr, TRUE, L"linked"), nullptr) << "a planted link is not followed";
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // chmod is not subject to the umask; mkdir with 0777 under a umask of 022 would give 0755.
    chmod((runtime_.path().string() + "/txshell").c_str(), 0777);
    EXPECT_EQ(CreateMutexW(nullptr, TRUE, L"open"), nullptr) << "others could swap the file";
}

TEST_F(InstanceLockTest, WithoutARuntimeFolderAPerUserTmpFolderServes)
{
    unsetenv("XDG_RUNTIME_DIR");
    // This folder is shared by all runs of the same user, so the process id keeps their names
    // apart. The scratch folder's cleanup does not reach it, hence the unlink at the end.
    const std::wstring name = L"fallback-" + std::to_wstring(getpid());
    HANDLE lock = CreateMutexW(nullptr, TRUE, name.c_str());
    ASSERT_NE(lock, nullptr);
    const std::string path =
        "/tmp/txshell-" + std::to_string(geteuid()) + "/" + platToUtf8(name) + ".lock";
    EXPECT_EQ(access(path.c_str(), F_OK), 0);
    EXPECT_EQ(tryAcquire(name.c_str()), ERROR_ALREADY_EXISTS);
    CloseHandle(lock);
    unlink(path.c_str());
}

// A child process takes the lock and reports through a pipe; however it ends, the lock
// must be free afterwards.
TEST_F(InstanceLockTest, AHolderThatDiesFreesTheLock)
{
    for (bool killed : {false, true}) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child reports one character and leaves the checking to the parent.
        if (child == 0) {
            HANDLE held = CreateMutexW(nullptr, TRUE, L"crash");
            const char taken = held && GetLastError() == ERROR_SUCCESS ? '1' : '0';
            (void)!write(ready[1], &taken, 1);
            if (killed)
                pause();
            // Skips exit handlers and static destructors, so the child does not flush test output
            // it inherited from the parent.
            _exit(0); // ends without releasing or closing
        }
        // With the parent's write end closed, a child that dies early makes read return 0 instead
        // of blocking for good.
        close(ready[1]);
        char taken = 0;
        ASSERT_EQ(read(ready[0], &taken, 1), 1);
        close(ready[0]);
        EXPECT_EQ(taken, '1');
        // Only the child in pause() is sure to be still holding the lock; the other may already
        // have exited.
        if (killed) {
            EXPECT_EQ(tryAcquire(L"crash"), ERROR_ALREADY_EXISTS);
            kill(child, SIGKILL);
        }
        int status = 0;
        // Once the child is reaped its descriptors are closed, so the probe below cannot come too
        // early.
        waitpid(child, &status, 0);
        EXPECT_EQ(tryAcquire(L"crash"), ERROR_SUCCESS) << (killed ? "killed" : "exited");
    }
}

} // namespace
