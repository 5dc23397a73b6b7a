/*
 * Plays the opening title: a broom sweeps a floor in five passes, dust settles after two of them,
 * and a lettered logo then blinks its invitation until a key comes. Title keeps the state the
 * frames share, which is the page pair and the farthest point swept. Shapes are drawn as closed
 * outlines and then flooded from seed points, so each outline has to be finished before its fill.
 * A key during the animation ends the whole title, logo included.
 */
#include "screens/title_screen.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/seam/services.h"

namespace kestrix {

namespace {

constexpr int kFrameMs = 100;       // about ten frames a second
constexpr int kDustParticleMs = 8;  // each particle of dust shows as it lands
constexpr int kDustAttempts = 500;

constexpr std::string_view kCreditLine = "Disk clean-up by the Kestrix project";
constexpr std::string_view kVersionLine = "Kestrix version " KESTRIX_VERSION;
constexpr std::string_view kInvitation = "      << Press Any Key To Start >>";

// ---------------------------------------------------------------- broom

// Broom head, bristles and handle, drawn from the broom's reference point.
void DrawBroom(Graphics& pen, int x, int y) {
    pen.ResetTurtle();  // every broom starts upright: the head's fills below assume it
    pen.SetPen(x, y);
    pen.Draw(" C6 BD125 U10 E4 R14 F4 D10 L21");
    pen.Draw(" BU10 BE4 E50 R14 G50 BF4 E50 H4 BF4 D10 G50 BL23 BD1");
    for (int i = 0; i < 7; ++i) pen.Draw(" C6 D10 R1 U10 BR1 C7 D10 R1 U10 ");
    pen.Draw("C6 D10 R1 U10 BR1 ");
    for (int i = 0; i < 26; ++i) pen.Draw("C7 D10 E1 U10 C6 D10 BU10 C7 BE1");
    pen.Draw("BL25 BD14 C6 TA-15 E170 C14");
    pen.Draw("H1 G170 H1 E170 H1 C6 G170");

    // Seeds are offsets from the broom's reference point and move with it. Each fill stops at
    // colour 6, so a change to the strokes above can leave a seed outside its region.
    struct BroomFill {
        int dx, dy, colour;
    };
    constexpr std::array<BroomFill, 9> kFills{{
        {2, 120, 2},
        {21, 120, 2},  // front of the head
        {24, 118, 10},
        {71, 69, 10},
        {64, 82, 10},  // side of the head, both sides of the handle
        {70, 63, 14},
        {22, 112, 14},  // its upper edge
        {66, 62, 10},
        {7, 110, 10},  // its top
    }};
    for (const BroomFill& f : kFills) pen.Fill(x + f.dx, y + f.dy, f.colour, 6);
}

void DrawSweptFloor(Graphics& pen, int x, int leftmost) {
    const int l = leftmost;
    pen.Line(l, 286, l + 49, 237, 15);
    pen.Line(l, 287, 650, 287, 15);
    pen.Line(l + 49, 237, 650, 237, 15);
    pen.Line(640, 237, 640, 286, 15);
    // The seed must lie right of the slanted edge and still on the screen. With x and leftmost at
    // 600, 500 would be outside the floor, so 625 is used; with leftmost at -350, l + 25 would be
    // -325, while 500 is inside.
    if (x >= 500)
        pen.Fill(l + 25, 286, 15);
    else
        pen.Fill(500, 286, 15);
}

// ---------------------------------------------------------------- logo

constexpr int kGlyphColumns = 9;
constexpr int kGlyphRows = 12;
constexpr int kCell = 8;    // pixels a grid step, both ways
constexpr int kDepthX = 7;  // the depth faces recede up and to the right
constexpr int kDepthY = 6;
constexpr int kLogoLeft = 10;
constexpr int kLogoTop = 80;  // of the front faces; the depth reaches up to 74
// A glyph takes 9 * 8 pixels of front and 7 of depth, 79 in all, which leaves a gap before the
// next. The seventh starts at 550 and ends at 629.
constexpr int kGlyphPitch = 90;

// A '#' is a solid cell. Neither colour may be 15, which marks the outlines that bound the fills.
struct Glyph {
    std::array<std::string_view, kGlyphRows> rows;
    int front;
    int depth;
};

constexpr std::array<Glyph, 7> kGlyphs{{
    {{"##....###", "##...###.", "##..###..", "##.###...", "#####....", "####.....", "####.....",
      "#####....", "##.###...", "##..###..", "##...###.", "##....###"},
     9,
     1},
    {{"#########", "#########", "##.......", "##.......", "##.......", "#######..", "#######..",
      "##.......", "##.......", "##.......", "#########", "#########"},
     10,
     2},
    {{".########", "#########", "##.......", "##.......", "##.......", "########.", ".########",
      ".......##", ".......##", ".......##", "#########", "########."},
     11,
     3},
    {{"#########", "#########", "...###...", "...###...", "...###...", "...###...", "...###...",
      "...###...", "...###...", "...###...", "...###...", "...###..."},
     12,
     4},
    {{"########.", "#########", "##.....##", "##.....##", "#########", "########.", "##..###..",
      "##...###.", "##....###", "##.....##", "##.....##", "##.....##"},
     8,
     7},
    {{".#######.", ".#######.", "...###...", "...###...", "...###...", "...###...", "...###...",
      "...###...", "...###...", "...###...", ".#######.", ".#######."},
     13,
     5},
    {{"##.....##", "##.....##", ".##...##.", ".##...##.", "..##.##..", "...###...", "...###...",
      "..##.##..", ".##...##.", ".##...##.", "##.....##", "##.....##"},
     6,
     14},
}};

class GlyphDrawing {
  public:
    GlyphDrawing(Graphics& pen, const GraphicsPage& page, const Glyph& glyph, int left, int top)
        : pen_(pen), page_(page), glyph_(glyph), left_(left), top_(top) {}

