// The editor's preferences: the settings file read into the option globals
// with the loader's notices, the installation language, and the options
// dialog's pure rules.

#include "editor/project/editor_options.h"
#include "editor/project/translation.h"

#include "editor/project/editor_paths.h"
#include "editor/script/object_model.h"
#include "engine/base/settings.h"
#include "engine/io/ini.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace tk {

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Colours are kept as signed 32-bit numbers, and a value with full alpha does not fit as it is
// written: 0xFFFFFFFF becomes -1 and 0xFF000000 becomes -16777216.
constexpr int32_t Argb(uint32_t value) { return static_cast<int32_t>(value); }

// A fresh user: HOME, the documents folder and the program's own settings in
// a folder of the test, and an install layout of its own.
class EditorOptions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        ASSERT_TRUE(share_.isValid());
        // Saved before anything is changed, because the environment belongs to the whole process
        // and TearDown has to put it back for the tests that follow.
        oldHome_ = qgetenv("HOME");
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home_.path().toUtf8());
        qunsetenv("XDG_DOCUMENTS_DIR");
        qputenv("XDG_CONFIG_HOME", (home_.path() + QStringLiteral("/.config")).toUtf8());
        // The program's settings find their folder once per process.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home_.path() + QStringLiteral("/.config"));
        SetEditorShareFolder(share_.path());
        // Fixes the default locale, so results do not depend on the language of the machine that
        // runs the tests.
        QLocale::setDefault(QLocale::c());
        // Returns the globals to their state before a first load. The notices depend on it, as
        // clearUndoHistory and loadTranslation turn out differently on the first load than on
        // later ones.
        EditorOptionGlobals::Reset();
        SettingsGlobals::Reset();
    }
    void TearDown() override {
        EditorOptionGlobals::Reset();
        SettingsGlobals::Reset();
        QLocale::setDefault(QLocale::system());
        SetEditorShareFolder({});
        qputenv("HOME", oldHome_);
        qputenv("XDG_CONFIG_HOME", oldConfig_);
        // An empty saved value means that the variable was unset or empty, and then the standard
        // place is .config under HOME.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           oldConfig_.isEmpty() ? QString::fromUtf8(oldHome_) + QStringLiteral("/.config")
                                                : QString::fromUtf8(oldConfig_));
    }

    static void Write(const QString& key, const QString& value) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the key is
        // printed to show which write went wrong.
        ASSERT_TRUE(WriteIniString(EditorSettingsFile(), EditorOptionsSection, key, value)) << key.toStdString();
    }
    static void Write(const char* key, int32_t value) { Write(QString::fromLatin1(key), QString::number(value)); }
    // Writes to the program's own QSettings, not to the editor's settings file. The language found
    // here counts only while that file has no Language key. sync() stores the value at once, so
    // that it is there for whoever reads the settings next.
    static void SetInstallationLocale(const QString& number) {
        QSettings settings(QStringLiteral("Tessark"), QStringLiteral("Tessark"));
        settings.setValue(QStringLiteral("General/Language"), number);
        settings.sync();
    }
    QString Share() const { return share_.path(); }

private:
    // Both folders are deleted when the fixture is destroyed, which is after TearDown has pointed
    // the environment away from them.
    QTemporaryDir home_;
    QTemporaryDir share_;
    QByteArray oldHome_;
    QByteArray oldConfig_;
};

