#pragma once
// Drawing on the graphics page being written, in its 640 x 350 pixel
// coordinates (x to the right, y downwards). Whatever falls off the page is
// clipped, so shapes may start or end outside it. Drawing outside the
// graphics mode raises IllegalFunctionCall.

#include <string_view>

#include "platform/seam/console.h"

namespace kestrix {

class Graphics {
  public:
    explicit Graphics(Console& console);

    int PenX() const { return penX_; }
    int PenY() const { return penY_; }
    int DrawColour() const { return drawColour_; }
    int Angle() const { return angle_; }

    // Sets the point in the console's current foreground and makes it the
    // pen position.
    void SetPen(int x, int y);
    void Point(int x, int y, int colour);
    // Both end points included.
    void Line(int x1, int y1, int x2, int y2, int colour);
    void Box(int x1, int y1, int x2, int y2, int colour);
    void FilledBox(int x1, int y1, int x2, int y2, int colour);
    // Paints the 4-connected region around (x, y) up to the border colour.
    // The paint spreads only over pixels it changes: a stroke already in the
    // paint colour holds it back like the border. Nothing happens when (x, y)
    // is off the page or already in either colour.
    void Fill(int x, int y, int paint, int border);
    void Fill(int x, int y, int paint) { Fill(x, y, paint, paint); }
    // A closed outline. The vertical radius is scaled for pixels that stand
    // taller than wide on a 4:3 display, so that the circle looks round.
    void Circle(int cx, int cy, int radius, int colour);
    static int VerticalRadius(int radius);
    // Turtle drawing from the pen position. Commands, blanks between them
    // ignored: U D L R E F G H n (a move of n steps, 1 when n is left out;
    // E F G H are the diagonals up-right, down-right, down-left, up-left),
    // the prefix B (move without drawing), C n (the drawing colour), TA n (all
    // later moves turned n degrees counterclockwise, negative allowed; the
    // fractions of a turned move are dropped). The
    // colour and the angle stay for the next strings. A malformed string
    // raises IllegalFunctionCall.
    void Draw(std::string_view commands);
    // Back to the console's foreground and no turn.
    void ResetTurtle();

  private:
    GraphicsPage& Page();
    void Plot(GraphicsPage& page, int x, int y, int colour);
    void Move(int dx, int dy, bool draw);

    Console& console_;
    int penX_ = 0;
    int penY_ = 0;
    int drawColour_ = 15;
    int angle_ = 0;
};

}  // namespace kestrix