    // All outlines come before the first fill, because a fill is held in only by colour 15 and
    // would run out through a face not yet closed. The face methods also gather the depth seeds
    // used last.
    void Draw() {
        DrawFrontOutline();
        DrawTopFaces();
        DrawRightFaces();
        for (int r = 0; r < kGlyphRows; ++r)
            for (int c = 0; c < kGlyphColumns; ++c)
                if (On(c, r)) FillAt(X(c) + kCell / 2, Y(r) + kCell / 2, glyph_.front);
        for (auto [sx, sy] : depthSeeds_) FillAt(sx, sy, glyph_.depth);
    }

  private:
    // Cells outside the grid count as empty, so callers may ask for row -1 or column 9, and the
    // letter's outer border is found like any inner edge.
    bool On(int c, int r) const {
        return c >= 0 && c < kGlyphColumns && r >= 0 && r < kGlyphRows && glyph_.rows[r][c] == '#';
    }
    int X(int c) const { return left_ + c * kCell; }
    int Y(int r) const { return top_ + r * kCell; }
    void Outline(int x1, int y1, int x2, int y2) { pen_.Line(x1, y1, x2, y2, 15); }

    // One fill a region: a seed already painted has been reached before.
    void FillAt(int x, int y, int colour) {
        // The test reads the page being drawn on. A seed that falls on an outline is dropped as
        // well.
        if (page_.Pixel(x, y) == colour || page_.Pixel(x, y) == 15) return;
        pen_.Fill(x, y, colour, 15);
    }
    // Runs of grid edges along one line where `edge(i)` holds, as [from, to).
    template <typename Edge>
    static std::vector<std::pair<int, int>> Runs(int count, Edge edge) {
        std::vector<std::pair<int, int>> runs;
        for (int i = 0; i < count; ++i) {
            if (!edge(i)) continue;
            // Adjacent edges merge into one run: edges 0, 1, 7 and 8 give [0, 2) and [7, 9). Each
            // run becomes a single face with one seed and no line across it.
            if (!runs.empty() && runs.back().second == i)
                runs.back().second = i + 1;
            else
                runs.emplace_back(i, i + 1);
        }
        return runs;
    }

