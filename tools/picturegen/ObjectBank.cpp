/*
 * Paints the bank pictures, each a sky and ground background with a row of trees in front. Every
 * BankScene in kBankScenes supplies background colours and a function that draws its trees.
 * paintBank fills the canvas with sky, distant hills and ground through landAt, seeded from the
 * scene's code, then calls the scene's drawing function. The tree helpers layer drop shadows,
 * trunks and crowns in painting order, each later fill covering what came before. Coordinates are
 * final pixels with y growing downwards; the ground starts at row 40 and its shading reaches full
 * strength at row 64.
 */
#include "ObjectBank.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Noise.h"

namespace picturegen {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Shared by skyAt and landAt; the trees' feet stand below this row.
constexpr double kHorizon = 40.0;  // the row where the ground meets the sky

// Leaves lit from the upper left, with a fine leafy grain.
Shader foliage(std::uint32_t colour, Point centre, double radius, std::uint32_t seed) {
  // Brightness falls from the upper left of the crown towards the lower right and is clamped to
  // [0.45, 1.25]. At the centre it is 0.85, and at (-1, -1) radii it would be 1.65, which clamps
  // to 1.25. Leaf noise scales it by 0.7 to 1.3. The colour beneath is ignored, so crowns fully
  // cover.
  return [=](double x, double y, Rgb) {
    double ox = (x - centre.x) / radius;
    double oy = (y - centre.y) / radius;
    double light = std::clamp(0.85 - 0.35 * ox - 0.45 * oy, 0.45, 1.25);
    double leaves = fractalNoise(x * 1.4, y * 1.4, seed, 2);
    return scale(hexColour(colour), light * (0.7 + 0.6 * leaves));
  };
}

// Bark lit from the left of a trunk that stands at trunkX.
Shader bark(std::uint32_t colour, double trunkX, double halfWidth) {
  return [=](double x, double y, Rgb) {
    // side runs from -1 on the left to +1 on the right, giving brightness 1.3 down to 0.7. The 0.5
    // floor keeps thin trunks from dividing by a tiny width.
    double side = std::clamp((x - trunkX) / std::max(halfWidth, 0.5), -1.0, 1.0);
    double grain = fractalNoise(x * 2.0, y * 0.6, 5U, 2);
    return scale(hexColour(colour), (1.0 - 0.3 * side) * (0.8 + 0.35 * grain));
  };
}

// A soft dark patch on the ground under a tree.
void dropShadow(Canvas& canvas, Point foot, double halfWidth) {
  // The shadow sits a quarter width to the right and half a pixel below the foot, and it keeps 62%
  // of what is beneath. Drawing it before the trunk leaves it underneath.
  canvas.fillEllipse({foot.x + halfWidth * 0.25, foot.y + 0.5}, halfWidth, 1.8,
                     [](double, double, Rgb under) { return scale(under, 0.62); });
}

// A trunk following a path, drawn as a chain of tapering segments.
void drawTrunk(Canvas& canvas, const std::vector<Point>& path, double baseRadius, double topRadius,
               std::uint32_t colour) {
  // Segment radii come from each point's position along the whole path, so the taper runs
  // continuously. Three points with base 2.4 and top 1.3 give segments of 2.4 to 1.85 and 1.85 to
  // 1.3. A path with fewer than two points draws nothing.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    double t0 = static_cast<double>(i) / static_cast<double>(path.size() - 1);
    double t1 = static_cast<double>(i + 1) / static_cast<double>(path.size() - 1);
    double r0 = baseRadius + (topRadius - baseRadius) * t0;
    double r1 = baseRadius + (topRadius - baseRadius) * t1;
    // The segment's mid x is used as trunkX, so the shading follows a bending trunk.
    canvas.fillCapsule(path[i], path[i + 1], r0, r1, bark(colour, 0.5 * (path[i].x + path[i + 1].x), r0));
  }
}

// Points along a quadratic curve from a through control c to b.
std::vector<Point> curve(Point a, Point c, Point b, int steps) {
  // Returns steps + 1 points, including both a and b.
  std::vector<Point> points;
  for (int i = 0; i <= steps; ++i) {
    double t = static_cast<double>(i) / steps;
    double u = 1.0 - t;
    points.push_back({u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y});
  }
  return points;
}

