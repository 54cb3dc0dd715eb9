// The collision-detail list, newest first, so that a message's linked record can be found by
// its serial number until the next run reset.
#include "motion/col_detail.h"

#include <memory>
#include <new>

namespace {

struct ColDetailList {
    ColDetailRecord* head = nullptr;
    int32_t nextSerial = 0;
    ~ColDetailList() { motClearColDetails(); }
};

ColDetailList& list()
{
    static ColDetailList l;
    return l;
}

} // namespace

ColDetailRecord* grdNewColDetail(double spindle, int32_t tool, double nearest, double depth, double feed,
                                 const txpos& toolPosition)
{
    ColDetailList& l = list();
    auto* r = new (std::nothrow) ColDetailRecord{};
    if (!r)
        return nullptr;
    r->serial = l.nextSerial++;
    r->tool = tool;
    r->nearest = nearest;
    r->depth = depth;
    r->feed = feed;
    r->spindle = spindle;
    r->toolVector = {0, 0, 1}; // the 3-axis grid's tool always points along Z
    r->toolPosition = toolPosition;
    r->components[0] = r->components[1] = -1;
    r->next = l.head;
    l.head = r;
    return r;
}

const ColDetailRecord* motFindColDetail(int32_t serial)
{
    for (const ColDetailRecord* r = list().head; r; r = r->next)
        if (r->serial == serial)
            return r;
    return nullptr;
}

const ColDetailRecord* motColDetails() { return list().head; }

void motClearColDetails()
{
    ColDetailList& l = list();
    while (l.head) {
        std::unique_ptr<ColDetailRecord> r(l.head);
        l.head = r->next;
    }
    l.nextSerial = 0;
}

ColPreviewLimit& motColPreviewLimit()
{
    static ColPreviewLimit limit;
    return limit;
}
