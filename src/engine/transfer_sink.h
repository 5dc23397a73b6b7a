#pragma once
// How far the copy of one file has gone, for whoever shows it.

#include <cstdint>

namespace kestrix {

class TransferSink {
  public:
    virtual ~TransferSink() = default;
    // Before the first piece of a file of `length` bytes.
    virtual void CopyStarted(int64_t length) = 0;
    // After each piece.
    virtual void CopyAdvanced(int64_t done, int64_t total) = 0;
    // Once the copy is over, on every path, its read-back included.
    virtual void CopyEnded() = 0;
};

}  // namespace kestrix
