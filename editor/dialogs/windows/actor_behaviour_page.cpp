/*
 * Builds five framed groups of controls for the edited actor and carries values both ways between
 * them and that actor. Construction makes the widgets first and wires their signals afterwards.
 * Fill copies the actor into the controls; clicks, edits and slider moves write back through
 * EditedActor(), which is looked up at the time of the event. state_.loading keeps a fill from
 * being taken for a user's change, though some sliders ignore it. DrivingKindRules and AiRules
 * decide what is enabled, and KindClicked and AiClicked apply that to the widgets and then store
 * the boxes as bits.
 */
#include "editor/dialogs/windows/actor_behaviour_page.h"

#include "editor/dialogs/movement_rules.h"
#include "editor/dialogs/windows/frm_auto_movement.h"
#include "editor/project/map_entries.h"
#include "editor/project/resource_list_fillers.h"
#include "editor/shell/combo_list_sink.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace tk {

namespace {

// The range, ticks and page step come from the BehaviourSliders entry whose name equals the
// widget's. A slider without such an entry stays on QSlider's default range of 0 to 99 and clips
// larger values.
QSlider* MakeSlider(const char* name, QWidget* parent) {
    auto* slider = Named(new QSlider(Qt::Horizontal, parent), name);
    for (const SliderSetting& setting : BehaviourSliders) {
        if (qstrcmp(setting.name, name) != 0) continue;
        slider->setRange(setting.minimum, setting.maximum);
        slider->setTickInterval(setting.tick);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setPageStep(setting.page);
    }
    return slider;
}

QGroupBox* MakeFrame(const QString& caption, const char* name, QWidget* page) {
    return Named(new QGroupBox(caption, page), name);
}

// A box's place in the array is the place BitsFromChecks sees, so the order in which a group's
// boxes are built is part of the stored value. Disabled boxes count too, as isChecked ignores
// enabling.
template <size_t N>
int32_t CheckedBits(const std::array<QCheckBox*, N>& boxes) {
    std::array<bool, N> checked{};
    for (size_t k = 0; k < N; ++k) checked[k] = boxes[k]->isChecked();
    return BitsFromChecks(checked);
}

// The reverse of CheckedBits, using the same box index. setChecked emits toggled but not clicked,
// and this page connects to clicked, so showing the bits starts no handler.
template <size_t N>
void ShowBits(const std::array<QCheckBox*, N>& boxes, int32_t bits) {
    for (size_t k = 0; k < N; ++k) boxes[k]->setChecked(CheckFromBits(bits, int(k)));
}

// The chosen entry's item data, -1 when none is chosen.
int32_t ChosenData(const QComboBox* list) {
    // currentData is an invalid QVariant when the list has no current entry. toInt alone would
    // turn that into 0, which is a usable index, so the case is kept apart as -1.
    const QVariant data = list->currentData();
    return data.isValid() ? data.toInt() : -1;
}

}  // namespace

// As a child of behaviourPage this object is destroyed with it. The Build calls set the widget
// pointers that Connect and ConnectSliders use, so they have to come first. No actor is read here;
// the controls keep their initial values until Fill.
ActorBehaviourPage::ActorBehaviourPage(ActorDialogState& state, QWidget* /*generalPage*/, QWidget* behaviourPage)
    : QObject(behaviourPage), state_(state) {
    BuildAction(behaviourPage);
    BuildTurret(behaviourPage);
    BuildDriving(behaviourPage);
    BuildTileBased(behaviourPage);
    BuildGeneral(behaviourPage);
    Connect();
    ConnectSliders();
}

