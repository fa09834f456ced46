/*
 * Builds the options dialog, fills its controls from the option globals and writes the choices
 * back to the settings file. The tables at the top tie a control's array index to its settings
 * key, and the key travels with the control as a property, so saving needs no second mapping.
 * Edits live only in the controls until OK, which collects key and value pairs, writes them in one
 * call and then has the loader hook read the file again. "Default" deletes the file and reloads in
 * the same way. Quick-access events take part only while a project is open and an object model
 * exists.
 */
#include "editor/shell/frm_options.h"

#include "editor/shell/translate_form.h"

#include "editor/project/colors.h"
#include "editor/project/editor_options.h"
#include "editor/project/editor_paths.h"
#include "editor/script/object_model.h"
#include "editor/shell/system_colors.h"
#include "engine/base/settings.h"
#include "engine/io/ini.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace tk {

namespace {

// Names of the Qt dynamic properties set on the controls. Confirm reads the tag back as the
// settings key, so a control that is saved must have been given one.
const char* const TagProperty = "Tag";
const char* const IndexProperty = ControlIndexProperty;

// The caption shown beside a colour button and the settings key its colour is stored under.
struct ColorControl {
    const char* caption;
    const char* key;
};
// The position here is the index in buttonColor, and the two tables below depend on it as well, so
// an entry cannot be moved on its own. The order on screen is separate: BuildCanvasGroup has its
// own list for that.
const std::array<ColorControl, 14> ColorControls{{
    {"Normal Text Color:", "Text Scripter Normal Text Color"},
    {"Keyword Text Color:", "Text Scripter Keyword Text Color"},
    {"Comment Text Color:", "Text Scripter Comment Text Color"},
    {"Error Text Color:", "Text Scripter Error Text Color"},
    {"Background Color:", "Text Scripter Background Color"},
    {"Background Color 1:", "Graphical Scripter Background Color 1"},
    {"Node Color:", "Graphical Scripter Node Color"},
    {"Selected Node Color:", "Graphical Scripter Selected Node Color"},
    {"Connection Color:", "Graphical Scripter Connection Color"},
    {"Hot Connection Color:", "Graphical Scripter Hot Connection Color"},
    {"Text Color:", "Graphical Scripter Text Color"},
    {"Selector Color:", "Graphical Scripter Selector Color"},
    {"Background Color 2:", "Graphical Scripter Background Color 2"},
    {"Cold Connection Color:", "Graphical Scripter Cold Connection Color"},
}};
// The text scheme's colours of buttons 0 to 3, and the canvas colours of
// buttons 5 to 13.
constexpr std::array<size_t, 4> SchemeOfButton{0, 1, 4, 5};
// Indexed by button number minus 5. Button 12, for example, takes entry 7, Background2, which
// agrees with the caption "Background Color 2:" at position 12 above.
constexpr std::array<ScriptCanvasColor, 9> CanvasOfButton{
    ScriptCanvasColor::Background1,    ScriptCanvasColor::Node,  ScriptCanvasColor::SelectedNode,
    ScriptCanvasColor::Connection,     ScriptCanvasColor::HotConnection, ScriptCanvasColor::Text,
    ScriptCanvasColor::Selector,       ScriptCanvasColor::Background2,   ScriptCanvasColor::ColdConnection,
};

// A check box with its settings key and the global it shows. The pointer is only read here; the
// global changes when the options are loaded again after saving.
struct CheckControl {
    const char* caption;
    const char* key;
    bool* value;
};
// The position is the index in checkOption. The group builders pick boxes by that number, so a new
// order here would move captions into other groups.
const std::array<CheckControl, 6> CheckControls{{
    {"Right-click delete instead of brush capture.", "Map Editor Right Click Delete", &RightClickDelete},
    {"Load sounds and music.", "Test Game Enable Sound", &TestSoundEnabled},
    {"Show controls at the beginning.", "Test Game Show Controls", &TestShowControls},
    {"Display workspace.", "Show Workspace", &ShowWorkspace},
    {"Display Scripting ID if different from Display Name in object listings.", "Scripting ID Different Name",
     &ScriptingIdDifferentName},
    {"Prevent auto naming scripting ID for objects initially placed.", "Static Object Names", &StaticObjectNames},
}};

// Keys by position in txtboxOption and listOption. Entry 0 of the text boxes is the undo size, the
// only one that is validated as a number.
const std::array<const char*, 3> TextBoxKeys{"Undo Redo Count", "Graphic Editor", "Audio Editor"};
const std::array<const char*, 2> ActionListKeys{"Graphic Action", "Audio Action"};

QString Latin(const char* text) { return QString::fromLatin1(text); }

// The ARGB colour in force for a colour button; the key's default before
// the options were first loaded.
int32_t ColorInForce(size_t button) {
    // With too few scheme colours loaded, the lookups below have nothing to read, so the default
    // comes from the option table. The result is used without a null check, so every key in
    // ColorControls must be a known editor option.
    if (colColors.size() < static_cast<size_t>(TextSchemeColorCount))
        return FindEditorOption(Latin(ColorControls[button].key))->number;
    // Buttons 0 to 3 go through the scheme table: button 2, comment text, reads colColors[4].
    // Button 4 has a global of its own, and from 5 on the canvas table applies, so button 5 reads
    // its entry 0.
    if (button < SchemeOfButton.size()) return colColors[SchemeOfButton[button]];
    if (button == 4) return TextScriptBackColor;
    return ScriptCanvasColors[static_cast<size_t>(CanvasOfButton[button - 5])];
}

// Gives a control its array name, its index and, when a key is passed, its settings key. It
// returns the control so that creating, tagging and storing fit in one expression. The browse
// buttons pass a null key because they hold no option.
template <typename Control>
Control* Member(Control* control, const char* name, size_t index, const char* key) {
    control->setObjectName(Latin(name));
    control->setProperty(IndexProperty, static_cast<int>(index));
    if (key) control->setProperty(TagProperty, Latin(key));
    return control;
}

// Plain text is forced so that QLabel never takes a caption for rich text.
QLabel* Caption(const QString& name, const char* text, QWidget* owner) {
    auto* label = new QLabel(Latin(text), owner);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString Tag(const QObject* control) { return control->property(TagProperty).toString(); }

// The code is kept as item data beside the visible text, so selecting and saving go by code and do
// not depend on how the text reads.
void FillActions(QComboBox* list, const std::vector<ActionChoice>& choices) {
    for (const ActionChoice& choice : choices) list->addItem(choice.text, choice.code);
}

// The selection is cleared first, so a text that matches no entry leaves the list at -1. Confirm
// skips a list in that state. The comparison is exact, including letter case.
void SelectText(QComboBox* list, const QString& text) {
    list->setCurrentIndex(-1);
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i) == text) {
            list->setCurrentIndex(i);
            return;
        }
    }
}

