#pragma once

// A small edited map built in code in Maps slot 0: 20 x 20 x 8 cells, five
// lights with cell-light entries, three doors, zones with triggers, blocking
// boxes, the actors "Guard", "Guard 2" and "Lamp 009", and a pick-up of
// "Arrow Pack" with its ammunition "Arrow". The buckets hold the doors and
// lights.

#include "engine/model/game_map.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>

namespace tk {

inline constexpr int32_t FixtureLightCount = 5;
// The cell whose entry lists lights 1, 2 and 4.
inline constexpr size_t FixtureLightCell = 21;

// Every group the map editor's core reads, back at the program's start.
void ResetMapEditorGlobals();

// Builds the map into Maps[0] (with an empty slot 1) and the items it uses.
GameMap& BuildFixtureMap();

// The text of the error a call raises; "(none)" when it raises none.
QString RaisedText(const std::function<void()>& call);

class FixtureMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMapEditorGlobals();
        BuildFixtureMap();
    }
    void TearDown() override { ResetMapEditorGlobals(); }
};

}  // namespace tk
