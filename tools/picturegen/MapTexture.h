// The map texture pictures: one rendered view of a hilly island rising from
// the sea under the sky, painted in 36 palettes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace picturegen {

// The colours of one map texture, each as 0xRRGGBB.
struct MapPalette {
  const char* look;
  std::uint32_t skyTop;
  std::uint32_t skyHorizon;
  std::uint32_t cloud;
  std::uint32_t sea;
  std::uint32_t shore;
  std::uint32_t land;
  std::uint32_t peak;
};

// One palette per map texture, in the order of the texture numbers 0 to 35.
extern const std::array<MapPalette, 36> kMapPalettes;

// What the view shows at one sample, before it is coloured.
struct ViewSample {
  enum class Surface { Sky, Sea, Land } surface = Surface::Sky;
  double skyHeight = 0.0;   // sky: 0 at the horizon, 1 at the top edge
  double cloud = 0.0;       // sky: how much cloud covers it, 0 to 1
  double cloudShade = 0.0;  // sky: 0 for a cloud's dark underside, 1 for its lit top
  double height = 0.0;      // land: height above the sea
  double light = 1.0;       // land: sunlight on the slope
  double depth = 0.0;       // sea: depth of the ground beneath
  double grain = 0.5;       // land and sea: fine noise for texture
  double haze = 0.0;        // land and sea: how far the distance fades it, 0 to 1
};

// The island seen from the sea, rendered once and coloured per palette.
class IslandView {
 public:
  IslandView(int width, int height, int fineness);
  Canvas paint(const MapPalette& palette) const;

 private:
  int width_;
  int height_;
  int fineness_;
  std::vector<ViewSample> samples_;  // fine samples, row by row
};

}  // namespace picturegen