// findData answers -1 for an unknown code, which clears the selection just as SelectText does.
void SelectCode(QComboBox* list, int32_t code) { list->setCurrentIndex(list->findData(code)); }

}  // namespace

// Controls must exist before they are filled, and lists must be filled before ShowOptions can
// select in them. The quick-access list comes last and stays empty without a project.
frmOptions::frmOptions(OptionsDialogHooks hooks, QWidget* owner)
    : QDialog(owner), hooks_(std::move(hooks)), commonDialog_(std::make_unique<clsCommonDialog>()) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);
    BuildControls();
    FillActions(listOption[0], GraphicActionChoices());
    FillActions(listOption[1], AudioActionChoices());
    // The action lists are already filled when the translation hook runs, while language names,
    // option values and quick-access events are added after it.
    if (hooks_.translateForm) hooks_.translateForm(this);
    listText->addItems(LanguageChoices());
    ShowOptions();
    if (ProjectOpen()) FillQuickEvents();
}

frmOptions::~frmOptions() = default;

// Creates all option controls first and only then the groups, because the group builders place
// members that must already be set. The controls start as children of the dialog; adding them to a
// group's layout gives them that group as parent.
void frmOptions::BuildControls() {
    for (size_t i = 0; i < buttonColor.size(); ++i) {
        buttonColor[i] = Member(new QPushButton(this), "buttonColor", i, ColorControls[i].key);
        buttonColor[i]->setFixedWidth(48);
        // The index is captured by value, since the loop variable is gone by the time a click
        // arrives.
        connect(buttonColor[i], &QPushButton::clicked, this, [this, i] { ChooseColor(buttonColor[i]); });
    }
    for (size_t i = 0; i < checkOption.size(); ++i)
        checkOption[i] = Member(new QCheckBox(Latin(CheckControls[i].caption), this), "checkOption", i,
                                CheckControls[i].key);
    for (size_t i = 0; i < txtboxOption.size(); ++i)
        txtboxOption[i] = Member(new QLineEdit(this), "txtboxOption", i, TextBoxKeys[i]);
    // The undo size box is watched so that its text is corrected as soon as it loses focus.
    txtboxOption[0]->installEventFilter(this);
    // Starts at 1 so that a browse button shares its index with the text box it fills. Entry 0
    // stays null and must not be used.
    for (size_t i = 1; i < buttonBrowse.size(); ++i) {
        buttonBrowse[i] = Member(new QPushButton(QStringLiteral("..."), this), "buttonBrowse", i, nullptr);
        connect(buttonBrowse[i], &QPushButton::clicked, this, [this, i] { ChooseProgram(static_cast<int32_t>(i)); });
    }
    for (size_t i = 0; i < listOption.size(); ++i)
        listOption[i] = Member(new QComboBox(this), "listOption", i, ActionListKeys[i]);
    listText = Member(new QComboBox(this), "listText", 0, "Language");
    listQuickEvents = new QListWidget(this);
    listQuickEvents->setObjectName(QStringLiteral("listQuickEvents"));
    // Tagged by hand instead of through Member, as this list is not part of an array and needs no
    // index.
    listQuickEvents->setProperty(TagProperty, QStringLiteral("Quick Event Overrides"));
    buttonDefault = new QPushButton(QStringLiteral("Default"), this);
    buttonDefault->setObjectName(QStringLiteral("buttonDefault"));
    buttonOK = new QPushButton(QStringLiteral("OK"), this);
    buttonOK->setObjectName(QStringLiteral("buttonOK"));
    // Enter in a text box therefore presses OK.
    buttonOK->setDefault(true);
    buttonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    connect(buttonOK, &QPushButton::clicked, this, &frmOptions::Confirm);
    // Cancel needs no undoing, because nothing outside the controls has been changed yet.
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttonDefault, &QPushButton::clicked, this, &frmOptions::ResetToDefaults);

    auto* workspace = new QGroupBox(this);
    workspace->setObjectName(QStringLiteral("fraWorkspace"));
    auto* workspaceLayout = new QVBoxLayout(workspace);
    workspaceLayout->addWidget(checkOption[3]);

    auto* left = new QVBoxLayout;
    left->addWidget(workspace);
    left->addWidget(BuildGeneralGroup());
    left->addWidget(BuildTestingGroup());
    left->addWidget(BuildMapGroup());
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(BuildTextScriptGroup());
    right->addWidget(BuildCanvasGroup());
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(buttonDefault);
    buttons->addStretch();
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
}

