/*
 * Builds the sprite, general and attached effect controls on a dialog page and ties them to the
 * actor that EditedActor() answers. The Fill methods carry the record into the controls, and the
 * handlers set up in Connect carry changes back. Filling fires those handlers too: the sprite part
 * and effect lists look at state_.loading and then refresh enabling without storing, while the
 * check boxes and sliders write back regardless, so the order of steps in the Fill methods
 * matters. A color lives as a property on its button and is joined with an opacity only when it is
 * stored.
 */
#include "editor/dialogs/windows/actor_appearance_page.h"

#include "editor/dialogs/actor_appearance_rules.h"
#include "editor/project/colors.h"
#include "editor/project/resource_list_fillers.h"
#include "editor/shell/combo_list_sink.h"
#include "editor/shell/common_dialog.h"
#include "editor/shell/controls/uc_angle.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace tk {

namespace {

// Name of the dynamic property that holds a button's color; a button never given one reads as 0.
constexpr char ColorProperty[] = "tkColor";
// Limits in percent, as typed. The actor holds factors, so a scale of 1.5 is shown as 150; zero
// lies below the lower limit.
constexpr float MinimumPercent = 1E-7f, MaximumPercent = 9999999;

QCheckBox* NewCheck(const char* name, const char* text, QWidget* parent) {
    return Named(new QCheckBox(QString::fromUtf8(text), parent), name);
}

QSlider* NewOpacitySlider(const char* name, QWidget* parent) {
    auto* slider = Named(new QSlider(Qt::Horizontal, parent), name);
    // The range of one byte, so the casts to uint8_t where the opacity is stored lose nothing.
    slider->setRange(0, 255);
    slider->setTickInterval(32);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setPageStep(8);
    return slider;
}

QPushButton* NewColorButton(const char* name, QWidget* parent, int index = -1) {
    auto* button = Named(new QPushButton(parent), name, index);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then open
    // a color choice.
    button->setAutoDefault(false);
    button->setFixedWidth(40);
    return button;
}

}  // namespace

// Connect comes last because it needs the controls the Build methods create. The page widget owns
// this object and the controls through Qt parenting; state is held by reference and must outlive
// it. The dial may be null and is tested before each use.
ActorAppearancePage::ActorAppearancePage(ActorDialogState& state, QWidget* generalPage, ucAngle* dial)
    : QObject(generalPage), state_(state), dial_(dial) {
    BuildSprite(generalPage);
    BuildGeneral(generalPage);
    BuildEffect(generalPage);
    Connect();
}

void ActorAppearancePage::BuildSprite(QWidget* page) {
    frameSprite = Named(new QGroupBox(QStringLiteral("Sprite"), page), "frameSprite");
    auto* rows = new QGridLayout(frameSprite);
    for (size_t row = 0; row < SpriteRowParts.size(); ++row) {
        // The row is only the place on screen. Controls are stored under the part number, the same
        // index the actor's sprite part arrays use.
        const int32_t part = SpriteRowParts[row];
        listTexture[size_t(part)] = Named(new QComboBox(frameSprite), "listTexture", part);
        buttonColor[size_t(part)] = NewColorButton("buttonColor", frameSprite, part);
        rows->addWidget(new QLabel(SpriteRowLabels()[row], frameSprite), int(row), 0);
        rows->addWidget(listTexture[size_t(part)], int(row), 1);
        rows->addWidget(buttonColor[size_t(part)], int(row), 2);
    }
}

void ActorAppearancePage::BuildGeneral(QWidget* page) {
    frameGeneral = Named(new QGroupBox(QStringLiteral("General"), page), "frameGeneral");
    checkFace = NewCheck("checkFace", "Disable &Lighting", frameGeneral);
    checkFlipH = NewCheck("checkFlipH", "Flip &Horizontally", frameGeneral);
    checkFlipV = NewCheck("checkFlipV", "Flip &Vertically", frameGeneral);
    checkShadow = NewCheck("checkShadow", "Display Shadow", frameGeneral);
    checkNoDraw = NewCheck("checkNoDraw", "&Invisible", frameGeneral);
    checkNoRect = NewCheck("checkNoRect", "Initially Invincible", frameGeneral);
    checkExistent = NewCheck("checkExistent", "Initially Existent", frameGeneral);
    checkBlock = NewCheck("checkBlock", "Solid", frameGeneral);
    sliderOpacity = NewOpacitySlider("sliderOpacity", frameGeneral);
    buttonSpecular = NewColorButton("buttonSpecular", frameGeneral);
    txtboxWidth = Named(new QLineEdit(frameGeneral), "txtboxWidth");
    txtboxHeight = Named(new QLineEdit(frameGeneral), "txtboxHeight");
    txtboxDepth = Named(new QLineEdit(frameGeneral), "txtboxDepth");
    auto* rows = new QFormLayout(frameGeneral);
    for (QCheckBox* check : {checkFace, checkFlipH, checkFlipV, checkShadow, checkNoDraw, checkNoRect, checkExistent,
                             checkBlock})
        rows->addRow(check);
    rows->addRow(QStringLiteral("&Opacity:"), sliderOpacity);
    rows->addRow(QStringLiteral("&Glow:"), buttonSpecular);
    auto* scales = new QHBoxLayout;
    for (QLineEdit* box : {txtboxWidth, txtboxHeight, txtboxDepth}) scales->addWidget(box);
    rows->addRow(QStringLiteral("X/Y/Z Magnification (%):"), scales);
}

