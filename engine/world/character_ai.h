#pragma once

// The AI of actors that look out for hostile characters, chase, attack and
// hold against them and walk back to their post, and the control of
// turrets without a gunner that sweep and fire at what crosses their line of
// sight. RunCharacterAI and RunAutoTurret are declared with the character
// system's other steps (character_system.h).

#include "engine/model/actor.h"

#include <cstdint>

namespace tk {

// AIFlags bits.
inline constexpr int32_t AIEnable = 1;
inline constexpr int32_t KeepNearPost = 2;

// The movement code that turns the actor toward its target without moving.
inline constexpr int32_t FaceTarget = 0x10002;

// Whether b's team is hostile to a's: both teams set and a's relation to
// b's below 0.
bool IsHostile(const Actor& a, const Actor& b);

// Whether b is a target the AI of a may pick: hostile, existing, living
// and, unless the game lets the AI attack actors of infinite health, with a
// maximum above 0.
bool IsFitTarget(const Actor& a, const Actor& b);

// The look-out takes its candidates from the collision buckets around the
// looking actor while a walk begun here holds for the map: every actor then
// stood in the buckets of its place (its vehicle's while it rides one),
// which every registered move keeps. The walk ends when the actor list is
// replaced or grows, when an actor boards a vehicle, or at
// EndLookOutWalk; without one the look-out tests every actor in index order.
// Both take the same targets in the same order. Begin answers whether the
// bucket walk holds: not for a map without buckets, nor when some actor
// stands outside the buckets of its box (moved without entering them again).
bool BeginLookOutWalk(int32_t map);
// Set, no bucket walk begins (the plain walk's results to compare with).
extern bool LookOutPlainWalk;
void EndLookOutWalk();
// A new rider is measured from its vehicle, which the walk's rider list
// does not hold.
void ForgetLookOutRiders();

}  // namespace tk
