// The section-based tool solid of face mills and tipped chamfers: a closed profile in the
// half-plane of the tool axis turned into 36 components around the axis, the tool's own
// mesh, its plane sections, and for the last move given to it the move frame and the front
// and back meshes of the move's swept volume. The object owns every mesh it holds.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "txl_types.h"

struct tagfacets;

// One vertex of a profile polyline (x the distance from the axis, z the height, y 0) or of
// a component or section made from it.
struct ToolVertex {
    txpos pos{};
    long index[3]{0, 0, -1}; // piece, vertex within the piece, a third index (-1 when made)
    txpos nrm[2]{};          // normal of the piece arriving at the vertex, of the one leaving it
    unsigned long attr = 0;
    double radian = 0.0; // atan2(pos.y, pos.x)
};

// Vertex attribute bits.
constexpr unsigned long kTvSmooth = 0x1;
constexpr unsigned long kTvFront = 0x2;
constexpr unsigned long kTvOblique = 0x4;
constexpr unsigned long kTvArcStart = 0x8;
constexpr unsigned long kTvSweptA = 0x10;
constexpr unsigned long kTvSweptB = 0x20;
constexpr unsigned long kTvCutPlane = 0x40;
constexpr unsigned long kTvSection = 0x80;
constexpr unsigned long kTvFrontStart = 0x100;
constexpr unsigned long kTvOnAxis = 1ul << 28;

// One triangle with a normal at each corner.
struct tagfacetelms {
    double pos[3][3];
    float nrm[3][3];
};

// A quad face between neighbouring components: its unit normal and whether it faces the move.
struct ComponentFace {
    txpos normal{};
    bool visible = false;
};

// A closed triangle surface with the neighbour of each triangle edge, built once per profile
// so that a move only has to sort its triangles by the side they face.
struct ClosedSurface {
    struct Triangle {
        txpos p[3];
        txpos n[3];
        txpos face; // unit plane normal
    };
    std::vector<Triangle> triangles;
    std::vector<std::array<int, 3>> neighbours; // edge j runs from corner j to j+1; -1 when open
};

class TXL_API CTxlToolShapeEx {
public:
    static constexpr unsigned long CIRCLEDIVIDE = 36;
    static constexpr unsigned long CIRCLEDIVIDEHALF = 18;
    static constexpr unsigned long CIRCLEDIVIDEQUARTER = 9;
    static constexpr double DEFAULT_INRADIUS = 20.0;
    static constexpr double DEFAULT_OUTRADIUS = 50.0;
    static constexpr double DEFAULT_HEIGHT = 30.0;
    using Components = std::array<std::vector<ToolVertex>, CIRCLEDIVIDE>;

    CTxlToolShapeEx();
    // Copies duplicate the meshes and the define shape, so each object frees only its own.
    CTxlToolShapeEx(const CTxlToolShapeEx& other);
    CTxlToolShapeEx& operator=(const CTxlToolShapeEx&) = delete;
    virtual ~CTxlToolShapeEx();

    // Profiles; every form returns 0. An empty profile keeps the components as they were.
    long Set(const std::vector<udefps>& p);
    long Set(const std::vector<udefparam>& p);
    long Set(const std::vector<udefparam>& shape, const std::vector<udefparam>& define);
    long Set(const std::vector<udefps>& shape, const std::vector<udefps>& define);
    void Get(std::vector<udefparam>& out) const;
    void Get(std::vector<udefps>& out) const;
    void UpdateParams();
    void UpdateComponent(bool flag);
    void UpdateVolumeFacet();
    void Init();
    void ClearDefineShape();
    CTxlToolShapeEx* GetShowShape() const;

