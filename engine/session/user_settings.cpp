/*
 * Moves the user's settings between the globals and the sections of the user's settings file. Each
 * reader loads the file once through a SettingsFile and takes its whole group of keys from that
 * copy; each writer hands one section's keys to Write, which saves them together. Only the globals
 * and the file change here: nothing is applied to a device or voice. A key must keep the same
 * section, name and form on both sides, or a saved choice is not found again.
 */
#include "engine/session/user_settings.h"

#include "engine/io/ini.h"
#include "engine/render/direct3d.h"
#include "engine/render/map_drawing.h"
#include "engine/session/audio_backend.h"
#include "engine/session/builtin_boxes.h"
#include "engine/session/speech.h"
#include "engine/world/frame_update.h"

#include <QString>

#include <utility>
#include <vector>

namespace tk {

namespace {

const QString RenderSection = QStringLiteral("Render");
const QString SoundSection = QStringLiteral("Sound2");
const QString VoiceSection = QStringLiteral("Voice");
const QString DetailSection = QStringLiteral("Detail");

// The file read once for a group of keys; a missing file gives every default.
class SettingsFile {
public:
    // The file is read on construction, so an object made before a write still answers with the
    // old values.
    SettingsFile() : document_(IniDocument::Load(UserSettingsPath()).value_or(IniDocument())) {}
    int32_t Number(const QString& section, const char* key, int32_t defaultValue) const {
        return document_.ReadInteger(section, QString::fromLatin1(key), defaultValue);
    }
    // Any whole number but 0 is True, as the file's other writers may store 1.
    bool Flag(const QString& section, const char* key, bool defaultValue) const {
        // The default takes the same number form: with defaultValue true and no such key, Number
        // returns -1 and the flag is true.
        return Number(section, key, defaultValue ? -1 : 0) != 0;
    }

private:
    IniDocument document_;
};

using Setting = std::pair<QString, QString>;

Setting NumberSetting(const char* key, int32_t value) { return {QString::fromLatin1(key), QString::number(value)}; }
// True is stored as -1, which Flag reads back as not 0.
Setting FlagSetting(const char* key, bool value) { return NumberSetting(key, value ? -1 : 0); }

// One section's keys written in order, with one save of the file.
void Write(const QString& section, const std::vector<Setting>& settings) {
    WriteIniStrings(UserSettingsPath(), section, settings);
}

}  // namespace

void ReadFirstLoadSettings(bool voiceDefault) {
    const SettingsFile file;
    AdapterIndex = file.Number(RenderSection, "Adapter", 0);
    DeviceKind = file.Number(RenderSection, "Device", 1);
    SoundEnabled = file.Flag(SoundSection, "Enable", true);
    SoundVolume = file.Number(SoundSection, "Volume", 100);
    SpeechEnabled = file.Flag(VoiceSection, "Enable", voiceDefault);
    VoiceIndex = file.Number(VoiceSection, "Index", 0);
    VoiceRate = file.Number(VoiceSection, "Rate", 0);
    VoiceVolume = file.Number(VoiceSection, "Volume", 100);
    DetailTranslucent = file.Flag(DetailSection, "Translucent", true);
    DetailShade = file.Flag(DetailSection, "Shade", true);
    DetailSpecular = file.Flag(DetailSection, "Specular", true);
    TextInterval = file.Number(DetailSection, "TextInterval", 15);
}

void ReadVideoSettings(bool fullscreen) {
    const SettingsFile file;
    Windowed = file.Flag(RenderSection, "Windowed", !fullscreen);
    ScreenFormat = file.Number(RenderSection, "Format", 22);
    ScreenRefresh = file.Number(RenderSection, "Refresh", 0);
    // DesignWidth and DesignHeight are taken as they stand, so they must hold the project's values
    // before this call.
    ScreenWidth = file.Number(RenderSection, "Width", DesignWidth);
    ScreenHeight = file.Number(RenderSection, "Height", DesignHeight);
}

// Stores the globals as they are at this moment, so a dialog must put its choices into them first.
void WriteVideoSettings() {
    Write(RenderSection, {NumberSetting("Adapter", AdapterIndex), NumberSetting("Device", DeviceKind), NumberSetting("Width", ScreenWidth),
                          NumberSetting("Height", ScreenHeight), NumberSetting("Format", ScreenFormat),
                          NumberSetting("Refresh", ScreenRefresh), FlagSetting("Windowed", Windowed)});
}

void WriteDetailSettings() {
    Write(DetailSection, {FlagSetting("Translucent", DetailTranslucent), FlagSetting("Shade", DetailShade),
                          FlagSetting("Specular", DetailSpecular), NumberSetting("TextInterval", TextInterval)});
}

void WriteSoundSettings() { Write(SoundSection, {FlagSetting("Enable", SoundEnabled), NumberSetting("Volume", SoundVolume)}); }

void WriteVoiceSettings() {
    Write(VoiceSection, {FlagSetting("Enable", SpeechEnabled), NumberSetting("Index", VoiceIndex), NumberSetting("Rate", VoiceRate),
                         NumberSetting("Volume", VoiceVolume)});
}

}  // namespace tk
