// A floating-point RGB picture with the few drawing primitives the generator
// needs. Shapes are drawn on a finer grid and averaged down, which smooths
// their edges.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace picturegen {

struct Rgb {
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;
};

// 0xRRGGBB to a colour with channels in [0, 1].
Rgb hexColour(std::uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb scale(Rgb c, double k);

// The colour of a shape at a point, given what lies beneath it.
using Shader = std::function<Rgb(double x, double y, Rgb under)>;

struct Point {
  double x;
  double y;
};

class Canvas {
 public:
  // width and height are in final pixels; each is drawn as fineness x fineness
  // samples.
  Canvas(int width, int height, int fineness);

  int width() const { return width_; }
  int height() const { return height_; }

  // Shades every sample; x and y are in final pixels.
  void fillAll(const Shader& shader);
  void fillEllipse(Point centre, double rx, double ry, const Shader& shader);
  // A segment with round ends whose radius goes from ra at a to rb at b.
  void fillCapsule(Point a, Point b, double ra, double rb, const Shader& shader);
  void fillPolygon(const std::vector<Point>& corners, const Shader& shader);

  // The picture at its final size as 8-bit RGB, rows top to bottom.
  std::vector<unsigned char> toRgbBytes() const;

 private:
  void fillWhere(double left, double top, double right, double bottom,
                 const std::function<bool(double x, double y)>& inside, const Shader& shader);

  int width_;
  int height_;
  int fineness_;
  std::vector<Rgb> samples_;
};

}  // namespace picturegen
