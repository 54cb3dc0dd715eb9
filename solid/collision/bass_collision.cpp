// Collision jobs of tool parts against the tile stock. Candidates (stock-tree leaves near a
// placed triangle) are collected at once on a worker; the exact tests run in chunks under
// the job's serial ticket, so they see the stock exactly as the earlier moves left it.
#include <algorithm>
#include <atomic>
#include <future>
#include <vector>

#include "collision/aabb_collider.h"
#include "sl_bass_collision.h"
#include "sl_bass_subtract.h"
#include "sl_facets.h"
#include "sl_geom_status.h"
#include "sl_matrix.h"
#include "tilestock/bass_record.h"
#include "tilestock/bass_thread_pool.h"

namespace {

// Runs a collision test of a placed part against the stock as a pooled job and, on a hit, queues
// the cut of that part. Push takes the part and a serial ticket, Start collects candidates, and
// SolveColPair spreads them over chunks that share atomic flags. The last chunk to end calls
// Finish, which sets the promise that slBassCollisionGet waits on. Each ticket taken must be
// closed once, either here or by the subtraction.
constexpr double kLeastMargin = 0.01;
constexpr size_t kLeastChunk = 8;

} // namespace

struct BassCollision {
    struct Result {
        bool hit;
        bool refit;
        long code;
    };

    std::promise<Result> promise;
    std::future<Result> future = promise.get_future();
    BassSubtractResult* subtractResult = nullptr;
    tagfacets* facets = nullptr;
    tagSLm4x4s matrix{};
    AabbCandidateList candidates;
    std::atomic<long> chunksPending{0};
    std::atomic<long> hit{0};
    std::atomic<long> refit{0};
    std::atomic<long> error{0};

    void SetResult(bool isHit, bool needsRefit, long code) { promise.set_value(Result{isHit, needsRefit, code}); }
    void Push(SLbass* stock, tagfacets** parts, const tagSLm4x4s* placement, double margin);

private:
    void Start(SLbass* stock, double margin, BassTicket ticket);
    void SolveColPair(SLbass* stock, double margin, BassTicket ticket);
    void SolveChunk(SLbass* stock, double margin, size_t first, size_t last);
    void Finish(SLbass* stock, BassTicket ticket);
};

void BassCollision::Push(SLbass* stock, tagfacets** parts, const tagSLm4x4s* placement, double margin)
{
    if (!parts) {
        SetResult(false, false, kBassColErrNoFacets);
        return;
    }
    // The job owns the part from here on, even when a check below fails; the caller's pointer is
    // nulled so that it is not freed twice.
    facets = *parts;
    *parts = nullptr;
    if (!stock || !stock->pTiles) {
        SetResult(false, false, kSlBassErrNoStock);
        return;
    }
    if (!facets || !placement) {
        SetResult(false, false, kBassColErrNoFacets);
        return;
    }
    matrix = *placement;
    // Zero stays an exact test, while other margins are raised to the least one: 0.004 becomes
    // 0.01 and 0.5 is kept.
    margin = margin == 0 ? 0 : std::max(kLeastMargin, margin);
    BassThreadPool& pool = BassThreadPool::Instance();
    // Taken on the caller's thread, so tickets follow the order of the pushes, whichever worker
    // runs Start first. The error returns above come earlier and leave no ticket open.
    const BassTicket ticket = pool.TakeSerialTicket();
    pool.Push(0, [this, stock, margin, ticket](int32_t) { Start(stock, margin, ticket); });
}

void BassCollision::Start(SLbass* stock, double margin, BassTicket ticket)
{
    tagSLm4x4s m;
    slM4x4pConcate(&m, &matrix, &stock->MatPostureInv);
    const tagaabbtreemodel* tree = stock->pTiles->pAabbTree;
    long r = kAabbErrMissingNode;
    if (tree && tree->tree && tree->tree->nodes)
        r = AabbAddTransformedFacets(tree->tree->nodes, &candidates, margin, facets, &m);
    if (!candidates.empty() && r == 0) {
        SolveColPair(stock, margin, ticket);
        return;
    }
    BassThreadPool& pool = BassThreadPool::Instance();
    // The ticket must be closed even with nothing to test. The task captures only the pool,
    // because the job may already be destroyed when it runs.
    pool.PushSerial(ticket, [&pool](int32_t) { pool.AdvanceSerial(); });
    SetResult(false, false, r);
}

