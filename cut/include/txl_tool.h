// The tool record: one T (milling tool or turning insert), D, H or P record of a tool
// magazine, with the solids built from it. The record owns those solids; a copy of a
// record never shares them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "txl_types.h"

struct tagfacets;
struct SLg2arc;
struct SLg2lseg;
struct SLg2sol;
class tagToolShape;
struct tagBiteShape;
class CTxlToolShapeEx;

// Capacity of the text fields and parameter groups of a record.
// A comment holds what a tool-file line can carry after its '#' (255 characters), so that
// a file written from the records keeps the comments it was read with.
constexpr int kTxlCommentChars = 256;
constexpr int kTxlNameChars = 128;
constexpr int kTxlBiteSlots = 48;
constexpr int kTxlProfileItems = 2 * kTxlBiteSlots;

// One parameter slot of an insert or a packed profile: an insert keeps doubles in it,
// a user-defined profile one packed item.
union tagBiteSlot {
    double value;
    udefps item;
};

// The combined facets of a section-based tool; owns its three sets.
class TXL_API CTxlToolFacetsEx {
public:
    CTxlToolFacetsEx() = default;
    CTxlToolFacetsEx(const CTxlToolFacetsEx&) = delete;
    CTxlToolFacetsEx& operator=(const CTxlToolFacetsEx&) = delete;
    virtual ~CTxlToolFacetsEx();

    tagfacets* toolFacet = nullptr;       // edge and shank
    tagfacets* toolHolderFacet = nullptr; // edge, shank and holder
    tagfacets* shankHolderFacet = nullptr; // shank and holder
};

// The plain fields of a tool record; zeroed as a whole by InitParams.
struct tagToolListData {
    class tagToolList* next;
    int32_t number;     // -2 a named record, -1 the letter alone
    wchar_t letter;     // 'T', 'D', 'H' or 'P'
    int16_t inUse;
    wchar_t comment[kTxlCommentChars];
    wchar_t name[kTxlNameChars];
    double setAngle;
    double initToolOri;
    double cutterXyz[3];
    int16_t hasCutterXyz;
    int32_t kind;
    int32_t holderNo;
    int32_t cutColor;   // file colour without sign, modulo 120, plus 136
    int32_t indexNo;
    int16_t flagB;
    int16_t flagH;
    int16_t indexType;
    double indexValues[4];
    double cValue;
    double dia;
    double length;
    double edgeLength;
    double param1;
    double param2;
    double shankDia;
    double param3;
    double param4;
    double param5;
    double vValue;
    double wValue;
    double fValue;
    double edgeAllowance;
    double toolAllowance; // the optimised length holder optimisation works out
    float optParams[6];
    int32_t shankType;
    int32_t tipType;
    double tipFillet;
    double shankPosZ;
    double tipPosX;
    double tipAngle;
    int32_t hand;
    int32_t biteKind;
    int32_t biteSideLetter;
    int32_t biteSub;
    int32_t biteParamCount;
    int32_t biteParam2Count;
    tagBiteSlot biteParams[kTxlBiteSlots];
    tagBiteSlot biteParams2[kTxlBiteSlots];
    double radiusOffset;
    double lengthOffset;
    int32_t pOffsetNo;
    float pOffsets[8];
    int16_t cutConditionFlag2;
    double cutCondition[3];
    double cutConditionValues[7];
    double cutDepthQ;
    int32_t cutConditionNos[3];
    int16_t cutConditionFlag1;
    int16_t sameHole;
    int16_t hasBush;
    double bushValues[2];
    double cutVolume[9];
    int32_t cutVolumeNos[2];
    int16_t cutVolumeFlag;
    double rampingAngle;
    wchar_t checkRamping;
    // Holder optimisation: how far the tool must stick out of its holder for the holder to
    // clear the stock (raised move by move), and the block offset of the last raise.
    double requiredProtrusion;
    int32_t protrusionBlock;
    // Set for a move the tool must not cut with (a plunge of a cutter wider below than
    // above): the 5-axis grid reports the first removal it makes, then clears it.
    int16_t contactReport;
    // The highest and lowest spindle speed programmed while the tool was mounted (both 0
    // before the first).
    double highestSpeed;
    double lowestSpeed;
};

class TXL_API tagToolList : public tagToolListData {
public:
    tagToolList();
    // Copies every field; the copy owns no solids (they stay with the source).
    tagToolList(const tagToolList& other);
    // Releases this record's solids, then copies every field of the other record; the
    // solids of the other record are not shared.
    tagToolList& operator=(const tagToolList& other);
    virtual ~tagToolList();