TEST_F(EditorOptions, AFreshUserGetsEveryDefault) {
    ASSERT_FALSE(QFile::exists(EditorSettingsFile()));
    const EditorOptionsNotice notice = LoadEditorOptions();

    const std::vector<int32_t> scheme{Argb(0xFF000000u), Argb(0xFF0000FFu), Argb(0xFFFF0000u),
                                      Argb(0xFFFF00FFu), Argb(0xFF00FF00u), Argb(0xFFFF0000u)};
    EXPECT_EQ(colColors, scheme);
    // The same as 0xFFFFFFFF, opaque white.
    EXPECT_EQ(TextScriptBackColor, -1);
    const std::array<int32_t, ScriptCanvasColorCount> canvas{
        Argb(0xFFFFFFFFu), Argb(0xFFCCCCCCu), Argb(0xFFFFFFFFu), Argb(0xFFCCCCFFu), Argb(0xFF000000u),
        Argb(0xFFFF0000u), Argb(0xFFA0A0A0u), Argb(0xFF333333u), Argb(0xFF6666FFu)};
    EXPECT_EQ(ScriptCanvasColors, canvas);
    EXPECT_EQ(UndoRedoCount, 20);
    EXPECT_FALSE(RightClickDelete);
    EXPECT_TRUE(TestShowControls);
    EXPECT_TRUE(TestSoundEnabled);
    EXPECT_TRUE(ShowWorkspace);
    EXPECT_TRUE(ScriptingIdDifferentName);
    EXPECT_TRUE(StaticObjectNames);
    EXPECT_EQ(GraphicEditorPath, QString());
    EXPECT_EQ(AudioEditorPath, QString());
    EXPECT_EQ(GraphicAction, 1);
    EXPECT_EQ(AudioAction, 0);
    EXPECT_FALSE(ModelImportEnabled) << "model files are offered only when asked for";
    EXPECT_EQ(CurrentLanguage, QStringLiteral("English"));

    EXPECT_FALSE(notice.clearUndoHistory) << "no count was in force";
    EXPECT_FALSE(notice.languageChanged);
    // The first load asks for a translation even when the file name is empty, so a caller has to
    // look at both fields.
    EXPECT_TRUE(notice.loadTranslation);
    EXPECT_EQ(notice.translationFile, QString()) << "English has no translation file";
    EXPECT_FALSE(QFile::exists(EditorSettingsFile())) << "reading writes nothing";
}

// Every colour key gets a number of its own, so two keys swapped in the loader would show up as
// two values in the wrong places. Default values could not reveal that, since some of them are
// equal.
TEST_F(EditorOptions, EveryColourKeyFillsItsOwnGlobal) {
    const auto& scheme = TextSchemeColorKeys();
    for (size_t i = 0; i < scheme.size(); ++i) Write(scheme[i], QString::number(1000 + static_cast<int>(i)));
    Write("Text Scripter Background Color", -2000);
    const auto& canvas = ScriptCanvasColorKeys();
    for (size_t i = 0; i < canvas.size(); ++i) Write(canvas[i], QString::number(-3000 - static_cast<int>(i)));
    Write("Graphic Editor", QStringLiteral("/usr/bin/gimp"));
    Write("Audio Editor", QStringLiteral("/usr/bin/audacity"));
    Write("Graphic Action", 4);
    Write("Audio Action", 3);

    LoadEditorOptions();
    EXPECT_EQ(colColors, (std::vector<int32_t>{1000, 1001, 1002, 1003, 1004, 1005}));
    EXPECT_EQ(TextScriptBackColor, -2000);
    EXPECT_EQ(ScriptCanvasColors,
              (std::array<int32_t, ScriptCanvasColorCount>{-3000, -3001, -3002, -3003, -3004, -3005, -3006, -3007,
                                                           -3008}));
    // The enum values index the key list, and the list has the order of ScriptCanvasColors, as
    // compared above. Moving an entry in one without the others would give a colour to the wrong
    // part of the canvas.
    EXPECT_EQ(canvas[static_cast<size_t>(ScriptCanvasColor::Selector)],
              QStringLiteral("Graphical Scripter Selector Color"));
    EXPECT_EQ(canvas[static_cast<size_t>(ScriptCanvasColor::Background2)],
              QStringLiteral("Graphical Scripter Background Color 2"));
    EXPECT_EQ(GraphicEditorPath, QStringLiteral("/usr/bin/gimp"));
    EXPECT_EQ(AudioEditorPath, QStringLiteral("/usr/bin/audacity"));
    EXPECT_EQ(GraphicAction, 4);
    EXPECT_EQ(AudioAction, 3);
}

TEST_F(EditorOptions, EachSwitchIsReadFromItsOwnKey) {
    struct Case {
        const char* key;
        bool defaultValue;
        // A function and not a plain bool, because the globals change with each load and a copy
        // would keep the value from when the table was built.
        std::function<bool()> value;
    };
    const std::vector<Case> cases{
        {"Map Editor Right Click Delete", false, [] { return RightClickDelete; }},
        {"Test Game Show Controls", true, [] { return TestShowControls; }},
        {"Test Game Enable Sound", true, [] { return TestSoundEnabled; }},
        {"Show Workspace", true, [] { return ShowWorkspace; }},
        {"Scripting ID Different Name", true, [] { return ScriptingIdDifferentName; }},
        {"Static Object Names", true, [] { return StaticObjectNames; }},
        {"Model Import", false, [] { return ModelImportEnabled; }},
    };
    // Flips one switch at a time and then looks at all of them. This catches a key that is read
    // into the wrong global as well as one that is not read at all.
    for (const Case& flipped : cases) {
        // Removes the key written in the previous round, so that every other switch is back at its
        // default.
        QFile::remove(EditorSettingsFile());
        // Any number but 0 is on.
        Write(flipped.key, flipped.defaultValue ? 0 : -7);
        LoadEditorOptions();
        // Both loops run by reference over the same vector, so comparing addresses finds the
        // flipped entry.
        for (const Case& c : cases)
            EXPECT_EQ(c.value(), &c == &flipped ? !c.defaultValue : c.defaultValue)
                << c.key << " with " << flipped.key << " flipped";
    }
}

