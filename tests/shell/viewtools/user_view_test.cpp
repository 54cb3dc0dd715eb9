// The user views over the engine's slots and a headless view: saving takes the lowest free
// slot and names it by the slot, the list order becomes the display order on OK, a gap in
// the stored orders hides what follows, and Cancel sends nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "gui_engine.h"
#include "gui_view.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "modal_host.h"
#include "plat_draw_surface.h"
#include "support/scratch_folder.h"
#include "viewtools/user_view_dlg.h"

namespace {

using U = CUserView;

class UserViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        surface_ = platCreatePbufferSurface(200, 150, &error);
        if (!surface_)
            GTEST_SKIP() << "no headless GL context here: " << error;
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobCoarsestFineness()), 0);
        view_ = guiInitTxView(nullptr, surface_.get(), 200, 150, nullptr);
        ASSERT_EQ(view_, 0);
        AfxSetBackend(&backend_);
    }
    void TearDown() override
    {
        if (!surface_)
            return;
        AfxSetBackend(nullptr);
        guiTermDll();
    }
    // The dialog answered by the user's steps, then OK (or Cancel).
    void run(const std::function<void(U&)>& steps, INT_PTR end = IDOK)
    {
        backend_.AddResponder(U::IDD, [&](CDialogEx& dialog) {
            auto& views = dynamic_cast<U&>(dialog);
            steps(views);
            if (end == IDOK)
                views.OnOK();
            return end;
        });
        U dialog;
        dialog.DoModal(view_);
    }
    static std::unique_ptr<tagGUIPstInfoNames> stored()
    {
        auto names = std::make_unique<tagGUIPstInfoNames>();
        guiGetPstInfoName(names.get());
        return names;
    }

    std::unique_ptr<PlatDrawSurface> surface_;
    const TempFolder scratch_{"user-views-"};
    const ExampleJob job_{};
    HeadlessBackend backend_;
    long view_ = -1;
};

TEST_F(UserViews, SavedViewsTakeTheLowestFreeSlotAndTheListOrder)
{
    run([](U& views) {
        views.OnButton(U::kRegister);
        views.FormTyped(U::kName, L"front");
        views.OnButton(U::kRegister);
        views.FormTyped(U::kName, L"");
        views.OnButton(U::kRegister);
    });
    auto names = stored();
    EXPECT_EQ(std::wstring(names->entries[0].name), L"UserView_0");
    EXPECT_EQ(std::wstring(names->entries[1].name), L"front");
    EXPECT_EQ(std::wstring(names->entries[2].name), L"UserView_2") << "named by the slot";

    // the first deleted, a new one takes its slot; the list's order is stored
    run([](U& views) {
        ASSERT_EQ(views.Items().size(), 3u);
        views.List(U::kList).SelectItem(0);
        views.OnButton(U::kDelete);
        views.FormTyped(U::kName, L"top");
        views.OnButton(U::kRegister); // at the end, in slot 0
        views.List(U::kList).SelectItem(2);
        views.OnButton(U::kUp);
        EXPECT_EQ(views.ItemName(1), L"top");
        views.SortByName(); // by code unit: the capital U first
    });
    names = stored();
    EXPECT_EQ(std::wstring(names->entries[0].name), L"top");
    EXPECT_EQ(names->entries[2].flags & 0x0FFFFFFF, 0);
    EXPECT_EQ(names->entries[1].flags & 0x0FFFFFFF, 1);
    EXPECT_EQ(names->entries[0].flags & 0x0FFFFFFF, 2);
}

TEST_F(UserViews, CancelSendsNothingAndMovesNeedOneSelectedItem)
{
    run([](U& views) { views.OnButton(U::kRegister); });
    run([](U& views) {
        views.OnButton(U::kDeleteAll);
        views.OnButton(U::kRegister);
        views.OnButton(U::kRegister);
        EXPECT_EQ(views.Items().size(), 2u);
        views.List(U::kList).ClearSelection();
        views.OnButton(U::kDown);
        EXPECT_EQ(views.ItemName(0), L"UserView_0");
        views.List(U::kList).SelectItem(1);
        views.OnButton(U::kDown);
        EXPECT_EQ(views.ItemName(1), L"UserView_1") << "the last stays last";
    },
        IDCANCEL);
    const auto names = stored();
    EXPECT_NE(names->entries[0].flags, 0);
    EXPECT_EQ(names->entries[1].flags, 0) << "nothing reached the engine";
}

} // namespace
