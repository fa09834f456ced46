#pragma once

// The command line the editor starts the test-play engine with: the project
// folder alone (the whole game), or a test switch ("/maptest" x y z name,
// "/interfacetest" name, "/scripttest") and "/test" with the folder. Tokens
// are separated by single blanks; switches match in any case.

#include <QString>

#include <cstdint>

namespace tk {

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
// `error` when the line is empty or malformed.
bool ParseTestCommandLine(const QString& commandLine, TestCommandLine& parsed, QString& error);

}  // namespace tk