// A broad tree whose leafy crown hangs down in strands around the trunk.
void drawDroopingTree(Canvas& canvas, Point foot, double height, double width, std::uint32_t seed) {
  constexpr std::uint32_t kLeaves = 0x4E8A30;
  // The drawing order, shadow, trunks, hanging strands, crown and then bumps, decides what
  // overlaps what.
  dropShadow(canvas, foot, width * 0.55);
  Point top{foot.x - 1.0, foot.y - height * 0.72};
  drawTrunk(canvas, {foot, {foot.x + 0.6, foot.y - height * 0.35}, top}, 2.4, 1.3, 0x5A4030);
  drawTrunk(canvas, {{foot.x, foot.y - height * 0.4}, {foot.x + width * 0.28, foot.y - height * 0.7}}, 1.0, 0.6,
            0x5A4030);
  Point crown{foot.x, foot.y - height * 0.74};
  double rx = width * 0.5;
  double ry = height * 0.28;
  for (int k = 0; k < 16; ++k) {
    // u spaces the 16 strands evenly across -1..1. Each starts on the crown's lower part, hangs
    // 1.1 to 2.0 times ry, is shortened by up to 35% towards the sides, and its end is pushed 2.5u
    // outward.
    double u = (k + 0.5) / 16.0 * 2.0 - 1.0;
    double startX = crown.x + u * rx * 0.92;
    double edge = crown.y + ry * std::sqrt(std::max(0.0, 1.0 - u * u)) * 0.4;
    double length = ry * (1.1 + 0.9 * latticeValue(k, 3, seed)) * (1.0 - 0.35 * std::abs(u));
    Point end{startX + u * 2.5, edge + length};
    canvas.fillCapsule({startX, edge}, end, 1.6, 0.7, foliage(kLeaves, crown, rx, seed + 1));
  }
  // The crown ellipse is drawn after the strands so it covers their tops.
  canvas.fillEllipse(crown, rx, ry, foliage(kLeaves, crown, rx, seed + 2));
  for (int k = 0; k < 4; ++k) {
    // Gives u -0.6, -0.2, 0.2 and 0.6 for the four bumps on top of the crown.
    double u = -0.6 + 0.4 * k;
    Point bump{crown.x + u * rx * 0.8, crown.y - ry * (0.55 + 0.2 * latticeValue(k, 7, seed))};
    canvas.fillEllipse(bump, rx * 0.3, ry * 0.55, foliage(kLeaves, crown, rx, seed + 3));
  }
}

// A small conifer: a stack of narrowing tiers.
void drawConifer(Canvas& canvas, Point foot, double height, double width) {
  dropShadow(canvas, foot, width * 0.6);
  drawTrunk(canvas, {foot, {foot.x, foot.y - height * 0.3}}, 1.3, 1.0, 0x4A3426);
  constexpr int kTiers = 4;
  // Each tier rises and narrows as k grows, and tiers are drawn bottom first so higher ones
  // overlap. With height 24, tier 0 spans from foot.y - 4.32 to a tip at foot.y - 15, and tier 3
  // from foot.y - 7.92 to foot.y - 24. One shared shader centre keeps the light continuous across
  // tiers.
  for (int k = 0; k < kTiers; ++k) {
    double t = static_cast<double>(k) / kTiers;
    double bottom = foot.y - height * (0.18 + 0.2 * t);
    double halfWidth = width * 0.5 * (1.0 - 0.8 * t);
    double tip = foot.y - height * (0.5 + 0.5 * (k + 1.0) / kTiers);
    canvas.fillPolygon({{foot.x - halfWidth, bottom}, {foot.x, tip}, {foot.x + halfWidth, bottom}},
                       foliage(0x2A5A34, {foot.x, foot.y - height * 0.6}, width * 0.5, 91U));
  }
}

void drawTemperateTrees(Canvas& canvas) {
  drawDroopingTree(canvas, {26.0, 57.0}, 34.0, 36.0, 101U);
  drawDroopingTree(canvas, {72.0, 59.0}, 38.0, 40.0, 211U);
  drawConifer(canvas, {113.0, 55.0}, 24.0, 12.0);
}

