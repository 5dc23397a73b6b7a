#include "platform/terminal/key_decoder.h"

#include <cstdint>

#include "platform/seam/cp437.h"
#include "platform/seam/key_codes.h"

namespace kestrix {

namespace {

std::string Extended(ScanCode code, int after = 0) {
    return std::string(1, '\0') + static_cast<char>(static_cast<int>(code) + after);
}

// One step of decoding at the front of the buffer.
struct Step {
    enum Kind { Key, Drop, Incomplete } kind;
    size_t length = 0;  // bytes consumed
    std::string key;
};

Step MakeKey(size_t length, std::string key) {
    return {Step::Key, length, std::move(key)};
}
Step MakeDrop(size_t length) {
    return {Step::Drop, length, {}};
}
Step MakeIncomplete() {
    return {Step::Incomplete, 0, {}};
}
Step KeyOrDrop(size_t length, const std::string& key) {
    return key.empty() ? MakeDrop(length) : MakeKey(length, key);
}

// Arrows, Home and End by their final letter (CSI and SS3 alike); F1..F4 by P..S.
std::string LetterKey(char final) {
    switch (final) {
        case 'A':
            return Extended(ScanCode::Up);
        case 'B':
            return Extended(ScanCode::Down);
        case 'C':
            return Extended(ScanCode::Right);
        case 'D':
            return Extended(ScanCode::Left);
        case 'H':
            return Extended(ScanCode::Home);
        case 'F':
            return Extended(ScanCode::End);
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return Extended(ScanCode::F1, final - 'P');
        default:
            return {};
    }
}

// CSI n ~ by its first parameter.
std::string TildeKey(int n) {
    switch (n) {
        case 1:
        case 7:
            return Extended(ScanCode::Home);
        case 2:
            return Extended(ScanCode::Insert);
        case 3:
            return Extended(ScanCode::Delete);
        case 4:
        case 8:
            return Extended(ScanCode::End);
        case 5:
            return Extended(ScanCode::PageUp);
        case 6:
            return Extended(ScanCode::PageDown);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return Extended(ScanCode::F1, n - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return Extended(ScanCode::F6, n - 17);
        case 23:
            return Extended(ScanCode::F11);
        case 24:
            return Extended(ScanCode::F12);
        default:
            return {};
    }
}

// Alt with a character: the PC scan code of the key that types it, row by
// row of the keyboard; empty for a character no key with Alt gives.
std::string AltKey(char c) {
    struct Row {
        std::string_view keys;
        int firstScanCode;
    };
    static constexpr Row kRows[] = {
        {"1234567890-=", 120}, {"qwertyuiop[]", 16}, {"asdfghjkl;'`", 30}, {"\\zxcvbnm,./", 43}};
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    for (const Row& row : kRows)
        if (const size_t at = row.keys.find(lower); at != std::string_view::npos)
            return std::string(1, '\0') +
                   static_cast<char>(row.firstScanCode + static_cast<int>(at));
    return {};
}

// ESC O x: application cursor keys, F1..F4, and the keypad in application mode.
std::string Ss3Key(char c) {
    if (c == 'M') return "\r";
    if (c >= 'p' && c <= 'y') return std::string(1, static_cast<char>('0' + (c - 'p')));
    switch (c) {
        case 'j':
            return "*";
        case 'k':
            return "+";
        case 'l':
            return ",";
        case 'm':
            return "-";
        case 'n':
            return ".";
        case 'o':
            return "/";
        case 'X':
            return "=";
        default:
            return LetterKey(c);
    }
}

Step DecodeCsi(std::string_view b) {
    // b starts with ESC [.
    if (b.size() < 3) return MakeIncomplete();
    if (b[2] == '[') {  // the Linux console's F1..F5: ESC [ [ A..E
        if (b.size() < 4) return MakeIncomplete();
        const char c = b[3];
        return KeyOrDrop(4, c >= 'A' && c <= 'E' ? Extended(ScanCode::F1, c - 'A') : std::string{});
    }
    size_t i = 2;
    int first = -1;  // the first numeric parameter
    bool inFirst = true;
    while (i < b.size() && b[i] >= 0x30 && b[i] <= 0x3F) {
        const char c = b[i];
        if (c >= '0' && c <= '9' && inFirst)
            first = (first < 0 ? 0 : first) * 10 + (c - '0');
        else if (c == ';' || c == ':')
            inFirst = false;
        if (first > 9999) first = 9999;
        ++i;
    }
    while (i < b.size() && b[i] >= 0x20 && b[i] <= 0x2F) ++i;
    if (i == b.size()) return MakeIncomplete();
    const char final = b[i];
    if (final < 0x40 || final > 0x7E) return MakeDrop(i);  // malformed: drop up to the stray byte
    if (final == '~') return KeyOrDrop(i + 1, TildeKey(first));
    return KeyOrDrop(i + 1, LetterKey(final));
}

Step DecodeEscape(std::string_view b, bool timedOut) {
    if (b.size() == 1) return timedOut ? MakeKey(1, "\x1b") : MakeIncomplete();
    // ESC and a character that starts no sequence, in one go: the terminal's
    // Alt with that character. Another ESC, a control or a character
    // beyond ASCII leave the ESC a key of its own.
    Step step = MakeKey(1, "\x1b");
    if (b[1] == '[') {
        step = DecodeCsi(b);
    } else if (b[1] == 'O') {
        step = b.size() < 3 ? MakeIncomplete() : KeyOrDrop(3, Ss3Key(b[2]));
    } else if (b[1] > ' ' && b[1] < 0x7F) {
        step = KeyOrDrop(2, AltKey(b[1]));
    }
    // A sequence that never finished was an Escape typed before other keys.
    if (step.kind == Step::Incomplete && timedOut) return MakeKey(1, "\x1b");
    return step;
}

Step DecodeUtf8(std::string_view b, bool timedOut) {
    const auto lead = static_cast<uint8_t>(b[0]);
    size_t length = 0;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return MakeDrop(1);
    }
    for (size_t i = 1; i < length; ++i) {
        if (i >= b.size()) return timedOut ? MakeDrop(i) : MakeIncomplete();
        const auto c = static_cast<uint8_t>(b[i]);
        if ((c & 0xC0) != 0x80) return MakeDrop(i);
        cp = (cp << 6) | (c & 0x3F);
    }
    const auto code = UnicodeToCp437(cp);
    return code ? MakeKey(length, std::string(1, static_cast<char>(*code))) : MakeDrop(length);
}

Step DecodeOne(std::string_view b, bool timedOut) {
    const auto c = static_cast<uint8_t>(b[0]);
    if (c == 0x1B) return DecodeEscape(b, timedOut);
    if (c == 127 || c == 8) return MakeKey(1, "\b");
    if (c == '\r' || c == '\n') return MakeKey(1, "\r");
    if (c == 0) return MakeDrop(1);  // would read as the start of an extended key
    if (c < 0x80) return MakeKey(1, std::string(1, static_cast<char>(c)));
    return DecodeUtf8(b, timedOut);
}

}  // namespace

std::optional<std::string> KeyDecoder::Next(bool timedOut) {
    while (!buffer_.empty()) {
        const Step step = DecodeOne(buffer_, timedOut);
        if (step.kind == Step::Incomplete) return std::nullopt;
        buffer_.erase(0, step.length);
        if (step.kind == Step::Key) return step.key;
    }
    return std::nullopt;
}

}  // namespace kestrix