// The notice compares the stored count with the one in force. The first load has none in force and
// asks for nothing, 35 to 35 is no change, 35 to 36 asks once, and the load after that is quiet
// again.
TEST_F(EditorOptions, AChangedUndoCountAsksForTheHistoryToBeCleared) {
    Write("Undo Redo Count", 35);
    EXPECT_FALSE(LoadEditorOptions().clearUndoHistory) << "the first load";
    EXPECT_EQ(UndoRedoCount, 35);
    EXPECT_FALSE(LoadEditorOptions().clearUndoHistory) << "unchanged";
    Write("Undo Redo Count", 36);
    EXPECT_TRUE(LoadEditorOptions().clearUndoHistory);
    EXPECT_EQ(UndoRedoCount, 36);
    EXPECT_FALSE(LoadEditorOptions().clearUndoHistory);
}

TEST_F(EditorOptions, AnUndoCountOutsideItsRangeIsBroughtIntoIt) {
    // The range is 1 to 100 with both ends included. Values outside move to the nearer end, so 101
    // gives 100 and -4 gives 1.
    const std::vector<std::pair<int32_t, int32_t>> cases{{100, 100}, {101, 100}, {1, 1}, {0, 1}, {-4, 1}};
    for (const auto& [stored, used] : cases) {
        Write("Undo Redo Count", stored);
        LoadEditorOptions();
        EXPECT_EQ(UndoRedoCount, used) << stored;
    }
    // Unreadable text does not bring back the default of 20, which stands in only for a missing
    // key. It counts as 0 and is then raised to the lower limit.
    Write("Undo Redo Count", QStringLiteral("many"));
    LoadEditorOptions();
    EXPECT_EQ(UndoRedoCount, 1) << "text that is no number reads as 0";
}

TEST_F(EditorOptions, TheFirstLoadNamesTheTranslationOfTheInstallationLanguage) {
    // With no Language key in the settings file, the installation's number decides: 1031 maps to
    // "de", and that names Languages/de.txt in the share folder.
    SetInstallationLocale(QStringLiteral("1031"));
    const EditorOptionsNotice notice = LoadEditorOptions();
    EXPECT_EQ(CurrentLanguage, QStringLiteral("de"));
    EXPECT_TRUE(notice.loadTranslation);
    EXPECT_EQ(notice.translationFile, Share() + QStringLiteral("/Languages/de.txt"));
    EXPECT_FALSE(notice.languageChanged);

    // A later change updates CurrentLanguage and reports languageChanged, but it names no file to
    // load. Only the first load does that.
    Write("Language", QStringLiteral("fr"));
    const EditorOptionsNotice later = LoadEditorOptions();
    EXPECT_EQ(CurrentLanguage, QStringLiteral("fr"));
    EXPECT_TRUE(later.languageChanged);
    EXPECT_FALSE(later.loadTranslation) << "the texts shown stay until a restart";
    EXPECT_EQ(later.translationFile, QString());
    EXPECT_FALSE(later.clearUndoHistory);

    // The comparison is with the language of the load before, not with that of the first one, so
    // the change is reported just once.
    const EditorOptionsNotice same = LoadEditorOptions();
    EXPECT_FALSE(same.languageChanged);
    EXPECT_FALSE(same.loadTranslation);
}

TEST_F(EditorOptions, TheStoredLanguageOverridesTheInstallationLanguage) {
    SetInstallationLocale(QStringLiteral("1036"));
    // 1036 alone would give "fr". A stored "English" is a choice of its own and is not taken for a
    // missing key.
    Write("Language", QStringLiteral("English"));
    const EditorOptionsNotice notice = LoadEditorOptions();
    EXPECT_EQ(CurrentLanguage, QStringLiteral("English"));
    EXPECT_TRUE(notice.loadTranslation);
    EXPECT_EQ(notice.translationFile, QString());
}

