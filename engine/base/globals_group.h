#pragma once

// A group of globals is one list, X(name, start value...), that both defines
// the globals and resets them, so that no global of the group can be defined
// without its Reset putting it back to the value the program starts with.
// The globals stay declared in their own headers; the list lives in the
// group's one source file:
//
//   #define TK_SETTINGS(X) X(PlayingFlag, false) X(GameFolder)
//   TK_SETTINGS(TK_DEFINE_GLOBAL)
//   void SettingsGlobals::Reset() { TK_SETTINGS(TK_RESET_GLOBAL) }

#define TK_DEFINE_GLOBAL(name, ...) decltype(name) name{__VA_ARGS__};
#define TK_RESET_GLOBAL(name, ...) name = decltype(name){__VA_ARGS__};
