// Raw node pool of mesh builds and the parallel widening of zero-width chains.
#include "tilestock/bass_nodes.h"

#include "tilestock/bass_thread_pool.h"

// Hands out raw nodes from large blocks and, after a build, widens zero-width chains on the worker
// pool. The blocks form a chain and own the nodes, while the per-tile heads and the free list
// merely point into them, so destroying the lists invalidates the nodes taken from them. Widening
// needs no locks because each task touches the tiles of its own row alone.
struct BassNodeLists::Block {
    Block* previous;
    BassRasterNode nodes[kNodesPerBlock];
};

BassNodeLists* BassNodeLists::Create(BassTiles* tiles)
{
    Release(tiles);
    auto* lists = new BassNodeLists;
    lists->bound = tiles->nTileCount + 1;
    lists->heads.assign(static_cast<size_t>(lists->bound), nullptr);
    tiles->pNodeLists = lists;
    return lists;
}

BassNodeLists::BassNodeLists(int32_t firstTile, int32_t boundTile) : first(firstTile), bound(boundTile)
{
    heads.assign(static_cast<size_t>(bound - first), nullptr);
}

void BassNodeLists::Release(BassTiles* tiles)
{
    delete tiles->pNodeLists;
    tiles->pNodeLists = nullptr;
}

BassNodeLists::~BassNodeLists()
{
    while (blocks) {
        Block* previous = blocks->previous;
        delete blocks;
        blocks = previous;
    }
}

BassRasterNode* BassNodeLists::TakeNode()
{
    if (!free) {
        Block* block = new Block;
        block->previous = blocks;
        blocks = block;
        // Each node goes to the front of the free list, so the block's last node is handed out
        // first. Taking a node resets just its link; the caller has to fill in the rest.
        for (int i = 0; i < kNodesPerBlock; ++i) {
            block->nodes[i].next = free;
            free = &block->nodes[i];
        }
    }
    BassRasterNode* node = free;
    free = node->next;
    node->next = nullptr;
    return node;
}

int BassNodeLists::BlockCount() const
{
    int n = 0;
    for (Block* b = blocks; b; b = b->previous)
        ++n;
    return n;
}

void BassWidenZeroChains(BassBarVector& bars)
{
    for (uint32_t k = 1; k < bars.size(); ++k) {
        BassBar& a = bars[k - 1];
        BassBar& b = bars[k];
        if (a.Position() == 0 && (a.Aux & kBarUpperSolid) && b.Position() == 0 && (b.Aux & kBarLowerSolid)) {
            a.SetWord(1, a.Z());
            b.SetWord(1, b.Z());
        }
    }
}

void ConvertZeroSolid(SLbass* stock)
{
    if (!BassHasStore(stock))
        return;
    BassThreadPool& pool = BassThreadPool::Instance();
    pool.WaitAll();
    const int32_t nx = stock->pTiles->nTileCntX;
    BassTileStore* store = stock->pTiles->pStore;
    for (int32_t row = 0; row < stock->pTiles->nTileCntY; ++row) {
        pool.Push(0, [store, nx, row](int32_t) {
            for (int32_t column = 0; column < nx; ++column) {
                // Tile numbers start at 1: column 2 of row 1 in a grid 4 wide is tile 7.
                size_t tile = static_cast<size_t>(row) * nx + column + 1;
                BassWidenZeroChains(store->sets[0][tile]);
                BassWidenZeroChains(store->sets[1][tile]);
            }
        });
    }
    // The tasks write through a raw store pointer, so returning earlier would let them change bars
    // the caller already uses.
    pool.WaitAll();
}