TEST_F(EditorOptions, ALanguageThatIsNoPlainFileNameLoadsNothing) {
    const QString folder = Share() + QStringLiteral("/Languages/");
    // The language becomes part of a file path, so a name with a slash of either kind, or "..",
    // yields an empty path. A hyphen is accepted, while "English" and the empty name have no file
    // at all.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("de"), folder + QStringLiteral("de.txt")},
        {QStringLiteral("pt-br"), folder + QStringLiteral("pt-br.txt")},
        {QStringLiteral("English"), {}},
        {QString(), {}},
        {QStringLiteral("../x"), {}},
        {QStringLiteral(".."), {}},
        {QStringLiteral("a/b"), {}},
        {QStringLiteral("a\\b"), {}},
        {QStringLiteral("/etc/passwd"), {}},
    };
    for (const auto& [language, file] : cases) EXPECT_EQ(LanguageFilePath(language), file) << language.toStdString();

    Write("Language", QStringLiteral("../x"));
    const EditorOptionsNotice notice = LoadEditorOptions();
    // Such a name is handled like English: the load is still asked for, with an empty file name.
    EXPECT_TRUE(notice.loadTranslation);
    EXPECT_EQ(notice.translationFile, QString());
}

TEST_F(EditorOptions, LocaleNumbersMapToTheirLanguages) {
    // The text has to match exactly. " 1031" with its leading space is not trimmed, and it falls
    // back to English just as the unlisted 1032 does.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"1036", "fr"},      {"1034", "es"},      {"1044", "no"},      {"1046", "br"},
        {"1055", "tr"},      {"1030", "da"},      {"1031", "de"},      {"1033", "English"},
        {"1032", "English"}, {"English", "English"}, {"", "English"}, {" 1031", "English"},
    };
    for (const auto& [number, language] : cases)
        EXPECT_EQ(LanguageOfLocaleNumber(QString::fromLatin1(number)), QString::fromLatin1(language)) << number;

    EXPECT_EQ(InstallationLanguage(), QStringLiteral("English")) << "nothing stored";
    SetInstallationLocale(QStringLiteral("1055"));
    EXPECT_EQ(InstallationLanguage(), QStringLiteral("tr"));
}

TEST_F(EditorOptions, TheUndoSizeBoxRule) {
    // Differs from every other result in the table, so a row that gives 37 can only have kept the
    // size in force.
    const int32_t inForce = 37;
    // Numbers are brought into 1 to 100 and blank text gives 1, while text that is no number keeps
    // the size in force. Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A
    // number beyond the int32_t range counts as no number: 2147483647 becomes 100, but 2147483648
    // keeps 37.
    const std::vector<std::pair<const char*, int32_t>> cases{
        {"250", 100},         {"100", 100},        {"101", 100},        {"1", 1},
        {"0", 1},             {"-5", 1},           {"", 1},             {"   ", 1},
        {" 42 ", 42},         {"abc", inForce},    {"4x", inForce},     {"2.5", 2},
        {"3.5", 4},           {"2147483647", 100}, {"2147483648", inForce}, {"-2147483648", 1},
        {"-2147483649", inForce},
    };
    for (const auto& [text, size] : cases)
        EXPECT_EQ(UndoSizeFromText(QString::fromLatin1(text), inForce), size) << '"' << text << '"';
}

