/*
 * Edits the actor that EditedActor() gives, on two tab pages beside a live preview. The
 * constructor makes three helper objects that share state_, lays out their frames and connects the
 * signals; start then fills everything with state_.loading set, so that most handlers leave the
 * actor alone. Later edits go straight into the actor, except the triggers, which wait in
 * CurrentTriggers until OK. OK, Cancel, Escape and the close box all end in liveView_->Finish,
 * with true only from OK. The mode has to be set before start, which derives the template view,
 * the lock and the hidden controls from it.
 */
#include "editor/dialogs/windows/frm_char.h"

#include "editor/dialogs/actor_dialog_rules.h"
#include "editor/dialogs/position_text.h"
#include "editor/dialogs/trigger_globals.h"
#include "editor/dialogs/windows/actor_appearance_page.h"
#include "editor/dialogs/windows/actor_behaviour_page.h"
#include "editor/dialogs/windows/actor_reward_pages.h"
#include "editor/dialogs/windows/dialog_widgets.h"
#include "editor/dialogs/windows/uc_trigger_list.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/scripting_id_check.h"
#include "editor/map/windows/object_dialogs.h"
#include "editor/map/windows/presented_view.h"
#include "editor/shell/controls/uc_angle.h"
#include "editor/shell/scripting_id.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/warning_dialog.h"
#include "editor/shell/window_utilities.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <numbers>

