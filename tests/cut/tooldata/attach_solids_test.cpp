// Attachment part solids: the primitive heads, STL and STEP file parts through the CAD
// converter (a STEP box written here with OpenCASCADE), and STEP files the converter cannot
// use.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <STEPControl_Writer.hxx>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "plat_text.h"
#include "sl_angle.h"
#include "sl_facets.h"
#include "sl_types.h"
#include "support/scratch_folder.h"
#include "support/stl_box.h"
#include "txl_attach.h"

namespace {

// The enclosed volume of a closed set (signed tetrahedra from the origin).
double Volume(const tagfacets* set)
{
    // Each triangle adds a·(b×c)/6, the signed volume of its tetrahedron with the origin. The sum
    // is the enclosed volume wherever the origin lies, but only for a closed set whose triangles
    // all wind the same way; a gap or a flipped triangle shows up as a wrong volume. A null set
    // gives 0.
    double v = 0;
    for (long t = 0; set && t < set->triangleCount; ++t) {
        txpos a, b, c;
        slGetFposVertexFacets(&a, &b, &c, set, t);
        v += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) / 6;
    }
    return v;
}

// A cylinder of the heads' 24-sided circle division.
double HeadCylinder(double diameter, double height)
{
    // A regular 24-gon has the area 24 · r²/2 · sin(15°), hence the 12 below. For diameter 40 that
    // is 12 · 400 · 0.2588, about 1242, against 1257 for the true circle, so comparing with pi ·
    // r² would fail the tight tolerances.
    const double r = diameter / 2;
    return 12 * r * r * std::sin(2 * kPi / 24) * height;
}

// The ASSERT leaves only this helper, not the calling test. It keeps the six comparisons from
// running on corners that were never filled in.
void ExpectBox(const tagfacets* set, txpos lo, txpos hi)
{
    txpos min{}, max{};
    ASSERT_EQ(slGetMinMaxFacets(&min, &max, set), 0);
    EXPECT_NEAR(min.x, lo.x, 1e-9);
    EXPECT_NEAR(min.y, lo.y, 1e-9);
    EXPECT_NEAR(min.z, lo.z, 1e-9);
    EXPECT_NEAR(max.x, hi.x, 1e-9);
    EXPECT_NEAR(max.y, hi.y, 1e-9);
    EXPECT_NEAR(max.z, hi.z, 1e-9);
}

// Owns one facet set, so a test that leaves early through an ASSERT still destroys it. It must not
// be copied, because both copies would destroy the same set.
struct FacetsOwner {
    explicit FacetsOwner(tagfacets* s) : set(s) {}
    ~FacetsOwner() { slDestroyFacets(set); }
    tagfacets* set;
};

// The drop of 50 puts the body axis at z -50. A shank of 10 stops short of it, and a neck of
// diameter 5 bridges the remaining 40. A shank of 60 is cut at the axis to 50 and leaves no neck.
// The expected volumes are plain sums: where shank or neck runs inside the body, the overlap
// counts twice, because the set holds separate closed cylinders.
TEST(AttachmentSolids, RightAngleHeadHasANeckOnlyWhenItsShankEndsAboveTheBody)
{
    // p0 reach, p2 drop, p3 shank diameter, p4 body diameter, p5 shank length, p6 back length
    const struct {
        double shank;
        double volume;
    } cases[] = {{10, HeadCylinder(40, 130) + HeadCylinder(20, 10) + HeadCylinder(5, 40)},
                 {60, HeadCylinder(40, 130) + HeadCylinder(20, 50)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shank);
        // Only the shank length in slot 5 changes between the cases, so the box checked below is
        // the same for both.
        const double p[] = {100, 0, 50, 20, 40, c.shank, 30};
        FacetsOwner head(txlGetAttachmentFacets(kAttachStdType1, p, 7, 0, nullptr));
        ASSERT_NE(head.set, nullptr);
        EXPECT_NE(head.set->aabbTree, nullptr);
        EXPECT_NEAR(Volume(head.set), c.volume, 1e-6 * c.volume);
        // the body lies across the spindle from its back end to the tool point at x 100
        txpos min{}, max{};
        // The body reaches from -30 (back length) to 100 (reach), 130 in all, which is the height
        // used in the expected volumes. Its lowest point is the drop plus the body radius: -(50 +
        // 20) = -70.
        slGetMinMaxFacets(&min, &max, head.set);
        EXPECT_NEAR(min.x, -30, 1e-9);
        EXPECT_NEAR(max.x, 100, 1e-9);
        EXPECT_NEAR(min.z, -70, 1e-9);
        EXPECT_NEAR(max.z, 0, 1e-9);
    }
}

