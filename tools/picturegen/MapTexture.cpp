/*
 * Renders one island landscape and colours it with any of 36 palettes. The IslandView constructor
 * fills a HeightGrid, then casts one ray per fine sample from a camera just above the sea. For
 * each ray it stores a ViewSample recording whether the ray met land, sea or sky, along with the
 * values needed for colouring. paint maps each stored sample through colourOf with the chosen
 * palette into a Canvas, so the ray marching happens once however many palettes are painted. paint
 * indexes samples_ by canvas sample positions, so it relies on the view's width, height and
 * fineness.
 */
#include "MapTexture.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"

namespace picturegen {

// Each row lists its colours in the order of MapPalette's fields, as labelled in the header row.
const std::array<MapPalette, 36> kMapPalettes{{
    //  look                               sky top   horizon   cloud     sea       shore     land      peak
    {"pale land, blue sky, white clouds", 0x2F66C0, 0xA8CCF0, 0xFFFFFF, 0x2A6AA6, 0xE9DDB0, 0xD6CCA4, 0xF4F0E0},
    {"white land, dark red sea, red sky", 0x7A0E0A, 0xE2664A, 0xF6C2AE, 0x4A0808, 0xC8A49A, 0xEEEAE6, 0xFFFFFF},
    {"green land, blue sea, purple sky", 0x3E1E70, 0xA47CCB, 0xE6D6F4, 0x1C4C9E, 0xD8CA88, 0x4E9E3A, 0x2C6626},
    {"lush green, turquoise sea, bright sky", 0x1C8CD8, 0xBDEBFA, 0xFFFFFF, 0x10A8B0, 0xF4E8B8, 0x3CB43C, 0x1E7A2A},
    {"snow and ice, navy sea, grey sky", 0x5C6670, 0xC4CAD0, 0xE8ECF0, 0x142440, 0xB0BCC8, 0xE4EEF6, 0xFFFFFF},
    {"black rock, glowing sea, smoky sky", 0x1A0C08, 0x7A3418, 0x5A4A44, 0xE85A10, 0x3A1A10, 0x2A2624, 0x4A4440},
    {"orange dunes, teal sea, golden sky", 0xC27A18, 0xFFD878, 0xFFF0C8, 0x0E7A78, 0xF0C070, 0xE08A30, 0xF8B860},
    {"autumn brown, grey sea, overcast", 0x6A6E74, 0xB8B6B0, 0xD8D4CC, 0x4A5A66, 0xB8A078, 0xB0602A, 0x7A4420},
    {"pink land, purple sea, pink sky", 0xD8589C, 0xFFC4E0, 0xFFEAF4, 0x5A2484, 0xF8D0D8, 0xF08CB8, 0xFFD0E6},
    {"dark forest, swamp sea, olive sky", 0x4A5020, 0xA8AC70, 0xCCCCA0, 0x2C3A1C, 0x6A5A34, 0x1E4A1E, 0x10300F},
    {"yellow land, blue sea, green sky", 0x1A7A3A, 0x9EE0A0, 0xE4FAE0, 0x1840B0, 0xF4F0A0, 0xE8D428, 0xFFF080},
    {"grey rock, grey-green sea, storm", 0x1C2438, 0x5E6A80, 0x8A94A4, 0x3A4C44, 0x8C8C84, 0x7C7C7A, 0xA8A8A6},
    {"purple land, cyan sea, night sky", 0x080A24, 0x2E3870, 0x8890B8, 0x18C8D8, 0xB898D0, 0x8040B0, 0xC090E8},
    {"red desert, brown sea, butterscotch sky", 0x9A6030, 0xE8B880, 0xF4DCC0, 0x5A3418, 0xD08C58, 0xB8401C, 0xDC7040},
    {"turquoise land, yellow sea, violet sky", 0x5020A0, 0xC0A0F0, 0xF0E8FF, 0xD8C010, 0xE8F4E0, 0x20B8A8, 0x80F0E0},
    {"brown land, mud sea, tan sky", 0x8A7050, 0xD8C4A0, 0xECE0CC, 0x6A5030, 0xA08868, 0x6A4428, 0x90704C},
    {"lime land, magenta sea, teal sky", 0x006868, 0x60C8C0, 0xD0F4F0, 0xB01888, 0xF0F0B0, 0x98E020, 0xD0FF70},
    {"blue land, milky sea, orange sky", 0xC04800, 0xFFB060, 0xFFE4C4, 0xE8ECF0, 0xA8C0E0, 0x2C58C8, 0x7098F0},
    {"ochre savanna, deep blue sea, hazy sky", 0xB0A060, 0xF0E8B8, 0xFFFCEC, 0x0C2C88, 0xE8D8A0, 0xC0982C, 0x8A6A1C},
    {"deep blue land, black sea, dusk", 0x101848, 0x4A3A78, 0x7868A0, 0x06060C, 0x3A4A88, 0x18307A, 0x3858B0},
    {"mint land, coral sea, peach sky", 0xF09070, 0xFFD8C0, 0xFFF4EC, 0xF06A5A, 0xFFF0D8, 0x8CE0B4, 0xC8F8DC},
    {"charcoal land, silver sea, lemon sky", 0xD8C820, 0xFFF8A8, 0xFFFFE8, 0xB8BCC4, 0x6A6A6A, 0x343638, 0x5A5C60},
    {"crimson land, blue-black sea, grey sky", 0x4C4C50, 0x9C9CA0, 0xC8C8CC, 0x0A1428, 0x8A4A4A, 0xA01028, 0xD03040},
    {"olive land, amber sea, brown sky", 0x4A2C10, 0xA0703C, 0xC8A47C, 0xD08A10, 0xA89850, 0x6E7424, 0x9EA040},
    {"lavender land, navy sea, dawn pink", 0xE070A0, 0xFFD0D8, 0xFFF0F4, 0x142060, 0xE0D0E8, 0xA890D8, 0xD8C8F4},
    {"emerald land, gold sea, dark green sky", 0x04301C, 0x307858, 0x70A890, 0xE0B020, 0xC0D890, 0x10A050, 0x50D888},
    {"sand land, cyan sea, deep azure", 0x0A3CB0, 0x58A8F0, 0xF4FAFF, 0x10D0F0, 0xFFF4D0, 0xF0DCA0, 0xFFF0C8},
    {"rust land, green sea, blue-grey sky", 0x3C5068, 0x98A8B8, 0xDCE0E4, 0x1E7A40, 0xB88860, 0xA04818, 0xC87040},
    {"icy land, turquoise sea, aurora", 0x061828, 0x18A070, 0x70E8B0, 0x108888, 0xA8D0D8, 0xC8E8F8, 0xF0FCFF},
    {"chocolate land, cream sea, sky blue", 0x3A90E0, 0xC0E0FC, 0xFFFFFF, 0xF4E8C8, 0xC8A070, 0x4A2810, 0x6E4428},
    {"golden land, purple sea, black sky", 0x000000, 0x302820, 0x605850, 0x481870, 0xE8D8A0, 0xD8A818, 0xFFD850},
    {"teal land, red sea, yellow sky", 0xE0B000, 0xFFF080, 0xFFFFD8, 0xB01010, 0xE8E0B0, 0x108880, 0x40C0B0},
    {"violet-grey land, olive sea, rose sky", 0xB0486A, 0xF0B0C0, 0xFCE4EA, 0x5A6020, 0xC8B8B8, 0x70688A, 0xA8A0C0},
    {"orange land, blue sea, white sky", 0xC8D0D8, 0xFCFCFC, 0xFFFFFF, 0x1860D0, 0xFFE0B0, 0xF07010, 0xFFA040},
    {"moss land, slate sea, lilac evening", 0x5A4890, 0xC8B0E0, 0xF0E4FA, 0x40505E, 0xA8A07C, 0x5A7A2C, 0x8AA850},
    {"cobalt land, orange sea, cyan sky", 0x00A0C8, 0x98F0FF, 0xF0FFFF, 0xF07818, 0xF8E8C0, 0x0838A8, 0x3070E0},
}};

namespace {

// The island sits in the middle of a square of the world; outside it the
// ground lies deep under the sea.
constexpr double kWorldHalf = 1.6;
// Heights are precomputed at this many points per side across the world square.
constexpr int kGridSize = 512;
// The camera sits at x 0, this height above the sea (y 0), at z kCameraZ, and every ray has dz 1,
// so it looks along +z.
constexpr double kCameraHeight = 0.30;
constexpr double kCameraZ = -1.75;
// A level ray (dy 0) passes through this row.
constexpr double kHorizonRow = 0.46;  // of the view's height
// The focal length is given in fine samples, so the field of view does not depend on fineness.
constexpr double kFocal = 0.80;       // of the view's width
// The longest distance along z that a ray is marched.
constexpr double kFarthest = 40.0;

// r is an elliptical distance, so mass is 1 near the centre and falls to 0 beyond r 1.15. Folding
// noise with 1 - |2n - 1| makes ridges where the noise is near 0.5. Where mass is 0 the height is
// -0.12, under the sea; at the centre it is at least 0.02.
double islandHeight(double x, double z) {
  double r = std::hypot(x * 0.85, z * 1.3);
  double mass = 1.0 - smoothstep(0.1, 1.15, r);
  double hills = fractalNoise(x * 2.1 + 7.3, z * 2.1 + 3.1, 11U, 5);
  double ridges = 1.0 - std::abs(2.0 * fractalNoise(x * 2.9 + 1.7, z * 2.9 + 9.2, 23U, 4) - 1.0);
  return mass * (0.14 + 0.85 * hills * hills + 0.30 * ridges * mass) - 0.12;
}

class HeightGrid {
 public:
  // Samples islandHeight once at every grid point, so at() interpolates instead of evaluating
  // noise.
  HeightGrid() : heights_(static_cast<std::size_t>(kGridSize * kGridSize)) {
    for (int j = 0; j < kGridSize; ++j) {
      for (int i = 0; i < kGridSize; ++i) heights_[index(i, j)] = islandHeight(worldOf(i), worldOf(j));
    }
  }

