/*
 * Keeps a supersampled floating-point picture and draws filled shapes into it. Each shape method
 * works out a bounding box in final-pixel units and a point-inside test, then hands both to
 * fillWhere. fillWhere visits the fine samples in that box, tests each sample's centre, and lets
 * the shader replace that sample's colour given its current one. Later fills therefore paint over
 * earlier ones, and a shader can darken or blend what lies beneath. toRgbBytes averages each
 * fineness x fineness block back down to one 8-bit pixel.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace picturegen {

Rgb hexColour(std::uint32_t rgb) {
  // Each byte is shifted down, masked and divided by 255, so 0xFF8000 gives r 1.0, g 128/255 ≈
  // 0.502 and b 0.0.
  return {static_cast<double>((rgb >> 16) & 0xFF) / 255.0, static_cast<double>((rgb >> 8) & 0xFF) / 255.0,
          static_cast<double>(rgb & 0xFF) / 255.0};
}

// A t of 0 gives a and a t of 1 gives b; t is not clamped, so values outside [0, 1] extrapolate.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Channels may leave [0, 1] here; only toRgbBytes clamps them, when it converts to bytes.
Rgb scale(Rgb c, double k) { return {c.r * k, c.g * k, c.b * k}; }

// The samples start black from Rgb's defaults; for example, 128 x 64 pixels at fineness 4 gives
// 512 x 256 = 131072 samples.
Canvas::Canvas(int width, int height, int fineness)
    : width_(width),
      height_(height),
      fineness_(fineness),
      samples_(static_cast<std::size_t>(width * fineness) * static_cast<std::size_t>(height * fineness)) {}

void Canvas::fillAll(const Shader& shader) {
  // The box spans the whole picture and the test always passes, so every fine sample goes through
  // the shader.
  fillWhere(
      0, 0, width_, height_, [](double, double) { return true; }, shader);
}

void Canvas::fillEllipse(Point centre, double rx, double ry, const Shader& shader) {
  fillWhere(
      centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry,
      [&](double x, double y) {
        // Dividing by the radii maps the ellipse onto the unit circle.
        double dx = (x - centre.x) / rx;
        double dy = (y - centre.y) / ry;
        return dx * dx + dy * dy <= 1.0;
      },
      shader);
}

void Canvas::fillCapsule(Point a, Point b, double ra, double rb, const Shader& shader) {
  // The box grows by the larger radius so that both round ends fit inside it.
  double reach = std::max(ra, rb);
  double dx = b.x - a.x;
  double dy = b.y - a.y;
  // The floor keeps a == b from dividing by zero; then t is 0 and the shape is a circle of radius
  // ra.
  double lengthSquared = std::max(dx * dx + dy * dy, 1e-12);
  fillWhere(
      std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach,
      [&](double x, double y) {
        // t is the sample's projection onto the segment, clamped so that points beyond an end
        // measure to that end, which gives the round caps. Example: a (0,0), b (10,0), ra 2, rb 1
        // and the point (5,1.4) give t 0.5 and radius 1.5, and 1.96 <= 2.25, so the point is
        // inside.
        double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / lengthSquared, 0.0, 1.0);
        double ex = x - (a.x + t * dx);
        double ey = y - (a.y + t * dy);
        double radius = ra + (rb - ra) * t;
        return ex * ex + ey * ey <= radius * radius;
      },
      shader);
}

void Canvas::fillPolygon(const std::vector<Point>& corners, const Shader& shader) {
  double left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
  for (const Point& p : corners) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  fillWhere(
      left, top, right, bottom,
      [&](double x, double y) {
        bool inside = false;
        // Even-odd crossing test, with j trailing i so that the last pair is the closing edge from
        // the last corner to the first. The straddle check also guarantees that q.y != p.y before
        // the division. An odd count of crossings to the right of x means the point is inside.
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
          const Point& p = corners[i];
          const Point& q = corners[j];
          if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x) inside = !inside;
        }
        return inside;
      },
      shader);
}

void Canvas::fillWhere(double left, double top, double right, double bottom,
                       const std::function<bool(double x, double y)>& inside, const Shader& shader) {
  int fineWidth = width_ * fineness_;
  int fineHeight = height_ * fineness_;
  double f = fineness_;
  // The box is converted to inclusive sample indices with floor and ceil, then clamped to the
  // grid. At fineness 4, left 2.3 gives 9 and right 5.1 gives 21; any extra edge sample is
  // rejected by the inside test.
  int i0 = std::max(0, static_cast<int>(std::floor(left * f)));
  int i1 = std::min(fineWidth - 1, static_cast<int>(std::ceil(right * f)));
  int j0 = std::max(0, static_cast<int>(std::floor(top * f)));
  int j1 = std::min(fineHeight - 1, static_cast<int>(std::ceil(bottom * f)));
  for (int j = j0; j <= j1; ++j) {
    for (int i = i0; i <= i1; ++i) {
      // Sample centres are expressed in final pixels, so tests and shaders stay independent of
      // fineness.
      double x = (i + 0.5) / f;
      double y = (j + 0.5) / f;
      if (!inside(x, y)) continue;
      Rgb& sample =
          samples_[static_cast<std::size_t>(j) * static_cast<std::size_t>(fineWidth) + static_cast<std::size_t>(i)];
      // The shader gets the existing colour, which is what lets drop shadows darken whatever was
      // drawn before them.
      sample = shader(x, y, sample);
    }
  }
}

std::vector<unsigned char> Canvas::toRgbBytes() const {
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<std::size_t>(width_ * height_ * 3));
  int fineWidth = width_ * fineness_;
  double count = fineness_ * fineness_;
  // Clamps, then rounds to nearest: 0.5 becomes 127.5 and rounds to 128, and anything above 1
  // becomes 255.
  auto toByte = [](double v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      Rgb sum;
      for (int j = 0; j < fineness_; ++j) {
        for (int i = 0; i < fineness_; ++i) {
          // Sums the fineness x fineness block under final pixel (x, y); dividing by count then
          // gives its mean.
          const Rgb& s = samples_[static_cast<std::size_t>(y * fineness_ + j) * static_cast<std::size_t>(fineWidth) +
                                  static_cast<std::size_t>(x * fineness_ + i)];
          sum.r += s.r;
          sum.g += s.g;
          sum.b += s.b;
        }
      }
      bytes.push_back(toByte(sum.r / count));
      bytes.push_back(toByte(sum.g / count));
      bytes.push_back(toByte(sum.b / count));
    }
  }
  return bytes;
}

}  // namespace picturegen
