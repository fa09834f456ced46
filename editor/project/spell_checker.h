#pragma once

// The editor's spelling dictionary: Hunspell with a language's affix and
// word files, and the words the user added. Opening only finds the files;
// the dictionary is read at its first use, which keeps a large dictionary
// off the editor's start. Those are kept in a word file
// in the user folder; the install layout may carry a word file too, which
// is read but never written.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>

class Hunspell;

namespace tk {

// The one language the editor checks.
inline const QString SpellingLanguage = QStringLiteral("en_US");

class SpellingDictionary {
public:
    SpellingDictionary();
    ~SpellingDictionary();
    SpellingDictionary(const SpellingDictionary&) = delete;
    SpellingDictionary& operator=(const SpellingDictionary&) = delete;

    // Opens "<language>.aff" and "<language>.dic" from the first folder that
    // holds both (a dictionary open already is released first); false when
    // none does, and then no dictionary is open.
    bool Open(const QString& language, const QStringList& folders);
    bool IsOpen() const { return !affixFile_.isEmpty(); }
    // The dictionary's files have been read (at the first word looked up or
    // added).
    bool IsLoaded() const { return hunspell_ != nullptr; }
    // The folder the dictionary came from; empty when none is open.
    const QString& Folder() const { return folder_; }

    // Adds each line of a word file, in file order, the last one also
    // without a line break; empty lines add nothing. Answers the number of
    // words added: 0 for a missing file or with no dictionary open.
    int32_t AddWordFile(const QString& path);
    // False with no dictionary open.
    bool IsKnown(const QString& word) const;
    // The dictionary's suggestions for a word, best first, each whole
    // however long; none with no dictionary open.
    QStringList Suggestions(const QString& word) const;
    // Known from now on, and appended to the user's word file of the open
    // language (its folder made when missing, the file replaced whole). False
    // for an empty word or one holding a line break, with no dictionary open,
    // or when the file could not be written (the word is known for this run
    // all the same).
    bool AddWord(const QString& word);
    void Release();

private:
    std::string Encode(const QString& word) const;
    QString Decode(const std::string& word) const;
    // The dictionary read, with the words added before; null when none is open.
    Hunspell* Loaded() const;

    mutable std::unique_ptr<Hunspell> hunspell_;
    mutable QStringList pendingWords_;
    QString affixFile_, wordsFile_;
    QString language_;
    QString folder_;
};

// The editor's dictionary: open from start-up (when a dictionary was found)
// to shut-down.
extern SpellingDictionary SpellChecker;
// Where the system's dictionaries are, after the install layout's.
extern QString SystemDictionaryFolder;

// The install layout's "Dictionary", then SystemDictionaryFolder.
QStringList DictionaryFolders();
// The language's word file in the install layout and the user's own.
QString InstalledWordFile(const QString& language);
QString UserWordFile(const QString& language);

// SpellChecker opened for SpellingLanguage from DictionaryFolders(), then
// the installed and the user's word files added; false when no dictionary
// could be opened (then no word file is read).
bool OpenSpellChecker();

struct SpellingGlobals {
    // The dictionary released, the system folder put back.
    static void Reset();
};

}  // namespace tk
