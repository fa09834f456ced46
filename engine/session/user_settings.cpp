#include "engine/session/user_settings.h"

#include "engine/io/ini.h"
#include "engine/render/direct3d.h"
#include "engine/render/map_drawing.h"
#include "engine/session/audio_backend.h"
#include "engine/session/builtin_boxes.h"
#include "engine/session/speech.h"
#include "engine/world/frame_update.h"

#include <QString>

namespace tk {

namespace {

const QString RenderSection = QStringLiteral("Render");
const QString SoundSection = QStringLiteral("Sound2");
const QString VoiceSection = QStringLiteral("Voice");
const QString DetailSection = QStringLiteral("Detail");

int32_t ReadNumber(const QString& section, const char* key, int32_t defaultValue) {
    return ReadIniInteger(UserSettingsPath(), section, QString::fromLatin1(key), defaultValue);
}

// Any whole number but 0 is True, as the file's other writers may store 1.
bool ReadFlag(const QString& section, const char* key, bool defaultValue) {
    return ReadNumber(section, key, defaultValue ? -1 : 0) != 0;
}

void WriteNumber(const QString& section, const char* key, int32_t value) {
    WriteIniString(UserSettingsPath(), section, QString::fromLatin1(key), QString::number(value));
}

void WriteFlag(const QString& section, const char* key, bool value) { WriteNumber(section, key, value ? -1 : 0); }

}  // namespace

void ReadFirstLoadSettings(bool voiceDefault) {
    AdapterIndex = ReadNumber(RenderSection, "Adapter", 0);
    DeviceKind = ReadNumber(RenderSection, "Device", 1);
    SoundEnabled = ReadFlag(SoundSection, "Enable", true);
    SoundVolume = ReadNumber(SoundSection, "Volume", 100);
    SpeechEnabled = ReadFlag(VoiceSection, "Enable", voiceDefault);
    VoiceIndex = ReadNumber(VoiceSection, "Index", 0);
    VoiceRate = ReadNumber(VoiceSection, "Rate", 0);
    VoiceVolume = ReadNumber(VoiceSection, "Volume", 100);
    DetailTranslucent = ReadFlag(DetailSection, "Translucent", true);
    DetailShade = ReadFlag(DetailSection, "Shade", true);
    DetailSpecular = ReadFlag(DetailSection, "Specular", true);
    TextInterval = ReadNumber(DetailSection, "TextInterval", 15);
}

void ReadVideoSettings(bool fullscreen) {
    Windowed = ReadFlag(RenderSection, "Windowed", !fullscreen);
    ScreenFormat = ReadNumber(RenderSection, "Format", 22);
    ScreenRefresh = ReadNumber(RenderSection, "Refresh", 0);
    ScreenWidth = ReadNumber(RenderSection, "Width", DesignWidth);
    ScreenHeight = ReadNumber(RenderSection, "Height", DesignHeight);
}

void WriteVideoSettings() {
    WriteNumber(RenderSection, "Adapter", AdapterIndex);
    WriteNumber(RenderSection, "Device", DeviceKind);
    WriteNumber(RenderSection, "Width", ScreenWidth);
    WriteNumber(RenderSection, "Height", ScreenHeight);
    WriteNumber(RenderSection, "Format", ScreenFormat);
    WriteNumber(RenderSection, "Refresh", ScreenRefresh);
    WriteFlag(RenderSection, "Windowed", Windowed);
}

void WriteDetailSettings() {
    WriteFlag(DetailSection, "Translucent", DetailTranslucent);
    WriteFlag(DetailSection, "Shade", DetailShade);
    WriteFlag(DetailSection, "Specular", DetailSpecular);
    WriteNumber(DetailSection, "TextInterval", TextInterval);
}

void WriteSoundSettings() {
    WriteFlag(SoundSection, "Enable", SoundEnabled);
    WriteNumber(SoundSection, "Volume", SoundVolume);
}

void WriteVoiceSettings() {
    WriteFlag(VoiceSection, "Enable", SpeechEnabled);
    WriteNumber(VoiceSection, "Index", VoiceIndex);
    WriteNumber(VoiceSection, "Rate", VoiceRate);
    WriteNumber(VoiceSection, "Volume", VoiceVolume);
}

}  // namespace tk
