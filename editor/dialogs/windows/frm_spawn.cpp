/*
 * Edits a timer or spawn point in spawn_, a copy of CurrentObject.spawnPoint that the constructor
 * takes through Fill, so CurrentObject must hold the object before the form is made. The handlers
 * write each change into the copy, and the numbers are read again on OK. Finish then puts the copy
 * into CurrentObject for the scripting ID check and takes it out again if the check refuses it.
 * loading_ keeps the name and title handlers quiet while code, not the user, sets the text.
 */
#include "editor/dialogs/windows/frm_spawn.h"

#include "editor/dialogs/position_text.h"
#include "editor/dialogs/spawn_rules.h"
#include "editor/dialogs/windows/dialog_widgets.h"
#include "editor/dialogs/windows/uc_trigger_list.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/scripting_id_check.h"
#include "editor/map/windows/object_dialogs.h"
#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"
#include "editor/project/script_editor_kinds.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/scripting_id.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "engine/model/game_map.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace tk {

namespace {

// The limits are in place before Fill supplies a value, so both time boxes work within 0 to
// SpawnTimeMax from the start.
ucTime* TimeBox(QWidget* parent, const char* name) {
    auto* box = Named(new ucTime(parent), name);
    box->setMin(0);
    box->setMax(SpawnTimeMax);
    return box;
}

}  // namespace

