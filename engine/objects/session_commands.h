#pragma once

// The command libraries of the global command dispatcher that reach the
// world, the renderer or the session: each registers its commands with
// RegisterGlobalCommand from its Register... function, which
// InitializeCommandLibraries hands to the dispatcher's build.

namespace tk {

void RegisterMainCommands();            // saved games, settings, money, party, controls, focus
void RegisterInnLoadingDoorCommands();  // Inn., Loading., LoadMap, DOORACTION
void RegisterMessageBoxCommands();      // MsgBox.
void RegisterMusicSoundCommands();      // Music., Sound.
void RegisterShopCommands();            // Shop.
void RegisterTriggerScreenCommands();   // Pause, Error, Trigger., Screen., TURRETMAIN, VEHICLEMAIN

// Builds the dispatcher's table with the script layer's libraries and
// these; call after the symbols are initialised. Calling it again rebuilds it.
void InitializeCommandLibraries();

}  // namespace tk