TEST(AttachmentSolids, PlainShapesArePlacedAndOnlyTheirFirstPartIsBuilt)
{
    // Slots 0 to 2 are the sizes and 3 to 5 the offset. The box is centred in x and y and hangs
    // down from z 0 before it is moved: x -5..5 plus 1 gives -4..6, y -10..10 plus 2 gives -8..12,
    // z -30..0 plus 3 gives -27..3.
    const double box[] = {10, 20, 30, 1, 2, 3, 0, 0};
    FacetsOwner placed(txlGetAttachmentFacets(kAttachStdBox, box, 8, 0, nullptr));
    ASSERT_NE(placed.set, nullptr);
    ExpectBox(placed.set, {-4, -8, -27}, {6, 12, 3});
    // The 90 in the last slot turns the box about z, so the sizes 10 and 20 change places: x now
    // spans -10..10 and y -5..5.
    const double turned[] = {10, 20, 30, 0, 0, 0, 0, 90};
    FacetsOwner spun(txlGetAttachmentFacets(kAttachStdBox, turned, 8, 0, nullptr));
    ASSERT_NE(spun.set, nullptr);
    ExpectBox(spun.set, {-10, -5, -30}, {10, 5, 0});
    // Diameter 20, height 50 and an x offset of 5, so the largest x is 10 + 5 = 15.
    const double cylinder[] = {20, 50, 5, 0, 0};
    FacetsOwner cyl(txlGetAttachmentFacets(kAttachStdCyl, cylinder, 5, 0, nullptr));
    ASSERT_NE(cyl.set, nullptr);
    txpos min{}, max{};
    slGetMinMaxFacets(&min, &max, cyl.set);
    EXPECT_NEAR(min.z, -50, 1e-9);
    EXPECT_NEAR(max.z, 0, 1e-9);
    EXPECT_NEAR(max.x, 15, 1e-9);

    const double head[] = {100, 0, 50, 20, 40, 10, 30};
    // The same parameters build a solid as part 0; for parts 1 and 3 the result is null.
    EXPECT_EQ(txlGetAttachmentFacets(kAttachStdType1, head, 7, 1, nullptr), nullptr);
    EXPECT_EQ(txlGetAttachmentFacets(kAttachStdType1, head, 7, 3, nullptr), nullptr);
    EXPECT_EQ(txlGetAttachmentFacets(kAttachNotDefined, head, 7, 0, nullptr), nullptr);
    EXPECT_EQ(txlGetAttachmentFacets(kAttachStdStl, nullptr, 0, 0, L""), nullptr);
}

