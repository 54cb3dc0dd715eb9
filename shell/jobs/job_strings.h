// The background jobs' texts by string id: the status bar's text while a job runs, and
// what a job that could not start says.
#pragma once
#include <string>

#include "win_types.h"

// The status texts: loading, running and resetting, the analyses, the stock's jobs.
constexpr UINT IDS_JOB_LOAD_PROJECT = 20003, IDS_JOB_READ_FILE = 40060;
constexpr UINT IDS_JOB_CONTINUOUS_RUN = 20087, IDS_JOB_RESET = 20088, IDS_JOB_SAFE_MONITOR_REPLAY = 20086;
constexpr UINT IDS_JOB_MODEL_COMP = 20004, IDS_JOB_THICKNESS = 20092, IDS_JOB_REPORT = 20179;
constexpr UINT IDS_JOB_STOCK_BUILD = 20093, IDS_JOB_STOCK_OUTPUT = 20115;
constexpr UINT IDS_EDITOR_NOT_STARTED = 40067, IDS_NO_TEXT_EDITOR = 40080;

// The text of the id; empty when the program has none.
std::wstring TxJobString(UINT id);