    void InitParams();
    void DeleteShape();
    void DeleteShapeCore();
    void DeleteShapeCoreEx();
    // Takes the other record's fields; the result owns no solids and is in no list.
    void Copy(const tagToolList& other);

    long GetCutColorSave() const { return cutColor - 136; }
    long GetCutColorSim() const { return cutColor + 136; }
    void SetSameHole(int16_t value) { sameHole = value; }
    int16_t GetSameHole() const { return sameHole; }
    void SetCheckRamping(wchar_t value) { checkRamping = value; }
    wchar_t GetCheckRamping() const { return checkRamping; }
    void SetRampingAngle(double value) { rampingAngle = value; }
    double GetRampingAngle() const { return rampingAngle; }
    bool IsMillTool() const { return kind >= kFirstMillKind; }
    bool IsUserDefToolEx() const;
    bool IsMillShapeBuilt() const { return millShape != nullptr; }
    bool IsReshapeError() const { return reshapedTipLine.empty(); }
    double GetMaxEdgeDia(bool insertDrillValue) const;
    // Puts the milling keyword of the kind into text (at least 32 characters).
    bool GetToolDefLang(wchar_t* text) const;
    tagMinMax3 GetMinMax() const;
    tagMinMax3 GetEdgeMinMax() const;
    tagfacets* GetFacet() const;
    tagfacets* GetToolFacet() const;
    tagfacets* GetShankHolderFacet() const;
    tagfacets* GetEdgeFacet() const;
    tagfacets* GetShankFacet() const;

    // The face-mill shank numbers for the tool length newLength: the form of the result
    // (5 or 6) with its numbers in values, or kTxlErrArgument.
    long GetResizeShankParam(std::vector<double>& values, double newLength) const;
    // One line describing the record in the style of its tool-file line ("T01  FLAT ...").
    std::wstring GetReportString() const;

    // Section-based tools (face mills, tipped chamfers): the tip and shank lines as packed
    // items, the record's sizes taken from them, and the two joined into the reshaped lines.
    // With bReshapeLine false ReshapeLine does nothing; with bShowErrorReshape false a
    // failed join stops the section-based build.
    static bool bReshapeLine;
    static bool bShowErrorReshape;
    void SetTipLine(const std::vector<udefps>& items);
    void SetShankLine(const std::vector<udefps>& items);
    long CheckOrderUdefExLine(const std::vector<udefps>& items) const;
    long CheckOrderUdefExTipLine(const std::vector<udefps>& items) const { return CheckOrderUdefExLine(items); }
    long CheckOrderUdefExShankLine(const std::vector<udefps>& items) const { return CheckOrderUdefExLine(items); }
    void ReverseOrderUdefExLine(std::vector<udefps>& items) const;
    void ReverseOrderTipLine(std::vector<udefps>& items) const { ReverseOrderUdefExLine(items); }
    void ReverseOrderShankLine(std::vector<udefps>& items) const { ReverseOrderUdefExLine(items); }
    void UpdateUdefExParam();
    // 0 when the tip line meets shank segments 0 and 1 once each; else -1, both reshaped
    // lines empty.
    long ReshapeLine();
    // The tip segment from a to b (an arc with b's radius when b is one) met with a shank
    // segment: the points inside both go into the solution with its status; always 0.
    static long IntersectionShapeParams(SLg2sol* solution, const SLg2arc& shankArc, const udefparam& a,
                                        const udefparam& b);
    static long IntersectionShapeParams(SLg2sol* solution, const SLg2lseg& shankLine, const udefparam& a,
                                        const udefparam& b);
    // The reshaped shank line as items, without its last element when dropLast is set.
    void GetReshapeShankLine(std::vector<udefps>& items, bool dropLast) const;

    // Face-mill forms: tip form 1 (circle d) or 11 (triangle a, b); shank form 4 (the user's
    // shank line), 5 (d, h) or 6 (d1, h1, d2, h2).
    void SetFacemillTipParams(long type, std::vector<double>& values);
    void SetFacemillShankParams(long type, std::vector<double>& values);
    void FacemillTipTypeToLine();
    void FacemillShankTypeToLine();
    // CHAMFER only: the edge length, and a tip diameter turned into forms and lines.
    bool ConvertFacemill();
    // The value that keeps a face mill's tip and shank from making a tool, kNone when none
    // does: the shank must start above the tip's bottom (shankPosZ above 0) and at most at
    // the tip's centre height, and the tip's outer point (tipPosX) must stand beyond the
    // shank's lower radius by no more than the tip radius.
    enum class FacemillFault { kNone, kTipForm, kShankNotAboveTip, kShankAboveTipCentre, kTipInsideShank, kTipBeyondShank };
    FacemillFault FacemillParameterFault() const;
    bool IsValidFacemillParameter() const { return FacemillParameterFault() == FacemillFault::kNone; }
    bool IsFacemillParamMinus() const;
    // True when a face mill cannot be built from its forms.
    bool CheckFacemillParams() const;
    bool GetFacemillShankBottomRadius(double& radius) const;