// A slender tree whose trunk winds upwards to a flat, angular crown.
void drawTwistedTree(Canvas& canvas, Point foot, double height, double crownWidth, double phase) {
  dropShadow(canvas, foot, crownWidth * 0.4);
  std::vector<Point> trunk;
  // Twenty-one points rise to 80% of height, swaying along a sine whose amplitude grows from 30%
  // to 100% of 4.2. The phase varies per tree. trunk[13], at 65% of the way up, is where the side
  // branch starts.
  for (int i = 0; i <= 20; ++i) {
    double t = i / 20.0;
    trunk.push_back({foot.x + 4.2 * (0.3 + 0.7 * t) * std::sin(t * 3.4 * kPi + phase), foot.y - t * height * 0.8});
  }
  drawTrunk(canvas, trunk, 1.5, 0.8, 0x6A5240);
  Point top = trunk.back();
  double w = crownWidth;
  // The branch ends left of the top and below it, so its small crown hangs lower than the main
  // one.
  Point branch{top.x - w * 0.3, top.y + height * 0.12};
  drawTrunk(canvas, {trunk[13], branch}, 0.8, 0.5, 0x6A5240);
  canvas.fillPolygon({{branch.x - w * 0.28, branch.y},
                      {branch.x - w * 0.12, branch.y - 3.0},
                      {branch.x + w * 0.16, branch.y - 2.5},
                      {branch.x + w * 0.2, branch.y + 0.8},
                      {branch.x - w * 0.2, branch.y + 1.6}},
                     foliage(0x4A6A2A, branch, w * 0.3, 307U));
  canvas.fillPolygon({{top.x - w * 0.5, top.y + 1.0},
                      {top.x - w * 0.32, top.y - 4.0},
                      {top.x + w * 0.05, top.y - 5.5},
                      {top.x + w * 0.42, top.y - 3.8},
                      {top.x + w * 0.52, top.y + 0.5},
                      {top.x + w * 0.2, top.y + 3.0},
                      {top.x - w * 0.3, top.y + 3.2}},
                     foliage(0x56783A, top, w * 0.5, 311U));
}

void drawTwistedTrees(Canvas& canvas) {
  drawTwistedTree(canvas, {22.0, 56.0}, 38.0, 30.0, 0.0);
  drawTwistedTree(canvas, {66.0, 59.0}, 44.0, 36.0, 2.0);
  drawTwistedTree(canvas, {110.0, 55.0}, 34.0, 28.0, 4.0);
}

// A short, thick stem under a wide domed cap.
void drawMushroomTree(Canvas& canvas, Point foot, double height, double capWidth, std::uint32_t colour) {
  dropShadow(canvas, foot, capWidth * 0.5);
  Point capBase{foot.x, foot.y - height * 0.55};
  drawTrunk(canvas, {foot, {foot.x + 0.5, capBase.y}}, 3.0, 2.3, 0x7A6448);
  double rx = capWidth * 0.5;
  double ry = height * 0.55;
  canvas.fillEllipse({capBase.x, capBase.y + 0.5}, rx * 0.92, 2.6,
                     [](double, double, Rgb) { return hexColour(0x3A4A22); });  // the shaded underside
  std::vector<Point> dome;
  // Traces the upper half-ellipse from the right end (angle 0) to the left (angle π); closing the
  // polygon gives a flat base along capBase.y. The underside ellipse drawn before it shows only
  // where it extends below that base.
  for (int i = 0; i <= 24; ++i) {
    double a = kPi * i / 24.0;
    dome.push_back({capBase.x + rx * std::cos(a), capBase.y - ry * std::sin(a)});
  }
  canvas.fillPolygon(dome, foliage(colour, {capBase.x, capBase.y - ry * 0.4}, rx, 401U));
}

void drawMushroomTrees(Canvas& canvas) {
  drawMushroomTree(canvas, {24.0, 57.0}, 20.0, 30.0, 0x6A9A38);
  drawMushroomTree(canvas, {68.0, 60.0}, 24.0, 36.0, 0x5C8E30);
  drawMushroomTree(canvas, {111.0, 56.0}, 18.0, 26.0, 0x74A040);
}

// A tall, thin trunk that spreads into a flat crown at the top.
void drawFlatCrownTree(Canvas& canvas, Point foot, double height, double crownWidth, double lean) {
  dropShadow(canvas, foot, crownWidth * 0.35);
  Point top{foot.x + lean, foot.y - height};
  // The trunk bows opposite the lean at mid height.
  drawTrunk(canvas, curve(foot, {foot.x - lean * 0.3, foot.y - height * 0.5}, top, 8), 1.3, 0.7, 0x5E4A36);
  // Both branches start below the top and reach up to the crown's ends; the crown ellipses drawn
  // after them cover the branch tips.
  drawTrunk(canvas, {{top.x, top.y + 4.0}, {top.x - crownWidth * 0.3, top.y - 0.5}}, 0.6, 0.4, 0x5E4A36);
  drawTrunk(canvas, {{top.x, top.y + 3.0}, {top.x + crownWidth * 0.32, top.y - 0.8}}, 0.6, 0.4, 0x5E4A36);
  Point crown{top.x, top.y - 2.0};
  canvas.fillEllipse({crown.x, crown.y + 0.6}, crownWidth * 0.5, 2.6, foliage(0x3E6A26, crown, crownWidth * 0.5, 503U));
  canvas.fillEllipse({crown.x - 1.0, crown.y - 1.4}, crownWidth * 0.38, 2.0,
                     foliage(0x4C7A2C, crown, crownWidth * 0.5, 509U));
}

