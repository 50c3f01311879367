#include "tools/cardsheet/IconShapes.h"

#include "raster/Exception.h"
#include "raster/Palette.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The design is laid out on the 32-pixel icon's grid: one unit is one pixel there.
constexpr double DesignSize = 32.0;

struct TUnitRect {
    double Left, Top, Right, Bottom;
};

struct TPoint {
    double X, Y;
};

struct TStroke {
    TPoint From, To;
};

// The card back, behind, and the ace of hearts before it.
constexpr TUnitRect BackCard{0, 0, 20, 26};
constexpr TUnitRect FrontCard{9, 6, 32, 32};
constexpr double CornerRadius = 2;
constexpr double OutlineWidth = 1;
// The back's red frame, one unit inside its outline, and the dashes within.
constexpr TUnitRect BackFrame{2, 2, 18, 24};
constexpr TUnitRect BackField{3, 3, 17, 23};

// The heart: two round lobes, and below their centres a point that narrows from the lobes'
// outer edges to the tip.
constexpr double HeartCentreX = 20.5;
constexpr double HeartLobeRadius = 2.9;
constexpr double HeartLobeSpread = 2.75;
constexpr double HeartLobeY = 17;
constexpr double HeartTipY = 24.25;

// The corner letter A, upright at the top left; the bottom right shows it turned half a turn
// about the face's centre.
constexpr TStroke LetterA[] = {
    {{13.5, 8.5}, {11.5, 10.5}},  {{11.5, 10.5}, {11.5, 12.5}}, {{13.5, 8.5}, {15.5, 10.5}},
    {{15.5, 10.5}, {15.5, 12.5}}, {{11.5, 11.5}, {15.5, 11.5}},
};
constexpr TPoint FaceCentre{(FrontCard.Left + FrontCard.Right) / 2,
                            (FrontCard.Top + FrontCard.Bottom) / 2};

// Draws at one size. Straight edges land on whole pixels and every line is a whole number of
// pixels wide, so equal lines stay equal; curves are decided at each pixel's centre.
class TIconPainter {
public:
    explicit TIconPainter(int size)
        : size_(size), scale_(size / DesignSize),
          pixels_(static_cast<std::size_t>(size) * size, Transparent) {}

    void Card(const TUnitRect& card) {
        const TPixelRect outer = Snap(card);
        RoundedRect(outer, CornerRadius * scale_, Vga::Black);
        const int line = LineWidth(OutlineWidth);
        const TPixelRect inner{outer.Left + line, outer.Top + line, outer.Right - line,
                               outer.Bottom - line};
        RoundedRect(inner, std::max(0.0, CornerRadius * scale_ - line), Vga::White);
    }

    void Fill(const TUnitRect& rect, TPaletteIndex colour) {
        const TPixelRect pixels = Snap(rect);
        for (int y = pixels.Top; y < pixels.Bottom; ++y) {
            for (int x = pixels.Left; x < pixels.Right; ++x) {
                Set(x, y, colour);
            }
        }
    }

    void Heart(TPaletteIndex colour) {
        const double halfWidth = HeartLobeSpread + HeartLobeRadius;
        EachPixel(
            [&](double ux, double uy) {
                for (double side : {-1.0, 1.0}) {
                    const double dx = ux - (HeartCentreX + side * HeartLobeSpread);
                    const double dy = uy - HeartLobeY;
                    if (dx * dx + dy * dy <= HeartLobeRadius * HeartLobeRadius) {
                        return true;
                    }
                }
                if (uy < HeartLobeY || uy > HeartTipY) {
                    return false;
                }
                const double narrowing = (HeartTipY - uy) / (HeartTipY - HeartLobeY);
                return std::abs(ux - HeartCentreX) <= halfWidth * narrowing;
            },
            colour);
    }

    // Lines of a whole number of pixels, at least one, about one unit wide; rounded down so a
    // small icon's letters keep their gaps.
    void Strokes(const std::vector<TStroke>& strokes, TPaletteIndex colour) {
        const double half = std::max(1, static_cast<int>(scale_)) / 2.0 / scale_;
        EachPixel(
            [&](double ux, double uy) {
                return std::any_of(strokes.begin(), strokes.end(), [&](const TStroke& stroke) {
                    return DistanceToStroke({ux, uy}, stroke) <= half;
                });
            },
            colour);
    }

