/*
 * Moves the start-up video and voice switches between a VideoDefaults and an INI document. Loading
 * feeds the document, or an empty one when there is none, through the same reader, so absent keys
 * and an absent file give the same result. Saving loads first, changes only its own keys in what
 * it found, then writes the document back.
 */
#include "editor/project/general_settings.h"

#include "engine/base/error.h"
#include "engine/session/menu_settings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tk {

namespace {

const QString FullscreenKey = QStringLiteral("Fullscreen");
const QString FullscreenChangeKey = QStringLiteral("Fullscreen Change");
const QString ResolutionChangeKey = QStringLiteral("Resolution Change");
const QString WidthKey = QStringLiteral("Video Width");
const QString HeightKey = QStringLiteral("Video Height");
const QString VoiceKey = QStringLiteral("Voice");

// The -1 fallback is not 0, so an absent key reads as on; the initial values in VideoDefaults play
// no part for switches.
bool ReadSwitch(const IniDocument& document, const QString& key) {
    return document.ReadInteger(MenuSettingsSection, key, -1) != 0;
}

QString SwitchText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

VideoDefaults ReadVideoDefaults(const IniDocument& document) {
    VideoDefaults defaults;
    defaults.fullscreen = ReadSwitch(document, FullscreenKey);
    defaults.fullscreenChange = ReadSwitch(document, FullscreenChangeKey);
    defaults.resolutionChange = ReadSwitch(document, ResolutionChangeKey);
    defaults.voice = ReadSwitch(document, VoiceKey);
    // Here the struct's own 800 and 600 are the fallbacks: an absent width gives 800, while a
    // stored 320 is raised to 640.
    defaults.width = std::max(document.ReadInteger(MenuSettingsSection, WidthKey, defaults.width), MinimumVideoWidth);
    defaults.height = std::max(document.ReadInteger(MenuSettingsSection, HeightKey, defaults.height), MinimumVideoHeight);
    return defaults;
}

void WriteVideoDefaults(IniDocument& document, const VideoDefaults& defaults) {
    document.SetValue(MenuSettingsSection, FullscreenKey, SwitchText(defaults.fullscreen));
    document.SetValue(MenuSettingsSection, FullscreenChangeKey, SwitchText(defaults.fullscreenChange));
    document.SetValue(MenuSettingsSection, ResolutionChangeKey, SwitchText(defaults.resolutionChange));
    // Sizes are stored as given; a 320 written here comes back as 640 from ReadVideoDefaults.
    document.SetValue(MenuSettingsSection, WidthKey, QString::number(defaults.width));
    document.SetValue(MenuSettingsSection, HeightKey, QString::number(defaults.height));
    document.SetValue(MenuSettingsSection, VoiceKey, SwitchText(defaults.voice));
}

std::optional<int32_t> ParseVideoSize(const QString& text, int32_t minimum) {
    const QString trimmed = text.trimmed();
    // The digit test comes before toInt because toInt would also accept a sign, as in "+800".
    if (trimmed.isEmpty() || !std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const int32_t value = trimmed.toInt(&ok);
    // ok is false when the digits overflow, as "99999999999" does; with a minimum of 640, "639" is
    // refused and "640" passes.
    if (!ok || value < minimum) return std::nullopt;
    return value;
}

QString DataIniPath(const QString& folder) { return QDir(folder).filePath(MenuSettingsEntry); }

VideoDefaults LoadVideoDefaults(const QString& folder) {
    const std::optional<IniDocument> document = IniDocument::Load(DataIniPath(folder));
    return ReadVideoDefaults(document ? *document : IniDocument{});
}

void SaveVideoDefaults(const QString& folder, const VideoDefaults& defaults) {
    const QString path = DataIniPath(folder);
    std::optional<IniDocument> document = IniDocument::Load(path);
    // A file that exists but cannot be read is not replaced by one holding
    // only these keys.
    if (!document && QFileInfo::exists(path)) Fail(QStringLiteral("Could not read \"%1\".").arg(path));
    // Only a missing file gets here without a document, so starting from an empty one loses
    // nothing.
    if (!document) document.emplace();
    WriteVideoDefaults(*document, defaults);
    if (!document->Save(path)) Fail(QStringLiteral("Could not write \"%1\".").arg(path));
}

}  // namespace tk