    void DrawFrontOutline() {
        for (int r = 0; r <= kGlyphRows; ++r)
            for (auto [a, b] : Runs(kGlyphColumns, [&](int c) { return On(c, r - 1) != On(c, r); }))
                Outline(X(a), Y(r), X(b), Y(r));
        for (int c = 0; c <= kGlyphColumns; ++c)
            for (auto [a, b] : Runs(kGlyphRows, [&](int r) { return On(c - 1, r) != On(c, r); }))
                Outline(X(c), Y(a), X(c), Y(b));
    }

    // Above every top edge, a face receding to the upper right. Where a part
    // of the letter rises at its right end, the face stops against it.
    void DrawTopFaces() {
        for (int r = 0; r < kGlyphRows; ++r) {
            for (auto [a, b] :
                 Runs(kGlyphColumns, [&](int c) { return On(c, r) && !On(c, r - 1); })) {
                const int y = Y(r);
                const int xa = X(a);
                const int xb = X(b);
                // The first glyph's top left run spans x 10 to 26 at y 80 with nothing above its
                // right end, so its back edge goes from 17 to 33 at y 74. Halfway up, the slanted
                // sides have moved 3.5 to the right, which puts the seed at (21, 77).
                const bool openRight = !On(b, r - 1);
                Outline(xa, y, xa + kDepthX, y - kDepthY);
                Outline(xa + kDepthX, y - kDepthY, openRight ? xb + kDepthX : xb, y - kDepthY);
                if (openRight) Outline(xb, y, xb + kDepthX, y - kDepthY);
                const double left = xa + kDepthX / 2.0;
                const double right = openRight ? xb + kDepthX / 2.0 : xb;
                depthSeeds_.emplace_back(static_cast<int>((left + right) / 2), y - kDepthY / 2);
            }
        }
    }

    // Beside every right edge, a face receding to the upper right. Where a
    // part of the letter juts out above it, the face stops under it.
    void DrawRightFaces() {
        for (int c = 1; c <= kGlyphColumns; ++c) {
            for (auto [a, b] : Runs(kGlyphRows, [&](int r) { return On(c - 1, r) && !On(c, r); })) {
                const int x = X(c);
                const int ya = Y(a);
                const int yb = Y(b);
                // The first glyph's upper right edge at x 26 runs from y 80 to 112 and is open
                // above. At column 29 the slant has risen 18 / 7, about 2.57, so the face spans
                // 77.43 to 109.43 there and the seed's y is 93.
                const bool openTop = !On(c, a - 1);
                Outline(x, yb, x + kDepthX, yb - kDepthY);
                Outline(x + kDepthX, openTop ? ya - kDepthY : ya, x + kDepthX, yb - kDepthY);
                if (openTop) Outline(x, ya, x + kDepthX, ya - kDepthY);
                const int half = kDepthX / 2;  // whole pixels: the slant's middle column
                const int sx = x + half;
                const double shift = kDepthY * half / static_cast<double>(kDepthX);
                const double top = openTop ? ya - shift : ya;
                const double bottom = yb - shift;
                depthSeeds_.emplace_back(sx, static_cast<int>(std::lround((top + bottom) / 2)));
            }
        }
    }

    Graphics& pen_;
    const GraphicsPage& page_;
    const Glyph& glyph_;
    int left_;
    int top_;
    std::vector<std::pair<int, int>> depthSeeds_;
};

void DrawLogo(Console& console, Graphics& pen) {
    for (size_t i = 0; i < kGlyphs.size(); ++i) {
        GlyphDrawing glyph(pen, console.WrittenGraphics(), kGlyphs[i],
                           kLogoLeft + static_cast<int>(i) * kGlyphPitch, kLogoTop);
        glyph.Draw();
    }
}

// ---------------------------------------------------------------- pacing

// Shows the screen and waits until `deadline`; true as soon as a key waits
// (the key stays unread).
bool WaitUntil(Host& host, int64_t deadline) {
    host.console.Present();
    // The clock is read again after each wait, so a wait that ends early without a key goes on. A
    // deadline already past returns false without asking the keyboard.
    for (int64_t now = host.clock.MonotonicMs(); now < deadline; now = host.clock.MonotonicMs())
        if (host.keyboard.WaitForKey(static_cast<int>(deadline - now))) return true;
    return false;
}

bool KeyPressed(Host& host) {
    return !PollKey(host).empty();
}

// ---------------------------------------------------------------- the title

class Title {
  public:
    explicit Title(GlobalState& g)
        : host_(g.host), console_(g.host.console), pen_(g.host.console) {}

