/*
 * Keeps the editor's options in globals and fills them from the settings file. LoadEditorOptions
 * takes one snapshot of the file in an OptionReader and hands it to a reader for each group;
 * numbers missing from the file take their default from the table in Keys. The notice it returns
 * tells the caller what follows from the load: clearing the undo history, loading a translation,
 * or a changed language. The remaining functions supply the choices and conversions for editing
 * options, including the quick events.
 */
#include "editor/project/editor_options.h"

#include "editor/project/translation.h"

#include "editor/project/editor_paths.h"
#include "editor/script/object_model.h"
#include "engine/base/globals_group.h"
#include "engine/base/settings.h"
#include "engine/io/ini.h"

#include <QDir>
#include <QLocale>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace tk {

// Each row is a name and its value before the first load, used for both definition and reset.
// These are not the defaults of the settings, which stand in Keys. An UndoRedoCount of 0 and an
// empty CurrentLanguage mean "not loaded yet" to ReadUndoCount and ReadLanguage, so they must stay
// outside the loaded values.
#define TK_EDITOR_OPTIONS(X)          \
    X(colColors, )                    \
    X(TextScriptBackColor, 0)         \
    X(ScriptCanvasColors, )           \
    X(UndoRedoCount, 0)               \
    X(RightClickDelete, false)        \
    X(ShowWorkspace, false)           \
    X(ScriptingIdDifferentName, false) \
    X(StaticObjectNames, false)       \
    X(GraphicEditorPath, )            \
    X(AudioEditorPath, )              \
    X(GraphicAction, 1)               \
    X(AudioAction, 0)                 \
    X(ModelImportEnabled, false)      \
    X(CurrentLanguage, )

TK_EDITOR_OPTIONS(TK_DEFINE_GLOBAL)

void EditorOptionGlobals::Reset() { TK_EDITOR_OPTIONS(TK_RESET_GLOBAL) }

namespace {

// Both the value from the file and the one typed by the user are held to these bounds.
constexpr int32_t UndoMinimum = 1;
constexpr int32_t UndoMaximum = 100;

// Opaque colours do not fit a positive int32_t, so the same bits are kept as a negative number:
// 0xFFFFFFFF becomes -1 and 0xFF000000 becomes -16777216.
constexpr int32_t Argb(uint32_t value) { return static_cast<int32_t>(value); }

EditorOptionKey Color(const char* key, uint32_t argb) {
    return {QString::fromLatin1(key), EditorOptionKind::Color, Argb(argb), {}};
}
EditorOptionKey OnOff(const char* key, bool on) {
    return {QString::fromLatin1(key), EditorOptionKind::OnOff, on ? 1 : 0, {}};
}
EditorOptionKey Number(const char* key, int32_t value) {
    return {QString::fromLatin1(key), EditorOptionKind::Number, value, {}};
}
EditorOptionKey Text(const char* key) { return {QString::fromLatin1(key), EditorOptionKind::Text, 0, {}}; }

// Built on first use and never changed afterwards, so the pointers FindEditorOption gives out stay
// valid.
const std::vector<EditorOptionKey>& Keys() {
    static const std::vector<EditorOptionKey> keys{
        Color("Text Scripter Normal Text Color", 0xFF000000u),
        Color("Text Scripter Keyword Text Color", 0xFF0000FFu),
        Color("Text Scripter String Text Color", 0xFFFF0000u),
        Color("Text Scripter Symbol Text Color", 0xFFFF00FFu),
        Color("Text Scripter Comment Text Color", 0xFF00FF00u),
        Color("Text Scripter Error Text Color", 0xFFFF0000u),
        Color("Text Scripter Background Color", 0xFFFFFFFFu),
        Color("Graphical Scripter Background Color 1", 0xFFFFFFFFu),
        Color("Graphical Scripter Background Color 2", 0xFFCCCCCCu),
        Color("Graphical Scripter Node Color", 0xFFFFFFFFu),
        Color("Graphical Scripter Selected Node Color", 0xFFCCCCFFu),
        Color("Graphical Scripter Connection Color", 0xFF000000u),
        Color("Graphical Scripter Hot Connection Color", 0xFFFF0000u),
        Color("Graphical Scripter Cold Connection Color", 0xFFA0A0A0u),
        Color("Graphical Scripter Text Color", 0xFF333333u),
        Color("Graphical Scripter Selector Color", 0xFF6666FFu),
        Number("Undo Redo Count", 20),
        OnOff("Map Editor Right Click Delete", false),
        OnOff("Test Game Show Controls", true),
        OnOff("Test Game Enable Sound", true),
        OnOff("Show Workspace", true),
        OnOff("Scripting ID Different Name", true),
        OnOff("Static Object Names", true),
        Text("Graphic Editor"),
        Text("Audio Editor"),
        Number("Graphic Action", static_cast<int32_t>(ResourceAction::Edit)),
        Number("Audio Action", static_cast<int32_t>(ResourceAction::Replace)),
        OnOff("Model Import", false),
        Text("Language"),
        Text("Quick Event Overrides"),
        Text("Project Folder"),
        Text("Crash"),
        Text("Test"),
        Number("Runs", 0),
        OnOff("TipClose", false),
        OnOff("First", false),
        OnOff("Commented", false),
    };
    return keys;
}

// One snapshot of the settings file, so all options of a load come from the same state of it.
class OptionReader {
public:
    // A file that cannot be loaded becomes an empty document, and every option then reads as its
    // default.
    OptionReader() : file_(IniDocument::Load(EditorSettingsFile()).value_or(IniDocument())) {}