namespace tk {

namespace {

// The flags stand for party member, changeable base and template record, in that order; a MapActor
// has all three false.
ActorDialogUse UseOf(ActorDialogMode mode) {
    return {mode == ActorDialogMode::PartyMember, mode == ActorDialogMode::ChangeableBase,
            mode == ActorDialogMode::TemplateRecord};
}

// Packs the modifiers into one number, Shift 1, Control 2 and Alt 4, so Shift with Alt gives 5.
int32_t ShiftState(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

}  // namespace

// Widgets made here without a parent get one in BuildLayout, when they are put into a layout or a
// tab.
frmChar::frmChar(EditorMedia* media, QWidget* owner)
    : QDialog(owner),
      picRender(Named(new PresentedView(media, this), "picRender")),
      tabsType(Named(new QTabWidget(this), "tabsType")),
      generalPage(Named(new QWidget, "picTab", 0)),
      behaviourPage(Named(new QWidget, "picTab", 1)),
      labelName(Named(new QLabel(QStringLiteral("Scripting ID:")), "labelName")),
      txtboxName(Named(new QLineEdit, "txtboxName")),
      labelTitle(Named(new QLabel(QStringLiteral("Display Name:")), "labelTitle")),
      txtboxTitle(Named(new QLineEdit, "txtboxTitle")),
      labelPos(Named(new QLabel(QStringLiteral("&Position:")), "labelPos")),
      txtboxPos(Named(new QLineEdit, "txtboxPos")),
      labelDirection(Named(new QLabel(QStringLiteral("&Direction:")), "labelDirection")),
      angleDirection(Named(new ucAngle, "angleDirection")),
      frameTriggers(Named(new QGroupBox(QStringLiteral("&Triggers")), "frameTriggers")),
      utlTriggers(Named(new ucTriggerList(frameTriggers), "utlTriggers")),
      frameVariables(Named(new QGroupBox(QStringLiteral("Actor Variables")), "frameVariables")),
      buttonVariables(Named(new QPushButton(QStringLiteral("Edit Variables"), frameVariables), "buttonVariables")),
      buttonOK(nullptr),
      buttonCancel(nullptr),
      liveView_(std::make_unique<DialogLiveView>(this, media, picRender)) {
    setObjectName(QStringLiteral("frmChar"));
    setWindowTitle(QStringLiteral("Actor"));
    state_.owner = this;
    state_.colors = &colors_;
    picRender->setFixedSize(192, 192);
    // Sends the preview's mouse events through eventFilter, where a press or drag turns the actor.
    picRender->installEventFilter(this);
    angleDirection->setFixedSize(48, 48);
    utlTriggers->setTriggerPath(QStringLiteral("Actor"));
    utlTriggers->setTriggerStyle(1);
    utlTriggers->setMinimumSize(240, 120);
    // The helpers get state_, so its owner and colors are set before this. They have to exist
    // before BuildLayout, which places the frames they make.
    appearance = std::make_unique<ActorAppearancePage>(state_, generalPage, angleDirection);
    behaviour = std::make_unique<ActorBehaviourPage>(state_, generalPage, behaviourPage);
    rewards = std::make_unique<ActorRewardPages>(state_, generalPage, behaviourPage);
    BuildLayout();
    Connect();
    // By now BuildLayout has brought all the labels and boxes under this window, where a pass that
    // starts from the window can reach them.
    TranslateForm(this);
    frameVariables->hide();
}

frmChar::~frmChar() = default;

void frmChar::BuildLayout() {
    auto* names = new QGridLayout;
    names->addWidget(labelName, 0, 0);
    names->addWidget(txtboxName, 0, 1);
    names->addWidget(labelTitle, 1, 0);
    names->addWidget(txtboxTitle, 1, 1);
    names->addWidget(labelPos, 2, 0);
    names->addWidget(txtboxPos, 2, 1);
    names->addWidget(labelDirection, 3, 0);
    names->addWidget(angleDirection, 3, 1);
    (new QVBoxLayout(frameTriggers))->addWidget(utlTriggers);
    (new QVBoxLayout(frameVariables))->addWidget(buttonVariables);

    auto* generalLeft = new QVBoxLayout;
    generalLeft->addLayout(names);
    generalLeft->addWidget(appearance->frameSprite);
    generalLeft->addStretch();
    auto* generalMiddle = new QVBoxLayout;
    generalMiddle->addWidget(appearance->frameGeneral);
    generalMiddle->addWidget(appearance->frameAttachedEffect);
    generalMiddle->addStretch();
    auto* generalRight = new QVBoxLayout;
    generalRight->addWidget(rewards->frameStatistics);
    generalRight->addWidget(rewards->frameEquipment);
    generalRight->addWidget(frameTriggers);
    generalRight->addWidget(frameVariables);
    auto* general = new QHBoxLayout(generalPage);
    general->addLayout(generalLeft);
    general->addLayout(generalMiddle);
    general->addLayout(generalRight);

    auto* behaviourLeft = new QVBoxLayout;
    behaviourLeft->addWidget(rewards->frameRewards);
    behaviourLeft->addWidget(behaviour->frameBehaviourGeneral);
    behaviourLeft->addStretch();
    auto* behaviourMiddle = new QVBoxLayout;
    behaviourMiddle->addWidget(behaviour->frameAction);
    behaviourMiddle->addWidget(behaviour->frameTurret);
    behaviourMiddle->addWidget(behaviour->frameTileBased);
    behaviourMiddle->addStretch();
    auto* behaviourRight = new QVBoxLayout;
    behaviourRight->addWidget(behaviour->frameDriving);
    behaviourRight->addStretch();
    auto* behaviourRows = new QHBoxLayout(behaviourPage);
    behaviourRows->addLayout(behaviourLeft);
    behaviourRows->addLayout(behaviourMiddle);
    behaviourRows->addLayout(behaviourRight);

    tabsType->addTab(generalPage, QStringLiteral("General"));
    tabsType->addTab(behaviourPage, QStringLiteral("Behavior"));

    auto* side = new QVBoxLayout;
    side->addWidget(picRender);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(tabsType, 1);
    top->addLayout(side);
    auto* rows = new QVBoxLayout(this);
    rows->addLayout(top);
    // Sets buttonOK and buttonCancel, which are null until now, so Connect can only run after this
    // method.
    rows->addLayout(OkCancelRow(this, buttonOK, buttonCancel));
}

void frmChar::Connect() {
    connect(txtboxName, &QLineEdit::textChanged, this, &frmChar::txtboxName_Change);
    connect(txtboxTitle, &QLineEdit::textChanged, this, &frmChar::txtboxTitle_Change);
    connect(txtboxPos, &QLineEdit::textChanged, this, &frmChar::txtboxPos_Change);
    connect(txtboxPos, &QLineEdit::editingFinished, this, &frmChar::txtboxPos_Validate);
    connect(angleDirection, &ucAngle::Change, this, [this] {
        // Without the test, showing a direction during start could write the control's value back
        // into the actor.
        if (!state_.loading) EditedActor().Direction = angleDirection->value();
    });
    connect(buttonOK, &QPushButton::clicked, this, &frmChar::buttonOK_Click);
    connect(buttonCancel, &QPushButton::clicked, this, [this] { liveView_->Finish(false); });
}

void frmChar::start() {
    state_.loading = true;
    const ActorDialogUse use = UseOf(state_.mode);
    Actor& actor = EditedActor();
    // Changes the actor itself, not only what is shown: one without effects has a single default
    // entry from here on.
    if (actor.Effects.empty()) actor.Effects.resize(1);
    // Worked out before the controls are filled, because the inherited triggers below, the name
    // handler and HideForMode depend on the view or the lock.
    state_.templateView = ActorTemplateView(actor, use);
    locked_ = ActorLockedByTemplate(actor, use);
    // The ID can be typed only while a new actor is being placed on a map; the box's background
    // shows which case holds.
    scriptingIdEditAllowed_ = state_.mode == ActorDialogMode::MapActor && PlacingNewObject;

    txtboxName->setText(actor.Name);
    ShowBack(txtboxName, scriptingIdEditAllowed_ ? SystemWindowBackground : SystemButtonFace);
    txtboxTitle->setText(actor.Title);
    // Storing the shown position snaps and limits it; a hidden one is kept
    // as it is, whatever map is open.
    txtboxPos->setText(PositionText(actor.X, actor.Y, actor.Z));

    appearance->FillAppearance();
    rewards->FillStatisticsAndEquipment();
    appearance->FillShadow();
    behaviour->Fill();
    rewards->FillRewards();
    appearance->FillFlags();

    setWindowTitle(ActorCaption(actor));
    // A copy: the actor keeps its old triggers until buttonOK_Click stores this list, so a
    // cancelled dialog never writes them.
    CurrentTriggers = actor.Triggers;
    InheritedTriggers = state_.templateView.Triggers;

    appearance->FillMagnification();
    behaviour->ApplyEnablingRules();
    appearance->ApplyEffectEnabling();
    HideForMode();
    state_.loading = false;
}

// Finds the controls by object name, so renaming one silently ends its hiding; a name that is not
// found is skipped. Nothing is shown again here, which is enough because EditActor makes a new
// window for each edit.
void frmChar::HideForMode() {
    for (const QString& name : ActorHiddenControls(UseOf(state_.mode), locked_))
        if (QWidget* control = findChild<QWidget*>(name)) control->hide();
}

bool frmChar::FrameShown(const char* name) const {
    // Hidden by the dialog's rules, not merely on the page not shown.
    const QWidget* frame = findChild<QWidget*>(QLatin1String(name));
    // hide() sets both attributes on the frame itself. A frame on the tab not selected lacks them,
    // although isVisible would be false for it too. A frame that does not exist counts as not
    // shown.
    return frame != nullptr &&
           !(frame->testAttribute(Qt::WA_WState_ExplicitShowHide) && frame->testAttribute(Qt::WA_WState_Hidden));
}

void frmChar::txtboxName_Change() {
    if (state_.loading) return;
    Actor& actor = EditedActor();
    // For an actor locked by its template the display name follows each accepted ID.
    if (TakeScriptingIdEdit(txtboxName, actor.Name, scriptingIdEditAllowed_, state_.loading, this) && locked_)
        actor.Title = actor.Name;
}

void frmChar::txtboxTitle_Change() {
    if (state_.loading) return;
    EditedActor().Title = txtboxTitle->text();
    // While a new actor is placed, typing a display name fills in the ID as well, and setText runs
    // txtboxName_Change. This cannot go round in a circle, since that handler writes actor.Title
    // and not the title box.
    if (scriptingIdEditAllowed_) txtboxName->setText(txtboxTitle->text());
}

void frmChar::txtboxPos_Change() {
    // Has no loading test, unlike its neighbours: start counts on its own setText passing through
    // here. The mode is tested instead, so a position that is not shown stays untouched.
    if (UseOf(state_.mode).PositionShown()) ApplyActorPositionText(EditedActor(), txtboxPos->text(), MapExtent);
}

void frmChar::txtboxPos_Validate() {
    if (!UseOf(state_.mode).PositionShown()) return;
    const Actor& actor = EditedActor();
    // On leaving the box, the typed text gives way to the position actually stored, which may have
    // been snapped or limited.
    txtboxPos->setText(PositionText(actor.X, actor.Y, actor.Z));
}

void frmChar::picRender_Mouse(double x, double y, Qt::KeyboardModifiers modifiers) {
    const int32_t degrees = PreviewDragAngle(x, y, picRender->contentsRect().width(), ShiftState(modifiers));
    // The angle control works in radians: a drag to 90 degrees sets about 1.571.
    angleDirection->setValue(float(degrees * std::numbers::pi / 180));
}

bool frmChar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picRender &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A move with no button held does not turn the actor, but it is still consumed, so the
        // preview widget sees none of these presses and moves.
        if (mouse->buttons() != Qt::NoButton)
            picRender_Mouse(mouse->position().x(), mouse->position().y(), mouse->modifiers());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmChar::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // After the base call, so that the scroll bars are worked out again for the window's new size.
    rewards->UpdateScrollBars();
}

void frmChar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    liveView_->Shown();
}

