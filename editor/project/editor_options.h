#pragma once

// The editor's own preferences in section "Editor" of the editor settings
// file: every key with its kind and default, the option globals the options
// loader fills from the file, the installation language, and the pure rules
// of the options dialog (the undo size, the language and action lists, the
// quick-access event overrides).

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

class colObjectModel;

inline const QString EditorOptionsSection = QStringLiteral("Editor");

enum class EditorOptionKind {
    Color,   // a 32-bit ARGB value written as signed decimal text
    Number,  // a whole number
    OnOff,   // "0" or "1", read as true for any number but 0
    Text,    // a program or folder path, a language, a list of paths
};

struct EditorOptionKey {
    QString key;
    EditorOptionKind kind = EditorOptionKind::Text;
    // The default of a number, colour or on/off key.
    int32_t number = 0;
    // The default of a text key; "Language" and "Project Folder" have
    // defaults of their own (InstallationLanguage, GetProjectsFolder).
    QString text;
};

// Every fixed key of the section, in the order the file's table gives them.
const std::vector<EditorOptionKey>& EditorOptionKeys();
// The key's entry (letter case ignored, as the file compares keys), or null.
const EditorOptionKey* FindEditorOption(const QString& key);

// The script editor's class toolbar keeps a button's pressed state under
// "Event Class v2 " and the button's key: on for "A", "B" and "C".
QString EventClassOptionKey(const QString& buttonKey);
bool EventClassOptionDefault(const QString& buttonKey);

// The script canvas's colours, in the order of their keys in the file.
enum class ScriptCanvasColor : int32_t {
    Background1,
    Background2,
    Node,
    SelectedNode,
    Connection,
    HotConnection,
    ColdConnection,
    Text,
    Selector,
};
inline constexpr int32_t ScriptCanvasColorCount = 9;
// The key of each canvas colour, in enumeration order.
const std::array<QString, ScriptCanvasColorCount>& ScriptCanvasColorKeys();

// The text-script colour scheme's keys, in the scheme's colour numbering
// (normal, keyword, string, symbol, comment, error).
inline constexpr int32_t TextSchemeColorCount = 6;
const std::array<QString, TextSchemeColorCount>& TextSchemeColorKeys();

// The action codes of "Graphic Action" and "Audio Action".
enum class ResourceAction : int32_t { Replace = 0, Edit = 1, EditWithAlpha = 2, Preview = 3, Export = 4 };

// The options in force, filled by LoadEditorOptions. Colours are ARGB. The
// test-play switches live with the engine's settings (TestShowControls,
// TestSoundEnabled), which the loader fills too.
extern std::vector<int32_t> colColors;  // the text-script scheme; empty before the first load
extern int32_t TextScriptBackColor;
extern std::array<int32_t, ScriptCanvasColorCount> ScriptCanvasColors;
// 0 before the first load, then 1 to 100.
extern int32_t UndoRedoCount;
extern bool RightClickDelete;
extern bool ShowWorkspace;
extern bool ScriptingIdDifferentName;
extern bool StaticObjectNames;
extern QString GraphicEditorPath;
extern QString AudioEditorPath;
extern int32_t GraphicAction;
extern int32_t AudioAction;
// "Model Import" (on/off, default off): the Replace dialog of a graphic box
// that takes 3-D models also offers model files. Off, a model file is still
// imported when its name is typed in.
extern bool ModelImportEnabled;
// Empty before the first load; the value of "Language" afterwards.
extern QString CurrentLanguage;

struct EditorOptionGlobals {
    static void Reset();
};

// The language "Language" defaults to: the number stored in the program's
// own settings (organisation and application "Tessark", group "General",
// key "Language", default "English") read as a Windows locale number.
QString InstallationLanguage();
// "1036" fr, "1034" es, "1044" no, "1046" br, "1055" tr, "1030" da,
// "1031" de; anything else "English".
QString LanguageOfLocaleNumber(const QString& localeNumber);

// What the caller tells the designer when the language changed while running
// (an information box).
inline const QString RestartLanguageTitle = QStringLiteral("Restart Program");
inline const QString RestartLanguageMessage =
    QStringLiteral("You will have to restart editor to make language change take effect.");

// What the caller of LoadEditorOptions must do.
struct EditorOptionsNotice {
    // The undo count was in force (above 0) and changed: the map editor's
    // undo history is to be cleared.
    bool clearUndoHistory = false;
    // The language changed while the editor runs: it takes effect after a
    // restart, which the caller tells the designer.
    bool languageChanged = false;
    // The first load: the translation is to be loaded from translationFile
    // (empty: no translation, the built-in texts).
    bool loadTranslation = false;
    QString translationFile;
};

// Reads every option of the editor settings file into the globals above.
// An "Undo Redo Count" outside 1 to 100 is brought into that range.
EditorOptionsNotice LoadEditorOptions();

// The undo size a box's text gives: trimmed, empty gives 1, a number in the
// user's format rounded to a whole number (halves to even) and limited to 1
// to 100; other text, or a number beyond 32 bits, gives the count in force.
int32_t UndoSizeFromText(const QString& text, int32_t inForce);

// "English", then every "*.txt" file of "Languages" in the install layout
// without its last four characters, in name order.
QStringList LanguageChoices();

struct ActionChoice {
    QString text;
    int32_t code = 0;
};
// The graphics list offers the five actions in code order; the sounds list
// all but "Edit (w/ Alpha)".
const std::vector<ActionChoice>& GraphicActionChoices();
const std::vector<ActionChoice>& AudioActionChoices();
// The position of the first choice of that code, or -1.
int32_t ActionChoiceIndex(const std::vector<ActionChoice>& choices, int32_t code);

// An entry of the quick-access list: a node with a class letter, not
// excluded ("E" in the file) and no custom event.
struct QuickEventChoice {
    QString text;          // the node's MAlias
    bool checked = false;  // offered as a quick-access event ("A")
    int32_t position = 0;  // the node's position in the model, from 1
};
std::vector<QuickEventChoice> QuickEventChoices(const colObjectModel& model);
// "Quick Event Overrides" for the entries as the designer left them: the
// paths, joined by ",", of the nodes whose checked state differs from the
// file's "A". Positions the model does not hold are skipped.
QString QuickEventOverrides(const colObjectModel& model, const std::vector<QuickEventChoice>& choices);

}  // namespace tk