void ActorBehaviourPage::BuildAction(QWidget* page) {
    frameAction = MakeFrame(QStringLiteral("Action"), "frameAction", page);
    sliderSpeed = MakeSlider("sliderSpeed", frameAction);
    // The speed is stored once the slider is let go.
    sliderSpeed->setTracking(false);
    sliderTurn = MakeSlider("sliderTurn", frameAction);
    sliderFOV = MakeSlider("sliderFOV", frameAction);
    txtboxRange = Named(new QLineEdit(frameAction), "txtboxRange");
    // The rising and falling labels are kept as members because KindClicked greys each of them
    // together with its slider.
    labelRise = Named(new QLabel(QStringLiteral("Rising:"), frameAction), "labelRise");
    sliderRise = MakeSlider("sliderRise", frameAction);
    labelFall = Named(new QLabel(QStringLiteral("Falling:"), frameAction), "labelFall");
    sliderFall = MakeSlider("sliderFall", frameAction);
    auto* rows = new QFormLayout(frameAction);
    rows->addRow(QStringLiteral("Speed:"), sliderSpeed);
    rows->addRow(QStringLiteral("Turning:"), sliderTurn);
    rows->addRow(QStringLiteral("&Field of View:"), sliderFOV);
    rows->addRow(QStringLiteral("Vis&ual Distance:"), txtboxRange);
    rows->addRow(labelRise, sliderRise);
    rows->addRow(labelFall, sliderFall);
}

void ActorBehaviourPage::BuildTurret(QWidget* page) {
    frameTurret = MakeFrame(QStringLiteral("Turret / Camera"), "frameTurret", page);
    listTurnDirection = Named(new QComboBox(frameTurret), "listTurnDirection");
    // The entry order carries the stored value: index minus one is Turning, so Counter-Clockwise
    // is -1, None is 0 and Clockwise is 1. Fill adds the one back.
    listTurnDirection->addItems({QStringLiteral("Counter-Clockwise"), QStringLiteral("None"), QStringLiteral("Clockwise")});
    checkManual = Named(new QCheckBox(QStringLiteral("Man&ual Control"), frameTurret), "checkManual");
    checkAuto = Named(new QCheckBox(QStringLiteral("Automatic Control"), frameTurret), "checkAuto");
    sliderRange = MakeSlider("sliderRange", frameTurret);
    auto* rows = new QFormLayout(frameTurret);
    rows->addRow(QStringLiteral("Initial Direction:"), listTurnDirection);
    rows->addRow(checkManual);
    rows->addRow(checkAuto);
    rows->addRow(QStringLiteral("Turning R&ange:"), sliderRange);
}

void ActorBehaviourPage::BuildDriving(QWidget* page) {
    frameDriving = MakeFrame(QStringLiteral("Driving"), "frameDriving", page);
    // Positions matter: k is the index DrivingKindRules works with and the one CheckedBits packs
    // into VehicleType, so moving a caption changes what existing actors mean.
    const char* kinds[DrivingKindCount] = {"Land", "Water", "Fly", "Submerge", "Instant", "Sustain", "Auto-Climb/Strafe"};
    auto* kindGrid = new QGridLayout;
    for (int k = 0; k < DrivingKindCount; ++k) {
        checkType[size_t(k)] = Named(new QCheckBox(QString::fromLatin1(kinds[k]), frameDriving), "checkType", k);
        // Four boxes to a row: k = 5, Sustain, goes to row 1, column 1.
        kindGrid->addWidget(checkType[size_t(k)], k / 4, k % 4);
    }
    txtboxGas = Named(new QLineEdit(frameDriving), "txtboxGas");
    listKeys = Named(new QComboBox(frameDriving), "listKeys");
    // Left, up, right and down in one row, then eject.
    const QString exits[5] = {QStringLiteral("\u2190"), QStringLiteral("\u2191"), QStringLiteral("\u2192"),
                              QStringLiteral("\u2193"), QStringLiteral("E&ject")};
    auto* exitRow = new QHBoxLayout;
    for (int k = 0; k < 5; ++k) {
        // k is also the box's position in Exits, from 0 for left to 4 for eject.
        checkExit[size_t(k)] = Named(new QCheckBox(exits[k], frameDriving), "checkExit", k);
        exitRow->addWidget(checkExit[size_t(k)]);
    }
    sliderAcceleration = MakeSlider("sliderAcceleration", frameDriving);
    sliderMinVelocity = MakeSlider("sliderMinVelocity", frameDriving);
    auto* rows = new QFormLayout(frameDriving);
    rows->addRow(kindGrid);
    rows->addRow(QStringLiteral("Ga&s:"), txtboxGas);
    rows->addRow(QStringLiteral("Required &Key:"), listKeys);
    rows->addRow(QStringLiteral("Exits:"), exitRow);
    rows->addRow(QStringLiteral("A&cceleration:"), sliderAcceleration);
    rows->addRow(QStringLiteral("Reverse Speed:"), sliderMinVelocity);
}

