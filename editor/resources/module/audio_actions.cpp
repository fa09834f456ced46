/*
 * Carries out the menu's actions on one sound, held as raw bytes and a kind, and finds the decoder
 * and the file extension that suit such bytes. DoAudioAction settles which action is meant,
 * through the pop-up if asked, and passes it to a helper; the result tells the caller whether the
 * sound was changed. Bytes from a file, the external editor or the clipboard come in through
 * ImportSound, which touches data and kind only once they are accepted. The audio clipboard is
 * global, so a sound copied in one place can be pasted in another.
 */
#include "editor/resources/module/audio_actions.h"

#include "editor/project/audio_classification.h"
#include "editor/project/editor_options.h"
#include "editor/project/file_copies.h"
#include "editor/resources/module/graphic_actions.h"
#include "engine/base/error.h"
#include "engine/base/globals_group.h"
#include "engine/base/settings.h"
#include "engine/io/atomic_file.h"
#include "engine/model/resource_records.h"
#include "engine/session/audio_backend.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cstring>
#include <optional>

namespace tk {

// One list feeds both the definitions and Reset, so a global added here gets both.
#define TK_AUDIO_ACTION_GLOBALS(X) \
    X(AudioClipboard, )            \
    X(AudioClipboardFull, false)

TK_AUDIO_ACTION_GLOBALS(TK_DEFINE_GLOBAL)

void AudioActionGlobals::Reset() { TK_AUDIO_ACTION_GLOBALS(TK_RESET_GLOBAL) }

namespace {

constexpr int ProbeFrequency = 44100;

const QString ReplaceFilters = QStringLiteral(
    "Sound/Music (*.mid;*.mp3;*.wav;*.ogg;*.wma;*.aiff;*.midi;*.mp2;*.mp1)|*.mid;*.mp3;*.wav;*.ogg;*.wma;*.aiff;*.midi;"
    "*.mp2;*.mp1|MOD Music (*.xm;*.it;*.s3m;*.mod;*.mtm;*.umx;*.mo3)|*.xm;*.it;*.s3m;*.mod;*.mtm;*.umx;*.mo3");
const QString EditedSoundName = QStringLiteral("Sound");

// Input too short for the text gives false. The length comes from strlen, so a signature with a
// zero byte in it would be cut short there.
bool StartsWith(const Bytes& bytes, size_t offset, const char* text) {
    const size_t length = std::strlen(text);
    return bytes.size() >= offset + length && std::memcmp(bytes.data() + offset, text, length) == 0;
}

// Used once the tracker decoder has accepted the bytes, so whatever has none of these marks is
// called mod.
QString TrackerExtension(const Bytes& bytes) {
    if (StartsWith(bytes, 0, "Extended Module:")) return QStringLiteral("xm");
    if (StartsWith(bytes, 0, "IMPM")) return QStringLiteral("it");
    // This format has its mark at byte 44 and not at the start.
    if (StartsWith(bytes, 44, "SCRM")) return QStringLiteral("s3m");
    if (StartsWith(bytes, 0, "MTM")) return QStringLiteral("mtm");
    if (StartsWith(bytes, 0, "MO3")) return QStringLiteral("mo3");
    return QStringLiteral("mod");
}

// The MPEG layer of the first frame header (after any ID3 tag).
QString MpegExtension(const Bytes& bytes) {
    size_t at = 0;
    // The tag's size is stored as four groups of 7 bits after a 10-byte header: size bytes 0, 0,
    // 2, 1 give 2 * 128 + 1 = 257, so the search starts at 267.
    if (StartsWith(bytes, 0, "ID3") && bytes.size() >= 10)
        at = 10 + ((size_t(bytes[6] & 0x7F) << 21) | (size_t(bytes[7] & 0x7F) << 14) | (size_t(bytes[8] & 0x7F) << 7) |
                   size_t(bytes[9] & 0x7F));
    for (; at + 1 < bytes.size(); ++at) {
        // A frame header starts with eleven set bits. For FF FB the two layer bits are 01, which
        // gives mp3; layer bits 00 are reserved, so the search goes on.
        if (bytes[at] != 0xFF || (bytes[at + 1] & 0xE0) != 0xE0) continue;
        switch ((bytes[at + 1] >> 1) & 3) {
        case 1: return QStringLiteral("mp3");
        case 2: return QStringLiteral("mp2");
        case 3: return QStringLiteral("mp1");
        default: break;
        }
    }
    return QStringLiteral("dat");
}

QString StreamExtension(const Bytes& bytes) {
    // The fixed marks are tested first because the MPEG search looks through all the bytes and
    // could match a chance pair inside another format.
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) return QStringLiteral("wav");
    if (StartsWith(bytes, 0, "OggS")) return QStringLiteral("ogg");
    if (StartsWith(bytes, 0, "FORM") && (StartsWith(bytes, 8, "AIFF") || StartsWith(bytes, 8, "AIFC")))
        return QStringLiteral("aiff");
    if (StartsWith(bytes, 0, "\x30\x26\xB2\x75\x8E\x66\xCF\x11")) return QStringLiteral("wma");
    return MpegExtension(bytes);
}

int32_t ShowPopup(ResourceActionWindows& windows, const Bytes& data) {
    ResourceMenuItems items = DefaultResourceMenuItems();
    const bool hasData = !data.empty();
    items[resource_action::EditWithAlpha].visible = false;
    for (const int32_t item : {resource_action::Preview, resource_action::Export, resource_action::Cut,
                               resource_action::Copy, resource_action::Clear})
        items[size_t(item)].enabled = hasData;
    items[resource_action::Paste].enabled = AudioClipboardFull;
    // An empty sound has nothing to replace, so the same action is then offered as an insert.
    items[resource_action::Replace].caption = hasData ? QStringLiteral("&Replace") : QStringLiteral("&Insert");
    return windows.ShowResourceMenu(items, AudioAction);
}

// Turns the read error into an empty result, so ImportSound reports unreadable and undecodable
// files in the same way.
std::optional<Bytes> ReadWholeFile(const QString& path) {
    try {
        return ReadFileBytes(path);
    } catch (const Error&) {
        return std::nullopt;
    }
}

// The bytes of the file (or of the clipboard when path is empty) become
// the sound when a decoder accepts them; otherwise "Read Error".
bool ImportSound(ResourceActionWindows& windows, const QString& path, const QString& displayName, Bytes& data,
                 uint8_t& kind) {
    // The clipboard is copied, so the move below empties the copy and the same sound can be pasted
    // again.
    std::optional<Bytes> bytes = path.isEmpty() ? std::optional<Bytes>(AudioClipboard) : ReadWholeFile(path);
    // Classification works on a copy of the kind, so a rejected file leaves the caller's kind as
    // it was.
    uint8_t classified = kind;
    if (!bytes || !ClassifyAudioBytes(*bytes, classified)) {
        windows.ShowMessage(MessageIcon::Information, QStringLiteral("Read Error"),
                            displayName + QStringLiteral(" provided could not be properly opened."));
        return false;
    }
    data = std::move(*bytes);
    kind = classified;
    return true;
}

bool Replace(ResourceActionWindows& windows, Bytes& data, uint8_t& kind) {
    const FileChoice choice = windows.ShowOpenDialog(ReplaceFilters, 0, QStringLiteral("Replace Sound/Music"));
    if (choice.path.isEmpty()) return false;
    return ImportSound(windows, choice.path, choice.path, data, kind);
}

// Written whole under a name of its own in the user folder; empty path when
// it could not be.
QString WriteEditFile(const Bytes& data) {
    const QString extension = data.empty() ? QStringLiteral("wav") : GetAudioExtension(data);
    QTemporaryFile file(QDir(UserFolder).filePath(QStringLiteral("edit-XXXXXX.") + extension));
    // The file has to outlive this object, since the external editor opens it later; Edit removes
    // it when done.
    file.setAutoRemove(false);
    if (!file.open()) return {};
    const auto size = qint64(data.size());
    // The flush hands buffered bytes to the system now, so that a failure such as a full disk
    // shows before the file is used.
    const bool written = file.write(reinterpret_cast<const char*>(data.data()), size) == size && file.flush();
    file.close();
    if (written && file.error() == QFileDevice::NoError) return file.fileName();
    // With automatic removal off, a file only partly written has to be deleted here.
    QFile::remove(file.fileName());
    return {};
}

bool Edit(ResourceActionWindows& windows, Bytes& data, uint8_t& kind) {
    const QString path = WriteEditFile(data);
    if (path.isEmpty()) {
        windows.ShowMessage(MessageIcon::Error, QStringLiteral("Error"),
                            QStringLiteral("Could not create temporary audio file to edit."));
        return false;
    }
    bool changed = false;
    // The same file is read again after each run of the editor. If it is not accepted, the user
    // may go on editing it; on No the sound stays as it was. An accepted file counts as a change
    // without being compared with the old bytes.
    for (;;) {
        windows.RunExternalEditor(AudioEditorPath, path);
        changed = ImportSound(windows, path, EditedSoundName, data, kind);
        if (changed || !windows.AskYesNo(QStringLiteral("Edit?"),
                                         QStringLiteral("Would you like to edit what you were working on?")))
            break;
    }
    QFile::remove(path);
    return changed;
}

void Export(ResourceActionWindows& windows, const Bytes& data) {
    const QString extension = GetAudioExtension(data);
    const QString filter = QStringLiteral("Sound/Music (*.%1)|*.%1").arg(extension);
    QString path = windows.ShowSaveDialog(filter, 0, QStringLiteral("Export Sound/Music")).path;
    if (path.isEmpty()) return;
    // For an ogg sound, "theme" becomes "theme.ogg", "theme.OGG" stays and "theme.wav" becomes
    // "theme.wav.ogg", so the name ends in the extension of the real content.
    if (!path.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive)) path += QLatin1Char('.') + extension;
    try {
        AtomicFile file(path);
        file.Write(data);
        file.Commit();
    } catch (const Error&) {
        windows.ShowMessage(MessageIcon::Information, QStringLiteral("Write Error"),
                            path + QStringLiteral(" could not be saved to correctly."));
    }
}