  // Bilinear between the grid's points; deep sea outside the grid.
  double at(double x, double z) const {
    // Maps world -1.6..1.6 onto grid units 0..511. Rejecting gx >= 511 keeps i + 1 within the
    // grid, and -1.0 is deeper than islandHeight ever goes.
    double gx = (x + kWorldHalf) / (2.0 * kWorldHalf) * (kGridSize - 1);
    double gz = (z + kWorldHalf) / (2.0 * kWorldHalf) * (kGridSize - 1);
    if (gx < 0.0 || gz < 0.0 || gx >= kGridSize - 1 || gz >= kGridSize - 1) return -1.0;
    int i = static_cast<int>(gx);
    int j = static_cast<int>(gz);
    double tx = gx - i;
    double tz = gz - j;
    double top = heights_[index(i, j)] * (1 - tx) + heights_[index(i + 1, j)] * tx;
    double bottom = heights_[index(i, j + 1)] * (1 - tx) + heights_[index(i + 1, j + 1)] * tx;
    return top * (1 - tz) + bottom * tz;
  }

  // Sunlight on the ground at (x, z): ambient plus a sun low in the west.
  double light(double x, double z) const {
    // Central differences over about one grid spacing give the normal (nx, 1, nz). Flat ground
    // gets lit 0.55 and so light ≈ 0.81. The result ranges from 0.38 up to about 1.16.
    constexpr double e = 2.0 * kWorldHalf / kGridSize;
    double nx = -(at(x + e, z) - at(x - e, z)) / (2 * e);
    double nz = -(at(x, z + e) - at(x, z - e)) / (2 * e);
    double length = std::sqrt(nx * nx + 1.0 + nz * nz);
    const double sun[3] = {-0.60, 0.55, -0.58};
    double lit = (nx * sun[0] + 1.0 * sun[1] + nz * sun[2]) / length;
    return 0.38 + 0.78 * std::max(0.0, lit);
  }