QWidget* frmOptions::BuildGeneralGroup() {
    auto* group = new QGroupBox(QStringLiteral("General"), this);
    group->setObjectName(QStringLiteral("fraGeneral"));
    auto* grid = new QGridLayout(group);
    // A row without an extra widget lets its control span columns 1 and 2, so it ends level with
    // the rows that have a browse button.
    const auto row = [&](int at, const char* name, const char* caption, QWidget* control, QWidget* extra) {
        grid->addWidget(Caption(Latin(name), caption, group), at, 0);
        grid->addWidget(control, at, 1, 1, extra ? 1 : 2);
        if (extra) grid->addWidget(extra, at, 2);
    };
    row(0, "lblLanguage", "Language:", listText, nullptr);
    row(1, "lblUndoSize", "Undo/Redo Size:", txtboxOption[0], nullptr);
    row(2, "lblGraphicEditor", "Graphic Editor:", txtboxOption[1], buttonBrowse[1]);
    row(3, "lblAudioEditor", "Audio Editor:", txtboxOption[2], buttonBrowse[2]);
    row(4, "lblGraphicAction", "Default Graphic Action:", listOption[0], nullptr);
    row(5, "lblAudioAction", "Default Audio Action:", listOption[1], nullptr);
    grid->addWidget(checkOption[4], 6, 0, 1, 3);
    grid->addWidget(checkOption[5], 7, 0, 1, 3);
    return group;
}