void ActorAppearancePage::BuildEffect(QWidget* page) {
    frameAttachedEffect = Named(new QGroupBox(QStringLiteral("Attached Effect"), page), "frameAttachedEffect");
    QGroupBox* frame = frameAttachedEffect;
    listEffects = Named(new QComboBox(frame), "listEffects");
    // Kept as a member, unlike the "Effect:" caption, because listEffects_Click greys it along
    // with the control it describes.
    labelEffectColor = Named(new QLabel(QStringLiteral("Color:"), frame), "labelEffectColor");
    buttonEffectColor = NewColorButton("buttonEffectColor", frame);
    sliderEffectOpacity = NewOpacitySlider("sliderEffectOpacity", frame);
    labelEffectSpecular = Named(new QLabel(QStringLiteral("&Glow:"), frame), "labelEffectSpecular");
    buttonEffectSpecular = NewColorButton("buttonEffectSpecular", frame);
    checkEffectShadow = NewCheck("checkEffectShadow", "Shadow Color:", frame);
    buttonEffectShadowColor = NewColorButton("buttonEffectShadowColor", frame);
    sliderEffectShadowOpacity = NewOpacitySlider("sliderEffectShadowOpacity", frame);
    labelEffectShadowSpecular = Named(new QLabel(QStringLiteral("Shadow Glow:"), frame), "labelEffectShadowSpecular");
    buttonEffectShadowSpecular = NewColorButton("buttonEffectShadowSpecular", frame);
    auto* rows = new QGridLayout(frame);
    rows->addWidget(new QLabel(QStringLiteral("Effect:"), frame), 0, 0);
    rows->addWidget(listEffects, 0, 1, 1, 2);
    rows->addWidget(labelEffectColor, 1, 0);
    rows->addWidget(buttonEffectColor, 1, 1);
    rows->addWidget(sliderEffectOpacity, 1, 2);
    rows->addWidget(labelEffectSpecular, 2, 0);
    rows->addWidget(buttonEffectSpecular, 2, 1);
    rows->addWidget(checkEffectShadow, 3, 0);
    rows->addWidget(buttonEffectShadowColor, 3, 1);
    rows->addWidget(sliderEffectShadowOpacity, 3, 2);
    rows->addWidget(labelEffectShadowSpecular, 4, 0);
    rows->addWidget(buttonEffectShadowSpecular, 4, 1);
}