 private:
  // The inverse of at()'s mapping: index 0 gives -1.6 and index 511 gives +1.6.
  static double worldOf(int i) { return -kWorldHalf + 2.0 * kWorldHalf * i / (kGridSize - 1); }
  static std::size_t index(int i, int j) {
    return static_cast<std::size_t>(j) * kGridSize + static_cast<std::size_t>(i);
  }
  std::vector<double> heights_;
};

struct Ray {
  double dx, dy, dz;
};

ViewSample skySample(const Ray& ray, double skyHeight) {
  ViewSample s;
  s.surface = ViewSample::Surface::Sky;
  s.skyHeight = skyHeight;
  // Level and downward rays get the plain sky gradient with no cloud.
  if (ray.dy <= 0.0) return s;
  // Clouds lie on a plane high above the sea; far away they thin out.
  double t = 1.0 / ray.dy;
  double cx = ray.dx * t * 1.1 + 4.0;
  double cz = ray.dz * t * 0.7;
  s.cloud = smoothstep(0.48, 0.66, fractalNoise(cx, cz, 37U, 5)) * smoothstep(0.02, 0.3, skyHeight);
  // Shading samples the same noise slightly offset, so a cloud's brightness varies across it.
  s.cloudShade = smoothstep(0.48, 0.80, fractalNoise(cx - 0.04, cz - 0.08, 37U, 5));
  return s;
}

ViewSample traceRay(const HeightGrid& ground, const Ray& ray, double skyHeight) {
  // Because dz is 1, t is distance along z. A downward ray meets the sea (y 0) at t = height /
  // -dy, while an upward ray is marched up to kFarthest.
  double seaDistance = ray.dy < 0.0 ? kCameraHeight / -ray.dy : kFarthest;
  double end = std::min(seaDistance, kFarthest);
  double previous = 0.0;
  // Steps grow by 0.3% of t, so near ground is marched finely and far ground coarsely. previous
  // keeps the last t found above ground for the bisection.
  for (double t = 0.05; t < end; t += 0.003 + t * 0.003) {
    double x = ray.dx * t;
    double y = kCameraHeight + ray.dy * t;
    double z = kCameraZ + ray.dz * t;
    if (y >= ground.at(x, z)) {
      previous = t;
      continue;
    }
    // Narrow the hit down between the last step above ground and this one.
    double low = previous, high = t;
    // Eight halvings shrink the bracket to 1/256 of the last step, and high always stays below
    // ground, so the hit point is taken at high.
    for (int k = 0; k < 8; ++k) {
      double mid = 0.5 * (low + high);
      bool below = kCameraHeight + ray.dy * mid < ground.at(ray.dx * mid, kCameraZ + ray.dz * mid);
      (below ? high : low) = mid;
    }
    double hx = ray.dx * high;
    double hz = kCameraZ + ray.dz * high;
    ViewSample s;
    s.surface = ViewSample::Surface::Land;
    s.height = ground.at(hx, hz);
    s.light = ground.light(hx, hz);
    s.grain = fractalNoise(hx * 40.0, hz * 40.0, 51U, 2);
    // Haze grows with distance: at t 20 it is 1 - e^-1 ≈ 0.63. Sea uses a faster rate of 0.12.
    s.haze = 1.0 - std::exp(-high * 0.05);
    return s;
  }
  // With no land hit, level and upward rays show sky, and downward rays show sea where they reach
  // y 0.
  if (ray.dy >= 0.0) return skySample(ray, skyHeight);
  double x = ray.dx * seaDistance;
  double z = kCameraZ + ray.dz * seaDistance;
  ViewSample s;
  s.surface = ViewSample::Surface::Sea;
  // Depth is how far the ground lies below sea level; beyond the grid at() gives -1, so depth is
  // 1.
  s.depth = std::max(0.0, -ground.at(x, z));
  s.grain = fractalNoise(x * 6.0, z * 30.0, 67U, 2);
  s.haze = 1.0 - std::exp(-seaDistance * 0.12);
  return s;
}

Rgb landColour(const ViewSample& s, const MapPalette& p) {
  // Land blends to peak colour between heights 0.04 and 0.42, is fully shore colour below 0.012,
  // then is scaled by slope light and ±8% grain.
  Rgb c = mix(hexColour(p.land), hexColour(p.peak), smoothstep(0.04, 0.42, s.height));
  c = mix(c, hexColour(p.shore), 1.0 - smoothstep(0.012, 0.035, s.height));
  return scale(c, s.light * (0.92 + 0.16 * s.grain));
}

Rgb seaColour(const ViewSample& s, const MapPalette& p) {
  Rgb sea = hexColour(p.sea);
  Rgb shallow = mix(sea, hexColour(p.shore), 0.5);
  // Shallow water is halfway to the shore colour at depth 0 and reaches full sea at depth 0.07.
  // Surf adds up to 60% cloud colour within depth 0.012, and a 12% horizon tint follows.
  Rgb c = mix(sea, shallow, 1.0 - smoothstep(0.0, 0.07, s.depth));
  c = mix(c, hexColour(p.cloud), 0.6 * (1.0 - smoothstep(0.0, 0.012, s.depth)));  // surf on the beach
  return mix(scale(c, 0.90 + 0.2 * s.grain), hexColour(p.skyHorizon), 0.12);
}

Rgb skyColour(const ViewSample& s, const MapPalette& p) {
  // The exponent 0.7 lifts the gradient, so skyHeight 0.5 is already 0.616 of the way to the top
  // colour.
  Rgb sky = mix(hexColour(p.skyHorizon), hexColour(p.skyTop), std::pow(s.skyHeight, 0.7));
  Rgb cloud = mix(scale(hexColour(p.cloud), 0.80), hexColour(p.cloud), s.cloudShade);
  return mix(sky, cloud, s.cloud);
}

Rgb colourOf(const ViewSample& s, const MapPalette& p) {
  switch (s.surface) {
    // Land and sea fade toward the horizon colour with distance; sky is not hazed.
    case ViewSample::Surface::Land: return mix(landColour(s, p), hexColour(p.skyHorizon), s.haze);
    case ViewSample::Surface::Sea: return mix(seaColour(s, p), hexColour(p.skyHorizon), s.haze);
    case ViewSample::Surface::Sky: break;
  }
  return skyColour(s, p);
}

}  // namespace

// The HeightGrid lives only during construction; what persists is one ViewSample per fine sample,
// row by row.
IslandView::IslandView(int width, int height, int fineness) : width_(width), height_(height), fineness_(fineness) {
  HeightGrid ground;
  int fineWidth = width * fineness;
  int fineHeight = height * fineness;
  double focal = kFocal * fineWidth;
  double horizon = kHorizonRow * fineHeight;
  samples_.reserve(static_cast<std::size_t>(fineWidth * fineHeight));
  for (int j = 0; j < fineHeight; ++j) {
    for (int i = 0; i < fineWidth; ++i) {
      // Example: 160 wide at fineness 2 gives a fine width of 320 and focal 256, so the rightmost
      // sample gets dx (319.5 - 160) / 256 ≈ 0.62. skyHeight is 0 at the horizon row and 1 at the
      // top edge.
      Ray ray{(i + 0.5 - fineWidth / 2.0) / focal, (horizon - (j + 0.5)) / focal, 1.0};
      samples_.push_back(traceRay(ground, ray, (horizon - (j + 0.5)) / horizon));
    }
  }
}

Canvas IslandView::paint(const MapPalette& palette) const {
  Canvas canvas(width_, height_, fineness_);
  int fineWidth = width_ * fineness_;
  // Sample centres x = (i + 0.5) / fineness scale back to i + 0.5, which truncates to i. The
  // colour beneath is ignored.
  canvas.fillAll([&](double x, double y, Rgb) {
    auto i = static_cast<std::size_t>(x * fineness_);
    auto j = static_cast<std::size_t>(y * fineness_);
    return colourOf(samples_[j * static_cast<std::size_t>(fineWidth) + i], palette);
  });
  return canvas;
}

}  // namespace picturegen
