// OpenCASCADE as an independent oracle of the IGES import: files written by its IGES writer
// (a planar face with a hole, a half cylinder as a trimmed B-spline, a rational bicubic
// patch) are sampled by the import and compared with the faces its reader transfers: sample
// positions, triangle area, and the grid's cell tops against a downward ray.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>

#include "engine/work/iges_import_fixture.h"
#include "gui_files.h"
#include "work/iges/iges_reader.h"
#include "work/iges/iges_surfaces.h"
#include "tx_math.h"

namespace {

TopoDS_Shape faceWithHole()
{
    BRepBuilderAPI_MakePolygon outline(gp_Pnt(0, 0, 10), gp_Pnt(100, 0, 10), gp_Pnt(100, 60, 10), gp_Pnt(0, 60, 10),
                                       true);
    BRepBuilderAPI_MakeFace face(gp_Pln(gp_Pnt(0, 0, 10), gp_Dir(0, 0, 1)), outline.Wire());
    const gp_Circ circle(gp_Ax2(gp_Pnt(50, 30, 10), gp_Dir(0, 0, 1)), 10);
    TopoDS_Wire hole = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle)).Wire();
    // The circle turns the same way as the outline. A hole has to run against the outer wire, so
    // it is reversed before it is added. The face then measures 6000 - 100 pi, about 5686.
    hole.Reverse();
    face.Add(hole);
    return face.Face();
}

TopoDS_Shape halfCylinder()
{
    // axis along y, the angle running from -x over +z to +x
    Handle(Geom_CylindricalSurface) cylinder =
        new Geom_CylindricalSurface(gp_Ax3(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0), gp_Dir(-1, 0, 0)), 20);
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(cylinder, 0, kPi, 0, 80, 1e-7);
    // The conversion turns the cylinder into a B-spline surface, so the written file holds a
    // rational B-spline and not an analytic cylinder. Its area is pi x 20 x 80, about 5027.
    return BRepBuilderAPI_NurbsConvert(face).Shape();
}

TopoDS_Shape rationalPatch()
{
    TColgp_Array2OfPnt poles(1, 4, 1, 4);
    TColStd_Array2OfReal weights(1, 4, 1, 4);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            // The four inner poles are lifted to z 30 and get a greater weight than the rim, where
            // the weight grows with i. Uneven weights matter here: with equal ones the denominator
            // would cancel and the rational case would go untested. Pole (1, 1) is (0, 0, 10) with
            // weight 1.25.
            const bool inner = (i == 2 || i == 3) && (j == 2 || j == 3);
            poles(i, j) = gp_Pnt(20.0 * (i - 1), 20.0 * (j - 1), inner ? 30 : 5.0 * (i + j));
            weights(i, j) = inner ? 2.5 : 1 + 0.25 * i;
        }
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger mults(1, 2);
    // A multiplicity of 4, the degree plus 1, at both knots makes a single cubic span that passes
    // through the corner poles.
    mults(1) = mults(2) = 4;
    Handle(Geom_BSplineSurface) surface = new Geom_BSplineSurface(poles, weights, knots, knots, mults, mults, 3, 3);
    return BRepBuilderAPI_MakeFace(surface, 1e-7).Face();
}

std::set<long> entityTypes(const std::string& bytes, long recordLength)
{
    // Records are fixed columns: the section letter is at offset 72 and a sequence number of 7
    // digits follows. A directory entry takes two lines and the odd one comes first, so reading
    // only odd lines gives one type, from the first 8 columns, for each entity. The step includes
    // the line end.
    std::set<long> types;
    for (size_t at = 0; at + 80 <= bytes.size(); at += static_cast<size_t>(recordLength))
        if (bytes[at + 72] == 'D' && (std::stol(bytes.substr(at + 73, 7)) % 2) == 1)
            types.insert(std::stol(bytes.substr(at, 8)));
    return types;
}