    // False when a key ended it.
    bool Animation() {
        // Follow takes every x, Lower only an x left of the mark, and Keep leaves the floor swept
        // while the broom goes back. The third pass starts at 550 with the mark at 450, which
        // first moves at 425.
        enum class Leftmost { Follow, Keep, Lower };
        struct Pass {
            int y, from, to, step;
            Leftmost rule;
            int liftAt;  // after the pass: the lift frame's x, 0 for none
        };
        constexpr std::array<Pass, 5> kPasses{{
            {150, 650, 450, -25, Leftmost::Follow, 425},
            {130, 425, 550, 25, Leftmost::Keep, 0},
            {150, 550, 150, -25, Leftmost::Lower, 125},
            {130, 125, 250, 25, Leftmost::Keep, 0},
            {150, 250, -350, -25, Leftmost::Lower, 0},
        }};
        for (const Pass& pass : kPasses) {
            for (int x = pass.from; pass.step < 0 ? x >= pass.to : x <= pass.to; x += pass.step) {
                if (pass.rule == Leftmost::Follow ||
                    (pass.rule == Leftmost::Lower && x < leftmost_))
                    leftmost_ = x;
                if (!Frame(x, pass.y)) return false;
            }
            // The lift frame does not move leftmost_: after the first pass it stays 450 with the
            // broom at 425, and the dust centres on 450 - 70 = 380.
            if (pass.liftAt != 0) {
                if (!Frame(pass.liftAt, 130)) return false;
                if (!Dust()) return false;
            }
        }
        // Frame leaves a key pressed during its wait unread, so the last frame's key has to be
        // polled here or it would end the logo instead.
        return !KeyPressed(host_);
    }

    void Logo() {
        console_.SetDisplayMode(DisplayMode::Graphics, 1, 1);
        DrawLogoFrame(console_, pen_);
        for (;;) {
            console_.SetColour(14, 0);
            console_.SetCursor(22, 20);
            console_.WriteText(kInvitation);
            Pause(host_, 1);
            console_.SetForeground(0);
            console_.SetCursor(22, 20);
            console_.WriteText(std::string(kInvitation.size(), ' '));
            Pause(host_, 1);
            // Polled once a blink, after the blank half, so the invitation is already erased when
            // the loop ends.
            if (KeyPressed(host_)) break;
        }
        console_.SetColour(12, 0);
    }

    void End() {
        console_.SetDisplayMode(DisplayMode::Text, 0, 0);
        console_.ClearScreen();
    }

  private:
    bool Frame(int x, int y) {
        // Taken before drawing, so the drawing time counts towards the 100 ms: 30 ms of it leaves
        // a wait of 70.
        const int64_t start = host_.clock.MonotonicMs();
        if (KeyPressed(host_)) return false;
        console_.SetDisplayMode(DisplayMode::Graphics, written_, shown_);
        console_.ClearScreen();
        DrawBroomFrame(pen_, x, y, leftmost_);
        // The page just drawn is shown by the next call's SetDisplayMode, one frame later, while
        // the other page is redrawn out of sight.
        std::swap(written_, shown_);
        WaitUntil(host_, start + kFrameMs);  // a key is read at the next poll
        return true;
    }

