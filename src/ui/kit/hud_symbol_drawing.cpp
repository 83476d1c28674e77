/*
 * Turns a symbol name into triangles, as a textured quad or as strokes. PopulateMesh clears the
 * mesh and fits the picture if it is usable; otherwise it looks the name up in a constant table
 * and lets that row's function draw with a Pen, or draws a plain sheet when no row matches. The
 * Pen maps unit coordinates to the rectangle and turns each line into a quad; paths and rings are
 * built from such lines. Since y points up, a larger y in the table is higher on the screen.
 */
#include "ui/kit/hud_symbol_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace QuarnHalvane::UI {
namespace {

using Engine::Vector2;

// A row with fewer than three names leaves the remaining ones as empty views, which FindDrawing
// has to keep from matching.
struct Drawing {
  // The row's names; the first one names the drawing.
  std::array<std::string_view, 3> names;
  // A plain function pointer, so the lambdas in the table cannot capture anything; the pen brings
  // the mesh, rectangle and colour.
  void (*draw)(const HudSymbolDrawing::Pen& pen);
};

// The line drawings, first matching name wins. Coordinates are fractions of the rectangle.
constexpr Drawing Drawings[] = {
    {{"location"},
     [](const HudSymbolDrawing::Pen& p) {
       p.Ring(0.5f, 0.5f, 0.26f);
       p.Ring(0.5f, 0.5f, 0.06f);
       // Each tick crosses the outer ring: the ring's lowest point is at 0.5 - 0.26 = 0.24 and
       // this tick runs from 0.07 to 0.27.
       p.Line({0.5f, 0.07f}, {0.5f, 0.27f});
       p.Line({0.5f, 0.73f}, {0.5f, 0.93f});
       p.Line({0.07f, 0.5f}, {0.27f, 0.5f});
       p.Line({0.73f, 0.5f}, {0.93f, 0.5f});
     }},
    {{"research"},
     [](const HudSymbolDrawing::Pen& p) {
       p.Ring(0.5f, 0.5f, 0.36f);
       p.Ring(0.5f, 0.5f, 0.12f);
       // The ticks cross the outer ring but stop short of the inner one, whose lowest point is at
       // 0.5 - 0.12 = 0.38, while this tick ends at 0.28.
       p.Line({0.5f, 0.02f}, {0.5f, 0.28f});
       p.Line({0.5f, 0.72f}, {0.5f, 0.98f});
       p.Line({0.02f, 0.5f}, {0.28f, 0.5f});
       p.Line({0.72f, 0.5f}, {0.98f, 0.5f});
     }},
    {{"Credits"},
     [](const HudSymbolDrawing::Pen& p) {
       p.Ring(0.5f, 0.5f, 0.4f);
       p.Ring(0.5f, 0.5f, 0.31f);
       // The path does not return to its first point, which leaves the right side open like a
       // letter C.
       p.Path({{0.64f, 0.68f}, {0.39f, 0.68f}, {0.32f, 0.5f}, {0.39f, 0.32f}, {0.64f, 0.32f}});
     }},
    {{"info"},
     [](const HudSymbolDrawing::Pen& p) {
       p.Ring(0.5f, 0.5f, 0.4f);
       // The radius is smaller than half a normal stroke (0.025 against 0.034 of the width), so in
       // a square rectangle the ring fills up and reads as a dot.
       p.Ring(0.5f, 0.7f, 0.025f);
       p.Line({0.5f, 0.27f}, {0.5f, 0.55f});
     }},
    {{"\u2713"},  // ✓
     [](const HudSymbolDrawing::Pen& p) {
       p.Line({0.15f, 0.46f}, {0.39f, 0.2f});
       p.Line({0.39f, 0.2f}, {0.88f, 0.81f});
     }},
    {{"help"},
     [](const HudSymbolDrawing::Pen& p) {
       // The outline of a plus sign: twelve corners, with the first point repeated to close it.
       p.Path({{0.38f, 0.87f},
               {0.62f, 0.87f},
               {0.62f, 0.62f},
               {0.87f, 0.62f},
               {0.87f, 0.38f},
               {0.62f, 0.38f},
               {0.62f, 0.13f},
               {0.38f, 0.13f},
               {0.38f, 0.38f},
               {0.13f, 0.38f},
               {0.13f, 0.62f},
               {0.38f, 0.62f},
               {0.38f, 0.87f}});
     }},
    {{"trophy"},
     [](const HudSymbolDrawing::Pen& p) {
       // The bowl. Its lowest point (0.5, 0.34) is where the stem starts, and its corners at y =
       // 0.48 are where the two handles end, so a change here has to move those as well.
       p.Path({{0.25f, 0.88f}, {0.75f, 0.88f}, {0.7f, 0.48f}, {0.5f, 0.34f}, {0.3f, 0.48f}, {0.25f, 0.88f}});
       p.Line({0.5f, 0.34f}, {0.5f, 0.12f});
       p.Line({0.28f, 0.12f}, {0.72f, 0.12f});
       // The handles are open paths, because the side of the bowl already closes them.
       p.Path({{0.25f, 0.75f}, {0.08f, 0.75f}, {0.12f, 0.49f}, {0.3f, 0.48f}});
       p.Path({{0.75f, 0.75f}, {0.92f, 0.75f}, {0.88f, 0.49f}, {0.7f, 0.48f}});
     }},
    {{"xp-bottle"},
     [](const HudSymbolDrawing::Pen& p) {
       p.Path({{0.35f, 0.9f},
               {0.65f, 0.9f},
               {0.65f, 0.75f},
               {0.77f, 0.62f},
               {0.77f, 0.16f},
               {0.68f, 0.07f},
               {0.32f, 0.07f},
               {0.23f, 0.16f},
               {0.23f, 0.62f},
               {0.35f, 0.75f},
               {0.35f, 0.9f}});
       p.Line({0.35f, 0.8f}, {0.65f, 0.8f});
       p.Line({0.25f, 0.57f}, {0.75f, 0.57f});
       // Two crossing strokes below the level line at 0.57 mark the content.
       p.Line({0.37f, 0.2f}, {0.63f, 0.44f});
       p.Line({0.37f, 0.44f}, {0.63f, 0.2f});
     }},
    {{"world", "\u25CE"},  // ◎
     [](const HudSymbolDrawing::Pen& p) {
       p.Ring(0.5f, 0.5f, 0.41f);
       // An ellipse as high as the circle but narrower, so the two touch at top and bottom like a
       // meridian on a globe.
       p.Ring(0.5f, 0.5f, 0.18f, 0.41f);
       p.Line({0.1f, 0.5f}, {0.9f, 0.5f});
     }},
    {{"\u03DF"},  // ϟ
     [](const HudSymbolDrawing::Pen& p) {
       // Five lines through six points; the zigzag is left open between its last point and the
       // first.
       p.Path({{0.62f, 0.92f}, {0.22f, 0.42f}, {0.52f, 0.42f}, {0.39f, 0.08f}, {0.82f, 0.61f}, {0.51f, 0.61f}});
     }},
    {{"settings", "\u2699"},  // ⚙
     [](const HudSymbolDrawing::Pen& p) {
       p.Ring(0.5f, 0.5f, 0.27f);
       p.Ring(0.5f, 0.5f, 0.1f);
       // Eight teeth, 45 degrees apart, from the ring's radius 0.27 out to 0.4. Spoke 0 runs from
       // (0.77, 0.5) to (0.9, 0.5).
       for (int spoke = 0; spoke < 8; ++spoke) {
         const double angle = spoke * std::numbers::pi / 4.0;
         const auto c = static_cast<float>(std::cos(angle));
         const auto s = static_cast<float>(std::sin(angle));
         p.Line({0.5f + 0.27f * c, 0.5f + 0.27f * s}, {0.5f + 0.4f * c, 0.5f + 0.4f * s});
       }
     }},
    {{"search"},
     [](const HudSymbolDrawing::Pen& p) {
       p.Ring(0.42f, 0.6f, 0.25f);
       // The handle starts about 0.276 from the ring's centre, just beyond the radius 0.25 but
       // within the ring's stroke in a square rectangle, so no gap shows.
       p.Line({0.61f, 0.4f}, {0.88f, 0.12f});
     }},
    {{"gift"},
     [](const HudSymbolDrawing::Pen& p) {
       p.Path({{0.14f, 0.64f}, {0.86f, 0.64f}, {0.86f, 0.15f}, {0.14f, 0.15f}, {0.14f, 0.64f}});
       p.Line({0.5f, 0.15f}, {0.5f, 0.82f});
       p.Line({0.14f, 0.47f}, {0.86f, 0.47f});
       // One path draws both loops of the bow: it leaves the knot at (0.5, 0.64), crosses along
       // the lid from left to right and comes back to the knot.
       p.Path({{0.5f, 0.64f}, {0.23f, 0.85f}, {0.23f, 0.65f}, {0.77f, 0.65f}, {0.77f, 0.85f}, {0.5f, 0.64f}});
     }},
    {{"layers"},
     [](const HudSymbolDrawing::Pen& p) {
       p.Path({{0.1f, 0.65f}, {0.5f, 0.88f}, {0.9f, 0.65f}, {0.5f, 0.4f}, {0.1f, 0.65f}});
       // Only the lower edges of the second layer are drawn, since the first one hides the rest.
       p.Path({{0.1f, 0.45f}, {0.5f, 0.2f}, {0.9f, 0.45f}});
     }},
    {{"fleet", "\u2197"},  // ↗
     [](const HudSymbolDrawing::Pen& p) {
       // The point (0.5, 0.3) is the notch in the tail, and the inner line starts from it.
       p.Path({{0.5f, 0.95f}, {0.91f, 0.14f}, {0.5f, 0.3f}, {0.09f, 0.14f}, {0.5f, 0.95f}});
       p.Line({0.5f, 0.3f}, {0.5f, 0.65f});
     }},
    {{"velix"},
     [](const HudSymbolDrawing::Pen& p) {
       p.Path(
           {{0.5f, 0.96f}, {0.9f, 0.73f}, {0.9f, 0.27f}, {0.5f, 0.04f}, {0.1f, 0.27f}, {0.1f, 0.73f}, {0.5f, 0.96f}});
       // The open path and the bar below form a letter A inside the hexagon.
       p.Path({{0.25f, 0.26f}, {0.5f, 0.78f}, {0.75f, 0.26f}});
       p.Line({0.36f, 0.43f}, {0.64f, 0.43f});
       p.Line({0.5f, 0.78f}, {0.5f, 0.17f});
     }},
    {{"\u2191"},  // ↑
     [](const HudSymbolDrawing::Pen& p) {
       p.Line({0.5f, 0.1f}, {0.5f, 0.86f});
       // Both barbs start at the shaft's upper end (0.5, 0.86), so the three strokes meet in the
       // tip.
       p.Line({0.5f, 0.86f}, {0.2f, 0.57f});
       p.Line({0.5f, 0.86f}, {0.8f, 0.57f});
     }},
    {{"menu"},
     [](const HudSymbolDrawing::Pen& p) {
       p.Line({0.12f, 0.75f}, {0.88f, 0.75f});
       p.Line({0.12f, 0.5f}, {0.88f, 0.5f});
       p.Line({0.12f, 0.25f}, {0.88f, 0.25f});
     }},
    {{"chat"},
     [](const HudSymbolDrawing::Pen& p) {
       // The tail belongs to the outline: from the lower edge at x = 0.43 down to (0.2, 0.1) and
       // straight back up to the edge.
       p.Path({{0.12f, 0.84f},
               {0.88f, 0.84f},
               {0.88f, 0.3f},
               {0.43f, 0.3f},
               {0.2f, 0.1f},
               {0.2f, 0.3f},
               {0.12f, 0.3f},
               {0.12f, 0.84f}});
       p.Line({0.28f, 0.65f}, {0.72f, 0.65f});
       p.Line({0.28f, 0.48f}, {0.6f, 0.48f});
     }},
    {{"compass"},
     [](const HudSymbolDrawing::Pen& p) {
       p.Ring(0.5f, 0.5f, 0.41f);
       // The needle's opposite corners mirror each other through the centre: (0.67, 0.82) with
       // (0.33, 0.18), and (0.36, 0.51) with (0.64, 0.49). Moving one corner alone would put it
       // off balance.
       p.Path({{0.67f, 0.82f}, {0.36f, 0.51f}, {0.33f, 0.18f}, {0.64f, 0.49f}, {0.67f, 0.82f}});
     }},
    {{"shop"},
     [](const HudSymbolDrawing::Pen& p) {
       // A single open path makes the cart's handle, side and basket; the rings below are the
       // wheels.
       p.Path({{0.05f, 0.84f}, {0.2f, 0.84f}, {0.29f, 0.34f}, {0.79f, 0.34f}, {0.89f, 0.69f}, {0.25f, 0.69f}});
       p.Ring(0.36f, 0.16f, 0.06f);
       p.Ring(0.74f, 0.16f, 0.06f);
     }},
    {{"diamond"},
     [](const HudSymbolDrawing::Pen& p) {
       p.Path({{0.5f, 0.94f}, {0.84f, 0.53f}, {0.5f, 0.07f}, {0.16f, 0.53f}, {0.5f, 0.94f}});
       p.Line({0.16f, 0.53f}, {0.84f, 0.53f});
       p.Line({0.5f, 0.94f}, {0.5f, 0.07f});
     }},
    {{"captains", "\u2605"},  // ★
     [](const HudSymbolDrawing::Pen& p) {
       // A head over open shoulders, close to the row "P" but with other numbers, because both
       // marks appear in the same drawer and must not share strokes.
       p.Ring(0.5f, 0.68f, 0.15f);
       p.Path({{0.16f, 0.14f}, {0.22f, 0.36f}, {0.5f, 0.47f}, {0.78f, 0.36f}, {0.84f, 0.14f}});
     }},
    {{"status"},
     [](const HudSymbolDrawing::Pen& p) {
       // The three bars are open at the bottom and stand at 0.13, just above the ground line at
       // 0.12 that closes them.
       p.Path({{0.1f, 0.13f}, {0.1f, 0.4f}, {0.28f, 0.4f}, {0.28f, 0.13f}});
       p.Path({{0.41f, 0.13f}, {0.41f, 0.86f}, {0.59f, 0.86f}, {0.59f, 0.13f}});
       p.Path({{0.72f, 0.13f}, {0.72f, 0.6f}, {0.9f, 0.6f}, {0.9f, 0.13f}});
       p.Line({0.04f, 0.12f}, {0.96f, 0.12f});
     }},
    {{"book"},
     [](const HudSymbolDrawing::Pen& p) {
       p.Path({{0.15f, 0.17f}, {0.15f, 0.82f}, {0.82f, 0.9f}, {0.82f, 0.2f}, {0.15f, 0.12f}});
       p.Line({0.29f, 0.2f}, {0.29f, 0.81f});
       p.Line({0.4f, 0.65f}, {0.7f, 0.69f});
       p.Line({0.4f, 0.46f}, {0.7f, 0.5f});
     }},
    {{"security", "alliance", "\u25C7"},  // ◇
     [](const HudSymbolDrawing::Pen& p) {
       // The shield's outline; the two lines after it put a tick inside.
       p.Path({{0.5f, 0.93f},
               {0.85f, 0.76f},
               {0.78f, 0.33f},
               {0.5f, 0.08f},
               {0.22f, 0.33f},
               {0.15f, 0.76f},
               {0.5f, 0.93f}});
       p.Line({0.34f, 0.55f}, {0.48f, 0.4f});
       p.Line({0.48f, 0.4f}, {0.71f, 0.69f});
     }},
    {{"home"},
     [](const HudSymbolDrawing::Pen& p) {
       p.Path({{0.12f, 0.52f}, {0.5f, 0.87f}, {0.88f, 0.52f}});
       // The walls have no upper edge, because the roof's ends at y = 0.52 meet their tops at
       // 0.53.
       p.Path({{0.24f, 0.53f}, {0.24f, 0.15f}, {0.76f, 0.15f}, {0.76f, 0.53f}});
       p.Line({0.5f, 0.15f}, {0.5f, 0.42f});
     }},
    // The drawer's row marks: a building block, the simulation, the guide's call, the chapter list
    // and the VIP reward.
    {{"\u25A5"},  // ▥
     [](const HudSymbolDrawing::Pen& p) {
       p.Path({{0.15f, 0.15f}, {0.85f, 0.15f}, {0.85f, 0.85f}, {0.15f, 0.85f}, {0.15f, 0.15f}});
       p.Line({0.38f, 0.15f}, {0.38f, 0.85f});
       p.Line({0.62f, 0.15f}, {0.62f, 0.85f});
     }},
    {{"D"},
     [](const HudSymbolDrawing::Pen& p) {
       // The round side is made of five straight lines, with the corners cut in steps.
       p.Path({{0.27f, 0.14f},
               {0.27f, 0.86f},
               {0.52f, 0.86f},
               {0.7f, 0.78f},
               {0.78f, 0.6f},
               {0.78f, 0.4f},
               {0.7f, 0.22f},
               {0.52f, 0.14f},
               {0.27f, 0.14f}});
     }},
    {{"!"},
     [](const HudSymbolDrawing::Pen& p) {
       p.Line({0.5f, 0.88f}, {0.5f, 0.36f});
       // Larger than the dot in "info": with radius 0.05 and half a stroke of 0.034, a small hole
       // of about 0.016 of the width stays open in a square rectangle.
       p.Ring(0.5f, 0.17f, 0.05f);
     }},
    {{"\u2261"},  // ≡
     [](const HudSymbolDrawing::Pen& p) {
       // Not an alias of "menu": these bars are 0.64 long and 0.24 apart, those are 0.76 long and
       // 0.25 apart.
       p.Line({0.18f, 0.74f}, {0.82f, 0.74f});
       p.Line({0.18f, 0.5f}, {0.82f, 0.5f});
       p.Line({0.18f, 0.26f}, {0.82f, 0.26f});
     }},
    {{"V"},
     [](const HudSymbolDrawing::Pen& p) {
       p.Path({{0.2f, 0.84f}, {0.5f, 0.16f}, {0.8f, 0.84f}});
     }},
    {{"P"},
     [](const HudSymbolDrawing::Pen& p) {
       p.Ring(0.5f, 0.7f, 0.14f);
       p.Path({{0.2f, 0.16f}, {0.25f, 0.38f}, {0.75f, 0.38f}, {0.8f, 0.16f}});
     }},
    {{"Water"},
     [](const HudSymbolDrawing::Pen& p) {
       p.Path({{0.5f, 0.94f},
               {0.73f, 0.63f},
               {0.85f, 0.39f},
               {0.79f, 0.2f},
               {0.64f, 0.08f},
               {0.36f, 0.08f},
               {0.21f, 0.2f},
               {0.15f, 0.39f},
               {0.27f, 0.63f},
               {0.5f, 0.94f}});
       // A short stroke inside the lower left of the drop, as a highlight.
       p.Line({0.31f, 0.35f}, {0.39f, 0.23f});
     }},
    {{"R"},
     [](const HudSymbolDrawing::Pen& p) {
       p.Path({{0.38f, 0.9f}, {0.38f, 0.61f}, {0.15f, 0.16f}, {0.85f, 0.16f}, {0.62f, 0.61f}, {0.62f, 0.9f}});
       p.Line({0.28f, 0.4f}, {0.72f, 0.4f});
     }},
    {{"mail"},
     [](const HudSymbolDrawing::Pen& p) {
       // The path goes once round the envelope and, from the closing corner, on through (0.5,
       // 0.47) to the other upper corner, which adds the flap without a second call.
       p.Path(
           {{0.12f, 0.8f}, {0.88f, 0.8f}, {0.88f, 0.2f}, {0.12f, 0.2f}, {0.12f, 0.8f}, {0.5f, 0.47f}, {0.88f, 0.8f}});
     }},
    {{"inventory"},
     [](const HudSymbolDrawing::Pen& p) {
       // As with the envelope, the path closes the box's outline at (0.13, 0.7) and goes on to
       // draw the two front edges of its lid.
       p.Path({{0.13f, 0.7f},
               {0.5f, 0.9f},
               {0.87f, 0.7f},
               {0.87f, 0.25f},
               {0.5f, 0.07f},
               {0.13f, 0.25f},
               {0.13f, 0.7f},
               {0.5f, 0.52f},
               {0.87f, 0.7f}});
       p.Line({0.5f, 0.52f}, {0.5f, 0.07f});
       p.Line({0.3f, 0.8f}, {0.67f, 0.61f});
     }},
    {{"Metal"},  // two stacked ingots
     [](const HudSymbolDrawing::Pen& p) {
       p.Path({{0.08f, 0.14f}, {0.92f, 0.14f}, {0.8f, 0.46f}, {0.2f, 0.46f}, {0.08f, 0.14f}});
       // The upper ingot has no lower edge of its own; the top edge of the lower one, from 0.2 to
       // 0.8 at the same height, closes it.
       p.Path({{0.28f, 0.46f}, {0.38f, 0.78f}, {0.62f, 0.78f}, {0.72f, 0.46f}});
     }},
    {{"Ionex"},  // an atom: two crossed orbits round a nucleus
     [](const HudSymbolDrawing::Pen& p) {
       // The same two radii swapped give one wide and one tall orbit.
       p.Ring(0.5f, 0.5f, 0.43f, 0.17f);
       p.Ring(0.5f, 0.5f, 0.17f, 0.43f);
       p.Ring(0.5f, 0.5f, 0.06f);
     }},
    {{"EnergyCrystal"},  // a tall shard beside a short one on a ground line
     [](const HudSymbolDrawing::Pen& p) {
       p.Path({{0.36f, 0.1f}, {0.36f, 0.7f}, {0.5f, 0.93f}, {0.64f, 0.7f}, {0.64f, 0.1f}});
       p.Line({0.5f, 0.93f}, {0.5f, 0.1f});
       // The short shard starts on the tall one's right side at x = 0.64 and therefore needs no
       // left side.
       p.Path({{0.64f, 0.42f}, {0.76f, 0.58f}, {0.88f, 0.42f}, {0.88f, 0.1f}});
       p.Line({0.1f, 0.1f}, {0.92f, 0.1f});
     }},
    {{"population"},  // two people, one behind the other
     [](const HudSymbolDrawing::Pen& p) {
       p.Ring(0.38f, 0.66f, 0.14f);
       p.Path({{0.1f, 0.12f}, {0.14f, 0.34f}, {0.38f, 0.45f}, {0.62f, 0.34f}, {0.66f, 0.12f}});
       p.Ring(0.72f, 0.72f, 0.11f);
       // Only the right part of the shoulders is drawn; the rest would run through the person in
       // front.
       p.Path({{0.66f, 0.49f}, {0.86f, 0.42f}, {0.9f, 0.22f}});
     }},
    {{"vip"},  // a crown
     [](const HudSymbolDrawing::Pen& p) {
       p.Path({{0.12f, 0.22f},
               {0.12f, 0.74f},
               {0.32f, 0.5f},
               {0.5f, 0.84f},
               {0.68f, 0.5f},
               {0.88f, 0.74f},
               {0.88f, 0.22f},
               {0.12f, 0.22f}});
       p.Line({0.12f, 0.36f}, {0.88f, 0.36f});
     }},
    {{"events"},  // a pennant on its pole
     [](const HudSymbolDrawing::Pen& p) {
       p.Line({0.24f, 0.06f}, {0.24f, 0.94f});
       // Open on the left, where the pole at x = 0.24 closes the pennant.
       p.Path({{0.24f, 0.9f}, {0.84f, 0.72f}, {0.24f, 0.52f}});
       p.Line({0.14f, 0.06f}, {0.38f, 0.06f});
     }},
    {{"weekly"},  // a calendar page with a seven
     [](const HudSymbolDrawing::Pen& p) {
       p.Path({{0.12f, 0.1f}, {0.88f, 0.1f}, {0.88f, 0.8f}, {0.12f, 0.8f}, {0.12f, 0.1f}});
       p.Line({0.12f, 0.62f}, {0.88f, 0.62f});
       // The two rings of the calendar stick out over the page's upper edge at 0.8.
       p.Line({0.32f, 0.72f}, {0.32f, 0.92f});
       p.Line({0.68f, 0.72f}, {0.68f, 0.92f});
       p.Path({{0.38f, 0.48f}, {0.62f, 0.48f}, {0.46f, 0.2f}});
     }},
    {{"minigames"},  // a game pad
     [](const HudSymbolDrawing::Pen& p) {
       p.Path({{0.08f, 0.3f},
               {0.16f, 0.7f},
               {0.84f, 0.7f},
               {0.92f, 0.3f},
               {0.78f, 0.2f},
               {0.64f, 0.38f},
               {0.36f, 0.38f},
               {0.22f, 0.2f},
               {0.08f, 0.3f}});
       // Two crossed lines for the direction pad on the left, then two small rings for the buttons
       // on the right.
       p.Line({0.2f, 0.54f}, {0.38f, 0.54f});
       p.Line({0.29f, 0.45f}, {0.29f, 0.63f});
       p.Ring(0.66f, 0.57f, 0.04f);
       p.Ring(0.77f, 0.49f, 0.04f);
     }},
    {{"tasks"},  // a clipboard with two ticked lines
     [](const HudSymbolDrawing::Pen& p) {
       p.Path({{0.18f, 0.06f}, {0.82f, 0.06f}, {0.82f, 0.86f}, {0.18f, 0.86f}, {0.18f, 0.06f}});
       // The clip is open at the bottom and rests on the board's upper edge at 0.86.
       p.Path({{0.38f, 0.86f}, {0.38f, 0.95f}, {0.62f, 0.95f}, {0.62f, 0.86f}});
       p.Path({{0.28f, 0.6f}, {0.35f, 0.52f}, {0.47f, 0.68f}});
       p.Line({0.54f, 0.6f}, {0.72f, 0.6f});
       p.Path({{0.28f, 0.3f}, {0.35f, 0.22f}, {0.47f, 0.38f}});
       p.Line({0.54f, 0.3f}, {0.72f, 0.3f});
     }},
};

// What any other name (also none) draws: a sheet with two lines of text.
void DrawSheet(const HudSymbolDrawing::Pen& p) {
  // The lower side is left open, so the sheet is three lines here and two for the text: five quads
  // in all.
  p.Path({{0.2f, 0.12f}, {0.2f, 0.86f}, {0.8f, 0.86f}, {0.8f, 0.12f}});
  p.Line({0.34f, 0.65f}, {0.66f, 0.65f});
  p.Line({0.34f, 0.43f}, {0.66f, 0.43f});
}

// Searches the rows from top to bottom and compares whole names, case included. The result points
// into the constant table, so it stays valid; null stands for the sheet.
const Drawing* FindDrawing(std::string_view symbol) {
  // Without this check an empty symbol would equal the unused name slots and draw the first row,
  // "location".
  if (symbol.empty()) return nullptr;
  for (const Drawing& drawing : Drawings) {
    if (std::find(drawing.names.begin(), drawing.names.end(), symbol) != drawing.names.end()) return &drawing;
  }
  return nullptr;
}

// Both sizes must be above zero; the comparison also refuses a size that is not a number.
bool IsUsable(const SymbolPicture* picture) {
  return picture != nullptr && picture->pixelSize.x > 0 && picture->pixelSize.y > 0;
}

}  // namespace