void ActorBehaviourPage::BuildTileBased(QWidget* page) {
    frameTileBased = MakeFrame(QStringLiteral("Tile-Based"), "frameTileBased", page);
    labelAutoMovement =
        Named(new QLabel(QStringLiteral("A&uto-Movement:"), frameTileBased), "labelAutoMovement");
    buttonAutoMovementStyle = Named(new QPushButton(frameTileBased), "buttonAutoMovementStyle");
    // AiClicked reads box 0 as the switch for the other AI controls, and both boxes go into
    // AIFlags by their index.
    checkAI[0] = Named(new QCheckBox(QStringLiteral("Enable Generic &Artificial Intelligence"), frameTileBased),
                       "checkAI", 0);
    checkAI[1] = Named(new QCheckBox(QStringLiteral("&Keep Near Post/Route"), frameTileBased), "checkAI", 1);
    labelWeaponInterval =
        Named(new QLabel(QStringLiteral("Weap&on Speed:"), frameTileBased), "labelWeaponInterval");
    sliderAIWeaponInterval = MakeSlider("sliderAIWeaponInterval", frameTileBased);
    auto* rows = new QFormLayout(frameTileBased);
    rows->addRow(labelAutoMovement, buttonAutoMovementStyle);
    rows->addRow(checkAI[0]);
    rows->addRow(checkAI[1]);
    rows->addRow(labelWeaponInterval, sliderAIWeaponInterval);
}

void ActorBehaviourPage::BuildGeneral(QWidget* page) {
    frameBehaviourGeneral = MakeFrame(QStringLiteral("General"), "frameBehaviourGeneral", page);
    checkCursorObstruct =
        Named(new QCheckBox(QStringLiteral("Cursor Ignore Obstructions"), frameBehaviourGeneral), "checkCursorObstruct");
    listTeams = Named(new QComboBox(frameBehaviourGeneral), "listTeams");
    listActionIconsAlive = Named(new QComboBox(frameBehaviourGeneral), "listActionIconsAlive");
    listActionIconsDead = Named(new QComboBox(frameBehaviourGeneral), "listActionIconsDead");
    listInterfaces = Named(new QComboBox(frameBehaviourGeneral), "listInterfaces");
    auto* rows = new QFormLayout(frameBehaviourGeneral);
    rows->addRow(checkCursorObstruct);
    rows->addRow(QStringLiteral("Tea&m:"), listTeams);
    rows->addRow(QStringLiteral("Action Icon:"), listActionIconsAlive);
    rows->addRow(QStringLiteral("Dead Action Icon:"), listActionIconsDead);
    rows->addRow(QStringLiteral("Interface:"), listInterfaces);
}

