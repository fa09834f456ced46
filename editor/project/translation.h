#pragma once

// The texts of the chosen language: one language file per language in the
// install layout's "Languages" folder, each line "key:text", loaded once at
// start-up. Windows and the object model's loader ask for texts by key; an
// empty answer tells them to keep their own designed text.

#include <QHash>
#include <QString>

#include <cstdint>

namespace tk {

// The loaded texts, keyed by the case-folded key (keys ignore letter case).
extern QHash<QString, QString> Translations;
// The language value the translation was loaded for ("English", "de", ...).
// Windows read it for the language's font switch.
extern QString TranslationLanguage;

struct TranslationGlobals {
    static void Reset();
};

// How a load ended. A failed load names the file and the line (counted from
// 1; 0 when the file could not be read at all); the entries before that line
// stay loaded.
struct TranslationLoad {
    bool failed = false;
    int32_t line = 0;
    QString path;
};

// Replaces Translations by the entries of the file. An empty path or a
// missing file loads nothing and is no failure. A line without ":", a blank
// line or a key loaded already (letter case ignored) stops the load there.
TranslationLoad LoadTranslation(const QString& path);
// The same from a file's bytes (UTF-8 when valid, else Windows-1252); the
// answer's path is empty.
TranslationLoad ReadTranslationText(const QByteArray& bytes);

// The language file of a language value: the value is only ever a base name
// in "Languages" of the install layout. "English" and the empty value have no
// file; a value holding a path separator, "..", or a control character names
// none either. Empty when there is no file to load.
QString LanguageFilePath(const QString& language);

// Records the language and loads its file (nothing for English).
TranslationLoad LoadLanguage(const QString& language);

// The text of the key, or empty when there is none. A found text is followed
// by the default text's tail from its first TAB (a shortcut shown after a
// menu caption).
QString Translate(const QString& key, const QString& defaultText);

// The text of the key when there is a non-empty one, else the default text.
QString TranslateOrDefault(const QString& key, const QString& defaultText);

// Controls whose texts are never translated (they show project data, numbers
// or glyphs, or are hidden pop-up parents); names compared exactly.
bool IsUntranslatedControl(const QString& controlName);

}  // namespace tk
