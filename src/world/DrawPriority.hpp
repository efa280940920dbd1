// Draw priorities that several classes share, named once here (larger is further back). A
// priority only one class draws at is named in that class.
#pragma once

#include <cstdint>

namespace DrawPriority {

// What sits on a menu's panel: labels, highlights, gauges.
inline constexpr std::uint16_t kMenuTop = 33262;
// Menu panels, screen text and the title's and wipe's effects, in front of the play.
inline constexpr std::uint16_t kMenu = 33267;
// Most effects, the heroine's ring and the moons, in front of the bodies.
inline constexpr std::uint16_t kEffects = 38767;
// Numbers over the world: damage numbers, the switches' digits.
inline constexpr std::uint16_t kNumbers = 38769;
// The heroine's body and the tutorial's miniature of it.
inline constexpr std::uint16_t kHeroine = 39747;
// Map-object bodies and what stands with them: afterimages, figures, the checkpoint flag.
inline constexpr std::uint16_t kBody = 39767;
// Coins, and the rotation and scroll switches beside them.
inline constexpr std::uint16_t kCoin = 39768;
// Shadows and glows just behind the bodies.
inline constexpr std::uint16_t kShadow = 39777;
// The colour and scroll-lock blocks, their switches, the moving arrows.
inline constexpr std::uint16_t kBlock = 40257;
// The objects in front of the other gimmicks: the breakable block and the deployment house.
inline constexpr std::uint16_t kFrontObjects = 40262;
// The deployment house's shadow and the glow effect, just in front of the gimmicks.
inline constexpr std::uint16_t kLowShadow = 40266;
inline constexpr std::uint16_t kObjects = 40267; // the gimmicks and collectibles among the map objects
// Just behind the gimmicks: the crumbling block and the balloon's flip.
inline constexpr std::uint16_t kBehindObjects = 40268;
// The arrow signs and the staff roll's stands, further back.
inline constexpr std::uint16_t kSigns = 40272;
// Scenery behind the objects: lanterns, the town fronts' backs, the hermit.
inline constexpr std::uint16_t kBackScenery = 40762;
// A screen's backdrop: the records' back, the stage select's loading picture.
inline constexpr std::uint16_t kScreenBack = 42767;

} // namespace DrawPriority
