// The process-wide worker pool of txsolid: every tile-parallel job of the library runs here.
// Plain tasks go through three priority queues; serial tickets release groups of tasks
// strictly in the order their tickets were taken.
#pragma once
#include <cstdint>
#include <functional>

#include "sl_types.h"

// A task receives the index (0 .. size-1) of the worker that runs it.
using BassTask = std::function<void(int32_t worker)>;
// A job is the form the engine queues: no argument, a status it does not wait for.
using BassJob = std::function<long()>;
// Serial tickets count up for the life of the process; they are never reused while open.
using BassTicket = uint64_t;

// Starts the pool with n workers (n below 1 starts one), stopping any current workers first.
// Returns when every worker is idle.
SL_API void slBassThreadPoolInit(int32_t n);
// Restarts the pool with its current size.
SL_API void slBassThreadPoolReset();
// Runs what is queued and pending to the end, then stops and joins every worker.
SL_API void slBassThreadPoolTerm();
// Blocks until every worker is idle and no task is queued. Never call it from a task.
SL_API void slBassThreadPoolWait();
// The number of workers; 0 when stopped.
SL_API uint32_t slBassThreadPoolGetSize();
// Queues a task at the first priority.
SL_API void slBassThreadPoolPush(BassTask task);
SL_API void slBassThreadPoolPush(BassJob job);
// Takes a serial ticket. While eight per worker are open it blocks until a quarter of them
// have closed.
SL_API BassTicket slBassThreadPoolPushSerialTarget();
// Queues a task under a ticket taken earlier; the caller closes the ticket once its work is done.
SL_API void slBassThreadPoolPushSerial(BassTicket ticket, BassTask task);
// Takes a ticket and queues a task that runs after every earlier ticket and then closes its own.
SL_API void slBassThreadPoolPushSerial(BassTask task);
SL_API void slBassThreadPoolPushSerial(BassJob job);
// Closes the oldest open ticket and releases the tasks of the ticket that becomes current.
SL_API void slBassThreadPoolAdvanceSerial();
// Runs task(k) for every k in [0, count) on the workers (on this thread when there are none)
// and returns once all have ended: 0, or kSlErrNoMemory / kSlErrGeneral when a task let an
// exception out (every other index still ran). It waits for the whole pool before and after:
// never call it from a task, nor while other work is queued whose end it should not wait for.
SL_API long slBassThreadPoolForEach(int32_t count, const std::function<void(int32_t)>& task);
// The code of the first task that failed (an exception left it) since the last call:
// kSlErrNoMemory when it ran out of memory, else kSlErrGeneral; 0 when none did. Clears it.
SL_API long slBassThreadPoolTakeFailure();