void HudSymbolDrawing::PopulateMesh(SymbolMesh& mesh, Engine::Rect rect, Engine::Color color,
                                    const SymbolPicture* picture) const {
  // Cleared before either branch, so a caller can reuse one mesh for many rebuilds.
  mesh.Clear();
  // A picture without pixels cannot be fitted (its scale would divide by zero): draw the
  // symbol instead.
  if (IsUsable(picture)) {
    // The smaller of the two ratios keeps the whole picture inside. A 64 × 32 picture in a 40 × 40
    // rectangle gives min(0.625, 1.25) = 0.625, so it is drawn 40 × 20 with 10 free above and
    // below.
    const float k = std::min(rect.width / picture->pixelSize.x, rect.height / picture->pixelSize.y);
    const Vector2 size = picture->pixelSize * k;
    const Vector2 min = rect.Center() - size / 2;
    // White leaves the picture's own colours alone, while the alpha lets it fade with the graphic.
    const Engine::Color white(1, 1, 1, color.a);
    const Engine::Rect& uv = picture->uv;
    // The corners go lower left, upper left, upper right, lower right, and each UV must follow the
    // same order or the picture would be flipped or twisted.
    const uint32_t first = mesh.Add({min, white, uv.Min()});
    mesh.Add({{min.x, min.y + size.y}, white, {uv.XMin(), uv.YMax()}});
    mesh.Add({min + size, white, uv.Max()});
    mesh.Add({{min.x + size.x, min.y}, white, {uv.XMax(), uv.YMin()}});
    mesh.AddTriangle(first, first + 1, first + 2);
    mesh.AddTriangle(first + 2, first + 3, first);
    return;
  }
  // The pen refers to the caller's mesh and must not outlive it; here it ends with the call.
  const Pen pen(mesh, rect, color);
  const Drawing* drawing = FindDrawing(symbol);
  if (drawing != nullptr) {
    drawing->draw(pen);
  } else {
    DrawSheet(pen);
  }
}

