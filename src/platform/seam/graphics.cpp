/*
 * Draws points, lines, boxes, circles and fills on the console's written graphics page, and runs a
 * small turtle language on top of them. Outlines and turtle strokes go through Line, which sets
 * pixels through Plot, where clipping happens; a fill writes to the page directly and keeps to its
 * bounds itself. Drawing first asks Page for the bitmap, which raises outside graphics mode. The
 * shapes and the turtle share one pen position, so where a shape leaves it decides where the next
 * turtle move begins.
 */
#include "platform/seam/graphics.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/seam/error_codes.h"

namespace kestrix {

namespace {

bool OnPage(int x, int y) {
    return x >= 0 && x < kPixelWidth && y >= 0 && y < kPixelHeight;
}

// Plot and SpanFill narrow a colour to a byte without looking at it, so this has to run before
// either gets one.
void CheckColour(int colour) {
    if (colour < 0 || colour > 15) Raise(ErrorCode::IllegalFunctionCall, "colour");
}

// Reads the commands of a turtle string one by one.
class CommandReader {
  public:
    explicit CommandReader(std::string_view text) : text_(text) {}

    // Skips blanks before testing, so trailing ones do not count as a command. Must return false
    // before Letter is called, because Letter reads text_ without a bounds check.
    bool AtEnd() {
        SkipBlanks();
        return pos_ >= text_.size();
    }
    char Letter() {
        SkipBlanks();
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++])));
    }
    // A number, optionally signed; `fallback` when no digits follow.
    int Number(int fallback, bool signedAllowed) {
        SkipBlanks();
        int sign = 1;
        if (signedAllowed && pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+')) {
            sign = text_[pos_] == '-' ? -1 : 1;
            ++pos_;
            SkipBlanks();
            // A sign promises a number: a lone "-" raises instead of giving the fallback.
            if (!IsDigit()) Bad();
        }
        // An unsigned read stops in front of a "-" without consuming it. "U-5" therefore moves up
        // by 1, and then "-" is rejected as a command letter.
        if (!IsDigit()) return fallback;
        long value = 0;
        while (IsDigit()) {
            value = value * 10 + (text_[pos_++] - '0');
            // Tested after each digit, so a long run of digits raises before value can overflow.
            if (value > 32767) Bad();
        }
        return sign * static_cast<int>(value);
    }
    [[noreturn]] static void Bad() { Raise(ErrorCode::IllegalFunctionCall, "draw string"); }

  private:
    bool IsDigit() const {
        return pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]));
    }
    void SkipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == ';')) ++pos_;
    }
    std::string_view text_;
    size_t pos_ = 0;
};

// The unit step of each move letter.
bool Direction(char letter, int& ux, int& uy) {
    // E gives (1, -1), so "E5" goes 5 right and 5 up. The false result for other letters lets Draw
    // go on to try C and T.
    switch (letter) {
        case 'U':
            ux = 0, uy = -1;
            return true;
        case 'D':
            ux = 0, uy = 1;
            return true;
        case 'L':
            ux = -1, uy = 0;
            return true;
        case 'R':
            ux = 1, uy = 0;
            return true;
        case 'E':
            ux = 1, uy = -1;
            return true;
        case 'F':
            ux = 1, uy = 1;
            return true;
        case 'G':
            ux = -1, uy = 1;
            return true;
        case 'H':
            ux = -1, uy = -1;
            return true;
        default:
            return false;
    }
}

// Span fill: each popped seed grows to its whole run on the row, then seeds
// the rows above and below along that run.
class SpanFill {
  public:
    SpanFill(GraphicsPage& page, int paint, int border)
        : page_(page), paint_(paint), border_(border) {}

    // The start must lie on the page, since Open does no bounds check. An explicit stack replaces
    // recursion, whose depth would grow with the region.
    void From(int x, int y) {
        stack_.emplace_back(x, y);
        while (!stack_.empty()) {
            const auto [sx, sy] = stack_.back();
            stack_.pop_back();
            // Tested again when popped, because a run painted in the meantime may already have
            // covered this seed.
            if (Open(sx, sy)) PaintRun(sx, sy);
        }
    }