    // The swept volume of a move from start to end (world) with the tool turned by posture:
    // 0, 1 or 2 meshes in the move frame. A move of no length clears the volume and gives 0.
    long BuildVolumeFacet(const txpos& start, const txpos& end, const tagSLm4x4s& posture, long attr, bool invert);
    long GetVolumeCount() const;
    // A copy of volume facet k (1 the back, otherwise the front), owned by the caller.
    tagfacets* GetVolumeFacet(long k) const;
    void ClearVolumeFacet();
    const tagfacets* GetFrontVolume() const { return frontvolume; }
    const tagfacets* GetBackVolume() const { return backvolume; }

    // Accessors.
    tagfacets* GetFacet() const;
    const std::vector<ToolVertex>& GetToolLine() const { return components[0]; }
    const std::vector<ToolVertex>& GetToolVertexArray(unsigned long k) const { return components[k % CIRCLEDIVIDE]; }
    const std::vector<ToolVertex>& GetConvexToolVertexArray(unsigned long k) const
    {
        return convexcomponents[k % CIRCLEDIVIDE];
    }
    const std::vector<std::vector<ToolVertex>>& GetSectionComponents() const { return sectioncomponents; }
    const std::vector<std::vector<ToolVertex>>& GetSectionComponent() const { return sweptsectioncomponents; }
    unsigned long GetToolVertexCount() const { return static_cast<unsigned long>(components[0].size()); }
    txpos GetToolVertexPos(unsigned long i, unsigned long k) const;
    std::array<txpos, 2> GetToolVertexNrms(unsigned long i, unsigned long k) const;
    unsigned long GetDivide() const { return CIRCLEDIVIDE; }
    double GetDiffMove() const { return diffmove.y; }
    double GetDiffHeight() const { return diffmove.z; }
    txpos GetWorldMoveAngle() const { return worldmoveangle; }
    const tagSLm4x4s& GetMatrixToWCS() const { return matrixtowcs; }
    txpos GetMin() const { return minpos; }
    txpos GetMax() const { return maxpos; }
    double GetConvexLength() const { return convexlength; }
    const tagMinMax3& GetProfileBox() const { return profilebox; }
    const std::vector<ToolVertex>& GetSpecSection() const { return specsection; }
    const std::vector<ComponentFace>& GetComponentFaces(unsigned long k) const
    {
        return componentfaces[k % CIRCLEDIVIDE];
    }
    void SetTriIndex(long v) { triindex = v; }
    void SetPairIndex(long v) { pairindex = v; }

    // Posture and end position of the stored move; each rebuilds the volume at once.
    void SetEndPosX(double v);
    void SetEndPosY(double v);
    void SetEndPosZ(double v);
    void SetAngleA(double v);
    void SetAngleB(double v);
    void SetAngleC(double v);
    // The inspected section.
    void SetSectionX(double x);
    double SetPrevSectionX(double x);
    double SetNextSectionX(double x);

    // True when the three points share their z, or their y, or their x: a triangle in a
    // plane parallel to a coordinate plane.
    static bool JudgePlane(const txpos& a, const txpos& b, const txpos& c);
    // Static switches.
    static void SetPlaneNrm(bool v) { planenrm = v; }
    static void SetSweptNrm(bool v) { sweptnrm = v; }
    static void SetHideDefineShape(bool v) { hidedefshape = v; }
    static void SetArcSplit(unsigned long v);
    static void SetFixSplitCount(unsigned long n);
    static unsigned long GetArcSplit();
    static unsigned long GetFixSplitCount() { return fixsplitcount; }
    // Debug dumps: off while the folder is empty (the default).
    static void SetDumpFolder(const std::wstring& folder) { dumpfolder = folder; }
    static const std::wstring& GetDumpFolder() { return dumpfolder; }

    // Dumps. The forms without a path write under the dump folder and do nothing while it is
    // empty; DumpInBuildVolume rebuilds the volume from a parameter file, false when the file
    // is missing, malformed or has a line longer than its buffer.
    void Dump() const;
    void DumpFacet() const;
    void DumpVolumeFacet(const std::wstring& dir) const;
    void DumpVolumeFacet(const std::wstring& dir, const std::wstring& front, const std::wstring& back) const;
    void DumpOutBuildVolume() const;
    bool DumpOutBuildVolume(const std::wstring& path) const;
    bool DumpInBuildVolume(const std::wstring& path);
    static std::string ComponentLine(const ToolVertex& v);

