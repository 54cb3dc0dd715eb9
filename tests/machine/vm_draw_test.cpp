// The example mill drawn into a headless 256 x 256 view and read back: wire drawing puts
// only the background and the components' own colours on screen, a colliding head turns
// the collision colour, picking at the head's centre names the head; the status colours,
// option word and highlight follow their set and get calls.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "plat_text.h"
#include "solid/glview/view_fixture.h"
#include "sl_view.h"
#include "vml_machine.h"

namespace {

constexpr long kHead = 5, kTable = 3;
constexpr long kWire = 2, kShaded = 1, kPick = 0x10000001;

class VmDraw : public GlViewTest {
protected:
    void SetUp() override
    {
        GlViewTest::SetUp();
        if (IsSkipped())
            return;
        vmlInitDll();
        const std::wstring path = platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf");
        model_ = vmlLoadVM(path.c_str(), -1, 0);
        ASSERT_GE(model_, 0);
        // Looking down on the machine, framed by its world box.
        txpos lo{}, hi{};
        ASSERT_EQ(vmlGetWorldMinMax(model_, &lo, &hi, nullptr, nullptr), 0);
        slSetViewRange(view_, lo.x, lo.y, lo.z - 100, hi.x, hi.y, hi.z + 100);
        slSetBackgroundColor(view_, 0, 0, 0);
        const float none[4] = {0, 0, 0, 0};
        vmlSetCompStatusColor(2, none);
        vmlSetCompStatusColor(4, none);
        vmlSetOptionRenderMode(0);
    }
    void TearDown() override
    {
        if (model_ >= 0)
            vmlUnloadVM(model_);
        GlViewTest::TearDown();
    }

    // Every pixel's colour, counted, after one frame drawn with the flags.
    std::map<std::array<int, 3>, int> frame(long flags)
    {
        return frameOf([&] { vmlDrawVM(model_, view_, flags, 0, -1, nullptr); });
    }
    template <class Draw>
    std::map<std::array<int, 3>, int> frameOf(Draw draw)
    {
        EXPECT_EQ(slBeginDraw(view_, 1), 1);
        draw();
        glFinish();
        std::vector<unsigned char> rgba(static_cast<size_t>(view_->width * view_->height * 4));
        glReadPixels(0, 0, view_->width, view_->height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        slEndDraw(view_, 0);
        std::map<std::array<int, 3>, int> counts;
        for (size_t i = 0; i < rgba.size(); i += 4)
            ++counts[{rgba[i], rgba[i + 1], rgba[i + 2]}];
        return counts;
    }
    static std::array<int, 3> bytes(const float* c)
    {
        return {static_cast<int>(c[0] * 255 + 0.5f), static_cast<int>(c[1] * 255 + 0.5f),
                static_cast<int>(c[2] * 255 + 0.5f)};
    }
    std::set<std::array<int, 3>> componentColours() const
    {
        std::set<std::array<int, 3>> out;
        for (long id = 1; id <= 5; ++id) {
            tagVmComponents c{};
            if (vmlGetVmComp(model_, id, &c) == 0)
                out.insert(bytes(c.colour));
        }
        return out;
    }
    static bool near(const std::array<int, 3>& a, const std::array<int, 3>& b)
    {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > 1)
                return false;
        return true;
    }
    // The window point of the head's centre.
    std::pair<int, int> headCentre()
    {
        txpos centre{};
        EXPECT_EQ(vmlGetVmCompGravPos(model_, kHead, &centre, nullptr), 0);
        EXPECT_EQ(slBeginDraw(view_, 0), 1);
        const tagSLintpos p = slGetGLScreenPoint2i(centre);
        slEndDraw(view_, 0);
        return {p.x, p.y};
    }

    // Drives the head down into the table: the check leaves both marked as colliding, drawn
    // in the collision red.
    void driveHeadIntoTable()
    {
        ASSERT_EQ(vmlSetCompStatusColor(2, kCollisionRed), 0);
        double values[15] = {}, further[16] = {};
        values[2] = -400;
        vmlSetColCheck(model_, 1);
        ASSERT_GT(vmlCollisionCheck(model_, values, further, 0, 0, false), 0);
    }
    static constexpr float kCollisionRed[4] = {1, 0, 0, 1};