    // Section-based solids (IsUserDefToolEx): the edge and shank solids built from the
    // (reshaped) tip and shank lines, their facets combined with the holder's, and the swept
    // volumes of a move as facet copies in world coordinates that the caller frees with
    // slDestroyFacets. A failed build keeps the solids the record had.
    long BuildShapeEx();
    long BuildShapeFacetEx();
    bool BuildEdgeVolumeEx(std::vector<tagfacets*>& list, const txpos& start, const txpos& end,
                           const tagSLm4x4s& posture);
    bool BuildEdgeVolumeEx(std::vector<tagfacets*>& list, const txpos& start, const txpos& end,
                           const tagSLm4x4s& posture, long colour);
    bool BuildShankVolumeEx(std::vector<tagfacets*>& list, const txpos& start, const txpos& end,
                            const tagSLm4x4s& posture, long colour);
    static bool BuildVolumeEx(std::vector<tagfacets*>& list, CTxlToolShapeEx* solid, const txpos& start,
                              const txpos& end, const tagSLm4x4s& posture, long colour);
    // Empties the list (without freeing what it held) and fills it with the solid's volume.
    static bool GetVolumeEx(std::vector<tagfacets*>& list, const CTxlToolShapeEx* solid);
    bool GetEdgeVolumeMatrixToWCS(tagSLm4x4s& m) const;
    bool GetShankVolumeMatrixToWCS(tagSLm4x4s& m) const;
    void ClearEdgeVolumeEx();
    void ClearShankVolumeEx();
    // Dumps of the solids' last volumes and build parameters (off while the dump folder of
    // the section-based solid is empty).
    void DumpEdgeVolumeFacet() const;
    void DumpShankVolumeFacet() const;
    void DumpEdgeBuildVolume() const;
    void DumpShankBuildVolume() const;
    // Face mills: -1 when the move v (tool posture M) descends at the ramping angle or more
    // steeply, else 0; 0 for every move while ramping is not checked.
    long CheckRampingAngle1(const txpos& v, const tagSLm4x4s& posture) const;
    long CheckRampingAngle2(const txpos& v, const tagSLm4x4s& posture) const;
    // Drawing the section-based solids into the current GL context (flags as txlShowToolEx;
    // the holder comes from millShape). The outline is components 0 and 18 of the edge
    // solid, in colour 6 when its lines could not be joined, and of the shank solid, then
    // the points (0, 0, 0), (tipPosX, 0, 0) and (0, 0, shankPosZ). Nothing without an edge
    // solid.
    void Draw(long flags, long edgeColour, long shankColour, long holderColour) const;
    void DrawOutline(long edgeColour, long shankColour) const;

    std::vector<udefps> tipLine;
    std::vector<udefps> shankLine;
    std::vector<double> shankParams;
    std::vector<double> tipParams;
    std::vector<udefparam> reshapedTipLine;
    std::vector<udefparam> reshapedShankLine;

    tagToolShape* millShape = nullptr;
    tagBiteShape* biteShape = nullptr;
    CTxlToolShapeEx* edgeShapeEx = nullptr;
    CTxlToolShapeEx* shankShapeEx = nullptr;
    CTxlToolFacetsEx* facetsEx = nullptr;
};

// Draws a milling tool into the current GL context: flags 0x1 its cutting edge and shank,
// 0x2 its holder, 0x10 shaded (else lines), 0x20 translucent; each set in its colour
// number. A face mill or tipped chamfer draws its section-based solids; a record without a
// built solid draws nothing. Always 0.
TXL_API long txlShowToolEx(long flags, tagToolList* record, long edgeColour, long shankColour, long holderColour);
// Draws one facet set in colour number colour as txlShowToolEx draws each part: 0x10 shaded
// (else lines), 0x20 translucent; nothing for a null set.
TXL_API void txlShowToolFacets(long flags, const tagfacets* set, long colour);
// Draws the outline of a face mill or tipped chamfer in flat lines (DrawOutline); nothing
// for other records.
TXL_API void txlShowToolOutlineEx(tagToolList* record, long edgeColour, long shankColour);
