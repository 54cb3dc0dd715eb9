// The tile edition's window started from a machine definition alone, as a new user starts.
#include "gui/edition_window.h"

#include <QEventLoop>
#include <QTimer>

#include <ctime>
#include <filesystem>
#include <string>

#include "mfc/file_dialog.h"
#include "plat_text.h"

namespace {

namespace fs = std::filesystem;

class FromNothingWindow : public EditionWindowTest {
protected:
    void SetUp() override
    {
        QtTest::SetUp();
        if (IsSkipped())
            return;
        fs::copy_file(fs::path(TX_MACHINES_DIR) / "fanuc_mill.mch", data_.path() / "fanuc_mill.mch");
        fs::copy_file(fs::path(TX_EXAMPLES_DIR) / "job.nc", data_.path() / "job.nc");
        Start(L"-qor_%_");
    }
    std::wstring dataFile(const char* name) const { return platFromUtf8((data_.path() / name).string()); }
    // A file command answered with that file, as the file dialog would.
    void openFile(const char* command, const char* name)
    {
        const std::wstring path = dataFile(name);
        qt_->AddResponder(kTxFileDialogTemplate, [path](CDialogEx& dialog) {
            static_cast<CFileDialog&>(dialog).m_paths = {path};
            return IDOK;
        });
        ASSERT_TRUE(trigger(command)) << command;
        ASSERT_TRUE(waitForJob());
    }
};

// The main thread's processor time while its event loop runs undisturbed for that long.
double busyMsWhileIdle(int ms)
{
    timespec start{}, end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    return (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
}

// An idle window sleeps: its loop blocks until something happens instead of refreshing its
// panes and commands over and over (it took a whole processor), before and after a machine
// is opened.
TEST_F(FromNothingWindow, TheIdleWindowUsesAlmostNoProcessorTime)
{
    qt_->ProcessEventsFor(500); // the start-up's last repaints
    EXPECT_LT(busyMsWhileIdle(2000), 100.0) << "of 2000 ms after the start-up";
    openFile("Open &machine definition...", "fanuc_mill.mch");
    qt_->ProcessEventsFor(500);
    EXPECT_LT(busyMsWhileIdle(2000), 100.0) << "of 2000 ms with the machine open";
}

} // namespace
