#pragma once

// The node editor over commands with a run of choice texts and a message
// text, and a small spelling dictionary (a two-line affix file and a word
// list) in a folder of the test's own, with HOME a new folder so that the
// words the user adds go to a word list of the test's own.

#include "editor/project/spell_checker.h"
#include "node_editor_fixture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tk::test {

// "Question MULTITEXT" and the twenty choices, and what follows them.
inline QString ChoiceArguments(const char* tail = "") {
    QString arguments = QStringLiteral("Question MULTITEXT");
    for (int k = 1; k <= 20; ++k) arguments += QStringLiteral(" Choice_%1 MULTICHOICES").arg(k);
    return arguments + QLatin1String(tail);
}

class NodeTextFixture : public NodeEditorFixture {
protected:
    void SetUp() override {
        NodeEditorFixture::SetUp();
        ASSERT_TRUE(home_.isValid() && dictionary_.isValid());
        oldHome_ = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home_.path()));
        qunsetenv("XDG_DOCUMENTS_DIR");
        SpellingGlobals::Reset();
        ObjectModel->Add(QStringLiteral("SYSTEM._Ask"), QStringLiteral("_Ask"), ObjectModelStyle::Method,
                         ChoiceArguments(), 21);
        ObjectModel->Add(QStringLiteral("SYSTEM._AskThen"), QStringLiteral("_AskThen"), ObjectModelStyle::Method,
                         ChoiceArguments(" After NUMBER"), 22);
        Command("SYSTEM._Tell", "Words MULTITEXT Name TEXT", 2);
        Command("SYSTEM._AskTwo", "Yes MULTICHOICES No MULTICHOICES", 2);
    }
    void TearDown() override {
        SpellingGlobals::Reset();
        qputenv("HOME", oldHome_);
        NodeEditorFixture::TearDown();
    }

    // Opens the dictionary of the words given; suggestions are tried from
    // the lower-case letters.
    void OpenDictionary(const QStringList& words) {
        Write(QStringLiteral("en_US.aff"), "SET UTF-8\nTRY esianrtolcdugmphbyfvkwzxjq'\n");
        Write(QStringLiteral("en_US.dic"), QByteArray::number(words.size()) + '\n' + words.join(u'\n').toUtf8() + '\n');
        ASSERT_TRUE(SpellChecker.Open(SpellingLanguage, {dictionary_.path()}));
    }

    QString DictionaryFolder() const { return dictionary_.path(); }

private:
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(QDir(dictionary_.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir home_;
    QTemporaryDir dictionary_;
    QByteArray oldHome_;
};

}  // namespace tk::test