bool Clear(ResourceActionWindows& windows, Bytes& data, uint8_t& kind) {
    if (!windows.AskYesNo(QStringLiteral("Clear Sound/Music"),
                          QStringLiteral("Are you sure you want to clear this sound/music?")))
        return false;
    data.clear();
    kind = SoundSample;
    return true;
}

}  // namespace

std::unique_ptr<audio::Decoder> OpenAudioBytes(const Bytes& bytes, bool mono, int frequency) {
    if (bytes.empty()) return nullptr;
    // The decoders get a shared copy, so they do not depend on how long the caller keeps its
    // bytes.
    const auto shared = std::make_shared<const Bytes>(bytes);
    // FFmpeg reads modules too: the tracker decoder keeps them, as the
    // stream loader would not take them.
    if (auto music = audio::OpenTrackerDecoder(shared, mono, frequency)) return music;
    if (auto stream = audio::OpenMediaDecoder(shared, mono)) return stream;
    return audio::OpenMidiDecoder(shared, mono, frequency, SoundFontFile.toStdString());
}

QString GetAudioExtension(const Bytes& bytes) {
    if (bytes.empty()) return QStringLiteral("dat");
    const auto shared = std::make_shared<const Bytes>(bytes);
    // The decoders are tried in the order OpenAudioBytes uses and dropped at once; only whether
    // they accept the bytes matters. Changing one order without the other could give an extension
    // that does not match the decoder that plays the sound.
    if (audio::OpenTrackerDecoder(shared, true, ProbeFrequency)) return TrackerExtension(bytes);
    if (audio::OpenMediaDecoder(shared, true)) return StreamExtension(bytes);
    if (audio::OpenMidiDecoder(shared, true, ProbeFrequency, {})) return QStringLiteral("mid");
    return QStringLiteral("dat");
}

