#pragma once
// A host file descriptor that closes itself.

#include <unistd.h>

#include <utility>

namespace kestrix {

class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    // A handle someone else owns and closes.
    static Fd Borrowed(int fd) {
        Fd borrowed(fd);
        borrowed.owned_ = false;
        return borrowed;
    }
    Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)), owned_(std::exchange(o.owned_, true)) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            Reset();
            fd_ = std::exchange(o.fd_, -1);
            owned_ = std::exchange(o.owned_, true);
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes it now; the close's own result, 0 when there was nothing to close.
    int Close() {
        const int result = fd_ >= 0 && owned_ ? ::close(fd_) : 0;
        fd_ = -1;
        owned_ = true;
        return result;
    }
    void Reset() { Close(); }

  private:
    int fd_ = -1;
    bool owned_ = true;
};

}  // namespace kestrix
