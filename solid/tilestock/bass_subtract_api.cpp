// The exported face of tile-stock subtraction: engine set-up, the three pushes, result
// waits, the running status and last error, the cut volume and Z map publishing.
#include <new>
#include <utility>

#include "tilestock/bass_subtract.h"

namespace {

// Blocks until every move pushed before the call has finished, then reads the code.
long WaitFor(BassSubtractResult& result)
{
    // The signal is given under the lock: once the waiter sees `done` it may destroy the
    // result, so the task must not touch it after releasing the lock.
    slBassThreadPoolPushSerial([&result](int32_t) {
        std::lock_guard<std::mutex> lock(result.mutex);
        result.done = true;
        result.signal.notify_all();
    });
    std::unique_lock<std::mutex> lock(result.mutex);
    result.signal.wait(lock, [&result] { return result.done; });
    result.done = false;
    return result.code;
}

} // namespace

long BassSubtract::GetResult()
{
    return WaitFor(ownResult);
}

SL_API void slBassSubtractInit(SLbass* stock)
{
    if (!stock || !stock->pTiles)
        return;
    BassFreeTableAux(stock->pTiles);
    try {
        stock->pTiles->pSubtract = new BassSubtract(stock);
    } catch (const std::bad_alloc&) {
        stock->pTiles->pSubtract = nullptr; // slBassSubtractReady tells the cutter
    }
}

SL_API bool slBassSubtractReady(SLbass* stock)
{
    return BassEngineOf(stock) != nullptr;
}

SL_API void slBassSubtractPush(SLbass* stock, const tagfacets* facets, const tagSLm4x4s* matrix,
                               BassSubtractResult* result)
{
    BassSubtract* engine = BassEngineOf(stock);
    if (!engine || !facets)
        return;
    tagfacets* copy = slCopyFacets(facets);
    // A failed copy still takes and consumes its place so that later moves are not held up.
    BassThreadPool& pool = BassThreadPool::Instance();
    engine->Push(pool.TakeSerialTicket(), copy, matrix, result);
}

SL_API void slBassSubtractPush(SLbass* stock, BassTicket ticket, tagfacets* facets, const tagSLm4x4s* matrix,
                               BassSubtractResult* result, txpos along)
{
    BassSubtract* engine = BassEngineOf(stock);
    if (!engine) {
        // Without an engine nothing can be cut, but the ticket was taken for this move: close
        // it in its turn, or every later move and wait would hang.
        BassReleaseFacetsAndFree(facets);
        slBassThreadPoolPushSerial(ticket, [](int32_t) { slBassThreadPoolAdvanceSerial(); });
        return;
    }
    engine->Push(ticket, facets, matrix, result, along);
}

SL_API bool slBassSubtractTakesSweeps(SLbass* stock)
{
    const BassSubtract* engine = BassEngineOf(stock);
    return engine && engine->TakesSweeps();
}

SL_API void slBassSubtractPushSweep(SLbass* stock, BassTicket ticket, const tagBassSweepTool& tool, txpos from,
                                    txpos to, BassSubtractResult* result)
{
    BassSubtract* engine = BassEngineOf(stock);
    if (!engine) {
        slBassThreadPoolPushSerial(ticket, [](int32_t) { slBassThreadPoolAdvanceSerial(); });
        return;
    }
    engine->PushSweep(ticket, tool, from, to, result);
}

SL_API void slBassSubtractFail(SLbass* stock, BassTicket ticket, long code, BassSubtractResult* result)
{
    if (BassSubtract* engine = BassEngineOf(stock))
        engine->Fail(result, code);
    else if (result)
        result->Combine(code);
    slBassThreadPoolPushSerial(ticket, [](int32_t) { slBassThreadPoolAdvanceSerial(); });
}

SL_API void slBassSubtractPush(SLbass* stock, BassTask task)
{
    if (!BassEngineOf(stock))
        return;
    BassThreadPool::Instance().Push(2, std::move(task));
}

SL_API BassSubtractResult* slBassSubtractCreateResult()
{
    return new BassSubtractResult;
}

SL_API void slBassSubtractDestroyResult(BassSubtractResult* result)
{
    delete result;
}

SL_API long slBassSubtractGetResult(BassSubtractResult& result)
{
    return WaitFor(result);
}

SL_API long slBassSubtractGetResult(SLbass* stock)
{
    BassSubtract* engine = BassEngineOf(stock);
    return engine ? engine->GetResult() : 0;
}

SL_API void slBassSubtractResetResult(SLbass* stock)
{
    if (BassSubtract* engine = BassEngineOf(stock)) {
        std::lock_guard<std::mutex> lock(engine->ownResult.mutex);
        engine->ownResult.code = 0;
    }
}

SL_API long slBassSubtractGetLastError(SLbass* stock)
{
    BassSubtract* engine = BassEngineOf(stock);
    if (!engine)
        return 0;
    std::lock_guard<std::mutex> lock(engine->ownResult.mutex);
    const long code = engine->ownResult.code;
    if (code >= 0)
        return 0;
    engine->ownResult.code = 0;
    return code;
}

SL_API long slBassSubtractSync(SLbass* stock, const tagfacets* facets, const tagSLm4x4s* matrix)
{
    if (!BassEngineOf(stock))
        return 0;
    BassSubtractResult local;
    slBassSubtractPush(stock, facets, matrix, &local);
    return WaitFor(local);
}

SL_API void slBassSubtractCutVolumeInit(SLbass* stock)
{
    if (BassSubtract* engine = BassEngineOf(stock)) {
        engine->cutVolumeSum = 0;
        engine->cutVolumeOn = true;
    }
}

SL_API double slBassSubtractCutVolumeTerm(SLbass* stock)
{
    BassSubtract* engine = BassEngineOf(stock);
    if (!engine)
        return 0;
    engine->cutVolumeOn = false;
    const double d = stock->dTileSize;
    return engine->cutVolumeSum * stock->dBarUnit * stock->pTiles->dZStep * d * 0.5;
}

SL_API void slBassSubtractUpdateZMap(SLbass* stock)
{
    if (BassSubtract* engine = BassEngineOf(stock))
        engine->zRanges.Refresh();
}
