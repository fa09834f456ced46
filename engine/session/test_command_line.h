#pragma once

// The command line the editor starts the test-play engine with: the project
// folder alone (the whole game), or a test switch ("/maptest" x y z name,
// "/interfacetest" name, "/scripttest") and "/test" with the folder. Tokens
// are separated by single blanks; switches match in any case.
//
// The line is read strictly; it is refused (false, with one sentence naming
// the fault) when
// - it begins with a switch and any token where a switch belongs is not one
//   of the four ("/x", or stray text after "/scripttest");
// - "/maptest" is not followed by three whole numbers in the 32-bit range
//   (an optional minus, then digits) and a name;
// - "/interfacetest" has no name, or "/test" no folder, or a test switch no
//   "/test" with a folder after it;
// - a test name holds "/", "\" or "..": it names a file of the project folder;
// - a test switch or "/test" is given twice.
//
// Which text is a folder: a line that does not begin with one of the four
// switches is the whole game's folder, so that an absolute folder such as
// "/home/me/Game/" is a folder and not an unknown switch. After "/test" the
// folder runs to the next token that is one of the four switches (in any
// case), not merely to one that begins with "/", since a folder's later
// components begin with "/" too. A name runs to the next token that begins
// with "/"; that token must then be a switch.

#include <QString>
#include <QStringView>

#include <cstdint>

namespace tk {

// The box the caller shows for a refused line: this title, and the message;
// for an empty line the message is EmptyCommandLineText.
inline constexpr QStringView CommandLineErrorTitle = u"Error";
inline constexpr QStringView EmptyCommandLineText =
    u"You cannot run this program directly.  You may want to try to re-install Qel if you're having problems "
    u"getting the editor working.";

struct TestCommandLine {
    // 0 the start menu, 1 the whole game, 2 a map, 3 an interface, 4 a script.
    int32_t mode = 0;
    QString name;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    // As given, with its trailing separator.
    QString folder;
    // The folder's last component.
    QString gameName;
};

// Parses the command line into `parsed`; false with the message to show in
// `error` when the line is empty or malformed. The text is the program's
// arguments joined with single blanks.
bool ParseTestCommandLine(const QString& commandLine, TestCommandLine& parsed, QString& error);

// The last component of a folder, without its trailing separator; the whole
// text when it holds no separator.
QString FolderGameName(const QString& folder);

}  // namespace tk
