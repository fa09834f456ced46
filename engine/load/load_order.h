#pragma once

// The load order: a game's resource sets and interfaces brought into the
// global arrays in a fixed order, each kind from its numbered files (0, 1,
// 2 ... up to the first gap) through the source in force (GameFiles()),
// then linked by identifier. Maps are not loaded here; they are read on
// first use.
//
// While a file is read LoopPhase names it ("3.qt1"), and "Linking" while the
// records are linked, so that an error report names what was loaded. A
// reader's error passes to the caller. Between files the loaders yield
// (Host().PumpEvents()) so that closing the window can set QuitRequest;
// while a game is playing a quit request stops the load.

#include <QString>

#include <cstdint>

namespace tk {

// How far the loading bar moves per step of LoadSets (one fifth of 1/24).
inline constexpr double LoadSetsStep = 1.0 / 120.0;

// Actor templates, tile sets, sprite sets, door sets, items, input sets and
// custom events (with legacySets also the vehicle, environment-object and
// turret sets of old projects; without, those lists are emptied), then the
// linking of everything read. In the editor (no game playing) the sounds
// and effects come first. False when a quit request stopped it.
bool LoadSets(bool legacySets);
// Every actor template; a quit request while playing ends it early.
void LoadActorTemplates();
// Every font; the program's own fonts below index 0 stay. The editor gives
// a project without fonts the two template fonts first.
void LoadFontSets();
// Every sound, then every effect; a quit request while playing ends it early.
void LoadSoundAndEffectSets();
// Every interface file ("*.qui") not yet in Maps, then the interface
// references of the game settings, the first interfaces turned on, the
// default team and the focused interface. Names beginning "test~" are
// skipped (in an interface test the test copy is read in place of its
// original). An interface that fails to read, or that the map reader
// declines, leaves no record behind.
void LoadInterfaces();

}  // namespace tk