void drawFlatCrownTrees(Canvas& canvas) {
  drawFlatCrownTree(canvas, {22.0, 58.0}, 44.0, 28.0, 2.0);
  drawFlatCrownTree(canvas, {64.0, 60.0}, 50.0, 32.0, -2.5);
  drawFlatCrownTree(canvas, {108.0, 57.0}, 40.0, 26.0, 1.5);
}

// A palm: a leaning, ringed trunk with drooping fronds.
void drawPalm(Canvas& canvas, Point foot, double height) {
  dropShadow(canvas, foot, 8.0);
  Point top{foot.x + 7.0, foot.y - height};
  std::vector<Point> trunk = curve(foot, {foot.x - 2.0, foot.y - height * 0.6}, top, 12);
  for (std::size_t i = 0; i + 1 < trunk.size(); ++i) {
    // Twelve segments shrink by 0.07 each, from 1.9 to 1.13. Each segment ends at the radius the
    // next one starts with, and the two bark colours alternate to form rings.
    double r = 1.9 - 0.07 * static_cast<double>(i);
    std::uint32_t ring = i % 2 == 0 ? 0x8A6A48 : 0x6E5238;
    canvas.fillCapsule(trunk[i], trunk[i + 1], r, r - 0.07, bark(ring, trunk[i].x, r));
  }
  // All angles lie in the upper half, so each bend rises above the top. Every tip then falls back
  // to between about 0.7 pixels (at -68°) and 7.75 pixels (at -8°) below the top, which makes the
  // fronds droop.
  const double angles[] = {-172.0, -142.0, -112.0, -68.0, -38.0, -8.0};
  for (double degrees : angles) {
    double a = degrees * kPi / 180.0;
    Point tip{top.x + 15.0 * std::cos(a), top.y + 9.0 * std::sin(a) + 9.0};
    Point bend{top.x + 9.0 * std::cos(a), top.y + 10.0 * std::sin(a) - 3.0};
    std::vector<Point> frond = curve(top, bend, tip, 8);
    for (std::size_t i = 0; i + 1 < frond.size(); ++i) {
      // With 9 frond points the radius tapers from 1.6 to about 0.36 over the 8 segments; each
      // segment starts 0.3 wider than it ends.
      double r = 1.6 * (1.0 - static_cast<double>(i) / static_cast<double>(frond.size()));
      canvas.fillCapsule(frond[i], frond[i + 1], r + 0.3, r, foliage(0x3C8A2C, top, 14.0, 601U));
    }
  }
}

// A tall, narrow cone of dark foliage.
void drawConeTree(Canvas& canvas, Point foot, double height, double width) {
  dropShadow(canvas, foot, width * 0.6);
  drawTrunk(canvas, {foot, {foot.x, foot.y - 5.0}}, 1.3, 1.1, 0x4E3A28);
  std::vector<Point> cone;
  // Traces the left edge from the base to the tip, then the right edge back down, so the
  // zero-width tip appears twice. The exponent 0.8 bows the sides outward, and the cone starts 3
  // pixels above the foot, over the trunk.
  for (int i = 0; i <= 16; ++i) {
    double t = i / 16.0;
    double halfWidth = width * 0.5 * std::pow(1.0 - t, 0.8);
    cone.push_back({foot.x - halfWidth, foot.y - 3.0 - t * (height - 3.0)});
  }
  for (int i = 16; i >= 0; --i) {
    double t = i / 16.0;
    double halfWidth = width * 0.5 * std::pow(1.0 - t, 0.8);
    cone.push_back({foot.x + halfWidth, foot.y - 3.0 - t * (height - 3.0)});
  }
  canvas.fillPolygon(cone, foliage(0x2C6030, {foot.x, foot.y - height * 0.5}, width * 0.6, 607U));
}

// A straight trunk carrying a round ball of leaves.
void drawBallTree(Canvas& canvas, Point foot, double height, double radius) {
  dropShadow(canvas, foot, radius * 0.8);
  // Centring the ball one radius below the full height puts its top exactly at that height above
  // the foot.
  Point centre{foot.x, foot.y - height + radius};
  drawTrunk(canvas, {foot, {foot.x, centre.y}}, 1.6, 1.1, 0x5A4430);
  canvas.fillEllipse(centre, radius, radius, foliage(0x5A9A34, centre, radius, 613U));
}