    // Drawing into the current GL context, in the current colour: the mesh shaded or in
    // lines, and component k (0 .. 35, else std::out_of_range) as a closed line loop.
    void DrawFacet(bool shaded) const;
    void DrawSection(unsigned long k) const;

    // Sections (public for inspection).
    void BuildSectionArrayX(std::vector<double>& xs) const;
    void BuildSectionYZ(double x, std::vector<ToolVertex>& out) const;
    static void ConvertConvexSectionYZ(std::vector<ToolVertex>& section);
    static txpos GetSectionX(const txpos& a, const txpos& b, double x);

private:
    const CTxlToolShapeEx& ShownShape() const;
    void UpdateSortSectionParam();
    void ClearFacet();
    void CopyMeshes(const CTxlToolShapeEx& other);
    // Components and tool mesh.
    void BuildComponent();
    void ClearComponent();
    static void SetComponent(Components& array, const std::vector<ToolVertex>& line);
    void SetVisibleStatus();
    void JudgeVisibleComponent();
    void BuildFacet();
    void BuildSurfaces();
    void UpdateSpecSection();
    void BuildSectionComponent();
    void ConvertConvexSectionComponent();
    // Move frame and volumes.
    void UpdatePosture();
    void UpdateMoveFrame();
    void RebuildStoredMove();
    long BuildVolumeFacetCore(bool invert);
    void BuildVerticalVolumeFacet(double dz);
    void BuildFrontVolumeFacet();
    void BuildHorizontalBackVolumeFacet();
    void BuildFrontVolumeFacetEx();
    void BuildBackVolumeFacetEx();
    void BuildConvexVolumeFacet();
    // Triangles in a plane parallel to a coordinate plane (every triangle with planenrm)
    // take their plane's normal at all three corners.
    tagfacets* ConvertFacetElm(const std::vector<tagfacetelms>& list, long attr) const;
    static void InverseFacetNormal(tagfacets* mesh);

    std::vector<udefparam> profile;
    std::vector<udefparam> sortedprofile;
    Components components;
    Components convexcomponents;
    std::array<std::vector<ComponentFace>, CIRCLEDIVIDE> componentfaces;
    ClosedSurface toolsurface;  // the whole tool
    ClosedSurface frontsurface; // the half y >= 0, closed by its cut face
    ClosedSurface convexsurface; // the whole convex tool
    tagfacets* facet = nullptr;
    tagfacets* frontvolume = nullptr;
    tagfacets* backvolume = nullptr;
    tagMinMax3 profilebox{};
    double convexlength = 1.7976931348623157e308;
    CTxlToolShapeEx* defineshape = nullptr;
    long triindex = 0;
    long pairindex = 0;
    double sectionx = -1.0;
    std::vector<ToolVertex> specsection;
    std::vector<ToolVertex> specconvexsection;
    std::vector<std::vector<ToolVertex>> sectioncomponents;
    std::vector<std::vector<ToolVertex>> sweptsectioncomponents;
    long facetattr = 0;
    txpos startpos{}, endpos{};
    double anglea = 0, angleb = 0, anglec = 0;
    tagSLm4x4s posture{};
    tagSLm4x4s invposture{};
    txpos worldmove{}, worldmoveangle{};
    tagSLm4x4s matrixtowcs{};
    double moveangle = 0;
    txpos localmove{}, diffmove{};
    txpos minpos{-100, -100, -100}, maxpos{100, 100, 100};

    static bool planenrm;
    static bool sweptnrm;
    static bool hidedefshape;
    static unsigned long arcsplit;
    static unsigned long fixsplitcount;
    static std::wstring dumpfolder;
};