  private:
    bool Open(int x, int y) const {
        const uint8_t p = page_.Pixel(x, y);
        return !seen_[Index(x, y)] && p != border_ && p != paint_;
    }
    static size_t Index(int x, int y) { return static_cast<size_t>(y) * kPixelWidth + x; }

    void PaintRun(int x, int y) {
        int left = x;
        while (left > 0 && Open(left - 1, y)) --left;
        int right = x;
        while (right < kPixelWidth - 1 && Open(right + 1, y)) ++right;
        // The run is painted before its neighbours are seeded, so those rows find it closed when
        // they look back.
        for (int px = left; px <= right; ++px) {
            seen_[Index(px, y)] = 1;
            page_.Pixel(px, y) = static_cast<uint8_t>(paint_);
        }
        SeedRow(y - 1, left, right);
        SeedRow(y + 1, left, right);
    }

    // One seed for each open run of row y between left and right.
    void SeedRow(int y, int left, int right) {
        if (y < 0 || y >= kPixelHeight) return;
        bool inRun = false;
        for (int px = left; px <= right; ++px) {
            const bool open = Open(px, y);
            // Only the first pixel of a run is pushed; PaintRun widens it both ways, even past
            // left and right. With left 3, right 9 and a border pixel at 6, the seeds are 3 and 7.
            if (open && !inRun) stack_.emplace_back(px, y);
            inRun = open;
        }
    }

    GraphicsPage& page_;
    const int paint_;
    const int border_;
    // Index(0, kPixelHeight) is one past the last pixel, which gives one entry per pixel of the
    // page.
    std::vector<uint8_t> seen_ = std::vector<uint8_t>(Index(0, kPixelHeight), 0);
    std::vector<std::pair<int, int>> stack_;
};

}  // namespace

Graphics::Graphics(Console& console) : console_(console) {
    ResetTurtle();
}

void Graphics::ResetTurtle() {
    // The mask keeps the colour within the 0 to 15 that CheckColour accepts. The pen stays where
    // it is.
    drawColour_ = console_.Foreground() & 15;
    angle_ = 0;
}

GraphicsPage& Graphics::Page() {
    if (console_.Mode() != DisplayMode::Graphics)
        Raise(ErrorCode::IllegalFunctionCall, "not in graphics mode");
    console_.Touch();
    return console_.WrittenGraphics();
}

void Graphics::Plot(GraphicsPage& page, int x, int y, int colour) {
    if (OnPage(x, y)) page.Pixel(x, y) = static_cast<uint8_t>(colour);
}

void Graphics::SetPen(int x, int y) {
    Point(x, y, console_.Foreground() & 15);
}

void Graphics::Point(int x, int y, int colour) {
    CheckColour(colour);
    Plot(Page(), x, y, colour);
    penX_ = x;
    penY_ = y;
}

