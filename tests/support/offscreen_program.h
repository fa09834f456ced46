#pragma once

// The environment in which a test runs one of the game programs as a
// process: its own home and data folders, Qt's and SDL's offscreen
// platforms and the null audio output.

#include <QProcessEnvironment>
#include <QString>

#include <utility>

namespace tk::testing {

inline QProcessEnvironment OffscreenProgramEnvironment(const QString& home, const QString& dataHome,
                                                       const QString& configHome) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] :
         {std::pair{"HOME", home}, {"XDG_DATA_HOME", dataHome}, {"XDG_CONFIG_HOME", configHome},
          {"QT_QPA_PLATFORM", QStringLiteral("offscreen")}, {"SDL_VIDEODRIVER", QStringLiteral("offscreen")},
          {"SDL_AUDIODRIVER", QStringLiteral("dummy")}, {"ALSOFT_DRIVERS", QStringLiteral("null")}})
        environment.insert(QLatin1String(name), value);
    return environment;
}

}  // namespace tk::testing