// The box gives x -4..6, y -8..12, z -27..3. The cylinder, moved by 100, gives x 90..110, y
// -10..10, z -50..0. Each expected limit is the wider of the two, and the kind 0x7777 adds
// nothing.
TEST(AttachmentSolids, ListBoxWidensByEveryPartAndPassesOverUnbuiltOnes)
{
    tagAttachList* list = nullptr;
    const struct {
        long number;
        int32_t kind;
        double p[8];
    } heads[] = {{1, kAttachStdBox, {10, 20, 30, 1, 2, 3, 0, 0}}, {2, kAttachStdCyl, {20, 50, 100, 0, 0}},
                 {3, 0x7777, {}}};
    for (const auto& h : heads) {
        tagAttachList* node = txlAddAttachList(&list, h.number);
        ASSERT_NE(node, nullptr);
        node->attachment = txlCreateAttachment();
        node->attachment->param->kind = h.kind;
        // All eight slots are copied. Those a row doesn't list are zero from the aggregate
        // initialisation, so no parameter is left to chance.
        std::copy(std::begin(h.p), std::end(h.p), node->attachment->param->params);
    }
    tagMinMax3 box{0, 0, 0, 0, 0, 0};
    txlGetAttlistMinMax(list, &box);
    EXPECT_NEAR(box.minx, -4, 1e-9);
    EXPECT_NEAR(box.miny, -10, 1e-9);
    EXPECT_NEAR(box.minz, -50, 1e-9);
    EXPECT_NEAR(box.maxx, 110, 1e-9);
    EXPECT_NEAR(box.maxy, 12, 1e-9);
    EXPECT_NEAR(box.maxz, 3, 1e-9);
    txlAllDeleteAttachList(&list);
}

// TMPDIR belongs to the whole process, so it is redirected before each test and put back after it.
// Input files and converter output get separate folders, otherwise the count of leftovers would
// include the test's own STEP and STL files.
class AttachmentFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(work_.folder().empty());
        ASSERT_FALSE(converted_.folder().empty());
        // the converter's own files go to a folder of this test, to be counted
        const char* old = std::getenv("TMPDIR");
        // The value is copied before setenv runs, because the pointer from getenv may no longer be
        // valid afterwards. hadTemp_ tells an unset variable from an empty one, which the string
        // alone can't.
        oldTemp_ = old ? old : "";
        hadTemp_ = old != nullptr;
        setenv("TMPDIR", platToUtf8(converted_.folder()).c_str(), 1);
        attachment_ = txlCreateAttachment();
        ASSERT_NE(attachment_, nullptr);
    }
    void TearDown() override
    {
        txlDestroyAttachment(attachment_);
        hadTemp_ ? setenv("TMPDIR", oldTemp_.c_str(), 1) : unsetenv("TMPDIR");
    }

    // The write is checked with EXPECT because the ASSERT macros can't be used in a function that
    // returns a value.
    std::wstring StepBox(const std::wstring& name, double x, double y, double z)
    {
        const std::wstring path = work_.file(name);
        STEPControl_Writer writer;
        writer.Transfer(BRepPrimAPI_MakeBox(x, y, z).Shape(), STEPControl_AsIs);
        EXPECT_EQ(writer.Write(platToUtf8(path).c_str()), IFSelect_RetDone);
        return path;
    }

    void Use(int32_t kind, int slot, const std::wstring& path)
    {
        attachment_->param->kind = kind;
        // wcsncpy fills the rest of the 259 characters with zeros, so a short path fully replaces
        // a longer one from an earlier case.
        std::wcsncpy(attachment_->param->paths[slot], path.c_str(), 259);
        attachment_->param->linTol[0] = 0.01;
        // Angular tolerances are held in radians; 0.3 is about 17 degrees. Both tolerances go to
        // slot 0 whatever slot the path uses.
        attachment_->param->angTol[0] = 0.3;
    }

    long FilesLeft() const
    {
        long n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(converted_.path()))
            n += entry.is_regular_file() ? 1 : 0;
        return n;
    }

    TempFolder work_;
    TempFolder converted_{"tx-convert-"};
    std::string oldTemp_;
    bool hadTemp_ = false;
    tagAttachment* attachment_ = nullptr;
};

