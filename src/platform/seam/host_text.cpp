/*
 * Converts host text, expected to be UTF-8, into code page 437 bytes for display. Printable ASCII
 * is copied, a valid longer sequence becomes one byte or "?", and whatever cannot be decoded is
 * written as a hex escape, so bad input never stops the conversion.
 */
#include "platform/seam/host_text.h"

#include <optional>

#include "platform/seam/cp437.h"

namespace kestrix {

namespace {

struct Decoded {
    char32_t ch = 0;
    size_t length = 0;  // 0: no valid character starts here
};

// The UTF-8 character at the start of `text`: shortest forms only, no
// surrogates, nothing past U+10FFFF.
Decoded DecodeUtf8(std::string_view text) {
    // Needs non-empty text, as the lead byte is read at once.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    char32_t ch = 0;
    // C0 and C1 could only start overlong forms, so the two-byte case needs no check further down.
    // For C3 A9, 3 shifted by 6 plus 29 hex gives U+00E9.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        ch = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        ch = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        ch = lead & 0x07u;
    } else {
        return {};
    }
    if (text.size() < length) return {};
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return {};
        ch = (ch << 6) | (byte(i) & 0x3Fu);
    }
    const bool overlong = (length == 3 && ch < 0x800) || (length == 4 && ch < 0x10000);
    if (overlong || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) return {};
    return {ch, length};
}

void AppendEscaped(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out.append("\\x").push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 15]);
}

}  // namespace

std::string ShownHostText(std::string_view host) {
    std::string out;
    out.reserve(host.size());
    for (size_t i = 0; i < host.size();) {
        const auto byte = static_cast<unsigned char>(host[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            out.push_back(static_cast<char>(byte));
            ++i;
            continue;
        }
        // Control bytes and 7F get an empty Decoded and so are escaped.
        const Decoded d = byte >= 0x80 ? DecodeUtf8(host.substr(i)) : Decoded{};
        if (d.length == 0) {
            AppendEscaped(out, byte);
            // Only one byte is skipped, so a valid character right after a broken one is still
            // found.
            ++i;
            continue;
        }
        const std::optional<uint8_t> code = UnicodeToCp437(d.ch);
        out.push_back(code ? static_cast<char>(*code) : '?');
        i += d.length;
    }
    return out;
}

}  // namespace kestrix