// Qt emits clicked, activated and editingFinished for user actions, not for setChecked,
// setCurrentIndex or setText, so a handler without a loading test is not started by a fill. The
// lambdas call EditedActor() when they run, and so write to the actor that is current then, not to
// the one present at construction.
void ActorBehaviourPage::Connect() {
    connect(txtboxRange, &QLineEdit::editingFinished, this,
            [this] { ValidateLongBox(true, txtboxRange, EditedActor().VisualDistance, 0, VisualDistanceMax); });
    connect(listTurnDirection, &QComboBox::activated, this,
            [](int index) { EditedActor().Turning = int16_t(index - 1); });
    connect(checkManual, &QCheckBox::clicked, this, [](bool on) { EditedActor().ManualControl = on ? 1 : 0; });
    connect(checkAuto, &QCheckBox::clicked, this, [](bool on) { EditedActor().AutomaticControl = on ? 1 : 0; });
    for (QCheckBox* box : checkType) connect(box, &QCheckBox::clicked, this, &ActorBehaviourPage::KindClicked);
    connect(txtboxGas, &QLineEdit::editingFinished, this, [this] {
        Actor& actor = EditedActor();
        ValidateSingleBox(true, txtboxGas, actor.MaxGas, 0, GasMax);
        // One box sets both amounts: once a capacity of 50 is accepted, Gas is 50 too, and a
        // different earlier Gas is overwritten.
        actor.Gas = actor.MaxGas;
    });
    connect(listKeys, &QComboBox::activated, this, [this] {
        if (state_.loading) return;
        Actor& actor = EditedActor();
        actor.KeyItemIndex = ChosenData(listKeys);
        // The list's data is an index into Items, and the item's Id is kept beside it. The range
        // test stops -1, or an index past the end, from reading outside the vector.
        if (actor.KeyItemIndex >= 0 && size_t(actor.KeyItemIndex) < Items.size())
            actor.KeyItemId = Items[size_t(actor.KeyItemIndex)].Id;
    });
    for (QCheckBox* box : checkExit)
        connect(box, &QCheckBox::clicked, this, [this] {
            if (!state_.loading) EditedActor().Exits = CheckedBits(checkExit);
        });
    connect(buttonAutoMovementStyle, &QPushButton::clicked, this, &ActorBehaviourPage::EditAutoMovementClicked);
    for (QCheckBox* box : checkAI) connect(box, &QCheckBox::clicked, this, &ActorBehaviourPage::AiClicked);
    connect(checkCursorObstruct, &QCheckBox::clicked, this,
            [](bool on) { EditedActor().CursorIgnoreObstructions = on ? 1 : 0; });
    connect(listTeams, &QComboBox::activated, this, [this] {
        if (state_.loading) return;
        Actor& actor = EditedActor();
        actor.TeamIndex = ChosenData(listTeams);
        if (actor.TeamIndex >= 0 && size_t(actor.TeamIndex) < Teams.size())
            actor.TeamId = Teams[size_t(actor.TeamIndex)].Id;
    });
    // Pairs each icon list with the two Actor members it writes, so one handler serves both the
    // living and the dead icon. The table is local, but the lambda copies list and fields, so
    // nothing refers to it after Connect returns.
    const std::pair<QComboBox*, std::pair<int32_t Actor::*, UniqueId Actor::*>> icons[] = {
        {listActionIconsAlive, {&Actor::ActionIconIndex, &Actor::ActionIconId}},
        {listActionIconsDead, {&Actor::DeadActionIconIndex, &Actor::DeadActionIconId}},
    };
    for (const auto& [list, fields] : icons)
        connect(list, &QComboBox::activated, this, [this, list, fields] {
            if (state_.loading) return;
            Actor& actor = EditedActor();
            // The chosen data goes into the index field, and the local index receives the same
            // value for the range test. Action icons are entries of Effects, hence the Id is taken
            // from there.
            const int32_t index = actor.*fields.first = ChosenData(list);
            if (index >= 0 && size_t(index) < Effects.size()) actor.*fields.second = Effects[size_t(index)].Id;
        });
    connect(listInterfaces, &QComboBox::activated, this, [this] {
        if (state_.loading) return;
        MapReference& attached = EditedActor().Interface;
        // An interface is held as a kind and a name rather than as an index and an Id, so the
        // choice goes through GetMapEntryName with both fields.
        GetMapEntryName(attached.Kind, attached.Name, ChosenData(listInterfaces), true);
    });
}

