// Any terminal bytes, whole or in pieces: the decoder gives only keys that
// PollKey may give, the same keys however the bytes arrive, and consumes its
// input.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/terminal/key_decoder.h"

namespace kestrix {
namespace {

using fuzz::Require;

bool ValidKey(const std::string& key) {
    if (key.size() == 1) return key[0] != '\0';
    if (key.size() != 2 || key[0] != '\0') return false;
    const int scan = static_cast<unsigned char>(key[1]);
    const bool alt = (scan >= 16 && scan <= 27) || (scan >= 30 && scan <= 41) ||
                     (scan >= 43 && scan <= 53) || (scan >= 120 && scan <= 131);
    return (scan >= 71 && scan <= 83 && scan != 74 && scan != 76 && scan != 78) ||
           (scan >= 59 && scan <= 68) || scan == 133 || scan == 134 || alt;
}

// Takes every key the decoder has; each key needs at least one byte.
void Drain(KeyDecoder& decoder, bool timedOut, size_t budget, std::vector<std::string>& keys) {
    size_t taken = 0;
    while (std::optional<std::string> key = decoder.Next(timedOut)) {
        Require(ValidKey(*key), "a key PollKey never gives");
        Require(++taken <= budget, "more keys than bytes");
        keys.push_back(*key);
    }
}

}  // namespace
}  // namespace kestrix

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using kestrix::fuzz::Require;
    if (size == 0) return 0;
    const size_t piece = 1 + data[0] % 7;  // how the bytes arrive in the second run
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    kestrix::KeyDecoder whole;
    std::vector<std::string> wholeKeys;
    whole.Feed(bytes);
    kestrix::Drain(whole, false, bytes.size(), wholeKeys);

    kestrix::KeyDecoder pieces;
    std::vector<std::string> pieceKeys;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        pieces.Feed(std::string_view(bytes).substr(at, piece));
        kestrix::Drain(pieces, false, bytes.size(), pieceKeys);
    }
    Require(pieceKeys == wholeKeys, "the keys depend on how the bytes arrived");

    kestrix::Drain(whole, true, bytes.size(), wholeKeys);
    Require(!whole.Pending(), "bytes left after the wait ran out");
    return 0;
}
