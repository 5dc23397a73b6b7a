#pragma once
// Raw terminal bytes to the key texts PollKey gives: one character, or
// character 0 and the PC scan code for the extended keys.

#include <optional>
#include <string>
#include <string_view>

namespace kestrix {

class KeyDecoder {
  public:
    void Feed(std::string_view bytes) { buffer_.append(bytes); }

    // The next key, if the buffer holds one whole. Bytes that make no key
    // (unknown sequences, characters without a code) are dropped on the way.
    // With `timedOut`, what stands unfinished is taken as it is: an ESC as
    // Escape, a cut-off character dropped.
    std::optional<std::string> Next(bool timedOut = false);

    // Bytes are waiting that may yet become a key (an ESC, part of a sequence).
    bool Pending() const { return !buffer_.empty(); }

  private:
    std::string buffer_;
};

}  // namespace kestrix