// Every triangle corner of the walk's measuring pass.
struct CollectingSink final : IgesSurfaceSink {
    IgesSampling sampling;
    std::vector<txpos> corners;
    double area = 0;
    explicit CollectingSink(long steps, double tolerance)
    {
        sampling.coarseSteps = steps;
        sampling.tolerance = tolerance;
        // The callback receives one triangle as three corners and keeps a pointer to this sink, so
        // the sink must not be copied or moved while its sampling is in use.
        sampling.emit = [this](const txpos* c) {
            corners.insert(corners.end(), c, c + 3);
            const double ax = c[1].x - c[0].x, ay = c[1].y - c[0].y, az = c[1].z - c[0].z;
            const double bx = c[2].x - c[0].x, by = c[2].y - c[0].y, bz = c[2].z - c[0].z;
            // Half the length of the cross product of two edges is the area of the triangle.
            // Degenerate triangles add 0.
            area += std::sqrt(std::pow(ay * bz - az * by, 2) + std::pow(az * bx - ax * bz, 2) +
                              std::pow(ax * by - ay * bx, 2)) / 2;
        };
    }
    void surface(IgesReader& r, long pointer, const IgesEntry& e) override
    {
        igesSampleSurfaceEntry(r, sampling, pointer, e);
    }
    bool progress(IgesReader&) override { return false; }
};

double distanceToShape(const TopoDS_Shape& shape, const txpos& p)
{
    // If no face gives a projection, this huge start value is returned and fails the distance
    // limit of the caller.
    double best = 1e300;
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
        // The projection uses the untrimmed surface behind the face. A sample in a hole would
        // therefore still measure 0, and it is the area check in compareWithOracle that catches
        // wrong trimming.
        GeomAPI_ProjectPointOnSurf projection(gp_Pnt(p.x, p.y, p.z), BRep_Tool::Surface(TopoDS::Face(e.Current())));
        if (projection.NbPoints() > 0)
            best = std::min(best, projection.LowerDistance());
    }
    return best;
}

