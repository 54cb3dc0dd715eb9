// A started engine with the example job loaded and a 3D view on a headless surface: the
// surface's pixels and a PNG read back for the checks. Tests skip (never fail) where the
// environment offers no GL context.
#pragma once
#include <gtest/gtest.h>

#include <png.h>

#include <GL/gl.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/engine_lock.h"
#include "core/program_text.h"
#include "gui_engine.h"
#include "gui_view.h"
#include "integration/job_session.h"
#include "plat_draw_surface.h"
#include "plat_image.h"
#include "plat_text.h"
#include "session/run_driver.h"
#include "support/scratch_folder.h"

using Rgb = std::array<int, 3>;

// An RGBA image, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    Rgb at(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // True when a pixel within radius of (x, y) has the colour.
    bool near(int x, int y, const Rgb& colour, int radius = 1) const
    {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (x + dx >= 0 && y + dy >= 0 && x + dx < width && y + dy < height && at(x + dx, y + dy) == colour)
                    return true;
        return false;
    }
};

inline Picture readPng(const std::wstring& path)
{
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, platToUtf8(path).c_str()))
        return picture;
    image.format = PNG_FORMAT_RGBA;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr))
        picture = Picture{};
    return picture;
}

class ViewJobTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 400, kHeight = 300;

    void SetUp() override
    {
        std::string error;
        surface_ = platCreatePbufferSurface(kWidth, kHeight, &error);
        if (!surface_)
            GTEST_SKIP() << "no headless GL context here: " << error;
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false, startEdition()), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobTestFineness()), 0);
    }
    // The start-up flag of the edition the engine starts in; -1: the tile-stock edition.
    virtual int startEdition() const { return -1; }

    void TearDown() override
    {
        if (surface_)
            guiTermDll();
    }

    long openView(PlatDrawSurface* surface = nullptr)
    {
        return guiInitTxView(nullptr, surface ? surface : surface_.get(), kWidth, kHeight, nullptr);
    }

    // Runs the example job alone and gives the volume it leaves; then, with view 0 open,
    // starts it again on a fresh stock (see startExampleRunOnFreshStock).
    double startExampleRunWithView(std::thread& run, std::atomic<bool>& done)
    {
        EXPECT_EQ(jobRun(jobExampleFiles().nc), 0);
        const double alone = jobStockVolume();
        EXPECT_EQ(openView(), 0);
        startExampleRunOnFreshStock(run, done);
        return alone;
    }

    // Builds the stock afresh and starts the example job on run, which sets done when it ends.
    void startExampleRunOnFreshStock(std::thread& run, std::atomic<bool>& done)
    {
        done = false;
        EXPECT_EQ(jobBuildStock(job_, jobTestFineness()), 0);
        EXPECT_EQ(prgOpenProgram(jobExampleFiles().nc.c_str()), 0);
        treset_sw(0);
        run = std::thread([&done] {
            contexec();
            done = true;
        });
    }

    // The view's surface (or another one) as drawn last, rows from the top, at the surface's
    // own size.
    Picture surfacePixels(PlatDrawSurface* surface = nullptr)
    {
        PlatDrawSurface& from = surface ? *surface : *surface_;
        int width = 0, height = 0;
        from.Size(&width, &height);
        Picture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4)};
        CEngineLockGuard lock;
        EXPECT_TRUE(from.MakeCurrent());
        std::vector<uint8_t> bottomUp(picture.rgba.size());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        from.Done();
        const size_t stride = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            std::copy_n(bottomUp.data() + stride * static_cast<size_t>(height - 1 - y), stride,
                        picture.rgba.data() + stride * static_cast<size_t>(y));
        return picture;
    }

    // Window point of a world point, as (x, y from the top).
    std::array<int, 2> shownAt(long view, const txpos& world, int height = kHeight)
    {
        double window[3] = {};
        EXPECT_EQ(viewProjectPoint(view, world, window), 0);
        return {static_cast<int>(window[0]), height - 1 - static_cast<int>(window[1])};
    }

    const TempFolder scratch_{"tx-view-test-"};
    const ExampleJob job_{};
    std::unique_ptr<PlatDrawSurface> surface_;
};
