#pragma once

// The demo game's scripts as their texts, one line a statement (lines
// separated by CR LF, as the editor keeps them). The generator compiles each
// one before it writes its file; a text that does not compile fails the
// build of the game.

#include <QString>

#include <cstdint>

namespace tk::demo {

// The four walking directions of the default input set.
enum class WalkAxis { X, Y };

// An arrow key pressed: the controlled character moves along the axis
// toward step (-1 or 1).
QString WalkPressScript(WalkAxis axis, int32_t step);
// The same key released: the character stops along that axis, unless
// another key has since turned it the other way.
QString WalkReleaseScript(WalkAxis axis, int32_t step);
// The Action control pressed: the character acts where it stands.
QString ActionScript();
// The menu key: the game's menu, whose choices save, go back and quit.
QString MenuScript();

// The villager's question and his reply by the choice made.
QString QuestionScript();
// Once a door has opened, the player goes to the other map's arrival cell,
// facing the way given ("Up" or "Down").
QString DoorOpenedScript(const QString& mapName, int32_t cellX, int32_t cellY, const QString& facing);
// Activating a door (by its scripting ID): it opens, and its opened script
// takes the player through; a door still open from before takes the player
// through at once (carry: the opened script's text).
QString OpenDoorScript(const QString& doorName, const QString& carry);
// What a pick-up gives: its item to the party and a line in the message log.
QString PickUpScript();
// A new game: the title screen is shown until the Action control is pressed.
QString NewGameScript();
// The status field's value: the prefix and the count of the item held.
QString StatusValueScript();
// The test-play engine's script test: the line in the message log and in
// the game's user settings, a pause to read it, then the end of the test.
QString ScriptTestScript();

}  // namespace tk::demo