void Graphics::Line(int x1, int y1, int x2, int y2, int colour) {
    CheckColour(colour);
    GraphicsPage& page = Page();
    // Stored before the ends may be swapped, so the pen rests on the end point the caller named.
    penX_ = x2;
    penY_ = y2;
    // Always stepped from the same end, so that a line drawn backwards covers
    // the same pixels and strokes drawn side by side leave no holes.
    if (x1 > x2 || (x1 == x2 && y1 > y2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    // Integer error stepping, with dy held negative. From (0,0) to (3,1), error starts at 3 - 1 =
    // 2 and the pixels are (0,0), (1,0), (2,1), (3,1). Both tests use the same twice, so one pass
    // can step diagonally.
    int error = dx + dy;
    for (int x = x1, y = y1;;) {
        Plot(page, x, y, colour);
        if (x == x2 && y == y2) break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void Graphics::Box(int x1, int y1, int x2, int y2, int colour) {
    Line(x1, y1, x2, y1, colour);
    Line(x2, y1, x2, y2, colour);
    Line(x2, y2, x1, y2, colour);
    Line(x1, y2, x1, y1, colour);
    // The last side ended at the first corner, so the pen is moved to the opposite one.
    penX_ = x2;
    penY_ = y2;
}

void Graphics::FilledBox(int x1, int y1, int x2, int y2, int colour) {
    CheckColour(colour);
    GraphicsPage& page = Page();
    // The loops only count upwards, so the corners are put in order first.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) Plot(page, x, y, colour);
    penX_ = x2;
    penY_ = y2;
}

void Graphics::Fill(int x, int y, int paint, int border) {
    CheckColour(paint);
    CheckColour(border);
    GraphicsPage& page = Page();
    penX_ = x;
    penY_ = y;
    if (!OnPage(x, y) || page.Pixel(x, y) == border || page.Pixel(x, y) == paint) return;
    SpanFill(page, paint, border).From(x, y);
}

// The factor is about 0.729: a radius of 100 becomes 73 rows.
int Graphics::VerticalRadius(int radius) {
    // 350 lines on a 4:3 display of 640 columns.
    return static_cast<int>(std::lround(radius * (350.0 * 4.0) / (640.0 * 3.0)));
}

void Graphics::Circle(int cx, int cy, int radius, int colour) {
    CheckColour(colour);
    if (radius < 0) Raise(ErrorCode::IllegalFunctionCall, "radius");
    const int ry = VerticalRadius(radius);
    // A polygon of short chords: closed and 8-connected at any size.
    const int steps = std::max(8, 8 * radius);
    int px = cx + radius;
    int py = cy;
    for (int i = 1; i <= steps; ++i) {
        const double a = 2.0 * std::numbers::pi * i / steps;
        const int nx = cx + static_cast<int>(std::lround(radius * std::cos(a)));
        // Subtracted because y grows downwards. The last step has a full turn as its angle and
        // rounds back to the starting point, which closes the outline.
        const int ny = cy - static_cast<int>(std::lround(ry * std::sin(a)));
        Line(px, py, nx, ny, colour);
        px = nx;
        py = ny;
    }
    // Each chord moved the pen along the rim; it ends at the centre.
    penX_ = cx;
    penY_ = cy;
}

void Graphics::Move(int dx, int dy, bool draw) {
    int tx = dx;
    int ty = dy;
    if (angle_ != 0) {
        // Counterclockwise as seen on the screen, where y grows downwards.
        // Fractions are dropped, so that a turned move and its turned reverse
        // cancel exactly and side-by-side strokes stay one pixel apart.
        const double a = angle_ * std::numbers::pi / 180.0;
        // At 45 degrees "R10" gives 7.07 and -7.07, cut to 7 right and 7 up.
        tx = static_cast<int>(dx * std::cos(a) + dy * std::sin(a));
        ty = static_cast<int>(-dx * std::sin(a) + dy * std::cos(a));
    }
    const int nx = penX_ + tx;
    const int ny = penY_ + ty;
    if (draw) {
        // Line moves the pen itself, so only the undrawn move has to store it.
        Line(penX_, penY_, nx, ny, drawColour_);
    } else {
        penX_ = nx;
        penY_ = ny;
    }
}

// Commands take effect as they are read, so what precedes a malformed one stays drawn.
void Graphics::Draw(std::string_view commands) {
    CommandReader in(commands);
    while (!in.AtEnd()) {
        char letter = in.Letter();
        bool draw = true;
        if (letter == 'B') {
            if (in.AtEnd()) CommandReader::Bad();
            draw = false;
            letter = in.Letter();
        }
        int ux = 0;
        int uy = 0;
        if (Direction(letter, ux, uy)) {
            const int steps = in.Number(1, false);
            Move(ux * steps, uy * steps, draw);
        } else if (letter == 'C' && draw) {
            // A missing number becomes -1, which CheckColour rejects.
            const int colour = in.Number(-1, false);
            CheckColour(colour);
            drawColour_ = colour;
        } else if (letter == 'T' && draw) {
            if (in.AtEnd() || in.Letter() != 'A') CommandReader::Bad();
            // The fallback 400 lies outside the accepted range, so "TA" without a number raises.
            const int angle = in.Number(400, true);
            if (angle < -360 || angle > 360) CommandReader::Bad();
            angle_ = angle;
        } else {
            CommandReader::Bad();
        }
    }
}

}  // namespace kestrix
