/*
 * Builds the list of system scripts the page offers, and copies the whole script array out of the
 * game and back.
 */
#include "editor/project/system_triggers_page.h"

#include <iterator>

namespace tk {

namespace {

// The number is the script's index, not the row's position: the third row edits script 8.
const SystemScriptRow Rows[] = {
    {"Introduction - very beginning of a new game", 0},
    {"Party Member Level - any party member levels up (or down if scripted)", 5},
    {"Party Death - the entire party dies", 8},
    {"Loaded Game - a saved game was successfully loaded", 9},
    {"Pick-Up/Treasure Chest - a pick-up or treasure chest was picked-up or opened", 10},
    {"Door Code - a door was accessed that has a required code", 11},
    {"Locked - a vehicle or door was accessed that is locked", 12},
};

const SystemScriptRow WeaponDamageRow{"Weapon Damage - weapon is attempting to inflict damage", 2};

}  // namespace

std::vector<SystemScriptRow> SystemScriptRows(bool weaponDamageScript) {
    std::vector<SystemScriptRow> rows(std::begin(Rows), std::end(Rows));
    // Appended last although its index is 2, so the other rows keep their positions.
    if (weaponDamageScript) rows.push_back(WeaponDamageRow);
    return rows;
}

// Must run before PutBack, which overwrites every global script with whatever the copy holds.
void SystemScriptsCopy::Take() { PageScripts = GlobalScripts; }

void SystemScriptsCopy::PutBack() const { GlobalScripts = PageScripts; }

}  // namespace tk