void drawMixedTrees(Canvas& canvas) {
  drawPalm(canvas, {18.0, 58.0}, 40.0);
  drawConeTree(canvas, {66.0, 59.0}, 48.0, 13.0);
  drawBallTree(canvas, {108.0, 57.0}, 34.0, 12.0);
}

Rgb skyAt(const BankScene& scene, double x, double y, std::uint32_t seed) {
  // up is 1 at row 0 and 0 at the horizon. Below the horizon it is clamped to 0, so the gradient
  // holds the horizon colour there.
  double up = 1.0 - y / kHorizon;
  Rgb sky = mix(hexColour(scene.skyHorizon), hexColour(scene.skyTop), std::pow(std::max(up, 0.0), 0.8));
  // The x frequency is much lower than the y one, so clouds come out as wide streaks.
  double n = fractalNoise(x * 0.045, y * 0.13, seed, 5);
  double cover = smoothstep(0.44, 0.6, n);
  double lit = smoothstep(0.44, 0.75, fractalNoise(x * 0.045 + 0.02, y * 0.13 - 0.12, seed, 5));
  Rgb cloud = mix(scale(hexColour(scene.cloud), 0.78), hexColour(scene.cloud), lit);
  return mix(sky, cloud, cover);
}

// Far hills along the horizon, then the bare ground coming nearer.
Rgb landAt(const BankScene& scene, double x, double y, std::uint32_t seed) {
  // Noise in [0, 1) puts the hill line between rows 33 and 38. Above it is sky; between it and the
  // horizon is flat hill colour with a 25% horizon tint.
  double ridge = kHorizon - 2.0 - 5.0 * fractalNoise(x * 0.03, 0.5, seed + 7U, 3);
  if (y < ridge) return skyAt(scene, x, y, seed);
  if (y < kHorizon) return mix(hexColour(scene.hills), hexColour(scene.skyHorizon), 0.25);
  // near runs from 0 at the horizon to 1 at row 64, and the square root clears the horizon tint
  // quickly. At row 50, near ≈ 0.417 and its root ≈ 0.645.
  double near = (y - kHorizon) / (64.0 - kHorizon);
  Rgb ground =
      mix(mix(hexColour(scene.ground), hexColour(scene.skyHorizon), 0.25), hexColour(scene.ground), std::sqrt(near));
  double soil = fractalNoise(x * 0.5, y * 1.6, seed + 13U, 3);
  return scale(ground, 0.8 + 0.35 * soil);
}

}  // namespace

// Each entry ends with the function paintBank calls to draw that scene's trees over the
// background.
const std::array<BankScene, 5> kBankScenes{{
    {0, "two broad trees with drooping leafy crowns and a small conifer", 0x4A78B0, 0xC8D8E4, 0xF4F6F8, 0x6A8A70,
     0x8A6A4A, drawTemperateTrees},
    {3, "slender trees with twisted trunks and flat, angular crowns", 0x7A8A9C, 0xDCD8CC, 0xF2EEE6, 0x9A8C78, 0xB0946A,
     drawTwistedTrees},
    {4, "short trees with mushroom-shaped crowns", 0x5A6478, 0xB4B8BC, 0xDCDCDC, 0x5A6A5C, 0x5E4634, drawMushroomTrees},
    {5, "tall, thin trunks with flat crowns", 0x7898B8, 0xF0E0B8, 0xFFF8E8, 0xB09A70, 0xC8A460, drawFlatCrownTrees},
    {6, "a palm, a tall cone-shaped tree and a tree with a ball-shaped crown", 0x2A80D0, 0xB0DCF4, 0xFFFFFF, 0x5AA088,
     0xE0CC98, drawMixedTrees},
}};

Canvas paintBank(const BankScene& scene, int width, int height, int fineness) {
  Canvas canvas(width, height, fineness);
  // Offsetting by the scene's code gives each scene its own clouds, hill line and soil.
  auto seed = static_cast<std::uint32_t>(700 + scene.code);
  // The background ignores whatever is beneath it and is painted first, so the trees drawn next
  // sit on top.
  canvas.fillAll([&](double x, double y, Rgb) { return landAt(scene, x, y, seed); });
  scene.drawTrees(canvas);
  return canvas;
}

}  // namespace picturegen