void frmChar::buttonOK_Click() {
    // What was typed last counts, though its box still has the focus.
    if (auto* box = qobject_cast<QLineEdit*>(focusWidget())) Q_EMIT box->editingFinished();
    Actor& actor = EditedActor();
    // Declining any warning returns with the dialog still open and the triggers not yet stored.
    // The driving and turret frames count by the dialog's rules, whichever tab is in front.
    for (const QString& warning : ActorOkWarnings(actor, FrameShown("frameDriving"), FrameShown("frameTurret")))
        if (!frmWarning::Display(warning, QString(), this)) return;
    actor.Triggers = CurrentTriggers;
    if (state_.mode == ActorDialogMode::MapActor) {
        // A true answer stops OK and keeps the dialog open. An actor being placed passes -1 in
        // place of an object index. The triggers are already stored by then, which the next OK
        // simply repeats.
        if (CheckScriptingId(PlacingNewObject ? -1 : EditedObjectIndex, ScriptingIdMessageBoxes(this))) return;
    }
    liveView_->Finish(true);
}

// Escape arrives here. The base reject is not called, so ending the dialog is left to Finish.
void frmChar::reject() { liveView_->Finish(false); }

void frmChar::closeEvent(QCloseEvent* event) {
    // Ignored so that Qt does not close the window by itself; Finish takes over, as for Cancel.
    event->ignore();
    liveView_->Finish(false);
}

bool EditActor(ActorDialogMode mode, QWidget* owner, EditorMedia* media) {
    frmChar form(media, owner);
    form.setMode(mode);
    form.start();
    // Reset just before exec, so that a true left by an earlier dialog cannot be taken for this
    // one's answer.
    DialogAccepted = false;
    form.exec();
    return DialogAccepted;
}

// The registered function keeps the media pointer for every later call, so media has to outlive
// the registration. Dialogs opened this way always use the MapActor mode; the other modes come
// through EditActor directly.
void RegisterActorDialog(EditorMedia* media) {
    ObjectDialogs::Register(object_kind::Actor, [media](QWidget* owner) {
        return EditActor(ActorDialogMode::MapActor, owner, media);
    });
}

}  // namespace tk
