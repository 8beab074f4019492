// The object bank pictures: a strip with three trees of the bank's kind on
// bare ground under a cloudy sky.
#pragma once

#include <array>
#include <cstdint>

#include "Canvas.h"

namespace picturegen {

struct BankScene {
  int code;              // the object bank code the picture stands for
  const char* trees;     // what the picture shows
  std::uint32_t skyTop;  // colours as 0xRRGGBB
  std::uint32_t skyHorizon;
  std::uint32_t cloud;
  std::uint32_t hills;
  std::uint32_t ground;
  void (*drawTrees)(Canvas& canvas);
};

extern const std::array<BankScene, 5> kBankScenes;

Canvas paintBank(const BankScene& scene, int width, int height, int fineness);

}  // namespace picturegen