void ActorAppearancePage::Connect() {
    // The part is captured by value, so each handler keeps the number of its own row after the
    // loop has moved on.
    for (int32_t part : SpriteRowParts) {
        connect(listTexture[size_t(part)], &QComboBox::currentIndexChanged, this,
                [this, part] { listTexture_Click(part); });
        connect(buttonColor[size_t(part)], &QPushButton::clicked, this, [this, part] { buttonColor_Click(part); });
    }
    // Ties a check box to a byte of the actor, looked up anew on each toggle. With inverted set
    // the byte is the opposite of the box: ticking checkExistent gives true != true, so
    // NonExistent becomes 0.
    const auto flag = [this](QCheckBox* check, uint8_t Actor::*field, bool inverted) {
        connect(check, &QCheckBox::toggled, this,
                [field, inverted](bool on) { EditedActor().*field = on != inverted ? 1 : 0; });
    };
    flag(checkFace, &Actor::DisableLighting, false);
    flag(checkFlipH, &Actor::FlipHorizontal, false);
    flag(checkFlipV, &Actor::FlipVertical, false);
    flag(checkShadow, &Actor::Shadow, false);
    flag(checkNoDraw, &Actor::NoDraw, false);
    flag(checkNoRect, &Actor::NoRect, false);
    flag(checkBlock, &Actor::Block, false);
    flag(checkExistent, &Actor::NonExistent, true);
    connect(sliderOpacity, &QSlider::valueChanged, this, &ActorAppearancePage::StoreSpriteColors);
    connect(buttonSpecular, &QPushButton::clicked, this, [this] {
        // The result can be ignored: when nothing is chosen the button keeps its color and the
        // same color is stored again. A glow has no slider, so its opacity byte is 0.
        ChooseColor(buttonSpecular);
        EditedActor().Specular = ColorToArgb(ColorOf(buttonSpecular), 0);
    });
    // Runs the check on every change of the text and again when editing ends, the first argument
    // telling the two apart. The 0.01 is the counterpart of the * 100 in FillMagnification.
    const auto scale = [this](QLineEdit* box, float Actor::*field) {
        connect(box, &QLineEdit::textChanged, this, [box, field] {
            ValidateSingleBox(false, box, EditedActor().*field, MinimumPercent, MaximumPercent, 0.01f);
        });
        connect(box, &QLineEdit::editingFinished, this, [box, field] {
            ValidateSingleBox(true, box, EditedActor().*field, MinimumPercent, MaximumPercent, 0.01f);
        });
    };
    scale(txtboxWidth, &Actor::ScaleX);
    scale(txtboxHeight, &Actor::ScaleY);
    scale(txtboxDepth, &Actor::ScaleZ);

    connect(listEffects, &QComboBox::currentIndexChanged, this, &ActorAppearancePage::listEffects_Click);
    // Button and slider share one store step, since color and opacity go into a single ARGB field:
    // a change to either writes both. A null slider means a glow, stored with opacity 0.
    const auto effectColor = [this](QPushButton* button, QSlider* slider, int32_t EffectInstance::*field) {
        const auto store = [this, button, slider, field] {
            Effect().*field = ColorToArgb(ColorOf(button), slider ? uint8_t(slider->value()) : 0);
        };
        connect(button, &QPushButton::clicked, this, [this, button, store] {
            ChooseColor(button);
            store();
        });
        if (slider) connect(slider, &QSlider::valueChanged, this, store);
    };
    effectColor(buttonEffectColor, sliderEffectOpacity, &EffectInstance::Color);
    effectColor(buttonEffectSpecular, nullptr, &EffectInstance::Specular);
    effectColor(buttonEffectShadowColor, sliderEffectShadowOpacity, &EffectInstance::ShadowColor);
    effectColor(buttonEffectShadowSpecular, nullptr, &EffectInstance::ShadowSpecular);
    connect(checkEffectShadow, &QCheckBox::toggled, this, [this](bool on) { Effect().Shadow = on ? 1 : 0; });
}

int32_t ActorAppearancePage::ColorOf(const QPushButton* button) { return button->property(ColorProperty).toInt(); }

// Changes only the button, its property and its look together; writing the color to the actor is
// left to the caller.
void ActorAppearancePage::SetColor(QPushButton* button, int32_t color) {
    button->setProperty(ColorProperty, color);
    uint8_t red = 0, green = 0, blue = 0;
    ColorToRgbBytes(color, red, green, blue);
    button->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);").arg(red).arg(green).arg(blue));
}

bool ActorAppearancePage::ChooseColor(QPushButton* button) {
    if (state_.colors == nullptr) return false;
    // Starts the color dialog on the button's present color. A negative answer means no color was
    // chosen and leaves the button as it was.
    state_.colors->setColor(ColorOf(button));
    const int32_t chosen = state_.colors->ShowSimpleColor(state_.owner);
    if (chosen < 0) return false;
    SetColor(button, chosen);
    return true;
}

EffectInstance& ActorAppearancePage::Effect() {
    Actor& actor = EditedActor();
    // Makes the first entry when there is none, so front() is valid. Merely showing an actor
    // therefore gives it an effect entry. The reference holds until Effects is resized.
    if (actor.Effects.empty()) actor.Effects.resize(1);
    return actor.Effects.front();
}