// frameSpawn_ is declared ahead of the two boxes it owns: members are set up in the header's
// order, and the boxes take the frame as their parent.
FrmSpawn::FrmSpawn(QWidget* parent)
    : QDialog(parent),
      txtboxTitle_(Named(new QLineEdit(this), "txtboxTitle")),
      txtboxName_(Named(new QLineEdit(this), "txtboxName")),
      txtboxPos_(Named(new QLineEdit(QStringLiteral("(0,0)"), this), "txtboxPos")),
      txtboxDelay_(TimeBox(this, "txtboxDelay")),
      txtboxInterval_(TimeBox(this, "txtboxInterval")),
      txtboxCount_(Named(new QLineEdit(this), "txtboxCount")),
      labelPlayerDistance_(new QLabel(QStringLiteral("Pla&yer within (pixels):"), this)),
      txtboxPlayerDistance_(Named(new QLineEdit(this), "txtboxPlayerDistance")),
      checkPaused_(Named(new QCheckBox(QStringLiteral("Must be turned &on through an event."), this), "checkPaused")),
      listEvents_(Named(new QListWidget(this), "listEvents")),
      buttonScript_(Named(new QPushButton(QStringLiteral("&Edit Script"), this), "buttonScript")),
      frameSpawn_(Named(new QGroupBox(QStringLiteral("Spawn Actor"), this), "frameSpawn")),
      txtboxSpawn_(Named(new QLineEdit(frameSpawn_), "txtboxSpawn")),
      txtboxSimultaneous_(Named(new QLineEdit(frameSpawn_), "txtboxSimultaneous")) {
    setObjectName(QStringLiteral("frmSpawn"));
    setWindowTitle(QStringLiteral("Timer/Spawn"));

    auto* names = new QGridLayout;
    names->addWidget(new QLabel(QStringLiteral("Display Name:"), this), 0, 0);
    names->addWidget(txtboxTitle_, 0, 1);
    names->addWidget(new QLabel(QStringLiteral("Scripting ID:"), this), 1, 0);
    names->addWidget(txtboxName_, 1, 1);
    names->addWidget(new QLabel(QStringLiteral("&Position:"), this), 2, 0);
    names->addWidget(txtboxPos_, 2, 1);

    auto* frameTimer = Named(new QGroupBox(QStringLiteral("Timer"), this), "frameTimer");
    auto* timer = new QGridLayout(frameTimer);
    timer->addWidget(new QLabel(QStringLiteral("Initial &Delay:"), frameTimer), 0, 0);
    timer->addWidget(txtboxDelay_, 0, 1);
    timer->addWidget(new QLabel(QStringLiteral("&Every Interval:"), frameTimer), 1, 0);
    timer->addWidget(txtboxInterval_, 1, 1);
    timer->addWidget(new QLabel(QStringLiteral("may lag if below 0.1 sec"), frameTimer), 2, 1);
    timer->addWidget(new QLabel(QStringLiteral("N&umber of Ticks:"), frameTimer), 3, 0);
    timer->addWidget(txtboxCount_, 3, 1);

    auto* frameWait = Named(new QGroupBox(QStringLiteral("Wait Until"), this), "frameWait");
    auto* wait = new QGridLayout(frameWait);
    wait->addWidget(labelPlayerDistance_, 0, 0);
    wait->addWidget(txtboxPlayerDistance_, 0, 1);
    wait->addWidget(checkPaused_, 1, 0, 1, 2);

    auto* frameTriggers = Named(new QGroupBox(QStringLiteral("&Triggers"), this), "frameTriggers");
    auto* triggers = new QVBoxLayout(frameTriggers);
    triggers->addWidget(listEvents_);
    triggers->addWidget(buttonScript_);
    // The row number is the index into spawn_.Scripts and the event number given to the script
    // editor, so the order of these texts must stay: row 1 leads to the script for every tick.
    listEvents_->addItems({QStringLiteral("Initial timer tick"), QStringLiteral("Every timer tick"),
                           QStringLiteral("Final timer tick"), QStringLiteral("Killed all spawned actors!")});
    buttonScript_->setEnabled(bool(InstalledTriggerEditors.editScript));

    auto* spawn = new QGridLayout(frameSpawn_);
    txtboxSpawn_->setReadOnly(true);
    ShowBack(txtboxSpawn_, SystemButtonFace);
    spawn->addWidget(txtboxSpawn_, 0, 0, 1, 2);
    spawn->addWidget(new QLabel(QStringLiteral("Maximum Simultaneous &Spawned Actors:"), frameSpawn_), 1, 0);
    spawn->addWidget(txtboxSimultaneous_, 1, 1);

    QPushButton* buttonOK = nullptr;
    QPushButton* buttonCancel = nullptr;
    QHBoxLayout* buttons = OkCancelRow(this, buttonOK, buttonCancel);

    auto* left = new QVBoxLayout;
    left->addLayout(names);
    left->addWidget(frameTimer);
    left->addWidget(frameWait);
    auto* right = new QVBoxLayout;
    right->addWidget(frameTriggers);
    right->addWidget(frameSpawn_);
    LayOutColumns(this, left, right, buttons);

    TranslateForm(this);
    // Filled before the handlers are connected, so no signal sent while filling reaches them.
    Fill();

    connect(txtboxName_, &QLineEdit::textChanged, this, &FrmSpawn::NameChanged);
    connect(txtboxTitle_, &QLineEdit::textChanged, this, &FrmSpawn::TitleChanged);
    connect(txtboxPos_, &QLineEdit::textChanged, this, &FrmSpawn::PositionChanged);
    connect(txtboxDelay_, &ucTime::Change, this, [this] { spawn_.InitialDelay = txtboxDelay_->value(); });
    connect(txtboxInterval_, &ucTime::Change, this, [this] { spawn_.Interval = txtboxInterval_->value(); });
    for (QLineEdit* box : {txtboxCount_, txtboxSimultaneous_, txtboxPlayerDistance_})
        connect(box, &QLineEdit::editingFinished, this, &FrmSpawn::ValidateNumbers);
    connect(checkPaused_, &QCheckBox::toggled, this, [this](bool on) { spawn_.Paused = on ? 1 : 0; });
    connect(buttonScript_, &QPushButton::clicked, this, &FrmSpawn::EditScript);
    connect(listEvents_, &QListWidget::itemDoubleClicked, this, &FrmSpawn::EditScript);
    connect(buttonOK, &QPushButton::clicked, this, [this] { Finish(true); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { Finish(false); });
}

// Serves both the button and a double click on the list. Row -1, when nothing is selected, is
// turned away. The script passed on belongs to the copy, so CurrentObject gets it only with OK.
void FrmSpawn::EditScript() {
    const int32_t event = listEvents_->currentRow();
    if (event < 0 || size_t(event) >= spawn_.Scripts.size()) return;
    EditEventScript(spawn_.Scripts[size_t(event)], ScriptKindSpawn, event, this);
}

void FrmSpawn::Fill() {
    // The close box and Escape leave it clear, as Cancel does.
    DialogAccepted = false;
    spawn_ = CurrentObject.spawnPoint;
    loading_ = true;
    txtboxName_->setText(spawn_.Name);
    // Only the colour differs, the box itself is not made read-only: the button-face back marks
    // the ID of an existing object, and NameChanged asks before it takes an edit.
    ShowBack(txtboxName_, PlacingNewObject ? SystemWindowBackground : SystemButtonFace);
    txtboxTitle_->setText(spawn_.Title);
    txtboxPos_->setText(PositionText(spawn_.X, spawn_.Y, spawn_.Z));
    // textChanged is not connected yet when the constructor runs this, so the call by hand passes
    // the shown text through the same rule as typed text.
    PositionChanged();
    txtboxDelay_->setValue(spawn_.InitialDelay);
    txtboxInterval_->setValue(spawn_.Interval);
    txtboxCount_->setText(QString::number(spawn_.TickLimit));
    txtboxSimultaneous_->setText(QString::number(spawn_.MaxSimultaneous));
    txtboxPlayerDistance_->setText(QString::number(spawn_.PlayerDistance));
    checkPaused_->setChecked(spawn_.Paused != 0);
    listEvents_->setCurrentRow(1);
    // A slot that Maps does not contain is replaced by an empty GameMap, so the text can still be
    // made.
    txtboxSpawn_->setText(SpawnedActorText(Maps.Contains(EditedMapSlot) ? Maps[EditedMapSlot] : GameMap{}, spawn_));
    loading_ = false;

    // Player distance and spawned actors are offered for maps only; on another panel their fields
    // in the copy keep the values they came with.
    const bool map = PanelKind == MapPanelKind;
    frameSpawn_->setVisible(map);
    labelPlayerDistance_->setVisible(map);
    txtboxPlayerDistance_->setEnabled(map);
    // takeItem hands the item over to the caller, hence the delete. Row 3, the event for killed
    // actors, is the last one, so rows 0 to 2 keep their script indices.
    if (PanelKind == InterfacePanelKind) delete listEvents_->takeItem(3);
}

void FrmSpawn::NameChanged() {
    if (loading_) return;
    if (ConfirmScriptingIdEdit(PlacingNewObject, this)) {
        spawn_.Name = txtboxName_->text();
        return;
    }
    loading_ = true;
    txtboxName_->setText(spawn_.Name);
    loading_ = false;
}

// For a new object the ID follows the title: typing "Gate" sets the name box too, and its signal
// runs NameChanged, which stores the ID once confirmed. An existing object keeps its ID.
void FrmSpawn::TitleChanged() {
    if (loading_) return;
    spawn_.Title = txtboxTitle_->text();
    if (PlacingNewObject) txtboxName_->setText(txtboxTitle_->text());
}

void FrmSpawn::PositionChanged() {
    ApplySpawnPositionText(txtboxPos_->text(), {MapExtent.width, MapExtent.height, MapExtent.depth}, spawn_);
}

// All three numbers may be 0 and differ only in their upper limit. This runs when an edit ends and
// again from Finish, for a box still being edited.
void FrmSpawn::ValidateNumbers() {
    ValidateLongBox(true, txtboxCount_, spawn_.TickLimit, 0, SpawnTickCountMax);
    ValidateLongBox(true, txtboxSimultaneous_, spawn_.MaxSimultaneous, 0, SpawnMaxSpawnedMax);
    ValidateLongBox(true, txtboxPlayerDistance_, spawn_.PlayerDistance, 0, SpawnPlayerDistanceMax);
}

// Cancel leaves CurrentObject untouched, and the copy dies with the form. OK closes the dialog
// only once the scripting ID check has passed.
void FrmSpawn::Finish(bool accepted) {
    if (accepted) {
        ValidateNumbers();
        // The check reads CurrentObject; a refused copy does not stay there.
        SpawnPoint opened = std::exchange(CurrentObject.spawnPoint, spawn_);
        // The first prompt only informs; the second asks, and returns true for OK and false for
        // Cancel or a closed box.
        const ScriptingIdPrompts prompts{
            [this](const QString& text) {
                QMessageBox::warning(this, QGuiApplication::applicationDisplayName(), text);
            },
            [this](const QString& text) {
                return QMessageBox::warning(this, QGuiApplication::applicationDisplayName(), text,
                                            QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
            }};
        // True means refused: the opened object goes back and the dialog stays open with the
        // user's edits, as the exchange only copied spawn_. Otherwise CurrentObject already holds
        // the result.
        if (CheckScriptingId(EditedObjectIndex, prompts)) {
            CurrentObject.spawnPoint = std::move(opened);
            return;
        }
    }
    DialogAccepted = accepted;
    done(accepted ? Accepted : Rejected);
}

// The form is filled from CurrentObject as it is constructed, so the object must be set before the
// opener is called.
void RegisterSpawnDialog() {
    ObjectDialogs::Register(object_kind::SpawnPoint, [](QWidget* owner) {
        FrmSpawn form(owner);
        form.start();
        form.exec();
        return DialogAccepted;
    });
}

}  // namespace tk