    // Dust settling around a point left of the farthest swept position.
    bool Dust() {
        Reseed(host_, SecondsSinceMidnight(host_));
        // Dust lands directly on the visible page, which must be the one holding the lift frame.
        // Frames alternate from page 0, so the lift has to be an even frame: it is the 10th after
        // the first pass and the 34th after the third. A change to the passes must keep this.
        console_.SetDisplayMode(DisplayMode::Graphics, 1, 1);
        int previousDx = 0;
        int previousDy = 0;
        // A drawn particle costs two attempts and a rejected one costs one, so at most 250 are
        // drawn, with about two seconds of waiting.
        for (int attempt = 1; attempt <= kDustAttempts;) {
            if (KeyPressed(host_)) return false;
            const DustParticle p = ParticleFromDigits(NextDigits(), previousDx, previousDy);
            previousDx = p.dx;
            previousDy = p.dy;
            if (!p.drawn) {
                attempt += 1;
                continue;
            }
            const int cx = leftmost_ - 70 + p.dx / 2;
            const int cy = 220 + p.dy / 2;
            pen_.Circle(cx, cy, p.radius, p.colour);
            pen_.Fill(cx, cy, p.colour);
            Reseed(host_, p.reseed);
            attempt += 2;
            WaitUntil(host_, host_.clock.MonotonicMs() + kDustParticleMs);
        }
        return true;
    }

    // Twelve digits from two draws: one draw has too few good digits.
    std::string NextDigits() {
        std::string digits;
        for (int i = 0; i < 2; ++i) {
            // The cap keeps a draw that rounds up to 1,000,000 within six digits. Zeros then pad
            // it, 4207 to 004207, because the digits are read by position.
            const int value = std::min(999'999, static_cast<int>(Random(host_) * 1'000'000));
            std::string part = std::to_string(value);
            digits += std::string(6 - part.size(), '0') + part;
        }
        return digits;
    }

    Host& host_;
    Console& console_;
    Graphics pen_;
    int written_ = 0;
    int shown_ = 1;
    int leftmost_ = 650;
};

// A sign digit of '5' discards the size and repeats the previous offset, which may come from a
// particle that was not drawn.
int Offset(char tens, char units, char sign, int previous) {
    const int size = (tens - '0') * 10 + (units - '0');
    if (sign < '5') return -size;
    if (sign > '5') return size;
    return previous;
}

int DustColour(char digit) {
    if (digit <= '2') return 6;   // brown
    if (digit <= '4') return 7;   // grey
    if (digit <= '6') return 15;  // white
    return 8;                     // dark grey
}

}  // namespace

// Needs at least twelve decimal digits and does not check for them. "372048970815" gives dx -37,
// dy 4, colour 8, radius 7 / 3 = 2 and reseed 815; 37 * 37 + 4 * 4 = 1385 is within 10000, so it
// is drawn.
DustParticle ParticleFromDigits(std::string_view d, int previousDx, int previousDy) {
    DustParticle p;
    p.dx = Offset(d[0], d[1], d[2], previousDx);
    p.dy = Offset(d[3], d[4], d[5], previousDy);
    p.colour = DustColour(d[6]);
    p.radius = (d[7] - '0') / 3;
    p.reseed = std::stoi(std::string(d.substr(8, 4)));
    p.drawn = p.dx != 0 && p.dx * p.dx + p.dy * p.dy <= 100 * 100;
    return p;
}

// The floor goes first, since its fill stops only at colour 15 and would paint over a broom
// already standing there. The page is expected to be cleared.
void DrawBroomFrame(Graphics& pen, int x, int y, int leftmost) {
    DrawSweptFloor(pen, x, leftmost);
    DrawBroom(pen, x, y);
}

void DrawLogoFrame(Console& console, Graphics& pen) {
    pen.FilledBox(1, 237, 639, 287, 15);
    DrawLogo(console, pen);
    pen.FilledBox(100, 245, 539, 270, 0);
    pen.Box(101, 246, 538, 269, 10);
    console.SetColour(11, 0);
    console.SetCursor(19, 25);
    console.WriteText(kCreditLine);
    console.SetCursor(3, 27);
    console.WriteText(kVersionLine);
    console.SetColour(15, 0);
    console.SetCursor(14, 75);
    console.WriteText("(tm)");
}

void ShowTitleScreen(GlobalState& g, bool fastTitle) {
    if (g.MonochromeMode) return;
    Title title(g);
    // The fast title goes straight to the logo. End runs on either path, so text mode is restored
    // even when a key cut the animation short.
    if (fastTitle || title.Animation()) title.Logo();
    title.End();
}

}  // namespace kestrix