void ActorAppearancePage::FillAppearance() {
    const Actor& actor = EditedActor();
    // Selecting an entry runs listTexture_Click. Unless state_.loading is set by now, that counts
    // as a user's choice: it is stored, and a body brings its default parts and colors with it.
    for (int32_t part : SpriteRowParts) FillSpritePartList(part);
    checkFace->setChecked(actor.DisableLighting != 0);

    // A copy, because the sliders set below write into the record while it is still being shown.
    const EffectInstance effect = Effect();
    const auto show = [](int32_t argb, QPushButton* button, QSlider* slider) {
        int32_t color = 0;
        uint8_t opacity = 0;
        ArgbToColor(argb, color, opacity);
        // The button goes before the slider: moving the slider stores the button's color with the
        // new opacity, and an old color on the button would overwrite the record's.
        SetColor(button, color);
        if (slider) slider->setValue(opacity);
    };
    show(effect.Color, buttonEffectColor, sliderEffectOpacity);
    show(effect.Specular, buttonEffectSpecular, nullptr);
    checkEffectShadow->setChecked(effect.Shadow != 0);
    show(effect.ShadowColor, buttonEffectShadowColor, sliderEffectShadowOpacity);
    show(effect.ShadowSpecular, buttonEffectShadowSpecular, nullptr);
    {
        // With the signals held back listEffects_Click does not run, so the enabling of the effect
        // controls is left to ApplyEffectEnabling.
        const QSignalBlocker blocker(listEffects);
        ComboListSink effects(listEffects);
        FillEffectList(effects, effect.EffectIndex, false, -1);
    }

    int32_t color = 0;
    uint8_t opacity = 0;
    // All buttons get their colors before the slider moves, because its signal makes
    // StoreSpriteColors read every one of them. The parts share one slider, which shows the
    // opacity left by the last part of the loop.
    for (int32_t part : SpriteRowParts) {
        ArgbToColor(actor.SpritePartColor[size_t(part)], color, opacity);
        SetColor(buttonColor[size_t(part)], color);
    }
    sliderOpacity->setValue(opacity);
    ArgbToColor(actor.Specular, color, opacity);
    SetColor(buttonSpecular, color);
    if (dial_) dial_->setValue(actor.Direction);
    checkFlipH->setChecked(actor.FlipHorizontal != 0);
    checkFlipV->setChecked(actor.FlipVertical != 0);
}

void ActorAppearancePage::FillShadow() { checkShadow->setChecked(EditedActor().Shadow != 0); }

void ActorAppearancePage::FillFlags() {
    const Actor& actor = EditedActor();
    checkNoDraw->setChecked(actor.NoDraw != 0);
    checkNoRect->setChecked(actor.NoRect != 0);
    checkBlock->setChecked(actor.Block != 0);
    checkExistent->setChecked(actor.NonExistent == 0);
}

void ActorAppearancePage::FillMagnification() {
    const Actor& actor = EditedActor();
    // Setting the text runs the textChanged check on the same field, so the scale passes through
    // its text form here; 1.25 is shown as 125.
    txtboxWidth->setText(SingleText(actor.ScaleX * 100));
    txtboxHeight->setText(SingleText(actor.ScaleY * 100));
    txtboxDepth->setText(SingleText(actor.ScaleZ * 100));
}

void ActorAppearancePage::FillSpritePartList(int32_t part) {
    QComboBox* list = listTexture[size_t(part)];
    const SpritePartList entries = SpritePartEntries(EditedActor(), state_.templateView, part,
                                                     state_.mode == ActorDialogMode::ChangeableBase ||
                                                         state_.mode == ActorDialogMode::TemplateRecord,
                                                     state_.loading);
    {
        // Clearing and adding items would otherwise change the current index and run
        // listTexture_Click on a half-filled list.
        const QSignalBlocker blocker(list);
        list->clear();
        for (const SpritePartEntry& entry : entries.entries) list->addItem(entry.text, entry.data);
        // Adding to an empty combo box selects its first item. Going back to -1 makes the
        // selection below a real change, so its signal fires even for entry 0.
        list->setCurrentIndex(-1);
    }
    list->setEnabled(entries.enabled);
    if (entries.selected >= 0) {
        list->setCurrentIndex(entries.selected);
        return;
    }
    // No entry fits the actor, so the first one is only displayed: with loading set,
    // listTexture_Click updates the enabling but leaves the actor's part as it is. The old value
    // is put back because the caller may be loading already.
    const bool wasLoading = state_.loading;
    state_.loading = true;
    list->setCurrentIndex(0);
    state_.loading = wasLoading;
}