void ActorBehaviourPage::ConnectSliders() {
    // The guarded ones leave the actor alone while the page is filled.
    auto store = [this](QSlider* slider, bool guarded, auto write) {
        // valueChanged also fires when code calls setValue, unlike the clicked and activated
        // signals used elsewhere, so a fill does reach this handler and the guard has work to do.
        connect(slider, &QSlider::valueChanged, this, [this, guarded, write](int value) {
            if (!guarded || !state_.loading) write(EditedActor(), value);
        });
    };
    // Speed, field of view, turning range and weapon speed are stored during a fill as well, so
    // there the actor takes on the slider's whole steps and limits: a value clipped at the maximum
    // is written back clipped.
    store(sliderSpeed, false, [](Actor& a, int v) { a.Speed = float(v) / 100.0f; });
    store(sliderTurn, true, [](Actor& a, int v) { a.TurnSpeed = float(v) / 10000.0f; });
    store(sliderFOV, false, [](Actor& a, int v) { a.FieldOfView = SliderRadians(v); });
    store(sliderRise, true, [](Actor& a, int v) { a.RiseSpeed = float(v) / 100.0f; });
    store(sliderFall, true, [](Actor& a, int v) { a.FallSpeed = float(v) / 100.0f; });
    store(sliderRange, false, [](Actor& a, int v) { a.TurningRange = SliderRadians(v); });
    store(sliderAcceleration, true, [](Actor& a, int v) { a.Acceleration = float(v) / 100000.0f; });
    store(sliderMinVelocity, true, [](Actor& a, int v) { a.ReverseSpeed = float(v) / 100.0f; });
    store(sliderAIWeaponInterval, false, [](Actor& a, int v) { a.WeaponInterval = WeaponSpeedFactor(v); });
}

// actor refers to the live object, so what an unguarded slider stores during the fill is visible
// to the lines after it. The driving boxes are shown here without their enabling, which
// ApplyEnablingRules adds. If loading were not set, AiClicked and the guarded sliders would write
// to the actor too.
void ActorBehaviourPage::Fill() {
    const Actor& actor = EditedActor();
    buttonAutoMovementStyle->setText(EditAutoMovement(actor.AutoMoveStyle));
    ShowBits(checkAI, actor.AIFlags);
    // Has to follow ShowBits, because it reads box 0 to decide what is enabled.
    AiClicked();
    // Unguarded sliders store what they show as soon as they move.
    sliderSpeed->setValue(SliderPosition(EditedActor().Speed, 100));
    // An interval without a slider position leaves the slider where it was, so no valueChanged
    // comes and the stored interval is kept.
    if (const std::optional<int> position = WeaponSpeedPosition(EditedActor().WeaponInterval))
        sliderAIWeaponInterval->setValue(*position);
    txtboxGas->setText(SingleText(actor.MaxGas));
    ShowBits(checkType, actor.VehicleType);
    ShowBits(checkExit, actor.Exits);
    sliderAcceleration->setValue(SliderPosition(actor.Acceleration, 100000));
    sliderMinVelocity->setValue(SliderPosition(actor.ReverseSpeed, 100));
    sliderTurn->setValue(SliderPosition(actor.TurnSpeed, 10000));
    sliderRise->setValue(SliderPosition(actor.RiseSpeed, 100));
    sliderFall->setValue(SliderPosition(actor.FallSpeed, 100));
    sliderRange->setValue(DegreesPosition(EditedActor().TurningRange));
    sliderFOV->setValue(DegreesPosition(EditedActor().FieldOfView));
    const int direction = actor.Turning + 1;
    // Turning 1 gives index 2, Clockwise. A value outside -1 to 1, such as 5, gives 6 and shows no
    // choice; the actor keeps it until the user picks an entry, as setCurrentIndex does not emit
    // activated.
    listTurnDirection->setCurrentIndex(direction >= 0 && direction < listTurnDirection->count() ? direction : -1);
    checkManual->setChecked(actor.ManualControl != 0);
    checkAuto->setChecked(actor.AutomaticControl != 0);
    txtboxRange->setText(QString::number(actor.VisualDistance));
    FillLists();
    checkCursorObstruct->setChecked(actor.CursorIgnoreObstructions != 0);
}

