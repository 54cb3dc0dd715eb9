// The stock's list of picked points: one record per successful pick on the drawn stock,
// kept for the feature search, which fills in the distance.
#pragma once
#include <vector>

#include "tilestock/bass_record.h"

struct BassFeaturePickItem {
    txpos point;      // world
    txpos normal;     // world
    int32_t tile;     // tile number of the picked tile
    BassBar bar;      // the bar found at the crossing used
    uint8_t flag;     // the crossing lay exactly on a bar
    double distance;  // -1 until the feature search measures it
};

class CBassFeaturePick {
public:
    void Add(const BassFeaturePickItem& item) { items_.push_back(item); }
    const std::vector<BassFeaturePickItem>& Items() const { return items_; }
    void Clear() { items_.clear(); }

private:
    std::vector<BassFeaturePickItem> items_;
};