    int32_t Number(const QString& key) const {
        // The default comes from the table, not from the caller. A key without a row there
        // defaults to 0, so a new number, colour or switch needs its row in Keys.
        const EditorOptionKey* option = FindEditorOption(key);
        return file_.ReadInteger(EditorOptionsSection, key, option ? option->number : 0);
    }
    int32_t Number(const char* key) const { return Number(QString::fromLatin1(key)); }
    // Any number but 0 counts as on, -1 included.
    bool OnOff(const char* key) const { return Number(key) != 0; }
    QString Text(const char* key, const QString& defaultText) const {
        return file_.ReadString(EditorOptionsSection, QString::fromLatin1(key), defaultText);
    }

private:
    IniDocument file_;
};

// The whole number nearest (halves to even), or none beyond 32 bits.
std::optional<int32_t> RoundedWhole(double number) {
    // 2.5 gives 2 and 3.5 gives 4.
    const double whole = std::nearbyint(number);  // the default rounding: halves to even
    // The range is checked while the value is still a double, because casting one that does not
    // fit is undefined. Both 32-bit limits are exact as doubles.
    if (whole < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
        whole > static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(whole);
}

void ReadColors(const OptionReader& reader) {
    // Cleared first so that a second load replaces the colours instead of appending to them. They
    // follow the order of TextSchemeColorKeys.
    colColors.clear();
    for (const QString& key : TextSchemeColorKeys()) colColors.push_back(reader.Number(key));
    TextScriptBackColor = reader.Number("Text Scripter Background Color");
    for (int32_t i = 0; i < ScriptCanvasColorCount; ++i)
        ScriptCanvasColors[static_cast<size_t>(i)] = reader.Number(ScriptCanvasColorKeys()[static_cast<size_t>(i)]);
}

bool ReadUndoCount(const OptionReader& reader) {
    const int32_t before = UndoRedoCount;
    UndoRedoCount = std::clamp(reader.Number("Undo Redo Count"), UndoMinimum, UndoMaximum);
    // The first load finds 0 and reports no change. Later, going from 20 to 50 reports one; a file
    // value of 500 with 100 in force does not, as the comparison uses the clamped number.
    return before > 0 && UndoRedoCount != before;
}

void ReadSwitches(const OptionReader& reader) {
    RightClickDelete = reader.OnOff("Map Editor Right Click Delete");
    // This switch and the next are not in the list at the top, so EditorOptionGlobals::Reset
    // leaves them alone.
    TestShowControls = reader.OnOff("Test Game Show Controls");
    TestSoundEnabled = reader.OnOff("Test Game Enable Sound");
    ShowWorkspace = reader.OnOff("Show Workspace");
    ScriptingIdDifferentName = reader.OnOff("Scripting ID Different Name");
    StaticObjectNames = reader.OnOff("Static Object Names");
    GraphicEditorPath = reader.Text("Graphic Editor", {});
    AudioEditorPath = reader.Text("Audio Editor", {});
    // The actions are codes, not positions in a list; ActionChoiceIndex converts them.
    GraphicAction = reader.Number("Graphic Action");
    AudioAction = reader.Number("Audio Action");
    ModelImportEnabled = reader.OnOff("Model Import");
}

void ReadLanguage(const OptionReader& reader, EditorOptionsNotice& notice) {
    const QString before = CurrentLanguage;
    CurrentLanguage = reader.Text("Language", InstallationLanguage());
    // An empty language before the read marks the first load, which asks for the translation file.
    // A later load only reports that the language differs and names no file.
    if (before.isEmpty()) {
        notice.loadTranslation = true;
        notice.translationFile = LanguageFilePath(CurrentLanguage);
    } else if (CurrentLanguage != before) {
        notice.languageChanged = true;
    }
}

}  // namespace

const std::vector<EditorOptionKey>& EditorOptionKeys() { return Keys(); }

const EditorOptionKey* FindEditorOption(const QString& key) {
    const auto& keys = Keys();
    const auto found = std::find_if(keys.begin(), keys.end(), [&key](const EditorOptionKey& option) {
        // Case is ignored, so "runs" finds "Runs".
        return option.key.compare(key, Qt::CaseInsensitive) == 0;
    });
    return found == keys.end() ? nullptr : &*found;
}

QString EventClassOptionKey(const QString& buttonKey) { return QStringLiteral("Event Class v2 ") + buttonKey; }

// The three named classes start on; every other button starts off.
bool EventClassOptionDefault(const QString& buttonKey) {
    return buttonKey == ClassBasic || buttonKey == ClassIntermediate || buttonKey == ClassAdvanced;
}

// The position of a key here is the index of its colour in ScriptCanvasColors, so the order
// matters. Each text must also match its row in Keys, or the colour would default to 0.
const std::array<QString, ScriptCanvasColorCount>& ScriptCanvasColorKeys() {
    static const std::array<QString, ScriptCanvasColorCount> keys{
        QStringLiteral("Graphical Scripter Background Color 1"),
        QStringLiteral("Graphical Scripter Background Color 2"),
        QStringLiteral("Graphical Scripter Node Color"),
        QStringLiteral("Graphical Scripter Selected Node Color"),
        QStringLiteral("Graphical Scripter Connection Color"),
        QStringLiteral("Graphical Scripter Hot Connection Color"),
        QStringLiteral("Graphical Scripter Cold Connection Color"),
        QStringLiteral("Graphical Scripter Text Color"),
        QStringLiteral("Graphical Scripter Selector Color"),
    };
    return keys;
}

// The order here becomes the order of colColors.
const std::array<QString, TextSchemeColorCount>& TextSchemeColorKeys() {
    static const std::array<QString, TextSchemeColorCount> keys{
        QStringLiteral("Text Scripter Normal Text Color"),  QStringLiteral("Text Scripter Keyword Text Color"),
        QStringLiteral("Text Scripter String Text Color"),  QStringLiteral("Text Scripter Symbol Text Color"),
        QStringLiteral("Text Scripter Comment Text Color"), QStringLiteral("Text Scripter Error Text Color"),
    };
    return keys;
}

QString InstallationLanguage() {
    QSettings settings(QStringLiteral("Tessark"), QStringLiteral("Tessark"));
    settings.beginGroup(QStringLiteral("General"));
    // The fallback "English" is not one of the known numbers, so it comes out as "English" again.
    return LanguageOfLocaleNumber(settings.value(QStringLiteral("Language"), QStringLiteral("English")).toString());
}

QString LanguageOfLocaleNumber(const QString& localeNumber) {
    static const std::array<std::pair<const char*, const char*>, 7> languages{{
        {"1036", "fr"},
        {"1034", "es"},
        {"1044", "no"},
        {"1046", "br"},
        {"1055", "tr"},
        {"1030", "da"},
        {"1031", "de"},
    }};
    // Compared as text: "1036" gives "fr", and a number not listed gives "English".
    for (const auto& [number, language] : languages)
        if (localeNumber == QLatin1String(number)) return QString::fromLatin1(language);
    return QStringLiteral("English");
}

EditorOptionsNotice LoadEditorOptions() {
    const OptionReader reader;
    EditorOptionsNotice notice;
    ReadColors(reader);
    notice.clearUndoHistory = ReadUndoCount(reader);
    ReadSwitches(reader);
    ReadLanguage(reader, notice);
    return notice;
}

// Blank text means the minimum, while text that is no usable number keeps the size in force. "250"
// gives 100 and "0" gives 1, but "abc", or a number beyond 32 bits, gives back inForce rather than
// a bound.
int32_t UndoSizeFromText(const QString& text, int32_t inForce) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return UndoMinimum;
    bool ok = false;
    // Read by the default locale, so the decimal sign is the user's own.
    const double number = QLocale().toDouble(trimmed, &ok);
    // Infinity and not-a-number can parse successfully, hence the second test.
    if (!ok || !std::isfinite(number)) return inForce;
    const std::optional<int32_t> whole = RoundedWhole(number);
    if (!whole) return inForce;
    return std::clamp(*whole, UndoMinimum, UndoMaximum);
}