std::string_view HudSymbolDrawing::DrawingName(std::string_view symbol) {
  const Drawing* drawing = FindDrawing(symbol);
  // The view points at a string literal in the table, so it stays valid after the symbol passed in
  // is gone.
  return drawing != nullptr ? drawing->names[0] : std::string_view();
}

// The thickness follows the width alone, so a 100 × 20 and a 100 × 100 rectangle get the same
// strokes. Below a width of about 29.4 the minimum of 1 takes over.
HudSymbolDrawing::Pen::Pen(SymbolMesh& mesh, Engine::Rect rect, Engine::Color color)
    : mesh(mesh), rect(rect), color(color), halfThickness(std::max(1.0f, 0.034f * rect.width)) {}

// Each axis is scaled by its own side, so a circle in the table becomes an ellipse in a rectangle
// that is not square. Values outside 0 to 1 are not clamped.
Vector2 HudSymbolDrawing::Pen::At(Vector2 unit) const {
  return {rect.XMin() + rect.width * unit.x, rect.YMin() + rect.height * unit.y};
}

// Works in pixels after the mapping, which keeps the stroke equally wide in any direction even
// when the rectangle is stretched.
void HudSymbolDrawing::Pen::Line(Vector2 a, Vector2 b) const {
  const Vector2 from = At(a);
  const Vector2 to = At(b);
  const Vector2 along = to - from;
  const float length = std::hypot(along.x, along.y);
  // A segment without length has no direction to be widened across.
  if (!(length > 0)) return;
  // The direction turned by 90 degrees and scaled to half the thickness. From (0, 10) to (20, 10)
  // with half thickness 1 the offset is (0, 1), and the corners are (0, 9), (0, 11), (20, 11) and
  // (20, 9).
  const Vector2 offset = Vector2(-along.y, along.x) * (halfThickness / length);
  // The index of this quad's first corner; counting from it lets many strokes share one mesh.
  const uint32_t first = mesh.Add({from - offset, color, {}});
  mesh.Add({from + offset, color, {}});
  mesh.Add({to + offset, color, {}});
  mesh.Add({to - offset, color, {}});
  mesh.AddTriangle(first, first + 1, first + 2);
  mesh.AddTriangle(first + 2, first + 3, first);
}

void HudSymbolDrawing::Pen::Path(std::initializer_list<Vector2> points) const {
  // The test against the end comes first, so an empty list is never stepped past; a single point
  // draws nothing. Neighbouring lines are separate quads without a shaped joint.
  for (auto it = points.begin(); it != points.end() && it + 1 != points.end(); ++it) Line(*it, *(it + 1));
}

void HudSymbolDrawing::Pen::Ring(float cx, float cy, float rx, float ry) const {
  constexpr int Segments = 28;
  // Point i on the ellipse, in unit coordinates: i = 0 is the rightmost point, and with positive
  // radii the points go counter-clockwise.
  const auto point = [&](int i) {
    const double angle = i * 2.0 * std::numbers::pi / Segments;
    return Vector2(cx + rx * static_cast<float>(std::cos(angle)), cy + ry * static_cast<float>(std::sin(angle)));
  };
  // The last line ends at point(28), a full turn and thus the first point again but for rounding,
  // which closes the ring. One ring costs 28 quads, or 112 vertices.
  for (int i = 0; i < Segments; ++i) Line(point(i), point(i + 1));
}

}  // namespace QuarnHalvane::UI