void BassCollision::SolveColPair(SLbass* stock, double margin, BassTicket ticket)
{
    BassThreadPool& pool = BassThreadPool::Instance();
    const size_t n = candidates.size();
    // With 100 candidates and 4 workers a chunk is 25, making 4 chunks. With 20 candidates the
    // least size of 8 applies, making 3 chunks, the last holding 4.
    const size_t chunk = std::max<size_t>(kLeastChunk, n / std::max<uint32_t>(1, pool.Size()));
    const size_t chunks = (n + chunk - 1) / chunk;
    // Set before the first push, since a chunk may finish while others are still being queued.
    chunksPending.store(static_cast<long>(chunks));
    for (size_t k = 0; k < chunks; ++k) {
        const size_t first = k * chunk, last = k + 1 == chunks ? n : first + chunk;
        pool.PushSerial(ticket, [this, stock, margin, first, last, ticket](int32_t) {
            SolveChunk(stock, margin, first, last);
            if (chunksPending.fetch_sub(1) == 1)
                Finish(stock, ticket);
        });
    }
}

void BassCollision::SolveChunk(SLbass* stock, double margin, size_t first, size_t last)
{
    for (size_t i = first; i < last; ++i) {
        char stale = 0;
        const long r = ColTreeXBass(stock, &candidates[i], margin, &stale);
        if (stale)
            refit.exchange(1);
        // The first hit or error ends this chunk only; the other chunks still run and count down.
        if (r > 0) {
            hit.exchange(1);
            return;
        }
        if (r < 0) {
            error.exchange(r);
            return;
        }
    }
}

// The last chunk: a hit hands the part to the subtraction as this ticket's move (which
// closes the ticket when done); no hit closes the ticket here.
void BassCollision::Finish(SLbass* stock, BassTicket ticket)
{
    if (hit.exchange(1)) {
        subtractResult = slBassSubtractCreateResult();
        tagfacets* part = facets;
        // The subtraction takes the part over, so the job's destruction must find null here.
        facets = nullptr;
        slBassSubtractPush(stock, ticket, part, &matrix, subtractResult);
        SetResult(true, refit.exchange(1) != 0, error.load());
        return;
    }
    SetResult(false, refit.exchange(1) != 0, error.load());
    BassThreadPool::Instance().AdvanceSerial();
}

SL_API BassCollision* slBassCollisionPush(SLbass* stock, tagfacets** facets, const tagSLm4x4s* matrix,
                                          double margin)
{
    auto* job = new BassCollision;
    job->Push(stock, facets, matrix, margin);
    return job;
}

// May be called once per job, because get() consumes the future. An error code outranks a hit, and
// a hit counts as a cut only if the subtraction's result is positive; zero means near.
SL_API long slBassCollisionGet(BassCollision* job, bool& refit)
{
    if (!job)
        return kSlErrGeneral;
    const BassCollision::Result answer = job->future.get();
    refit = answer.refit;
    if (answer.code != 0)
        return answer.code;
    if (!answer.hit)
        return kBassColClear;
    if (!job->subtractResult)
        return kBassColNear;
    const long s = slBassSubtractGetResult(*job->subtractResult);
    return s > 0 ? kBassColCut : s == 0 ? kBassColNear : s;
}

// Call it only after the result has been fetched, since queued tasks use the job until then. It
// frees the part unless a hit passed it on.
SL_API void slBassCollisionDestroy(BassCollision* job)
{
    if (!job)
        return;
    slBassSubtractDestroyResult(job->subtractResult);
    slDestroyFacets(job->facets);
    delete job;
}