TEST_F(EditorOptions, TheLanguageListOffersEnglishAndEveryLanguageFile) {
    EXPECT_EQ(LanguageChoices(), QStringList{QStringLiteral("English")}) << "no languages folder";
    // A folder whose name ends like a language file, which must not be offered.
    ASSERT_TRUE(QDir(Share()).mkpath(QStringLiteral("Languages/sub.txt")));
    // Created out of order to show that the list is sorted after English. "notes.txt.bak" stays
    // out because only the last extension counts.
    for (const char* name : {"fr.txt", "de.txt", "readme.md", "notes.txt.bak"}) {
        QFile file(Share() + QStringLiteral("/Languages/") + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(LanguageChoices(), (QStringList{QStringLiteral("English"), QStringLiteral("de"), QStringLiteral("fr")}));

    // QDir leaves out hidden files unless asked for them, so this entry shows that the list asks.
    // It sorts before "de" because of its dot.
    QFile hidden(Share() + QStringLiteral("/Languages/.it.txt"));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.close();
    // The extension is matched in any letter case and cut off, and a file without write permission
    // is still listed.
    QFile readOnly(Share() + QStringLiteral("/Languages/es.TXT"));
    ASSERT_TRUE(readOnly.open(QIODevice::WriteOnly));
    readOnly.close();
    ASSERT_TRUE(readOnly.setPermissions(QFileDevice::ReadOwner));
    EXPECT_EQ(LanguageChoices(), (QStringList{QStringLiteral("English"), QStringLiteral(".it"), QStringLiteral("de"),
                                              QStringLiteral("es"), QStringLiteral("fr")}));
}

TEST_F(EditorOptions, TheSoundsListNeverOffersEditingWithAlpha) {
    // Joins text and code into one string, so that a single comparison checks wording, numbers and
    // order.
    const auto texts = [](const std::vector<ActionChoice>& choices) {
        QStringList list;
        for (const ActionChoice& c : choices) list.append(c.text + QLatin1Char('=') + QString::number(c.code));
        return list;
    };
    EXPECT_EQ(texts(GraphicActionChoices()),
              (QStringList{QStringLiteral("Replace=0"), QStringLiteral("Edit=1"), QStringLiteral("Edit (w/ Alpha)=2"),
                           QStringLiteral("Preview=3"), QStringLiteral("Export=4")}));
    // The codes are the same in both lists, so the sounds list has a gap at 2. Position and code
    // differ from there on: Preview has code 3 but sits at index 2, which is why ActionChoiceIndex
    // is needed to turn a stored code into a row.
    EXPECT_EQ(texts(AudioActionChoices()), (QStringList{QStringLiteral("Replace=0"), QStringLiteral("Edit=1"),
                                                        QStringLiteral("Preview=3"), QStringLiteral("Export=4")}));

    // A code that the list does not offer gives -1, even when the other list has it.
    EXPECT_EQ(ActionChoiceIndex(AudioActionChoices(), 2), -1);
    EXPECT_EQ(ActionChoiceIndex(AudioActionChoices(), 3), 2);
    EXPECT_EQ(ActionChoiceIndex(AudioActionChoices(), 0), 0);
    EXPECT_EQ(ActionChoiceIndex(GraphicActionChoices(), 2), 2);
    EXPECT_EQ(ActionChoiceIndex(GraphicActionChoices(), 4), 4);
    EXPECT_EQ(ActionChoiceIndex(GraphicActionChoices(), 5), -1);
    EXPECT_EQ(ActionChoiceIndex(GraphicActionChoices(), -1), -1);
}

TEST_F(EditorOptions, TheKeyTableHoldsEveryFixedKeyOnce) {
    const EditorOptionKey* undo = FindEditorOption(QStringLiteral("undo redo count"));
    ASSERT_NE(undo, nullptr) << "keys are found in any letter case";
    EXPECT_EQ(undo->kind, EditorOptionKind::Number);
    EXPECT_EQ(undo->number, 20);
    const EditorOptionKey* selected = FindEditorOption(QStringLiteral("Graphical Scripter Selected Node Color"));
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->kind, EditorOptionKind::Color);
    EXPECT_EQ(selected->number, Argb(0xFFCCCCFFu));
    // Only letter case is forgiven; a key that is not in the table gives null.
    EXPECT_EQ(FindEditorOption(QStringLiteral("Graphical Scripter Colour")), nullptr);
    for (const char* key : {"Crash", "Runs", "TipClose", "First", "Commented", "Test", "Project Folder",
                            "Quick Event Overrides", "Language"})
        EXPECT_NE(FindEditorOption(QString::fromLatin1(key)), nullptr) << key;

    QStringList seen;
    for (const EditorOptionKey& option : EditorOptionKeys()) {
        // Lookup ignores letter case, so two keys that differ only in case would be the same key
        // to FindEditorOption, and one of them could not be found.
        EXPECT_FALSE(seen.contains(option.key, Qt::CaseInsensitive)) << option.key.toStdString();
        seen.append(option.key);
    }

    EXPECT_EQ(EventClassOptionKey(QStringLiteral("B")), QStringLiteral("Event Class v2 B"));
    // The button letter is compared with its case, unlike the option keys: "A" is on by default
    // and "a" is off.
    for (const auto& [button, on] : std::vector<std::pair<const char*, bool>>{
             {"A", true}, {"B", true}, {"C", true}, {"D", false}, {"a", false}, {"", false}})
        EXPECT_EQ(EventClassOptionDefault(QString::fromLatin1(button)), on) << button;
}

// A small object model in which PNC is the class in force and OriginalPNC the one from the file. A
// node where the two differ, such as 6 and 7, carries an override. No settings are read, so this
// does not need the fixture above.
class QuickEvents : public ::testing::Test {
protected:
    void SetUp() override {
        Add("SYSTEM.Jump", "Jump", "A", "A", "Jump high");      // 1: offered
        Add("SYSTEM.Talk", "Talk", "B", "B", "Talk to");        // 2: not offered
        Add("SYSTEM.Hidden", "Hidden", "E", "E", "Hidden one");  // 3: excluded
        Add("SYSTEM.Plain", "Plain", "", "", "Plain one");       // 4: no class
        Add("SYSTEM.Custom.Boom", "Boom", "A", "A", "Boom");     // 5: a custom event
        Add("SYSTEM.Flip", "Flip", "A", "B", "Flip over");      // 6: offered by an override
        Add("SYSTEM.Dim", "Dim", "B", "A", "Dim lights");       // 7: withdrawn by an override
    }
    // The path is what the overrides list names a node by, and the alias is the text shown for it
    // in the list of choices.
    void Add(const char* path, const char* id, const char* pnc, const char* original, const char* alias) {
        clsObjectModelNode& node = model_.Add(QString::fromLatin1(path), QString::fromLatin1(id),
                                              ObjectModelStyle::Method, {}, 0);
        node.PNC = QString::fromLatin1(pnc);
        node.OriginalPNC = QString::fromLatin1(original);
        node.SetMAlias(QString::fromLatin1(alias));
    }
    colObjectModel model_;
};

TEST_F(QuickEvents, TheListOffersClassedNodesButExcludedAndCustomOnes) {
    const std::vector<QuickEventChoice> choices = QuickEventChoices(model_);
    ASSERT_EQ(choices.size(), 4u);
    // A choice is checked when the class in force is "A". Its position counts from 1 over the
    // whole model, skipped nodes included: "Flip over" is third in the list but has position 6,
    // and that number leads back to its node.
    const std::vector<std::tuple<QString, bool, int32_t>> expected{
        {QStringLiteral("Jump high"), true, 1},
        {QStringLiteral("Talk to"), false, 2},
        {QStringLiteral("Flip over"), true, 6},
        {QStringLiteral("Dim lights"), false, 7},
    };
    for (size_t i = 0; i < choices.size(); ++i) {
        EXPECT_EQ(choices[i].text, std::get<0>(expected[i])) << i;
        EXPECT_EQ(choices[i].checked, std::get<1>(expected[i])) << i;
        EXPECT_EQ(choices[i].position, std::get<2>(expected[i])) << i;
    }
}

TEST_F(QuickEvents, OverridesListTheEntriesThatDifferFromTheFile) {
    std::vector<QuickEventChoice> choices = QuickEventChoices(model_);
    // Flip is checked while the file says "B", and Dim is unchecked while the file says "A", so
    // both are listed. The paths are joined by commas in the order of the model.
    EXPECT_EQ(QuickEventOverrides(model_, choices), QStringLiteral("SYSTEM.Flip,SYSTEM.Dim"))
        << "the overrides in force are kept";

    choices[0].checked = false;  // unchecking an "A" of the file
    EXPECT_EQ(QuickEventOverrides(model_, choices), QStringLiteral("SYSTEM.Jump,SYSTEM.Flip,SYSTEM.Dim"));
    choices[0].checked = true;
    // The comparison is with the file's class and not with the one in force. Undoing both
    // overrides therefore leaves nothing to store, although the nodes themselves still hold the
    // overridden classes.
    choices[2].checked = false;  // back to the file's "B"
    choices[3].checked = true;   // back to the file's "A"
    EXPECT_EQ(QuickEventOverrides(model_, choices), QString());
    // Talk is "B" in the file, so checking it is a difference again, now the only one.
    choices[1].checked = true;
    EXPECT_EQ(QuickEventOverrides(model_, choices), QStringLiteral("SYSTEM.Talk"));

    // Only the choices passed in are looked at. Without any, the result is empty even though the
    // model holds two overrides.
    EXPECT_EQ(QuickEventOverrides(model_, {}), QString());
    // Position 99 lies beyond the seven nodes, and such an entry is left out of the result.
    EXPECT_EQ(QuickEventOverrides(model_, {{QStringLiteral("gone"), true, 99}}), QString());
    colObjectModel empty;
    EXPECT_TRUE(QuickEventChoices(empty).empty());
}

}  // namespace
}  // namespace tk