// The icon and interface fillers also receive the template's value, together with fromTemplate,
// which tells whether the actor has a template at all (an index of -1 means none). Teams and keys
// are filled from the actor's own value alone.
void ActorBehaviourPage::FillLists() {
    const Actor& actor = EditedActor();
    const Actor& inherited = state_.templateView;
    const bool fromTemplate = actor.TemplateIndex != -1;
    ComboListSink teams(listTeams);
    FillTeamList(teams, actor.TeamIndex);
    ComboListSink alive(listActionIconsAlive);
    FillEffectList(alive, actor.ActionIconIndex, fromTemplate, inherited.ActionIconIndex);
    ComboListSink dead(listActionIconsDead);
    FillEffectList(dead, actor.DeadActionIconIndex, fromTemplate, inherited.DeadActionIconIndex);
    ComboListSink keys(listKeys);
    FillItemList(keys, actor.KeyItemIndex, QStringLiteral("None"));
    ComboListSink interfaces(listInterfaces);
    FillInterfaceList(interfaces, actor.Interface.Kind, fromTemplate, inherited.Interface.Kind);
}

// Both calls also store their boxes unless state_.loading is set, so outside loading this writes
// VehicleType and AIFlags, including any kind the rules have changed.
void ActorBehaviourPage::ApplyEnablingRules() {
    KindClicked();
    AiClicked();
}

void ActorBehaviourPage::KindClicked() {
    // All boxes are read before one is changed, so the rules judge the state the user left and not
    // a half-updated one.
    std::array<bool, DrivingKindCount> checked{};
    for (size_t k = 0; k < checked.size(); ++k) checked[k] = checkType[k]->isChecked();
    const DrivingKindState kinds = DrivingKindRules(checked);
    for (size_t k = 0; k < checked.size(); ++k) {
        // setChecked emits no clicked signal, so correcting a box here does not enter this method
        // again.
        checkType[k]->setChecked(kinds.checked[k]);
        checkType[k]->setEnabled(kinds.enabled[k]);
    }
    labelRise->setEnabled(kinds.riseEnabled);
    sliderRise->setEnabled(kinds.riseEnabled);
    labelFall->setEnabled(kinds.fallEnabled);
    sliderFall->setEnabled(kinds.fallEnabled);
    // Packed after the rules have been applied, so a kind they cleared is not stored.
    if (!state_.loading) EditedActor().VehicleType = CheckedBits(checkType);
}

// Box 0 alone decides the enabling. The weapon speed and the second box share one result; the
// auto-movement label and button have their own.
void ActorBehaviourPage::AiClicked() {
    const AiEnabling enabling = AiRules(checkAI[0]->isChecked());
    labelWeaponInterval->setEnabled(enabling.weaponSpeed);
    sliderAIWeaponInterval->setEnabled(enabling.weaponSpeed);
    // Disabling the box leaves its check in place, so its bit still goes into AIFlags and shows
    // again once the box is enabled.
    checkAI[1]->setEnabled(enabling.weaponSpeed);
    labelAutoMovement->setEnabled(enabling.autoMovement);
    buttonAutoMovementStyle->setEnabled(enabling.autoMovement);
    if (!state_.loading) EditedActor().AIFlags = CheckedBits(checkAI);
}

void ActorBehaviourPage::EditAutoMovementClicked() {
    // Falls back to the frame's window while the dialog has set no owner, so the movement dialog
    // still gets a parent.
    QWidget* owner = state_.owner ? state_.owner : frameTileBased->window();
    EditedActor().AutoMoveStyle = ShowAutoMovement(EditedActor().AutoMoveStyle, owner);
    // MovementText is shared text outside this class, so it is read after ShowAutoMovement has
    // returned and the style is stored.
    buttonAutoMovementStyle->setText(MovementText);
}

}  // namespace tk
