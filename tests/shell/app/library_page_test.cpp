// The options sheet's library page: where the work and jig library lies, kept in the
// settings file only where it differs from the default (folder mode in the per-user
// folder), and taken by the next look-up of the set-up's library.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "settings/env_file.h"
#include "settings/option_record.h"
#include "options/sim_settings_sheet.h"
#include "setupcmds/stock_library_path.h"
#include "file_dialog.h"
#include "shell/app/interactive_frame.h"

namespace {

using P = CLibrarySetting;

class LibraryPage : public StartingFrame {
protected:
    void TearDown() override
    {
        StartingFrame::TearDown();
        OptionsSetDefaults();
    }
    void showPage(const std::function<void(CLibrarySetting&)>& play)
    {
        boxes_.AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx& dialog) {
            auto& sheet = dynamic_cast<CSimSettingsPropSheet&>(dialog);
            for (int i = 0; i < sheet.GetPageCount(); ++i)
                if (sheet.GetPage(i) == &sheet.m_libraryPage)
                    sheet.SetActivePage(i);
            EXPECT_EQ(sheet.GetActivePage(), &sheet.m_libraryPage);
            play(sheet.m_libraryPage);
            sheet.OnOK();
            return sheet.m_nModalResult;
        });
        frame_.SendMessage(WM_COMMAND, ID_SIM_SETTINGS);
    }
    std::wstring userFolder() const { return app_.m_szUserDataDir; }
    std::string settings() const { return readBytes(CEnvFile().Path()); }
    static bool has(const std::string& file, const std::string& key) { return file.find("<" + key + ">") != std::string::npos; }
};

TEST_F(LibraryPage, TheLocationIsKeptOnlyWhereItDiffersFromTheUsersFolder)
{
    const std::string other = data() + "/libraries";
    const std::wstring file = platFromUtf8(data()) + L"/one.wlib";
    const std::wstring user = userFolder();
    const struct {
        bool folderMode;
        std::wstring typed;
        bool machineKey, pathKey;
        std::wstring storedPath;
    } cases[] = {
        {true, user.substr(0, user.size() - 1), false, false, L""}, // the user's folder without its '/'
        {true, user, false, false, L""},
        {true, platFromUtf8(other), false, true, platFromUtf8(other) + L"/"},
        {false, file, true, true, file},
        {false, L"", true, false, L""},
    };
    for (const auto& c : cases) {
        showPage([&](CLibrarySetting& page) {
            page.FormClicked(c.folderMode ? P::kFolderMode : P::kFileMode);
            page.FormTyped(c.folderMode ? P::kFolder : P::kFile, c.typed);
        });
        const std::string stored = settings();
        EXPECT_EQ(has(stored, "WrkJigLIBMch"), c.machineKey) << platToUtf8(c.typed) << "\n" << stored;
        EXPECT_EQ(has(stored, "WrkJigLIBPath"), c.pathKey) << platToUtf8(c.typed) << "\n" << stored;
        EXPECT_EQ(Options().workJigLibraryMachine, c.folderMode ? 1 : 0);
        EXPECT_EQ(Options().workJigLibraryPath, c.storedPath);
        // the next look-up of the library takes the place the page chose
        const std::wstring library = TxStockLibraryPath(app_);
        if (c.folderMode)
            EXPECT_EQ(library.rfind(c.storedPath.empty() ? user : c.storedPath, 0), 0u) << platToUtf8(library);
        else
            EXPECT_EQ(library, c.storedPath);
    }
}

TEST_F(LibraryPage, FileModeOpensWithTheUsersFolderGreyedAndTheFileChosenByTheDialog)
{
    const std::wstring file = platFromUtf8(data()) + L"/chosen.wlib";
    Options().workJigLibraryMachine = 0;
    Options().workJigLibraryPath = L"";
    boxes_.AddResponder(kTxFileDialogTemplate, [&file](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {file};
        return IDOK;
    });
    showPage([&](CLibrarySetting& page) {
        EXPECT_TRUE(page.Control(P::kFileMode).checked);
        EXPECT_EQ(page.Control(P::kFolder).text, userFolder());
        EXPECT_FALSE(page.Control(P::kFolder).enabled);
        EXPECT_TRUE(page.Control(P::kNewFile).enabled);
        page.FormClicked(P::kNewFile);
        EXPECT_EQ(page.Control(P::kFile).text, file);
        page.FormClicked(P::kFolderMode);
        EXPECT_TRUE(page.Control(P::kFolder).enabled);
        EXPECT_FALSE(page.Control(P::kFile).enabled);
        page.FormClicked(P::kFileMode);
    });
    EXPECT_EQ(Options().workJigLibraryPath, file);
    EXPECT_TRUE(has(settings(), "WrkJigLIBMch"));
}

} // namespace
