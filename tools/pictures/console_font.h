#pragma once
// A console font in PSF form (version 1 or 2, gzip-compressed or not) with a
// Unicode table: glyphs of 8 pixels' width, looked up by Unicode character.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrix {

class ConsoleFont {
  public:
    // nullopt (and `problem` set) when the file cannot be read, is no PSF
    // font, is not 8 pixels wide or has no Unicode table.
    static std::optional<ConsoleFont> Load(const std::string& path, std::string& problem);
    // From the bytes of a PSF file (not compressed).
    static std::optional<ConsoleFont> FromBytes(const std::string& bytes, std::string& problem);

    int Height() const { return height_; }
    // Row `row` (0 at the top) of the glyph for `ch`, the leftmost pixel in
    // the highest bit; a character without a glyph gives the font's glyph for
    // U+FFFD, or an empty row.
    uint8_t Row(char32_t ch, int row) const;
    bool Has(char32_t ch) const { return glyphOf_.count(ch) != 0; }

  private:
    int height_ = 0;
    std::vector<uint8_t> bitmaps_;  // height_ bytes per glyph
    std::unordered_map<char32_t, size_t> glyphOf_;
};

// The code page 437 VGA font of Debian's console-data package.
inline constexpr const char* kDefaultConsoleFont = "/usr/share/consolefonts/default8x16.psf.gz";

}  // namespace kestrix
