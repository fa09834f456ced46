/*
 * Wraps Hunspell so that opening a dictionary only records its file paths, and the costly read
 * waits for the first lookup or added word. Until then, words from word files wait in
 * pendingWords_; Loaded builds the dictionary and feeds them in. A non-empty affixFile_ is what
 * marks the dictionary as open, while hunspell_ tells whether it has been read. OpenSpellChecker
 * has to open first and add word files afterwards, because AddWordFile does nothing without an
 * open dictionary.
 */
#include "editor/project/spell_checker.h"

#include "editor/project/editor_paths.h"
#include "engine/base/globals_group.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>

#include <hunspell/hunspell.hxx>

namespace tk {

// The definition and Reset both expand this list, so the default folder is written in one place.
#define TK_SPELLING_GLOBALS(X) X(SystemDictionaryFolder, QStringLiteral("/usr/share/hunspell"))

SpellingDictionary SpellChecker;
TK_SPELLING_GLOBALS(TK_DEFINE_GLOBAL)

void SpellingGlobals::Reset() {
    SpellChecker.Release();
    TK_SPELLING_GLOBALS(TK_RESET_GLOBAL)
}

namespace {

QString DictionaryFile(const QString& folder, const QString& language, const char* extension) {
    return QDir(folder).filePath(language + QLatin1String(extension));
}

bool IsReadableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

}  // namespace

SpellingDictionary::SpellingDictionary() = default;
// Defaulted here rather than in the header, where Hunspell is only declared: unique_ptr needs the
// complete type to delete it.
SpellingDictionary::~SpellingDictionary() = default;

// The order of the folders is their priority. A folder with only one of the two files is passed
// over, so the affix and word files always come from the same place.
bool SpellingDictionary::Open(const QString& language, const QStringList& folders) {
    Release();
    for (const QString& folder : folders) {
        if (folder.isEmpty()) continue;
        const QString affix = DictionaryFile(folder, language, ".aff");
        const QString words = DictionaryFile(folder, language, ".dic");
        if (!IsReadableFile(affix) || !IsReadableFile(words)) continue;
        affixFile_ = affix;
        wordsFile_ = words;
        language_ = language;
        folder_ = folder;
        return true;
    }
    return false;
}

// Const lookups come through here, which is why hunspell_ and pendingWords_ are mutable. Each
// caller must allow for null or check IsOpen first.
Hunspell* SpellingDictionary::Loaded() const {
    if (hunspell_ || affixFile_.isEmpty()) return hunspell_.get();
    hunspell_ = std::make_unique<Hunspell>(QFile::encodeName(affixFile_).constData(),
                                           QFile::encodeName(wordsFile_).constData());
    // The words wait as QString because Encode asks the loaded dictionary for its encoding. The
    // exchange empties the list, so no word is fed in twice.
    for (const QString& word : std::exchange(pendingWords_, {})) hunspell_->add(Encode(word));
    return hunspell_.get();
}

// Needs hunspell_ to be set; call it only after Loaded has returned a dictionary.
std::string SpellingDictionary::Encode(const QString& word) const {
    // Hunspell takes words in the dictionary's own encoding: UTF-8 for every
    // dictionary Debian ships, else a single-byte set.
    if (hunspell_->get_dict_encoding() == "UTF-8") return word.toStdString();
    return word.toLatin1().toStdString();
}

QString SpellingDictionary::Decode(const std::string& word) const {
    if (hunspell_->get_dict_encoding() == "UTF-8") return QString::fromStdString(word);
    return QString::fromLatin1(word.data(), qsizetype(word.size()));
}

int32_t SpellingDictionary::AddWordFile(const QString& path) {
    if (!IsOpen()) return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QString text = QString::fromUtf8(file.readAll());
    int32_t added = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // Also drops the empty piece that split leaves after a final line break: "alpha\r\nbeta\n"
        // adds two words, not three.
        if (line.isEmpty()) continue;
        if (hunspell_)
            hunspell_->add(Encode(line));
        else
            pendingWords_.push_back(line);
        ++added;
    }
    return added;
}

bool SpellingDictionary::IsKnown(const QString& word) const {
    Hunspell* hunspell = Loaded();
    return hunspell != nullptr && hunspell->spell(Encode(word));
}

QStringList SpellingDictionary::Suggestions(const QString& word) const {
    Hunspell* hunspell = Loaded();
    if (hunspell == nullptr) return {};
    QStringList suggestions;
    for (const std::string& suggestion : hunspell->suggest(Encode(word))) suggestions << Decode(suggestion);
    return suggestions;
}

bool SpellingDictionary::AddWord(const QString& word) {
    // The word file holds one word per line, so a word with a line break would come back as two.
    if (!IsOpen() || word.isEmpty() || word.contains(QLatin1Char('\n')) || word.contains(QLatin1Char('\r')))
        return false;
    Loaded()->add(Encode(word));
    const QString path = UserWordFile(language_);
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    QByteArray bytes;
    if (QFile old(path); old.exists()) {
        // Giving up here protects the user's list: going on would replace the file with the new
        // word alone.
        if (!old.open(QIODevice::ReadOnly)) return false;
        bytes = old.readAll();
        // A last line without a break would otherwise run into the new word: "alpha" and then
        // "beta" must become two lines, not "alphabeta".
        if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes.append('\n');
    }
    bytes.append(word.toUtf8()).append('\n');
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void SpellingDictionary::Release() {
    hunspell_.reset();
    // Dropped with the dictionary, so words waiting for one language do not reach the next one
    // opened.
    pendingWords_.clear();
    affixFile_.clear();
    wordsFile_.clear();
    language_.clear();
    folder_.clear();
}

QStringList DictionaryFolders() {
    return {QDir(EditorShareFolder()).filePath(QStringLiteral("Dictionary")), SystemDictionaryFolder};
}

QString InstalledWordFile(const QString& language) {
    return DictionaryFile(QDir(EditorShareFolder()).filePath(QStringLiteral("Dictionary")), language, ".qdc");
}

QString UserWordFile(const QString& language) {
    return DictionaryFile(QDir(GetUserFolder()).filePath(QStringLiteral("Dictionary")), language, ".qdc");
}

bool OpenSpellChecker() {
    if (!SpellChecker.Open(SpellingLanguage, DictionaryFolders())) return false;
    // The counts are ignored because a missing word file is no failure; the checker is open either
    // way.
    SpellChecker.AddWordFile(InstalledWordFile(SpellingLanguage));
    SpellChecker.AddWordFile(UserWordFile(SpellingLanguage));
    return true;
}

}  // namespace tk