// The expected volume is 20 · 30 · 40 = 24000, which only a closed mesh can reach. The path must
// still name the STEP file after the build, or a saved list would point to a converted file that
// is already gone.
TEST_F(AttachmentFiles, StepPartIsConvertedClosedAndTheRecordKeepsTheStepFile)
{
    const std::wstring step = StepBox(L"box.step", 20, 30, 40);
    Use(kAttachStdStep, 0, step);
    ASSERT_EQ(txlBuildAttachment(attachment_), kTxlOk);
    ASSERT_NE(attachment_->facets[0], nullptr);
    EXPECT_NEAR(Volume(attachment_->facets[0]), 24000, 24000 * 1e-6);
    EXPECT_NE(attachment_->facets[0]->aabbTree, nullptr);
    EXPECT_EQ(attachment_->facets[1], nullptr);
    EXPECT_EQ(attachment_->facets[2], nullptr);
    EXPECT_EQ(std::wstring(attachment_->param->paths[0]), step);
    EXPECT_EQ(FilesLeft(), 0);

    // the list written after the build names the STEP file
    tagAttachList* list = nullptr;
    tagAttachList* node = txlAddAttachList(&list, 1);
    ASSERT_NE(node, nullptr);
    node->attachment = attachment_;
    // Saved in the folder that also holds box.step, which is why the list names the part without a
    // folder.
    const std::wstring saved = work_.file(L"heads.idx");
    EXPECT_EQ(txlSaveAttachList(&list, saved.c_str()), kTxlOk);
    // TearDown destroys the attachment, so the node gives it up before the list is deleted.
    node->attachment = nullptr;
    txlAllDeleteAttachList(&list);
    EXPECT_NE(readBytes(saved).find("ATT_STD_STEP \"box.step\""), std::string::npos) << readBytes(saved);
}

// Path slot 2 feeds facets[2], while facets[0] is built from the head's parameters; the two are
// independent. The STL cube has a volume of 10³ = 1000.
TEST_F(AttachmentFiles, FixedStlPartAndStlPartsAreReadAsTheyAre)
{
    const std::wstring fixed = work_.file(L"fixed.stl");
    ASSERT_EQ(writeStlBoxFile(fixed, 10, 10, 10), 0);
    Use(kAttachStdType1, 2, fixed);
    const double head[] = {100, 0, 50, 20, 40, 10, 30};
    std::copy(std::begin(head), std::end(head), attachment_->param->params);
    ASSERT_EQ(txlBuildAttachmentFacet(attachment_), kTxlOk);
    EXPECT_NE(attachment_->facets[0], nullptr);
    EXPECT_EQ(attachment_->facets[1], nullptr);
    ASSERT_NE(attachment_->facets[2], nullptr);
    EXPECT_NEAR(Volume(attachment_->facets[2]), 1000, 1e-6);
    EXPECT_EQ(std::wstring(attachment_->param->paths[2]), fixed);
    // a rebuild without the fixed part drops its solid
    attachment_->param->paths[2][0] = L'\0';
    ASSERT_EQ(txlBuildAttachmentFacet(attachment_), kTxlOk);
    EXPECT_EQ(attachment_->facets[2], nullptr);
    EXPECT_EQ(FilesLeft(), 0);
}

// A part that can't be converted isn't an error of the build: it returns kTxlOk, and only the null
// facets[0] shows the failure. The path stays in the record and no temporary files remain.
TEST_F(AttachmentFiles, StepFilesTheConverterCannotUseLeaveThePartWithoutASolid)
{
    const std::wstring good = StepBox(L"good.step", 20, 30, 40);
    const std::string bytes = readBytes(good);
    const struct {
        const wchar_t* name;
        std::string text;
    } cases[] = {
        {L"empty.step", ""},
        {L"truncated.step", bytes.substr(0, bytes.size() / 2)},
        {L"nosolid.step", "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n"},
        {L"missing.step", std::string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platToUtf8(c.name));
        const std::wstring path = work_.file(c.name);
        // The name decides, not the text, since empty.step has the same empty text but must exist
        // on disk.
        if (std::wstring(c.name) != L"missing.step")
            writeBytes(path, c.text);
        Use(kAttachStdStep, 0, path);
        EXPECT_EQ(txlBuildAttachmentFacet(attachment_), kTxlOk);
        EXPECT_EQ(attachment_->facets[0], nullptr);
        EXPECT_EQ(std::wstring(attachment_->param->paths[0]), path);
        EXPECT_EQ(FilesLeft(), 0);
    }
    EXPECT_EQ(txlBuildAttachmentFacet(nullptr), kTxlErrArgument);
}

} // namespace