QWidget* frmOptions::BuildTestingGroup() {
    auto* group = new QGroupBox(QStringLiteral("Game Testing"), this);
    group->setObjectName(QStringLiteral("fraTesting"));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(checkOption[2]);
    layout->addWidget(checkOption[1]);
    return group;
}

QWidget* frmOptions::BuildMapGroup() {
    auto* group = new QGroupBox(QStringLiteral("Map Editing"), this);
    group->setObjectName(QStringLiteral("fraMap"));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(checkOption[0]);
    return group;
}

QWidget* frmOptions::BuildTextScriptGroup() {
    auto* group = new QGroupBox(QStringLiteral("Text Scripting"), this);
    group->setObjectName(QStringLiteral("fraTextScripting"));
    auto* grid = new QGridLayout(group);
    // Buttons 0 to 4 are the text editor's colours; the remaining nine belong to BuildCanvasGroup.
    for (size_t i = 0; i <= 4; ++i) {
        QLabel* label = Caption(QStringLiteral("lblColor"), ColorControls[i].caption, group);
        label->setProperty(IndexProperty, static_cast<int>(i));
        grid->addWidget(label, static_cast<int>(i), 0);
        grid->addWidget(buttonColor[i], static_cast<int>(i), 1);
    }
    return group;
}

QWidget* frmOptions::BuildCanvasGroup() {
    auto* group = new QGroupBox(QStringLiteral("Graphical Scripting"), this);
    group->setObjectName(QStringLiteral("fraGraphicalScripting"));
    auto* grid = new QGridLayout(group);
    // Shown in the canvas's own order: backgrounds, nodes, connections, texts.
    constexpr std::array<size_t, 9> shown{5, 12, 6, 7, 8, 9, 13, 10, 11};
    // Counts grid rows apart from the button index: button 12 lands in row 1. After the nine
    // colours it stands at 9, so the quick-access caption goes to row 9 and its list to row 10.
    int row = 0;
    for (const size_t i : shown) {
        QLabel* label = Caption(QStringLiteral("lblColor"), ColorControls[i].caption, group);
        label->setProperty(IndexProperty, static_cast<int>(i));
        grid->addWidget(label, row, 0);
        grid->addWidget(buttonColor[i], row, 1);
        ++row;
    }
    grid->addWidget(Caption(QStringLiteral("lblQuickEvents"), "Quick-Access Events:", group), row, 0, 1, 2);
    grid->addWidget(listQuickEvents, row + 1, 0, 1, 2);
    return group;
}

// Copies the options in force into the controls. The opacity split off each colour is dropped
// here, and Confirm stores every colour with opacity 255.
void frmOptions::ShowOptions() {
    for (size_t i = 0; i < buttonColor.size(); ++i) {
        int32_t color = 0;
        uint8_t opacity = 0;
        ArgbToColor(ColorInForce(i), color, opacity);
        SetButtonColor(buttonColor[i], color);
    }
    for (size_t i = 0; i < checkOption.size(); ++i) checkOption[i]->setChecked(*CheckControls[i].value);
    txtboxOption[0]->setText(QString::number(UndoRedoCount));
    txtboxOption[1]->setText(GraphicEditorPath);
    txtboxOption[2]->setText(AudioEditorPath);
    SelectText(listText, CurrentLanguage);
    SelectCode(listOption[0], GraphicAction);
    SelectCode(listOption[1], AudioAction);
}

// Adds one checkable line per event. The position kept as item data lets Confirm hand each choice
// back with the place it came from.
void frmOptions::FillQuickEvents() {
    if (!ObjectModel) return;
    for (const QuickEventChoice& choice : QuickEventChoices(*ObjectModel)) {
        auto* item = new QListWidgetItem(choice.text, listQuickEvents);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(choice.checked ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, choice.position);
    }
}

// Only looks at the event and passes it on, so the text box still handles its own loss of focus.
bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtboxOption[0] && event->type() == QEvent::FocusOut) ValidateUndoSize();
    return QDialog::eventFilter(watched, event);
}

// Replaces the text with the number UndoSizeFromText makes of it, given the count in force. It
// runs on loss of focus and again in Confirm.
void frmOptions::ValidateUndoSize() {
    QLineEdit* box = txtboxOption[0];
    box->setText(QString::number(UndoSizeFromText(box->text(), UndoRedoCount)));
}

