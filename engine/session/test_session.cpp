#include "engine/session/test_session.h"

#include "engine/base/settings.h"
#include "engine/input/key_names.h"
#include "engine/io/ini.h"
#include "engine/io/project_files.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/session/message_log.h"

#include <QStringList>

namespace tk {

namespace {

// The device kind sits in the binding's low five bits; the rest says when a
// combination step acts.
constexpr int32_t DeviceKindBits = 31;

// The local player's buttons of one control, named; empty without a binding.
QStringList BoundButtonNames(const InputControl& control) {
    QStringList names;
    if (LocalPlayer < 0 || LocalPlayer >= PlayerCount) return names;
    for (const ControlBinding& binding : control.Bindings[size_t(LocalPlayer)])
        names.push_back(InputButtonName(binding.Code, binding.Kind & DeviceKindBits));
    return names;
}

}  // namespace

bool WriteCrashFlag(const QString& value) {
    // The project's own file, whatever the letter case it was saved with.
    const QString file = ProjectFilePath(GameFolder, QStringLiteral("SETTINGS.INI"));
    return WriteIniString(file, QStringLiteral("Debug"), QStringLiteral("Crash"), value);
}

void PostControlList() {
    AddSystemMessage(QStringLiteral("Keys (will not normally display):"), false);
    for (const InputControl& control : InputControls) {
        const QStringList names = BoundButtonNames(control);
        if (names.isEmpty()) continue;
        AddSystemMessage(control.Name + QStringLiteral(": ") + names.join(QStringLiteral(", ")), false);
    }
}

}  // namespace tk
