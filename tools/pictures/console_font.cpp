/*
 * Turns a PSF console font into glyph rows that are looked up by Unicode character. Load reads the
 * file through zlib and hands the bytes to FromBytes, where ReadHeader reduces either font version
 * to one Layout; the bitmaps are then copied and the Unicode table behind them is walked to fill
 * the map. Failures come back as nullopt with a text in problem, which Load prefixes with the
 * path.
 */
#include "pictures/console_font.h"

#include <zlib.h>

#include <memory>

namespace kestrix {

namespace {

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf1Has512 = 0x01;
constexpr uint8_t kPsf1HasTable = 0x02;
constexpr uint32_t kPsf2Magic = 0x864AB572;
constexpr uint32_t kPsf2HasTable = 0x01;
constexpr char32_t kReplacement = 0xFFFD;

// The caller makes sure that four bytes exist from at. Each goes through uint8_t first, since a
// negative char would spread its sign over the higher bytes. 72 B5 4A 86 gives 0x864AB572.
uint32_t Le32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// One UTF-8 character from `b` at `at`; moves `at` past it.
char32_t NextUtf8(const std::string& b, size_t& at) {
    const auto lead = static_cast<uint8_t>(b[at++]);
    // The lead byte tells how many bytes follow, each adding six bits: C3 A9 has one, giving 3 <<
    // 6 | 0x29 = 0xE9.
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t ch = more == 3   ? lead & 0x07
                  : more == 2 ? lead & 0x0F
                  : more == 1 ? lead & 0x1F
                              : lead;
    while (more-- > 0 && at < b.size()) ch = ch << 6 | (static_cast<uint8_t>(b[at++]) & 0x3F);
    return ch;
}

struct Layout {
    size_t headerSize, glyphs, height, bytesPerGlyph;
    bool hasTable, utf8;
};

std::optional<Layout> ReadHeader(const std::string& b) {
    if (b.size() >= 4 && static_cast<uint8_t>(b[0]) == kPsf1Magic[0] &&
        static_cast<uint8_t>(b[1]) == kPsf1Magic[1]) {
        const auto mode = static_cast<uint8_t>(b[2]);
        const auto height = static_cast<uint8_t>(b[3]);
        return Layout{4,      (mode & kPsf1Has512) ? 512u : 256u, height,
                      height, (mode & kPsf1HasTable) != 0,        false};
    }
    if (b.size() >= 32 && Le32(b, 0) == kPsf2Magic) {
        if (Le32(b, 28) != 8) return std::nullopt;  // only fonts 8 pixels wide
        return Layout{
            Le32(b, 8), Le32(b, 16), Le32(b, 24), Le32(b, 20), (Le32(b, 12) & kPsf2HasTable) != 0,
            true};
    }
    return std::nullopt;
}

}  // namespace

std::optional<ConsoleFont> ConsoleFont::FromBytes(const std::string& bytes, std::string& problem) {
    const auto layout = ReadHeader(bytes);
    // One byte per row is what 8 pixels' width means here, and Row relies on it when it indexes
    // the bitmaps.
    if (!layout || layout->bytesPerGlyph != layout->height || layout->height == 0) {
        problem = "not a PSF font 8 pixels wide";
        return std::nullopt;
    }
    const size_t tableStart = layout->headerSize + layout->glyphs * layout->bytesPerGlyph;
    // The size check also covers the bitmap copy below, which ends at tableStart. With a 4-byte
    // header and 256 glyphs of 16 bytes that is 4100.
    if (!layout->hasTable || bytes.size() <= tableStart) {
        problem = "the font has no Unicode table";
        return std::nullopt;
    }
    ConsoleFont font;
    font.height_ = static_cast<int>(layout->height);
    font.bitmaps_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(layout->headerSize),
                         bytes.begin() + static_cast<std::ptrdiff_t>(tableStart));
    // Per glyph: its characters, then (after a sequence mark) combining
    // sequences, which a single cell never needs, then the end mark.
    size_t glyph = 0;
    bool inSequences = false;
    // Stopping at the glyph count keeps every index in the map within the copied bitmaps, whatever
    // bytes follow.
    for (size_t at = tableStart; at < bytes.size() && glyph < layout->glyphs;) {
        char32_t ch = 0;
        bool end = false, sequenceMark = false;
        if (layout->utf8) {
            const auto byte = static_cast<uint8_t>(bytes[at]);
            // FF and FE never occur in UTF-8, so they can be recognised before anything is
            // decoded.
            end = byte == 0xFF;
            sequenceMark = byte == 0xFE;
            if (end || sequenceMark)
                ++at;
            else
                ch = NextUtf8(bytes, at);
        } else {
            if (at + 1 >= bytes.size()) break;
            ch = static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
            at += 2;
            end = ch == 0xFFFF;
            sequenceMark = ch == 0xFFFE;
        }
        if (end) {
            ++glyph;
            inSequences = false;
        } else if (sequenceMark) {
            inSequences = true;
        } else if (!inSequences) {
            // emplace keeps the first entry, so a character listed under two glyphs stays with the
            // earlier one.
            font.glyphOf_.emplace(ch, glyph);
        }
    }
    return font;
}

std::optional<ConsoleFont> ConsoleFont::Load(const std::string& path, std::string& problem) {
    // The deleter closes the file on each return path. gzopen also reads files that are not
    // compressed, passing their bytes through unchanged.
    const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), gzclose);
    if (!file) {
        problem = path + ": cannot be opened";
        return std::nullopt;
    }
    std::string bytes;
    char buffer[16384];
    int n = 0;
    while ((n = gzread(file.get(), buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
    if (n < 0) {
        problem = path + ": cannot be read";
        return std::nullopt;
    }
    auto font = FromBytes(bytes, problem);
    if (!font) problem = path + ": " + problem;
    return font;
}

uint8_t ConsoleFont::Row(char32_t ch, int row) const {
    auto it = glyphOf_.find(ch);
    if (it == glyphOf_.end()) it = glyphOf_.find(kReplacement);
    if (it == glyphOf_.end() || row < 0 || row >= height_) return 0;
    // Glyphs lie one after another: with height 16, row 3 of glyph 65 is byte 65 * 16 + 3 = 1043.
    return bitmaps_[it->second * static_cast<size_t>(height_) + static_cast<size_t>(row)];
}

}  // namespace kestrix
