#pragma once

// Builds the script object model from "objects.xml" and the project's custom
// events. Failures are reported as messages for the caller to show; the
// model is then empty but for the custom events.

#include "editor/script/object_model.h"
#include "engine/model/resource_records.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace tk {

// The display text of a translation key; written is the text the file gives
// (empty where it gives none). An editor with no language file answers the
// text as written.
using TranslateFunction = std::function<QString(const QString& key, const QString& written)>;
QString TextAsWritten(const QString& key, const QString& written);

// What the file may hold: larger files, deeper nesting and longer attribute
// values are refused.
inline constexpr int64_t ObjectModelFileLimit = 16 * 1024 * 1024;
inline constexpr int32_t ObjectModelDepthLimit = 64;
inline constexpr int32_t ObjectModelAttributeLimit = 64 * 1024;

inline const QString ObjectModelFileName = QStringLiteral("objects.xml");

struct ObjectModelMessage {
    QString title;
    QString text;
};

// [Editor] "Quick Event Overrides" of the editor's settings file, empty when
// it has none.
QString ReadQuickEventOverrides(const QString& settingsFile);

struct ObjectModelSources {
    // The folder of "objects.xml" (the editor program's folder).
    QString folder;
    QString fileName = ObjectModelFileName;
    // [Editor] "Quick Event Overrides" as the settings file holds it: paths
    // separated by "," (ReadQuickEventOverrides).
    QString quickEventOverrides;
    TranslateFunction translate = TextAsWritten;
    // The project's CustomEvents when null.
    const std::vector<CustomEvent>* customEvents = nullptr;
};

struct ObjectModelLoad {
    std::unique_ptr<colObjectModel> model;
    // In the order they are shown.
    std::vector<ObjectModelMessage> messages;
};

// The model of the file in sources.folder, with the custom events and the
// members of Char, Vehicle, Turret and Object offered again below Actor.
ObjectModelLoad BuildObjectModel(const ObjectModelSources& sources);
// The same from the file's bytes, read as the file sources.fileName.
ObjectModelLoad BuildObjectModelFromText(const QByteArray& text, const ObjectModelSources& sources);

// Replaces the global ObjectModel by BuildObjectModel's and answers its messages.
std::vector<ObjectModelMessage> LoadObjectModel(const ObjectModelSources& sources);

}  // namespace tk