    long model_ = -1;
};

TEST_F(VmDraw, WireDrawingShowsOnlyTheBackgroundAndTheComponentColours)
{
    const auto counts = frame(kWire);
    const std::set<std::array<int, 3>> own = componentColours();
    size_t drawn = 0;
    for (const auto& [colour, n] : counts) {
        if (colour == std::array<int, 3>{0, 0, 0})
            continue;
        bool known = false;
        for (const auto& c : own)
            known = known || near(colour, c);
        EXPECT_TRUE(known) << colour[0] << "," << colour[1] << "," << colour[2] << " x" << n;
        drawn += static_cast<size_t>(n);
    }
    EXPECT_GT(drawn, 500u) << "the machine's edges are on screen";
}

TEST_F(VmDraw, ACollidingHeadTurnsTheCollisionColourAndPickingNamesIt)
{
    const std::array<int, 3> red{255, 0, 0};
    EXPECT_EQ(frame(kWire).count(red), 0u);
    driveHeadIntoTable();
    tagVmComponents head{};
    ASSERT_EQ(vmlGetVmComp(model_, kHead, &head), 0);
    ASSERT_TRUE(head.statusBits & kVmStatusCollision);
    const auto counts = frame(kWire);
    ASSERT_TRUE(counts.count(red));
    EXPECT_GT(counts.at(red), 100);

    const auto [x, y] = headCentre();
    ASSERT_EQ(slBeginPick(view_, x, view_->height - 1 - y), 0);
    vmlDrawVM(model_, view_, kPick, 0, -1, nullptr);
    EXPECT_EQ(slEndPick(view_), kHead);
    slEndDraw(view_, 0);
}

TEST_F(VmDraw, StatusColoursOptionWordAndHighlightFollowTheirCalls)
{
    const float blue[4] = {0, 0, 1, 1}, green[4] = {0, 1, 0, 1};
    float got[4] = {};
    // Status 6 sets only the collision colour; status 1 sets nothing.
    ASSERT_EQ(vmlSetCompStatusColor(6, blue), 0);
    ASSERT_EQ(vmlSetCompStatusColor(1, green), 0);
    ASSERT_EQ(vmlGetCompStatusColor(2, got), 0);
    EXPECT_FLOAT_EQ(got[2], 1.0f);
    ASSERT_EQ(vmlGetCompStatusColor(4, got), 0);
    EXPECT_FLOAT_EQ(got[1], 0.0f);
    EXPECT_EQ(vmlSetCompStatusColor(2, nullptr), kVmlErrArgument);

    vmlSetOptionRenderMode(0x4);
    vmlChangeOptionRenderMode(0x21);
    vmlChangeOptionRenderMode(0x21);
    EXPECT_EQ(vmlGetOptionRenderMode(), 0x4);

    ASSERT_EQ(vmlSetHiLightComp(model_, kTable), 0);
    tagVmComponents c{};
    vmlGetVmComp(model_, kTable, &c);
    EXPECT_TRUE(c.statusBits & kVmStatusHighlight);
    // An identifier naming nothing takes the old highlight away.
    EXPECT_EQ(vmlSetHiLightComp(model_, 999), kVmlErrNoComp);
    vmlGetVmComp(model_, kTable, &c);
    EXPECT_FALSE(c.statusBits & kVmStatusHighlight);
    EXPECT_EQ(vmlSetHiLightComp(4, kTable), kVmlErrArgument);

    // The highlight box is drawn in white around the highlighted component only.
    const std::array<int, 3> white{255, 255, 255};
    ASSERT_EQ(vmlSetHiLightComp(model_, kTable), 0);
    EXPECT_EQ(frame(kWire).count(white), 0u);
    vmlSetOptionRenderMode(0x1);
    EXPECT_GT(frame(kWire)[white], 0);
    vmlSetOptionRenderMode(0);

    EXPECT_EQ(vmlSetShowAxisNo(model_, 15), kVmlErrArgument);
    EXPECT_EQ(vmlSetShowCompShape(model_, 0, 1), kVmlErrArgument);
    EXPECT_EQ(vmlSetShowCompShape(model_, 999, 1), kVmlErrNoComp);
    // Shaded drawing with nothing transparent draws each component once.
    EXPECT_GT(frame(kShaded).size(), 1u);
    // A null view or an empty slot draws nothing and does not fail.
    vmlDrawVM(model_, nullptr, kWire, 0, -1, nullptr);
    vmlDrawVM(3, view_, kWire, 0, -1, nullptr);
}

// One component drawn in its own frame: the table alone in its own colour (its collision
// status does not tint it), with its children the fixture on it too; the errors by argument.
TEST_F(VmDraw, ALocalComponentIsDrawnInItsOwnColourWithItsChildrenOnRequest)
{
    const long kFixture = 4;
    tagVmComponents table{}, fixture{};
    ASSERT_EQ(vmlGetVmComp(model_, kTable, &table), 0);
    ASSERT_EQ(vmlGetVmComp(model_, kFixture, &fixture), 0);
    driveHeadIntoTable();
    const float* red = kCollisionRed;
    ASSERT_EQ(vmlGetVmComp(model_, kTable, &table), 0);
    ASSERT_TRUE(table.statusBits & kVmStatusCollision) << "the head is driven into the table";
    const auto drawn = [&](wchar_t withChildren) {
        std::set<std::array<int, 3>> colours;
        const auto counts = frameOf([&] {
            EXPECT_EQ(vmlDrawLocalComponent(model_, kTable, view_, kWire, nullptr, withChildren), 0);
        });
        for (const auto& [colour, n] : counts)
            if (colour != std::array<int, 3>{0, 0, 0} && n > 20)
                colours.insert(colour);
        return colours;
    };
    const auto has = [&](const std::set<std::array<int, 3>>& colours, const float* c) {
        return std::any_of(colours.begin(), colours.end(), [&](const auto& got) { return near(got, bytes(c)); });
    };
    const auto alone = drawn(0);
    EXPECT_TRUE(has(alone, table.colour));
    EXPECT_FALSE(has(alone, fixture.colour));
    EXPECT_FALSE(has(alone, red));
    const auto withChildren = drawn(1);
    EXPECT_TRUE(has(withChildren, table.colour));
    EXPECT_TRUE(has(withChildren, fixture.colour));

    const struct {
        long handle, id;
        SLview* view;
        long status;
    } refused[] = {{4, kTable, view_, kVmlErrArgument},
                   {model_, 0, view_, kVmlErrArgument},
                   {model_, kTable, nullptr, kVmlErrArgument},
                   {3, kTable, view_, kVmlErrNoInstance},
                   {model_, 999, view_, kVmlErrNoComp}};
    for (const auto& c : refused)
        EXPECT_EQ(vmlDrawLocalComponent(c.handle, c.id, c.view, kWire, nullptr, 0), c.status) << c.handle << " " << c.id;
}

// The engine takes copies of the instance's axis widgets: the machine axes win when both
// bits are given; without either bit nothing is copied.
TEST_F(VmDraw, TheAxisWidgetsAreCopiedByTheirBits)
{
    const struct {
        long which;
        long result;
        const wchar_t* firstLetter;
        int red;
    } cases[] = {{0x8, 0, L"mchX", 255}, {0x10, 0, L"GX", 204}, {24, 0, L"mchX", 255}, {0x4, -1, L"", 0}};
    for (const auto& c : cases) {
        SLglaxis widget{};
        EXPECT_EQ(vmlGetVmAxis(model_, c.which, &widget), c.result) << c.which;
        EXPECT_STREQ(widget.letter[0], c.firstLetter) << c.which;
        EXPECT_EQ(widget.lineColor[0][0], c.red) << c.which;
    }
    SLglaxis widget{};
    EXPECT_EQ(vmlGetVmAxis(model_, 0x8, nullptr), kVmlErrArgument);
    EXPECT_EQ(vmlGetVmAxis(4, 0x8, &widget), kVmlErrArgument);
    EXPECT_EQ(vmlGetVmAxis(3, 0x8, &widget), kVmlErrNoInstance);
}

} // namespace