QStringList LanguageChoices() {
    QStringList choices{QStringLiteral("English")};
    QDir folder(EditorShareFolder() + QStringLiteral("/Languages"));
    const QStringList files = folder.entryList({QStringLiteral("*.txt")},
                                               QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // Cuts the four characters of ".txt": "fr.txt" is offered as "fr", the form that
    // LanguageFilePath receives from the option.
    for (const QString& file : files) choices.append(file.left(file.size() - 4));
    return choices;
}

const std::vector<ActionChoice>& GraphicActionChoices() {
    static const std::vector<ActionChoice> choices{
        {QStringLiteral("Replace"), 0}, {QStringLiteral("Edit"), 1},   {QStringLiteral("Edit (w/ Alpha)"), 2},
        {QStringLiteral("Preview"), 3}, {QStringLiteral("Export"), 4},
    };
    return choices;
}

// Code 2 has no row here, so codes and positions part company: "Preview" has code 3 but stands at
// index 2.
const std::vector<ActionChoice>& AudioActionChoices() {
    static const std::vector<ActionChoice> choices{
        {QStringLiteral("Replace"), 0},
        {QStringLiteral("Edit"), 1},
        {QStringLiteral("Preview"), 3},
        {QStringLiteral("Export"), 4},
    };
    return choices;
}

// With the audio choices, code 3 gives index 2 and code 2 gives -1.
int32_t ActionChoiceIndex(const std::vector<ActionChoice>& choices, int32_t code) {
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].code == code) return static_cast<int32_t>(i);
    return -1;
}