void ActorAppearancePage::listTexture_Click(int32_t part) {
    QComboBox* list = listTexture[size_t(part)];
    if (list->currentIndex() < 0) return;
    const int32_t data = list->currentData().toInt();
    buttonColor[size_t(part)]->setEnabled(data != -1 && data != -3);
    Actor& actor = EditedActor();
    if (!state_.loading) {
        actor.SpritePartIndex[size_t(part)] = data;
        // The id follows only when the value leads to a sprite set; otherwise the actor keeps the
        // id it had.
        if (const SpriteSet* sprite = PartSprite(part, data)) actor.SpritePartId[size_t(part)] = sprite->Id;
    }
    if (part == PartBody) {
        // Read from the actor and not from the list, which may be showing a first entry the actor
        // does not have.
        const int32_t body = actor.SpritePartIndex[PartBody];
        const SpriteSet* sprite = PartSprite(PartBody, body);
        // Taking the body away takes the other parts along; their lists are refilled further down
        // to show it.
        if (body == -1 && !state_.loading) {
            for (int32_t other : SpriteRowParts)
                if (other != PartBody) actor.SpritePartIndex[size_t(other)] = -1;
        } else if (body >= 0 && sprite != nullptr && !state_.loading) {
            TakeBodyDefaultParts(actor, *sprite);
            const std::array<int32_t, SpritePartCount> colors = BodyDefaultButtonColors(*sprite);
            // The default colors go onto the buttons first, as StoreSpriteColors gathers from the
            // buttons what it writes to the actor.
            for (int32_t other : SpriteRowParts) SetColor(buttonColor[size_t(other)], colors[size_t(other)]);
            StoreSpriteColors();
        }
        // Done while loading too, so the dial has the body's step before FillAppearance sets the
        // direction. The sprite can be null here.
        if (dial_) dial_->setSnap(BodySnapStep(sprite));
        if (!state_.loading) {
            // The other lists are filled again for the new body. Loading is held so that their
            // signals do not store anything or start this refill anew; it can be set plainly to
            // false afterwards, as this branch is entered only when it was false.
            state_.loading = true;
            for (int32_t other : SpriteRowParts)
                if (other != PartBody) FillSpritePartList(other);
            state_.loading = false;
        }
    }
    if (!state_.loading) FollowBodyAndShirt(actor);
}

void ActorAppearancePage::buttonColor_Click(int32_t part) {
    QPushButton* button = buttonColor[size_t(part)];
    ChooseColor(button);
    // Parts that share the color are brought into line on their buttons before the one store
    // below, so all of them reach the actor together.
    for (int32_t shared : SharedColorParts(EditedActor(), part)) SetColor(buttonColor[size_t(shared)], ColorOf(button));
    StoreSpriteColors();
}

void ActorAppearancePage::StoreSpriteColors() {
    std::array<int32_t, SpritePartCount> colors{};
    // Parts without a row keep the 0 from the initialisation.
    for (int32_t part : SpriteRowParts) colors[size_t(part)] = ColorOf(buttonColor[size_t(part)]);
    // The tk:: is needed: inside the class the member of the same name hides the free function
    // that does the storing.
    tk::StoreSpriteColors(EditedActor(), colors, uint8_t(sliderOpacity->value()));
}

// Greys or enables the effect controls after a fill. Outside loading it also stores the choice,
// just as a click in the list does.
void ActorAppearancePage::ApplyEffectEnabling() { listEffects_Click(); }

void ActorAppearancePage::listEffects_Click() {
    // No current entry is treated like the entry whose value is -1: no effect.
    const int32_t data = listEffects->currentIndex() < 0 ? -1 : listEffects->currentData().toInt();
    const bool chosen = data != -1;
    for (QWidget* control :
         std::initializer_list<QWidget*>{labelEffectColor, buttonEffectColor, sliderEffectOpacity, labelEffectSpecular,
                                         buttonEffectSpecular, checkEffectShadow, buttonEffectShadowColor,
                                         sliderEffectShadowOpacity, labelEffectShadowSpecular,
                                         buttonEffectShadowSpecular})
        control->setEnabled(chosen);
    // Comes after the enabling, so a call during loading still greys the controls but leaves the
    // actor alone.
    if (state_.loading) return;
    // Color, glow and shadow are taken from the controls, which keep their values while greyed, so
    // choosing an effect passes on what is shown at that moment.
    AttachedEffectChoice choice;
    choice.effect = data;
    choice.color = ColorToArgb(ColorOf(buttonEffectColor), uint8_t(sliderEffectOpacity->value()));
    choice.specular = ColorToArgb(ColorOf(buttonEffectSpecular), 0);
    choice.shadow = checkEffectShadow->isChecked() ? 1 : 0;
    choice.shadowColor = ColorToArgb(ColorOf(buttonEffectShadowColor), uint8_t(sliderEffectShadowOpacity->value()));
    choice.shadowSpecular = ColorToArgb(ColorOf(buttonEffectShadowSpecular), 0);
    ChooseAttachedEffect(EditedActor(), choice);
}

}  // namespace tk
