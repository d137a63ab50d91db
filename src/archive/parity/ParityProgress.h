// Progress of a parity job: called with the bytes done and the bytes to do
// (of every shard read or written); returning false cancels the job.
#pragma once

#include <QtGlobal>

#include <functional>

using ParityProgress = std::function<bool(qint64 done, qint64 total)>;