    TIconImage Image() const {
        TIndexImage image(size_, size_, 0);
        std::vector<bool> transparent(pixels_.size());
        for (int y = 0; y < size_; ++y) {
            for (int x = 0; x < size_; ++x) {
                const int pixel = pixels_[Index(x, y)];
                if (pixel == Transparent) {
                    transparent[Index(x, y)] = true;
                } else {
                    image.SetPixel(x, y, static_cast<TPaletteIndex>(pixel));
                }
            }
        }
        return TIconImage(image, std::move(transparent));
    }

private:
    static constexpr int Transparent = -1;

    struct TPixelRect {
        int Left, Top, Right, Bottom;
    };

    int Edge(double unit) const { return static_cast<int>(std::floor(unit * scale_ + 0.5)); }
    TPixelRect Snap(const TUnitRect& rect) const {
        return {Edge(rect.Left), Edge(rect.Top), Edge(rect.Right), Edge(rect.Bottom)};
    }
    int LineWidth(double units) const {
        return std::max(1, static_cast<int>(std::lround(units * scale_)));
    }
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * size_ + x; }
    void Set(int x, int y, TPaletteIndex colour) { pixels_[Index(x, y)] = colour; }

    void RoundedRect(const TPixelRect& rect, double radius, TPaletteIndex colour) {
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            for (int x = rect.Left; x < rect.Right; ++x) {
                const double cx = x + 0.5;
                const double cy = y + 0.5;
                const double dx =
                    std::max({rect.Left + radius - cx, 0.0, cx - (rect.Right - radius)});
                const double dy =
                    std::max({rect.Top + radius - cy, 0.0, cy - (rect.Bottom - radius)});
                if (dx * dx + dy * dy <= radius * radius) {
                    Set(x, y, colour);
                }
            }
        }
    }

    // Sets every pixel whose centre, in design units, lies inside.
    template <typename Inside> void EachPixel(Inside inside, TPaletteIndex colour) {
        for (int y = 0; y < size_; ++y) {
            for (int x = 0; x < size_; ++x) {
                if (inside((x + 0.5) / scale_, (y + 0.5) / scale_)) {
                    Set(x, y, colour);
                }
            }
        }
    }

    static double DistanceToStroke(TPoint p, const TStroke& s) {
        const double vx = s.To.X - s.From.X;
        const double vy = s.To.Y - s.From.Y;
        const double along = ((p.X - s.From.X) * vx + (p.Y - s.From.Y) * vy) / (vx * vx + vy * vy);
        const double t = std::clamp(along, 0.0, 1.0);
        return std::hypot(p.X - s.From.X - t * vx, p.Y - s.From.Y - t * vy);
    }

    int size_;
    double scale_;
    std::vector<int> pixels_;
};

std::vector<TStroke> CornerLetters() {
    std::vector<TStroke> strokes(std::begin(LetterA), std::end(LetterA));
    for (const TStroke& stroke : LetterA) {
        const auto turned = [](TPoint p) {
            return TPoint{2 * FaceCentre.X - p.X, 2 * FaceCentre.Y - p.Y};
        };
        strokes.push_back({turned(stroke.From), turned(stroke.To)});
    }
    return strokes;
}

} // namespace

TIconImage DrawIconShapes(int size) {
    if (size < 32 || size > 256) {
        throw Exception("the icon is drawn from its shapes at 32 to 256 pixels, not " +
                        std::to_string(size));
    }
    TIconPainter painter(size);
    painter.Card(BackCard);
    painter.Fill(BackFrame, Vga::Red);
    painter.Fill(BackField, Vga::White);
    // Two-unit dashes every four units, each row shifted half a step from the one above.
    for (int row = 0; row < 9; ++row) {
        const double top = BackField.Top + 1 + 2 * row;
        for (int dash = 0; dash < 3; ++dash) {
            const double left = BackField.Left + 1 + (row % 2) * 2 + 4 * dash;
            painter.Fill({left, top, left + 2, top + 1}, Vga::Red);
        }
    }
    painter.Card(FrontCard);
    painter.Heart(Vga::Red);
    painter.Strokes(CornerLetters(), Vga::Red);
    return painter.Image();
}