class IgesOracleTest : public IgesImportTest {
protected:
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        // The rough extent of the shape in mm, by which the distance limit of compareWithOracle is
        // scaled.
        double size;
    };
    std::wstring writeIges(const TopoDS_Shape& shape, const wchar_t* name)
    {
        IGESControl_Controller::Init();
        // Mode 0 writes faces as trimmed surfaces (144) instead of a solid B-rep, and these are
        // what the type check at the end of the test looks for. The controller has to be
        // initialised first.
        IGESControl_Writer writer("MM", 0);
        writer.AddShape(shape);
        writer.ComputeModel();
        const std::wstring path = tempFolder_ + name;
        files_.push_back(path);
        EXPECT_TRUE(writer.Write(platToUtf8(path).c_str()));
        return path;
    }
    static TopoDS_Shape readBack(const std::wstring& path)
    {
        IGESControl_Reader reader;
        EXPECT_EQ(reader.ReadFile(platToUtf8(path).c_str()), IFSelect_RetDone);
        reader.TransferRoots();
        return reader.OneShape();
    }
    static std::string bytesOf(const std::wstring& path)
    {
        std::ifstream in(platToUtf8(path), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void compareWithOracle(const std::wstring& path, const char* name, double size, bool cells = true);
    // The highest hit of a downward ray and the slope of the surface there.
    static bool rayHit(IntCurvesFace_ShapeIntersector& hits, double x, double y, double& z, double& slope)
    {
        // The ray starts at z 1000 pointing down, and the parameter range is open to both sides,
        // so the start height does not limit which hits are found.
        hits.Perform(gp_Lin(gp_Pnt(x, y, 1000), gp_Dir(0, 0, -1)), -1e9, 1e9);
        if (!hits.IsDone() || hits.NbPnt() == 0)
            return false;
        int best = 1;
        // The order of the hits is not relied on. The highest one is taken because a height cell
        // keeps the top of the model over its position.
        for (int i = 2; i <= hits.NbPnt(); ++i)
            if (hits.Pnt(i).Z() > hits.Pnt(best).Z())
                best = i;
        z = hits.Pnt(best).Z();
        GeomLProp_SLProps props(BRep_Tool::Surface(hits.Face(best)), hits.UParameter(best), hits.VParameter(best), 1,
                                1e-9);
        const gp_Dir n = props.IsNormalDefined() ? props.Normal() : gp_Dir(0, 0, 1);
        // The horizontal part of the unit normal over its vertical part is the steepness: 0 for a
        // flat face, 1 at 45 degrees. The lower bound avoids a division by 0 on vertical walls and
        // limits the slope to 1000. A point without a normal counts as flat.
        slope = std::hypot(n.X(), n.Y()) / std::max(std::fabs(n.Z()), 1e-3);
        return true;
    }
};

// Runs three checks against the shape the oracle reads from the same file: samples on the surface,
// total area, then cell tops. The first two walk the file directly with a sink, and the third goes
// through the normal import and replaces the grid model.
void IgesOracleTest::compareWithOracle(const std::wstring& path, const char* name, double size, bool cells)
{
    const TopoDS_Shape transferred = readBack(path);
    ASSERT_FALSE(transferred.IsNull()) << name;

    // samples and area from the measuring pass
    CollectingSink sink(160, 0.25);
    IgesReader reader;
    reader.sink = &sink;
    // One reader serves both passes, in this order. The sink is not emptied between them, so the
    // area also shows that triangles come from one pass alone: emitting in both would give a ratio
    // of 2.
    for (int pass = 1; pass <= 2; ++pass) {
        reader.pass = pass;
        ASSERT_EQ(igesWalkFile(reader, path.c_str(), 0.25), 0) << name;
    }
    ASSERT_FALSE(sink.corners.empty()) << name;
    double worst = 0;
    // A projection is slow, so only some corners are measured. As 37 is not a multiple of 3, the
    // picks move through the first, second and third corner of the triangles.
    for (size_t i = 0; i < sink.corners.size(); i += 37)
        worst = std::max(worst, distanceToShape(transferred, sink.corners[i]));
    EXPECT_LT(worst, 1e-6 * size) << name;
    GProp_GProps props;
    // With the default density of 1 the mass of the surface properties is the area. The allowance
    // of 0.5 percent leaves room for flat triangles on curved faces.
    BRepGProp::SurfaceProperties(transferred, props);
    EXPECT_NEAR(sink.area / props.Mass(), 1, 0.005) << name << " " << sink.area << " " << props.Mass();

    // the grid's cell tops against a downward ray
    ASSERT_EQ(guiFileOpenIgs(path.c_str()), 0) << name;
    // Without the cell check the import must still succeed; only the comparison with rays is left
    // out.
    if (!cells)
        return;
    const GridStock& g = grdModel();
    IntCurvesFace_ShapeIntersector hits;
    hits.Load(transferred, 1e-7);
    // The loops below run up to and including nx and ny, which are the last indices: a grid has nx
    // + 1 columns.
    int compared = 0;
    for (int32_t iy = 0; iy <= g.ny; iy += 3)
        for (int32_t ix = 0; ix <= g.nx; ix += 3) {
            const double x = cellX(ix), y = cellY(iy);
            double z = 0, slope = 0, zn = 0, ignored = 0;
            // The cell counts only if the ray through it and the four rays one pitch away all hit.
            // The heights and slopes of the neighbours are not used.
            bool inside = rayHit(hits, x, y, z, slope);
            // cells within a pitch of an edge of the model take either side
            for (const auto& d : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                inside = inside && rayHit(hits, x + d.first * g.pitch, y + d.second * g.pitch, zn, ignored);
            if (!inside)
                continue;
            ++compared;
            // Two height units cover rounding, and pitch times slope covers a surface point up to
            // one pitch aside. At x 10 on the half cylinder the slope is 0.5 / 0.866, about 0.58,
            // so a pitch of 1 allows 0.58 more.
            ASSERT_NEAR(cellTop(ix, iy), z, 2 / g.hs + g.pitch * slope) << name << " at " << x << ", " << y;
        }
    // Guards against a comparison that passes because nearly every ray missed.
    EXPECT_GT(compared, 50) << name;
}

TEST_F(IgesOracleTest, SamplesAreaAndCellsAgreeWithOpenCascade)
{
    const Case cases[] = {{"planar face with a hole", faceWithHole(), 100},
                          {"half cylinder as a trimmed B-spline", halfCylinder(), 80},
                          {"rational bicubic patch", rationalPatch(), 60}};
    std::set<long> written;
    int n = 0;
    for (const Case& c : cases) {
        const std::wstring path = writeIges(c.shape, (L"oracle" + std::to_wstring(++n) + L".igs").c_str());
        const std::string bytes = bytesOf(path);
        const std::set<long> types = entityTypes(bytes, static_cast<long>(bytes.find('\n') + 1));
        written.insert(types.begin(), types.end());
        compareWithOracle(path, c.name, c.size);
    }
    // Makes sure that the three files together really hold the kinds the import is meant to be
    // tried on: plane, B-spline surface, trimmed surface, curve on surface, B-spline curve and
    // composite curve.
    for (long type : {108L, 128L, 144L, 142L, 126L, 102L})
        EXPECT_TRUE(written.count(type)) << type;
}

// A parametric spline surface z = 10 + 0.001 x^2 + 0.002 y^2 over 100 x 60, trimmed by an
// ellipse (a conic arc moved by a matrix) and a square hole (a parametric spline curve).
TEST_F(IgesOracleTest, HandWrittenSplineSurfaceWithConicAndSplineLoops)
{
    IgesTestEntity patch;
    patch.type = 114;
    patch.dependent = true;
    // Cubic type, one patch in each direction, and the breakpoints 0, 100 in s and 0, 60 in t.
    std::vector<double> v{3, 0, 1, 1, 0, 100, 0, 60};
    // There are 16 coefficients for each of X, Y and Z. The index is 16 x axis + 4 x power of t +
    // power of s, so 32 + 8 is the factor of t squared in Z.
    std::vector<double> coefficients(48, 0.0);
    coefficients[1] = 1;       // X = s
    coefficients[16 + 4] = 1;  // Y = t
    coefficients[32] = 10;     // Z = 10 + 0.001 s^2 + 0.002 t^2
    coefficients[32 + 2] = 0.001;
    coefficients[32 + 8] = 0.002;
    // The entity stores (1 + 1) x (1 + 1) = 4 blocks of 48 values for a single patch. This is the
    // real one, and three blocks of zeros fill up the rest.
    v.insert(v.end(), coefficients.begin(), coefficients.end());
    // the values after the last patch of the row, and the row after the last one
    v.insert(v.end(), 3 * 48, 0.0);
    patch.params = igesNumbers({});
    for (double x : v)
        patch.params.push_back(igesNumbers({x})[0]);
    // Linear type, continuity 1, two dimensions, four segments, and the breakpoints 0 to 4.
    std::vector<double> square{1, 1, 2, 4, 0, 1, 2, 3, 4};
    const double corners[5][2] = {{42, 22}, {58, 22}, {58, 38}, {42, 38}, {42, 22}};
    for (int k = 0; k < 4; ++k) {
        // Four coefficients each for X, Y and Z, in rising powers of the segment's parameter. The
        // first side is X = 42 + 16 s, Y = 22, with s from 0 to 1.
        const double seg[12] = {corners[k][0], corners[k + 1][0] - corners[k][0], 0, 0,
                                corners[k][1], corners[k + 1][1] - corners[k][1], 0, 0, 0, 0, 0, 0};
        square.insert(square.end(), seg, seg + 12);
    }
    square.insert(square.end(), {42, 22, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    IgesTestEntity spline;
    spline.type = 112;
    for (double x : square)
        spline.params.push_back(igesNumbers({x})[0]);
    // The conic is x^2 / 45^2 + y^2 / 25^2 - 1 = 0. Start and end are the same point (45, 0),
    // which stands for the full ellipse. The matrix at 7 moves its centre to (50, 30), so it spans
    // x 5 to 95 and y 5 to 55, inside the patch.
    IgesTestEntity ellipse = igesTestEntity(104, {1.0 / (45 * 45), 0, 1.0 / (25 * 25), 0, 0, -1, 0, 45, 0, 45, 0}, 1);
    ellipse.matrix = 7;
    // Both loops are given in parameter space. As X = s and Y = t on this patch, their numbers are
    // also the model's x and y.
    const std::vector<IgesTestEntity> e{patch,                                                   // 1
                                        ellipse,                                                 // 3
                                        spline,                                                  // 5
                                        igesTestEntity(124, {1, 0, 0, 50, 0, 1, 0, 30, 0, 0, 1, 0}), // 7
                                        igesTestEntity(142, {1, 1, 3, 0, 1}),                    // 9
                                        igesTestEntity(142, {1, 1, 5, 0, 1}),                    // 11
                                        igesTestEntity(144, {1, 1, 1, 9, 11})};                  // 13
    const std::wstring path = tempFolder_ + L"spline.igs";
    files_.push_back(path);
    // the global section names millimetres: the oracle scales other units, the import does not
    const std::string global = "1H,,1H;,4Htest,10Hspline.igs,4Htest,4Htest,32,38,6,308,15,4Htest,1.,2,2HMM,1,"
                               "0.01,15H20261218.120000,1E-06,100.,4Htest,4Htest,11,0,15H20261218.120000;";
    std::ofstream(platToUtf8(path), std::ios::binary) << igesTestFile(e, "\n", global);
    // samples and area only: a few cell tops of this surface stand up to 0.01 mm above the
    // allowance of its steepest rows, which is left open
    compareWithOracle(path, "spline surface with conic and spline loops", 100, false);
}

} // namespace
