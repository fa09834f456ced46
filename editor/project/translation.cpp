/*
 * Reads a language file into the shared table Translations and answers text lookups from it.
 * LoadLanguage records the language, has LanguageFilePath turn it into a path and passes that to
 * LoadTranslation, which reads the bytes and leaves decoding and line parsing to
 * ReadTranslationText. Each load empties the table first, so a failed one leaves only the entries
 * before the bad line. The lookups fold the key's case as the parser does, and they find nothing
 * until a load has filled the table.
 */
#include "editor/project/translation.h"

#include "editor/project/editor_paths.h"
#include "engine/base/conversions.h"
#include "engine/base/globals_group.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace tk {

// The one list behind both the definitions and Reset; a global added here gets both.
#define TK_TRANSLATION_GLOBALS(X) \
    X(Translations)               \
    X(TranslationLanguage)

TK_TRANSLATION_GLOBALS(TK_DEFINE_GLOBAL)

void TranslationGlobals::Reset() { TK_TRANSLATION_GLOBALS(TK_RESET_GLOBAL) }

namespace {

const QString EnglishLanguage = QStringLiteral("English");

// A language file is read as UTF-8 when its bytes are valid UTF-8, else as
// Windows-1252, as the editor's other text files are.
QString DecodeLanguageFile(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a next call.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        return text;
    }
    // Each byte of the fallback gives exactly one character, so the failed decoding is overwritten
    // in full.
    text.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) text[i] = DecodeWindows1252(static_cast<uint8_t>(bytes[i]));
    return text;
}

bool IsControlCharacter(QChar c) { return c.category() == QChar::Other_Control; }

}  // namespace

TranslationLoad LoadTranslation(const QString& path) {
    // Emptied before any early return, so choosing English or a language without a file drops the
    // previous language's texts.
    Translations = {};
    TranslationLoad result;
    result.path = path;
    if (path.isEmpty() || !QFileInfo(path).isFile()) return result;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.failed = true;
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.failed = true;
        return result;
    }
    // Only the outcome is taken over, because the parser's answer has an empty path.
    const TranslationLoad read = ReadTranslationText(bytes);
    result.failed = read.failed;
    result.line = read.line;
    return result;
}

TranslationLoad ReadTranslationText(const QByteArray& bytes) {
    Translations = {};
    TranslationLoad result;
    const QString text = DecodeLanguageFile(bytes);
    qsizetype start = 0;
    int32_t line = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        // The last line may lack its line feed. If it has one, start equals the size afterwards
        // and the loop ends, so no blank line is seen.
        if (end < 0) end = text.size();
        QStringView entry = QStringView(text).mid(start, end - start);
        if (entry.endsWith(QLatin1Char('\r'))) entry.chop(1);
        start = end + 1;
        ++line;

        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        const QString key = colon < 0 ? QString() : entry.left(colon).toString().toCaseFolded();
        if (colon < 0 || Translations.contains(key)) {
            result.failed = true;
            result.line = line;
            return result;
        }
        // Only the first colon splits: "a:b:c" stores "b:c" under "a".
        Translations.insert(key, entry.mid(colon + 1).toString());
    }
    return result;
}

QString LanguageFilePath(const QString& language) {
    if (language.isEmpty() || language == EnglishLanguage) return {};
    // The value becomes part of a path; "../x" would otherwise lead out of the Languages folder.
    if (language.contains(QLatin1Char('/')) || language.contains(QLatin1Char('\\')) ||
        language.contains(QStringLiteral("..")) || std::any_of(language.begin(), language.end(), IsControlCharacter))
        return {};
    return EditorShareFolder() + QStringLiteral("/Languages/") + language + QStringLiteral(".txt");
}

TranslationLoad LoadLanguage(const QString& language) {
    // Recorded before the load, so it holds the requested language even when the load fails.
    TranslationLanguage = language;
    return LoadTranslation(LanguageFilePath(language));
}

QString Translate(const QString& key, const QString& defaultText) {
    const auto found = Translations.constFind(key.toCaseFolded());
    if (found == Translations.constEnd() || found->isEmpty()) return {};
    const qsizetype tab = defaultText.indexOf(QLatin1Char('\t'));
    // With "Save", a TAB and "Ctrl+S" as the default and "Sichern" found, the result is "Sichern",
    // the TAB and "Ctrl+S".
    return tab < 0 ? *found : *found + defaultText.mid(tab);
}

QString TranslateOrDefault(const QString& key, const QString& defaultText) {
    const auto found = Translations.constFind(key.toCaseFolded());
    // Unlike in Translate, a found text gets no tail from the default.
    return found == Translations.constEnd() || found->isEmpty() ? defaultText : *found;
}

bool IsUntranslatedControl(const QString& controlName) {
    static const QSet<QString> names = {
        QStringLiteral("listProjects"),     QStringLiteral("listChars"),
        QStringLiteral("listItems"),        QStringLiteral("listCharsChecks"),
        QStringLiteral("listAmmo"),         QStringLiteral("listBulletTexture"),
        QStringLiteral("listEquipmentArea"), QStringLiteral("listWeaponDamageType"),
        QStringLiteral("listInput"),        QStringLiteral("listZoom"),
        QStringLiteral("listEquipment"),    QStringLiteral("listTeams"),
        QStringLiteral("listTexture"),      QStringLiteral("listMembers"),
        QStringLiteral("checkToolTilesFlip"), QStringLiteral("txtLocation"),
        QStringLiteral("txtLocalVariable"), QStringLiteral("txtStaticVariable"),
        QStringLiteral("listEquipmentBody"), QStringLiteral("listFonts"),
        QStringLiteral("lstProjects"),      QStringLiteral("lstMaps"),
        QStringLiteral("listBulletImpactTexture"), QStringLiteral("listCharTexture"),
        QStringLiteral("listUseSound"),     QStringLiteral("txtStat"),
        QStringLiteral("txtUseStat"),       QStringLiteral("txtTargetStat"),
        QStringLiteral("txtEquipment"),     QStringLiteral("txtGraphY"),
        QStringLiteral("mnuResource"),      QStringLiteral("mnuEffect"),
        QStringLiteral("mnuSpelling"),      QStringLiteral("mnuInterface"),
        QStringLiteral("listObjects"),      QStringLiteral("mnuToolsTest"),
        QStringLiteral("mnuToolsTestVariant"), QStringLiteral("mnuActorTemplate"),
        QStringLiteral("checkExit"),        QStringLiteral("mnuImport"),
        QStringLiteral("mnuEditVariables"), QStringLiteral("listTileSets"),
        QStringLiteral("buttonBrowse"),     QStringLiteral("mnuFolder"),
        QStringLiteral("checkBoundary"),    QStringLiteral("buttonROperation"),
    };
    return names.contains(controlName);
}

}  // namespace tk
