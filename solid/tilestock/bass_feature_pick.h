// The stock's list of picked points: one record per successful pick on the drawn stock,
// kept for the feature search, which finds the moves whose tool covers a picked point and
// measures its distance from the move along the tool axis.
#pragma once
#include <set>
#include <vector>

#include "tilestock/bass_record.h"

struct BassFeaturePickItem {
    txpos point;      // world
    txpos normal;     // world; reported as the pick's second point
    int32_t tile;     // tile number of the picked tile
    BassBar bar;      // the bar found at the crossing used
    uint8_t flag;     // the crossing lay exactly on a bar: the pick is a face, not a wall
    double distance;  // -1 until the feature search measures it
    int32_t number = 0;  // 0 until the engine numbers the pick
    bool found = false;  // set by a search hit, cleared when the result is read

    bool Pending() const { return !found && number != 0; }
    // The colour code of the cut that made the picked face.
    uint8_t Colour() const { return flag && (bar.Aux & kBarUpperSolid) ? bar.CL : bar.CU; }
};

// A feature search held by the stock: the tiles it looks at and the cut colours it answers.
class CBassFeature {
public:
    virtual ~CBassFeature() = default;
    virtual size_t GetCount() const = 0;
    virtual void CollectTiles(std::vector<int32_t>& tiles) const = 0;
    virtual void CollectColours(std::set<int32_t>& colours) const = 0;
    virtual bool HasNumberedPick() const = 0;
    // Measures the found picks of the last search against the move from start to end.
    virtual void Measure(const SLbass* stock, const txpos& start, const txpos& end, const tagSLm4x4s& posture) = 0;
    virtual bool IsAvailable() const { return true; }

    std::vector<int32_t> tiles;  // distinct, ascending; filled when the search is switched on
    std::set<int32_t> colours;
    bool foundInLastSearch = false;
};

class CBassFeaturePick : public CBassFeature {
public:
    void Add(const BassFeaturePickItem& item) { items_.push_back(item); }
    const std::vector<BassFeaturePickItem>& Items() const { return items_; }
    std::vector<BassFeaturePickItem>& Items() { return items_; }
    void Clear() { items_.clear(); }

    size_t GetCount() const override { return items_.size(); }
    void CollectTiles(std::vector<int32_t>& tiles) const override;
    void CollectColours(std::set<int32_t>& colours) const override;
    bool HasNumberedPick() const override;
    void Measure(const SLbass* stock, const txpos& start, const txpos& end, const tagSLm4x4s& posture) override;

private:
    std::vector<BassFeaturePickItem> items_;
};

// Whether a tool's bar list on the pick's board covers the picked bar vertex.
bool BassFeatureToolCovers(const BassFeaturePickItem& pick, const BassBarVector& tool);
// The distance of the picked point from the move along the tool axis A, stored in the
// pick; nothing when the move runs parallel to A.
void BassFeatureAxisDistance(BassFeaturePickItem& pick, const SLbass* stock, const txpos& start, const txpos& end,
                             const txpos& axis);