bool DoAudioAction(ResourceActionWindows& windows, int32_t action, Bytes& data, uint8_t& kind, int32_t flags) {
    // The choice is a global that nested calls overwrite: after a Cut that went through, it holds
    // Clear.
    ResourceMenuChoice = action == resource_action::Default ? AudioAction : action;
    if (ResourceMenuChoice == resource_action::Popup) ResourceMenuChoice = ShowPopup(windows, data);
    switch (ResourceMenuChoice) {
    case resource_action::Replace: return Replace(windows, data, kind);
    case resource_action::Edit: return Edit(windows, data, kind);
    case resource_action::Preview: windows.ShowSoundPreview(data); return false;
    case resource_action::Export: Export(windows, data); return false;
    case resource_action::Cut:
        // The flag makes Copy return true so that Clear follows. Clear still asks the user; on No
        // the sound stays, but the clipboard already holds the copy.
        return DoAudioAction(windows, resource_action::Copy, data, kind, AudioCopyForCut) &&
               DoAudioAction(windows, resource_action::Clear, data, kind, 0);
    case resource_action::Copy:
        AudioClipboardFull = true;
        AudioClipboard = data;
        return (flags & AudioCopyForCut) != 0;
    // The empty path makes ImportSound take the clipboard.
    case resource_action::Paste: return ImportSound(windows, {}, EditedSoundName, data, kind);
    case resource_action::Clear: return Clear(windows, data, kind);
    // A dismissed menu ends here too and leaves the sound unchanged.
    default: return false;
    }
}

}  // namespace tk