std::vector<QuickEventChoice> QuickEventChoices(const colObjectModel& model) {
    std::vector<QuickEventChoice> choices;
    // Positions in the model count from 1. Each choice keeps its own, because skipped nodes make
    // the list's index differ from it.
    for (int32_t position = 1; position <= model.count(); ++position) {
        const clsObjectModelNode& node = *model.Item(position);
        // Nodes without a class, custom events and nodes whose original class is never offered are
        // left out. The last test uses the original class, so a changed current class does not
        // bring such a node in.
        if (node.PNC.isEmpty() || node.OriginalPNC == ClassNeverOffered ||
            node.Path.startsWith(CustomEventPrefix))
            continue;
        // The tick shows the current class, while QuickEventOverrides compares with the original
        // one.
        choices.push_back({node.MAlias(), node.PNC == ClassBasic, position});
    }
    return choices;
}

// Lists only the nodes whose tick differs from their original class, as paths joined by commas. A
// path therefore means "the opposite of the original": off for a node that was ClassBasic, on for
// any other. With nothing changed the result is empty.
QString QuickEventOverrides(const colObjectModel& model, const std::vector<QuickEventChoice>& choices) {
    QStringList paths;
    for (const QuickEventChoice& choice : choices) {
        const clsObjectModelNode* node = model.Item(choice.position);
        // A choice whose position no longer finds a node is skipped.
        if (!node) continue;
        if (choice.checked != (node->OriginalPNC == ClassBasic)) paths.append(node->Path);
    }
    return paths.join(QLatin1Char(','));
}

}  // namespace tk