// Starts the picker at the button's present colour. A negative answer means no colour was chosen
// and leaves the button alone.
void frmOptions::ChooseColor(QPushButton* button) {
    commonDialog_->setColor(ButtonColor(button));
    const int32_t chosen = commonDialog_->ShowSimpleColor(this);
    if (chosen >= 0) SetButtonColor(button, chosen);
}

// The index is that of the browse button and its text box, 1 or 2. An empty answer keeps the path
// already in the box.
void frmOptions::ChooseProgram(int32_t index) {
    QLineEdit* box = txtboxOption[static_cast<size_t>(index)];
    // Programs here carry no extension, so every file is offered.
    commonDialog_->setFilters(QStringLiteral("Application|*"));
    commonDialog_->setFilterIndex(1);
    commonDialog_->setFilename(box->text());
    const QString chosen = commonDialog_->ShowSimpleOpen(this, QStringLiteral("Select Program"));
    if (!chosen.isEmpty()) box->setText(chosen);
}

// Gathers all values before writing, then reloads, then closes. The file must be written before
// loadOptions runs, as the loader reads it again, and the object model is rebuilt after the
// options it may depend on.
void frmOptions::Confirm() {
    ValidateUndoSize();  // an edit still pending in the box
    std::vector<std::pair<QString, QString>> values;
    for (QPushButton* button : buttonColor)
        values.emplace_back(Tag(button), QString::number(ColorToArgb(ButtonColor(button), 255)));
    for (QCheckBox* check : checkOption)
        values.emplace_back(Tag(check), check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    for (QLineEdit* box : txtboxOption) values.emplace_back(Tag(box), OneLineIniValue(box->text()));
    // A list whose stored value matched no entry keeps that value.
    if (listText->currentIndex() >= 0) values.emplace_back(Tag(listText), listText->currentText());
    for (QComboBox* list : listOption)
        if (list->currentIndex() >= 0) values.emplace_back(Tag(list), QString::number(list->currentData().toInt()));
    // Without a project the list is empty, and the stored overrides stay.
    if (ProjectOpen() && ObjectModel) {
        // Unchecked events are collected too, so QuickEventOverrides sees the whole list and not
        // just the chosen ones.
        std::vector<QuickEventChoice> choices;
        for (int i = 0; i < listQuickEvents->count(); ++i) {
            const QListWidgetItem* item = listQuickEvents->item(i);
            choices.push_back({item->text(), item->checkState() == Qt::Checked, item->data(Qt::UserRole).toInt()});
        }
        values.emplace_back(Tag(listQuickEvents), QuickEventOverrides(*ObjectModel, choices));
    }
    // An empty value is written as an empty key, never as a removal.
    for (auto& value : values)
        if (value.second.isNull()) value.second = QStringLiteral("");
    // The loop above matters because a QString can be null or merely empty; here both arrive as
    // empty text.
    WriteIniStrings(EditorSettingsFile(), EditorOptionsSection, values);
    if (hooks_.loadOptions) hooks_.loadOptions();
    if (ProjectOpen() && hooks_.loadObjectModel) hooks_.loadObjectModel();
    accept();
}

void frmOptions::ResetToDefaults() {
    QMessageBox question(QMessageBox::Information, QStringLiteral("Warning"),
                         QStringLiteral("Are you sure you want to reset all settings back to their default values?"),
                         QMessageBox::Ok | QMessageBox::Cancel, this);
    // Escape or closing the box also answers Cancel, because QMessageBox uses its Cancel button
    // for both.
    if (question.exec() == QMessageBox::Cancel) return;
    // The whole file goes, not just the keys shown in this dialog. The reload that follows then
    // finds no stored values.
    QFile::remove(EditorSettingsFile());  // a file that is not there is as good
    if (hooks_.loadOptions) hooks_.loadOptions();
    if (hooks_.loadObjectModel) hooks_.loadObjectModel();
    accept();
}

// Without the hook the answer is false, so the dialog behaves as if no project were open.
bool frmOptions::ProjectOpen() const { return hooks_.projectOpen && hooks_.projectOpen(); }

}  // namespace tk
