#include "glview/composite.h"
#include "solid/glview/view_fixture.h"
#include "support/scratch_folder.h"

#include <sstream>
#include <vector>

namespace {

constexpr int kSide = 64;
constexpr uint32_t kRed = 0xFF0000FF, kBlack = 0xFF000000;

// A frame of 64 x 64 pixels where a vertex (x, y, d) lands on pixel (x, y) at window depth d.
class CompositeTest : public DrawingViewTest {
protected:
    void SetUp() override
    {
        DrawingViewTest::SetUp();
        if (IsSkipped())
            return;
        glViewport(0, 0, kSide, kSide);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kSide, 0, kSide, 0, -1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_LIGHTING);
    }

    static void rect(int x0, int y0, int x1, int y1, double depth, unsigned char r, unsigned char g,
                     unsigned char b)
    {
        glColor3ub(r, g, b);
        GlViewTest::quad(x0, y0, x1, y1, depth);
    }

    // The stock image: red, depth 0.4 on the left half, nothing (1.0) on the right.
    std::vector<uint32_t> color = std::vector<uint32_t>(kSide * kSide, kRed);
    std::vector<float> depth = leftHalfDepth();

    static std::vector<float> leftHalfDepth()
    {
        std::vector<float> depth(kSide * kSide, 1.0f);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide / 2; ++x)
                depth[y * kSide + x] = 0.4f;
        return depth;
    }

    void composite(const wchar_t* dumpFolder = L"")
    {
        ASSERT_TRUE(BassSetRasterPos(nullptr, 0, 0, 0.4));
        BassCompositeDepthStencil(color.data(), depth.data(), dumpFolder, 0, 0, 0.4, kSide, kSide);
    }
};

TEST_F(CompositeTest, StockAndGeometryHideEachOtherByDepth)
{
    rect(16, 0, 48, 64, 0.5, 0, 255, 0);  // machine part behind the stock
    rect(16, 0, 32, 16, 0.35, 255, 255, 0); // a part in front of the stock
    glClearStencil(5);
    composite();
    GLint clearValue = 0;
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &clearValue);
    EXPECT_EQ(clearValue, 5);
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));

    struct Case {
        int x, y;
        std::array<int, 3> colour;
        float depth;
    } after[] = {
        {8, 40, {255, 0, 0}, 0.4f},    // stock over the cleared frame
        {24, 40, {255, 0, 0}, 0.4f},   // stock in front of the part at 0.5
        {24, 8, {255, 255, 0}, 0.35f}, // the nearer part keeps its pixels
        {40, 40, {0, 255, 0}, 0.5f},   // no stock there: the part stays
        {56, 40, {0, 0, 0}, 1.0f},     // no stock, no part: the frame stays cleared
    };
    for (const Case& c : after) {
        EXPECT_EQ(pixel(c.x, c.y), c.colour) << c.x << ", " << c.y;
        EXPECT_NEAR(depthAt(c.x, c.y), c.depth, 1e-6) << c.x << ", " << c.y;
    }

    // Drawn afterwards: at 0.45 hidden where the stock is, at 0.3 in front of everything.
    rect(0, 32, 64, 48, 0.45, 0, 0, 255);
    rect(0, 48, 64, 64, 0.3, 255, 255, 255);
    EXPECT_EQ(pixel(8, 40), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(pixel(24, 40), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(pixel(40, 40), (std::array<int, 3>{0, 0, 255}));
    for (int x : {8, 24, 40, 56})
        EXPECT_EQ(pixel(x, 56), (std::array<int, 3>{255, 255, 255})) << x;
}

TEST_F(CompositeTest, StencilDumpMarksExactlyThePixelsTheImageWon)
{
    TempFolder folder;
    ASSERT_FALSE(folder.folder().empty());
    rect(0, 0, 16, 64, 0.3, 0, 255, 0); // in front of the stock's left quarter
    composite(folder.folder().c_str());
    std::istringstream rows(readBytes(folder.file(L"StencilBuf_afterDepth.txt")));
    std::string line;
    int row = kSide;
    while (std::getline(rows, line)) {
        --row;
        std::istringstream values(line);
        std::string value;
        for (int x = 0; std::getline(values, value, ','); ++x)
            ASSERT_EQ(value, x >= 16 && x < kSide / 2 ? "0" : "1") << x << ", " << row;
    }
    EXPECT_EQ(row, 0);
    for (const wchar_t* name : {L"StencilBuf_init.txt", L"DepthBuf_init.txt", L"ColorBuf_init.txt", L"Status_Qor.txt",
                                L"DepthBuf_afterDepth.txt", L"DepthBuf_afterCol.txt", L"ColorBuf_afterCol.txt"})
        EXPECT_FALSE(readBytes(folder.file(name)).empty()) << platToUtf8(name);
    EXPECT_TRUE(readBytes(folder.file(L"OpenGL_error.txt")).empty());
    // An unwritable dump folder loses the dumps, not the frame.
    composite(L"/nonexistent-folder/");
    EXPECT_EQ(pixel(24, 8), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(CompositeTest, PointWayDrawsTheSameFrame)
{
    rect(16, 0, 48, 64, 0.5, 0, 255, 0);
    BassCompositePoints(color.data(), depth.data(), 0, 0, kSide, kSide);
    EXPECT_EQ(pixel(24, 40), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(pixel(40, 40), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(pixel(56, 40), (std::array<int, 3>{0, 0, 0}));
}

TEST(SmoothBlocks, BlocksAverageTheirCornerSamples)
{
    // 10 x 5 image; pixel value = its column in R and its row in G.
    const long w = 10, h = 5;
    std::vector<uint32_t> image(w * h);
    for (long r = 0; r < h; ++r)
        for (long c = 0; c < w; ++c)
            image[r * w + c] = static_cast<uint32_t>(c * 4) | static_cast<uint32_t>(r * 4) << 8 | kBlack;
    ASSERT_EQ(BassSmoothBlocks(image.data(), w, h, 4), 0);
    const auto red = [&](long r, long c) { return image[r * w + c] & 0xFF; };
    const auto green = [&](long r, long c) { return (image[r * w + c] >> 8) & 0xFF; };
    // Blocks of columns 0-3, 4-7, 8-9; the last block of the first block row averages
    // TL and BL only.
    EXPECT_EQ(red(0, 0), (0u + 16 + 0 + 16) / 4);
    EXPECT_EQ(red(3, 3), red(0, 0));
    EXPECT_EQ(red(0, 4), (16u + 32 + 16 + 32) / 4);
    EXPECT_EQ(red(0, 8), 32u);
    EXPECT_EQ(green(0, 8), (0u + 16 + 0 + 16) / 4);
    EXPECT_EQ(green(4, 9), 16u); // last block row: no row below
    EXPECT_EQ(image[0] >> 24, 0xFFu);
    EXPECT_EQ(BassSmoothBlocks(image.data(), w, h, 0), -1);
    EXPECT_EQ(BassSmoothBlocks(nullptr, w, h, 4), -1);
}

} // namespace
