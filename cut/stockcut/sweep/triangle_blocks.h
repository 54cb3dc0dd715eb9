// Accumulator of swept-volume triangles in fixed blocks of 1,024 records, so nothing is
// moved while a volume grows and the mesh is allocated once with its exact size.
#pragma once
#include <memory>

#include "sl_facets.h"

namespace txl {

// Three vertices, then the normals of the three vertices.
struct TriangleRecord {
    txpos vertex[3];
    txpos normal[3];
};

class TriangleBlockList {
public:
    static constexpr int kBlockTriangles = 1024;

    void Push(const TriangleRecord& record)
    {
        if (!head_ || fill_ == kBlockTriangles) {
            head_ = std::make_unique<Block>(std::move(head_));
            fill_ = 0;
        }
        head_->records[fill_++] = record;
    }

    long Count() const
    {
        long count = 0;
        for (const Block* b = head_.get(); b; b = b->older.get())
            count += b == head_.get() ? fill_ : kBlockTriangles;
        return count;
    }

    // Every record in order: the newest block first.
    template <typename Visit>
    bool ForEach(Visit visit) const
    {
        for (const Block* b = head_.get(); b; b = b->older.get()) {
            const int n = b == head_.get() ? fill_ : kBlockTriangles;
            for (int i = 0; i < n; ++i)
                if (!visit(b->records[i]))
                    return false;
        }
        return true;
    }

    ~TriangleBlockList()
    {
        // Unlink iteratively so a long chain never recurses deeply.
        while (head_)
            head_ = std::move(head_->older);
    }

private:
    struct Block {
        explicit Block(std::unique_ptr<Block> previous) : older(std::move(previous)) {}
        std::unique_ptr<Block> older;
        TriangleRecord records[kBlockTriangles]; // filled as pushed, never cleared
    };
    std::unique_ptr<Block> head_;
    int fill_ = 0;
};

} // namespace txl
