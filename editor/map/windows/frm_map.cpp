/*
 * Shows and edits the properties of CurrentMap, which may be a map or an interface.
 * ShowMapProperties builds the dialog, start fills the controls, and from then on the handlers
 * write changes straight into CurrentMap. loading_ and fillingLayer_ mark the times when code, not
 * the user, changes the controls, so that nothing is written back then. OK runs the checks on
 * size, depth and name before closing; the ways out meet in Finish, which stops the music preview
 * and sets DialogAccepted.
 */
#include "editor/map/windows/frm_map.h"

#include "editor/map/map_panel_state.h"
#include "editor/map/map_properties.h"
#include "editor/map/map_view_state.h"
#include "editor/map/object_captions.h"
#include "editor/map/windows/frm_location.h"
#include "editor/project/colors.h"
#include "editor/project/editor_state.h"
#include "editor/project/resource_list_fillers.h"
#include "editor/shell/combo_list_sink.h"
#include "editor/shell/controls/uc_angle.h"
#include "editor/shell/count_question.h"
#include "editor/shell/scripting_id.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "editor/shell/warning_dialog.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/settings.h"
#include "engine/formats/effect_timeline.h"
#include "engine/load/resource_release.h"
#include "engine/model/resources.h"
#include "engine/session/audio_backend.h"
#include "engine/session/sound_resources.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace tk {

namespace {

// Callbacks and media handed in through SetMapDialogOpeners. start disables the script and
// variables buttons while their callback is empty.
MapDialogOpeners Openers;

// The row of a name is the index of its script in CurrentMap.Scripts, so the order here must stay
// in step with the stored scripts.
const std::array<const char*, 6> EventNames{"Player enters",
                                            "Player cancels (interface only)",
                                            "Navigate left (interface only)",
                                            "Navigate up (interface only)",
                                            "Navigate right (interface only)",
                                            "Navigate down (interface only)"};
// Arrows for the four sides, then the floor and the ceiling.
const std::array<QString, 6> BoundaryCaptions{QStringLiteral("\u2190"), QStringLiteral("\u2191"),
                                              QStringLiteral("\u2192"), QStringLiteral("\u2193"),
                                              QStringLiteral("Floor"), QStringLiteral("Ceil.")};

// The panel kind decides which groups start shows and fills, and which file ending and wording the
// OK check uses. Kinds other than 1 to 4 count as neither map nor interface.
bool MapKind() { return PanelKind == 1 || PanelKind == 2; }
bool InterfaceKind() { return PanelKind == 3 || PanelKind == 4; }

// Two controls side by side.
QHBoxLayout* Row(QWidget* a, QWidget* b) {
    auto* row = new QHBoxLayout;
    row->addWidget(a);
    row->addWidget(b);
    return row;
}

QSlider* NewSlider(QWidget* parent, const QString& name, const WeatherSlider& scale) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(scale.minimum, scale.maximum);
    return slider;
}

// The sliders clouds and rain share, named after the kind ("Cloud", "Rain")
// and laid out in the group's rows.
struct ParticleSliders {
    QSlider* count;
    QSlider* minSpeed;
    QSlider* maxSpeed;
    QSlider* minOpacity;
    QSlider* maxOpacity;
    QSlider* variation;
};
// Builds the six sliders and returns them for the caller to store in its own members. The object
// names are put together from the kind, so Rain gives sliderRainCount and sliderRainMinSpeed.
// Clouds and rain pass different density scales and share the others.
ParticleSliders AddParticleSliders(QGroupBox* group, QFormLayout* rows, const QString& kind,
                                   const WeatherSlider& density) {
    const QString s = QStringLiteral("slider") + kind;
    const ParticleSliders sliders{NewSlider(group, s + QStringLiteral("Count"), density),
                                  NewSlider(group, s + QStringLiteral("MinSpeed"), SpeedSlider),
                                  NewSlider(group, s + QStringLiteral("MaxSpeed"), SpeedSlider),
                                  NewSlider(group, s + QStringLiteral("MinOpacity"), OpacitySlider),
                                  NewSlider(group, s + QStringLiteral("MaxOpacity"), OpacitySlider),
                                  NewSlider(group, s + QStringLiteral("Variation"), VariationSlider)};
    rows->addRow(QStringLiteral("Density (Amount):"), sliders.count);
    rows->addRow(QStringLiteral("Speed Range:"), Row(sliders.minSpeed, sliders.maxSpeed));
    rows->addRow(QStringLiteral("Opacity Range:"), Row(sliders.minOpacity, sliders.maxOpacity));
    rows->addRow(QStringLiteral("Size Variation:"), sliders.variation);
    return sliders;
}

// "(None)" and every effect's name; a deleted reference (-2) selects nothing.
void FillEffects(QComboBox* list, int32_t effect) {
    list->clear();
    list->addItem(QStringLiteral("(None)"));
    for (const Effect& e : Effects) list->addItem(e.DisplayName);
    // Entry 0 is the empty choice, so effect 3 selects entry 4 and effect -1 entry 0. A number
    // beyond the list selects nothing, like the deleted one.
    list->setCurrentIndex(effect + 1 >= 0 && effect + 1 < list->count() ? effect + 1 : -1);
}

void SetFlag(uint8_t& flag, const QCheckBox* box) { flag = box->isChecked() ? 1 : 0; }

void ShowColor(QPushButton* button, int32_t argb) {
    int32_t color = 0;
    uint8_t opacity = 0;
    ArgbToColor(argb, color, opacity);
    SetButtonColor(button, color & 0xFFFFFF);
}

QString FieldCaption(const InterfaceField& field) { return FormatObjectCaption(field.Title, field.Name); }

// Field numbers are shifted by one for the empty entry: -1 selects "(None)" and 2 selects entry 3.
// A number past the last field leaves the list without a selection, so a stale reference is not
// shown as another field.
void FillFieldList(QComboBox* list, int32_t selected) {
    list->clear();
    list->addItem(QStringLiteral("(None)"));
    for (const InterfaceField& field : CurrentMap.Fields) list->addItem(FieldCaption(field));
    list->setCurrentIndex(selected + 1 < list->count() ? selected + 1 : -1);
}

// A column of groups, top to bottom.
QVBoxLayout* NewColumn(QWidget* parent, const char* name, QWidget*& column) {
    column = Named(new QWidget(parent), name);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QGroupBox* Group(QWidget* parent, const char* name, const char* caption) {
    auto* group = Named(new QGroupBox(QString::fromUtf8(caption), parent), name);
    return group;
}

}  // namespace

void SetMapDialogOpeners(MapDialogOpeners openers) { Openers = std::move(openers); }

// The list line of a layer, in the form name (pan x,pan y) [speed x,speed y]. The range check
// comes before Effects is indexed, so -1, a deleted reference and a number past the end read
// "(None)".
QString ParallaxLayerText(const ImageLayer& layer) {
    const QString name = layer.Effect >= 0 && size_t(layer.Effect) < Effects.size()
                             ? Effects[size_t(layer.Effect)].DisplayName
                             : QStringLiteral("(None)");
    return name + QStringLiteral(" (") + SingleText(layer.ScrollX) + QLatin1Char(',') + SingleText(layer.ScrollY) +
           QStringLiteral(") [") + SingleText(layer.SpeedX) + QLatin1Char(',') + SingleText(layer.SpeedY) +
           QLatin1Char(']');
}

// Builds the controls, translates them and connects them last; the values come later, from start.
// The connections bind to fields of CurrentMap, so the dialog edits that one map in place.
frmMap::frmMap(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmMap"));
    setWindowTitle(QStringLiteral("Map/Interface Properties"));
    auto* columns = new QHBoxLayout;
    columns->addWidget(BuildGeneralColumn());
    columns->addWidget(BuildWeatherColumn());
    columns->addWidget(BuildParallaxColumn());
    buttonOK = Named(new QPushButton(QStringLiteral("OK"), this), "buttonOK");
    buttonCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "buttonCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonCancel);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(columns);
    whole->addLayout(buttons);
    TranslateForm(this);
    ConnectGeneral();
    ConnectWeather();
}

// Covers a dialog destroyed without passing through Finish. After Finish has stopped the sound,
// previewSound_ is -1 and the call does nothing.
frmMap::~frmMap() { StopPreview(); }

QWidget* frmMap::BuildGeneralColumn() {
    QWidget* column = nullptr;
    QVBoxLayout* layout = NewColumn(this, "columnGeneral", column);

    auto* names = new QFormLayout;
    txtboxTitle = Named(new QLineEdit(column), "txtboxTitle");
    txtboxName = Named(new QLineEdit(column), "txtboxName");
    txtboxName->setAutoFillBackground(true);
    names->addRow(QStringLiteral("Display Name:"), txtboxTitle);
    names->addRow(QStringLiteral("Scripting ID / Filename:"), txtboxName);
    layout->addLayout(names);

    frameGeneral = Group(column, "frameGeneral", "General");
    auto* general = new QFormLayout(frameGeneral);
    auto* size = new QHBoxLayout;
    txtboxWidth = Named(new QLineEdit(frameGeneral), "txtboxWidth");
    txtboxHeight = Named(new QLineEdit(frameGeneral), "txtboxHeight");
    txtboxDepth = Named(new QLineEdit(frameGeneral), "txtboxDepth");
    for (QLineEdit* box : {txtboxWidth, txtboxHeight, txtboxDepth}) size->addWidget(box);
    general->addRow(QStringLiteral("Width / Height / Depth:"), size);
    listView = Named(new QComboBox(frameGeneral), "listView");
    // The position in this list is the view mode plus one: "(No Change)" is -1 and "Front" is 2.
    // start takes the fifth entry off again, so its place at the end matters.
    listView->addItems({QStringLiteral("(No Change)"), QStringLiteral("Standard 45°"), QStringLiteral("Top"),
                        QStringLiteral("Front"), QStringLiteral("3D Perspective")});
    general->addRow(QStringLiteral("View:"), listView);
    checkMusic = Named(new QCheckBox(QStringLiteral("Change Music:"), frameGeneral), "checkMusic");
    listMusic = Named(new QComboBox(frameGeneral), "listMusic");
    listMusic->installEventFilter(this);
    general->addRow(checkMusic, listMusic);
    checkFree = Named(new QCheckBox(QStringLiteral("Free camera from edge of map"), frameGeneral), "checkFree");
    general->addRow(checkFree);
    layout->addWidget(frameGeneral);

    frameBoundaries = Group(column, "frameBoundaries", "Boundaries");
    auto* sides = new QHBoxLayout(frameBoundaries);
    for (int i = 0; i < 6; ++i) {
        checkBoundary[size_t(i)] = Named(new QCheckBox(BoundaryCaptions[size_t(i)], frameBoundaries), "checkBoundary", i);
        sides->addWidget(checkBoundary[size_t(i)]);
    }
    layout->addWidget(frameBoundaries);

    frameSelectable = Group(column, "frameSelectable", "Selectable Fields");
    auto* selectable = new QFormLayout(frameSelectable);
    listSelectorField = Named(new QComboBox(frameSelectable), "listSelectorField");
    txtboxSelectorOffsetX = Named(new QLineEdit(frameSelectable), "txtboxSelectorOffsetX");
    txtboxSelectorOffsetY = Named(new QLineEdit(frameSelectable), "txtboxSelectorOffsetY");
    txtboxSelectorSpeed = Named(new QLineEdit(frameSelectable), "txtboxSelectorSpeed");
    buttonScrollFields = Named(new QPushButton(QStringLiteral("None"), frameSelectable), "buttonScrollFields");
    selectable->addRow(QStringLiteral("Selector Field:"), listSelectorField);
    selectable->addRow(QStringLiteral("Selector Offset X:"), txtboxSelectorOffsetX);
    selectable->addRow(QStringLiteral("Selector Offset Y:"), txtboxSelectorOffsetY);
    selectable->addRow(QStringLiteral("Selector Speed:"), txtboxSelectorSpeed);
    selectable->addRow(QStringLiteral("Scrolling Rectangle:"), buttonScrollFields);
    layout->addWidget(frameSelectable);

    frameInterface = Group(column, "frameInterface", "Interface");
    auto* interfaceGroup = new QFormLayout(frameInterface);
    checkAutoReload = Named(new QCheckBox(QStringLiteral("Auto-Update/Reload Interface on Activate"), frameInterface),
                            "checkAutoReload");
    listCancel = Named(new QComboBox(frameInterface), "listCancel");
    txtboxPriority = Named(new QLineEdit(frameInterface), "txtboxPriority");
    interfaceGroup->addRow(checkAutoReload);
    interfaceGroup->addRow(QStringLiteral("Cancel Field:"), listCancel);
    interfaceGroup->addRow(QStringLiteral("Render Priority:"), txtboxPriority);
    layout->addWidget(frameInterface);

    auto* variables = Group(column, "frameVariables", "Map / Interface Variables");
    auto* variablesLayout = new QVBoxLayout(variables);
    buttonVariables = Named(new QPushButton(QStringLiteral("Edit Variables"), variables), "buttonVariables");
    variablesLayout->addWidget(buttonVariables);
    layout->addWidget(variables);

    auto* triggers = Group(column, "frameTriggers", "&Triggers");
    auto* triggersLayout = new QVBoxLayout(triggers);
    listEvents = Named(new QListWidget(triggers), "listEvents");
    for (const char* name : EventNames) listEvents->addItem(QString::fromLatin1(name));
    buttonScript = Named(new QPushButton(QStringLiteral("&Edit Script"), triggers), "buttonScript");
    triggersLayout->addWidget(listEvents);
    triggersLayout->addWidget(buttonScript);
    layout->addWidget(triggers);
    layout->addStretch();
    return column;
}

// Creates the wind, cloud and rain controls. The sliders come back from AddParticleSliders as a
// set and are copied into members, because the connecting and filling code addresses them one by
// one.
QWidget* frmMap::BuildWeatherColumn() {
    QWidget* column = nullptr;
    QVBoxLayout* layout = NewColumn(this, "columnWeather", column);

    frameWeather = Group(column, "frameWeather", "Weather");
    auto* weather = new QFormLayout(frameWeather);
    buttonColor = Named(new QPushButton(frameWeather), "buttonColor");
    angleWind = Named(new ucAngle(frameWeather), "angleWind");
    angleWind->setMinimumSize(45, 45);
    weather->addRow(QStringLiteral("&Sun:"), buttonColor);
    weather->addRow(QStringLiteral("W&ind:"), angleWind);
    layout->addWidget(frameWeather);

    frameClouds = Group(column, "frameClouds", "&Clouds");
    auto* clouds = new QFormLayout(frameClouds);
    auto* effects = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        listCloudTexture[size_t(i)] = Named(new QComboBox(frameClouds), "listCloudTexture", i);
        effects->addWidget(listCloudTexture[size_t(i)]);
    }
    clouds->addRow(QStringLiteral("Effects:"), effects);
    const ParticleSliders cloud = AddParticleSliders(frameClouds, clouds, QStringLiteral("Cloud"), DensitySlider);
    sliderCloudCount = cloud.count;
    sliderCloudMinSpeed = cloud.minSpeed;
    sliderCloudMaxSpeed = cloud.maxSpeed;
    sliderCloudMinOpacity = cloud.minOpacity;
    sliderCloudMaxOpacity = cloud.maxOpacity;
    sliderCloudVariation = cloud.variation;
    checkCloudFlipHorz = Named(new QCheckBox(QStringLiteral("Randomly Flip Horizontally"), frameClouds), "checkCloudFlipHorz");
    checkCloudFlipVert = Named(new QCheckBox(QStringLiteral("Randomly Flip Vertically"), frameClouds), "checkCloudFlipVert");
    clouds->addRow(checkCloudFlipHorz);
    clouds->addRow(checkCloudFlipVert);
    layout->addWidget(frameClouds);

    frameRain = Group(column, "frameRain", "Rain and Snow");
    auto* rain = new QFormLayout(frameRain);
    listRainTexture = Named(new QComboBox(frameRain), "listRainTexture");
    rain->addRow(QStringLiteral("Effect:"), listRainTexture);
    const ParticleSliders drops = AddParticleSliders(frameRain, rain, QStringLiteral("Rain"), RainDensitySlider);
    sliderRainCount = drops.count;
    sliderRainMinSpeed = drops.minSpeed;
    sliderRainMaxSpeed = drops.maxSpeed;
    sliderRainMinOpacity = drops.minOpacity;
    sliderRainMaxOpacity = drops.maxOpacity;
    sliderRainVariation = drops.variation;
    sliderRainMoveVariation = NewSlider(frameRain, QStringLiteral("sliderRainMoveVariation"), VariationSlider);
    rain->addRow(QStringLiteral("Movement Variation:"), sliderRainMoveVariation);
    layout->addWidget(frameRain);
    layout->addStretch();
    return column;
}

// Creates the fog, background and parallax controls. Index 0 of the paired parallax controls is
// the background group and index 1 the foreground group, the same numbers ParallaxLayers takes.
QWidget* frmMap::BuildParallaxColumn() {
    QWidget* column = nullptr;
    QVBoxLayout* layout = NewColumn(this, "columnParallax", column);

    frameFog = Group(column, "frameFog", "Fog");
    auto* fog = new QFormLayout(frameFog);
    checkFog = Named(new QCheckBox(QStringLiteral("Enable Fog"), frameFog), "checkFog");
    buttonFogColor = Named(new QPushButton(frameFog), "buttonFogColor");
    sliderFogStart = NewSlider(frameFog, QStringLiteral("sliderFogStart"), FogSlider);
    sliderFogEnd = NewSlider(frameFog, QStringLiteral("sliderFogEnd"), FogSlider);
    fog->addRow(checkFog);
    fog->addRow(QStringLiteral("Color:"), buttonFogColor);
    fog->addRow(QStringLiteral("Fog Distance Start/End:"), Row(sliderFogStart, sliderFogEnd));
    layout->addWidget(frameFog);

    frameBackground = Group(column, "frameBackground", "Background");
    auto* background = new QFormLayout(frameBackground);
    for (int i = 0; i < 2; ++i)
        buttonBackgroundColor[size_t(i)] = Named(new QPushButton(frameBackground), "buttonBackgroundColor", i);
    background->addRow(QStringLiteral("Upper Color:"), buttonBackgroundColor[0]);
    background->addRow(QStringLiteral("Lower Color:"), buttonBackgroundColor[1]);
    layout->addWidget(frameBackground);

    frameParallax = Group(column, "frameParallax", "Parallax Backgrounds and Foregrounds");
    auto* parallax = new QVBoxLayout(frameParallax);
    const std::array<QString, 2> amounts{QStringLiteral("Background Amount"), QStringLiteral("Foreground Amount")};
    for (int g = 0; g < 2; ++g) {
        buttonParallaxMax[size_t(g)] = Named(new QPushButton(amounts[size_t(g)], frameParallax), "buttonParallaxMax", g);
        listParallax[size_t(g)] = Named(new QListWidget(frameParallax), "listParallax", g);
        parallax->addWidget(buttonParallaxMax[size_t(g)]);
        parallax->addWidget(listParallax[size_t(g)]);
    }
    picParallax = Named(new QWidget(frameParallax), "picParallax");
    auto* panel = new QFormLayout(picParallax);
    listParallaxTexture = Named(new QComboBox(picParallax), "listParallaxTexture");
    txtboxParallaxScrollX = Named(new QLineEdit(picParallax), "txtboxParallaxScrollX");
    txtboxParallaxScrollY = Named(new QLineEdit(picParallax), "txtboxParallaxScrollY");
    txtboxParallaxSpeedX = Named(new QLineEdit(picParallax), "txtboxParallaxSpeedX");
    txtboxParallaxSpeedY = Named(new QLineEdit(picParallax), "txtboxParallaxSpeedY");
    checkParallaxTileHorz = Named(new QCheckBox(QStringLiteral("Tile Horizontally"), picParallax), "checkParallaxTileHorz");
    checkParallaxTileVert = Named(new QCheckBox(QStringLiteral("Tile Vertically"), picParallax), "checkParallaxTileVert");
    panel->addRow(QStringLiteral("Effect:"), listParallaxTexture);
    panel->addRow(QStringLiteral("X / Y Pan Ratio:"), Row(txtboxParallaxScrollX, txtboxParallaxScrollY));
    panel->addRow(QStringLiteral("X / Y Auto-Scroll:"), Row(txtboxParallaxSpeedX, txtboxParallaxSpeedY));
    panel->addRow(checkParallaxTileHorz);
    panel->addRow(checkParallaxTileVert);
    // Hidden means that no layer is being edited: SelectedLayer returns null as long as this panel
    // is hidden.
    picParallax->hide();
    parallax->addWidget(picParallax);
    layout->addWidget(frameParallax);
    layout->addStretch();
    return column;
}

// Connects the text boxes, lists and buttons to CurrentMap. Handlers for signals that also fire
// when code fills a control test loading_, so start can fill the dialog without writing back.
void frmMap::ConnectGeneral() {
    connect(txtboxName, &QLineEdit::textChanged, this, &frmMap::txtboxName_Change);
    connect(txtboxTitle, &QLineEdit::textChanged, this, &frmMap::txtboxTitle_Change);
    connect(txtboxWidth, &QLineEdit::editingFinished, this, [this] { ValidateSize(txtboxWidth, CurrentMap.UpperX); });
    connect(txtboxHeight, &QLineEdit::editingFinished, this, [this] { ValidateSize(txtboxHeight, CurrentMap.UpperY); });
    connect(txtboxDepth, &QLineEdit::editingFinished, this, [this] { ValidateSize(txtboxDepth, CurrentMap.UpperZ); });
    connect(txtboxPriority, &QLineEdit::textChanged, this, [this] {
        // Typing is validated at once but the text is left alone, so a half-typed number such as a
        // lone minus sign is not replaced under the cursor. Leaving the box validates again and
        // writes the result back.
        if (!loading_) ValidateLongBox(false, txtboxPriority, CurrentMap.Priority, -9999999, 9999999);
    });
    connect(txtboxPriority, &QLineEdit::editingFinished, this,
            [this] { ValidateLongBox(true, txtboxPriority, CurrentMap.Priority, -9999999, 9999999); });
    connect(txtboxSelectorOffsetX, &QLineEdit::editingFinished, this, [this] {
        ValidateLongBox(true, txtboxSelectorOffsetX, CurrentMap.SelectorOffsetX, -MapExtent.width, MapExtent.width);
    });
    connect(txtboxSelectorOffsetY, &QLineEdit::editingFinished, this, [this] {
        ValidateLongBox(true, txtboxSelectorOffsetY, CurrentMap.SelectorOffsetY, -MapExtent.height, MapExtent.height);
    });
    connect(txtboxSelectorSpeed, &QLineEdit::editingFinished, this,
            [this] { ValidateSingleBox(true, txtboxSelectorSpeed, CurrentMap.SelectorSpeed, 0, 9999999, 1); });

    auto onIndex = [this](QComboBox* list, int32_t& field) {
        // The reference is to the field itself, so it stays valid after this helper returns, as
        // long as CurrentMap keeps its address. Position 0 stores -1. An empty selection (-1)
        // stores nothing, which keeps a value the list has no entry for.
        connect(list, &QComboBox::currentIndexChanged, this, [this, &field](int position) {
            if (!loading_ && position >= 0) field = position - 1;
        });
    };
    onIndex(listView, CurrentMap.ViewMode);
    onIndex(listSelectorField, CurrentMap.SelectorField);
    onIndex(listCancel, CurrentMap.CancelField);
    for (size_t i = 0; i < 6; ++i) OnFlag(checkBoundary[i], CurrentMap.Boundaries[i]);
    OnFlag(checkFree, CurrentMap.FreeCamera);
    OnFlag(checkAutoReload, CurrentMap.AutoReload);
    connect(checkMusic, &QCheckBox::clicked, this, &frmMap::checkMusic_Click);
    // activated comes from the user's choice and not from filling the list. It also comes when the
    // same entry is chosen again, which replays the sound.
    connect(listMusic, &QComboBox::activated, this, &frmMap::listMusic_Click);
    connect(buttonScrollFields, &QPushButton::clicked, this, &frmMap::buttonScrollFields_Click);
    connect(buttonScript, &QPushButton::clicked, this, &frmMap::buttonScript_Click);
    connect(listEvents, &QListWidget::itemDoubleClicked, this, &frmMap::buttonScript_Click);
    connect(buttonVariables, &QPushButton::clicked, this, &frmMap::buttonVariables_Click);
    connect(buttonOK, &QPushButton::clicked, this, &frmMap::buttonOK_Click);
    connect(buttonCancel, &QPushButton::clicked, this, [this] { Finish(false); });
}

void frmMap::ConnectWeather() {
    auto onSlider = [this](QSlider* slider, float& field, const WeatherSlider& scale) {
        connect(slider, &QSlider::valueChanged, this, [this, &field, scale](int value) {
            if (!loading_) field = SliderField(value, scale);
        });
    };
    auto onOpacity = [this](QSlider* slider, uint8_t& field) {
        connect(slider, &QSlider::valueChanged, this, [this, &field](int value) {
            // The position is stored as it is, and the cast keeps eight bits, so the opacity scale
            // has to stay within 0 to 255.
            if (!loading_) field = uint8_t(value);
        });
    };
    GameMap& m = CurrentMap;
    onSlider(sliderCloudCount, m.Clouds, DensitySlider);
    onSlider(sliderCloudMinSpeed, m.CloudMinSpeed, SpeedSlider);
    onSlider(sliderCloudMaxSpeed, m.CloudMaxSpeed, SpeedSlider);
    onOpacity(sliderCloudMinOpacity, m.CloudMinOpacity);
    onOpacity(sliderCloudMaxOpacity, m.CloudMaxOpacity);
    onSlider(sliderCloudVariation, m.CloudSizeVariation, VariationSlider);
    onSlider(sliderRainCount, m.Rain, RainDensitySlider);
    onSlider(sliderRainMinSpeed, m.RainMinSpeed, SpeedSlider);
    onSlider(sliderRainMaxSpeed, m.RainMaxSpeed, SpeedSlider);
    onOpacity(sliderRainMinOpacity, m.RainMinOpacity);
    onOpacity(sliderRainMaxOpacity, m.RainMaxOpacity);
    onSlider(sliderRainVariation, m.RainSizeVariation, VariationSlider);
    onSlider(sliderRainMoveVariation, m.RainMoveVariation, VariationSlider);
    onSlider(sliderFogStart, m.FogStart, FogSlider);
    onSlider(sliderFogEnd, m.FogEnd, FogSlider);
    connect(angleWind, &ucAngle::Change, this, [this] {
        if (!loading_) CurrentMap.Wind = angleWind->value();
    });
    OnFlag(checkCloudFlipHorz, m.CloudFlipHorizontal);
    OnFlag(checkCloudFlipVert, m.CloudFlipVertical);
    OnFlag(checkFog, m.FogOn);
    // As in ConnectGeneral, the entry is the stored number plus one. A deleted reference shows no
    // entry and stays in the map until the user picks one.
    auto onEffect = [this](QComboBox* list, int32_t& field) {
        connect(list, &QComboBox::activated, this, [this, &field](int position) {
            if (!loading_ && position >= 0) field = position - 1;
        });
    };
    for (size_t i = 0; i < 3; ++i) onEffect(listCloudTexture[i], m.CloudEffects[i]);
    onEffect(listRainTexture, m.RainEffect);

    connect(buttonColor, &QPushButton::clicked, this, [this] {
        // The sun colour is picked into a copy and set through SetSunColor, unlike the colours
        // below, which PickColor writes straight into the map.
        int32_t argb = CurrentMap.SunColor;
        PickColor(buttonColor, argb);
        SetSunColor(CurrentMap, argb);
    });
    connect(buttonFogColor, &QPushButton::clicked, this, [this] { PickColor(buttonFogColor, CurrentMap.FogColor); });
    connect(buttonBackgroundColor[0], &QPushButton::clicked, this,
            [this] { PickColor(buttonBackgroundColor[0], CurrentMap.BackgroundColor1); });
    connect(buttonBackgroundColor[1], &QPushButton::clicked, this,
            [this] { PickColor(buttonBackgroundColor[1], CurrentMap.BackgroundColor2); });

    for (int32_t g = 0; g < 2; ++g) {
        connect(buttonParallaxMax[size_t(g)], &QPushButton::clicked, this, [this, g] { buttonParallaxMax_Click(g); });
        connect(listParallax[size_t(g)], &QListWidget::itemSelectionChanged, this, [this, g] { listParallax_Click(g); });
    }
    // Layer fields are named by member pointer and not bound by reference: the layers live in a
    // vector that can be resized while the dialog is open. The handler looks up the selected layer
    // each time.
    auto onLayerBox = [this](QLineEdit* box, float ImageLayer::*field, float minimum) {
        connect(box, &QLineEdit::textChanged, this, [=, this] { ValidateLayerBox(box, field, minimum, false); });
        connect(box, &QLineEdit::editingFinished, this, [=, this] { ValidateLayerBox(box, field, minimum, true); });
    };
    onLayerBox(txtboxParallaxScrollX, &ImageLayer::ScrollX, 0);
    onLayerBox(txtboxParallaxScrollY, &ImageLayer::ScrollY, 0);
    onLayerBox(txtboxParallaxSpeedX, &ImageLayer::SpeedX, -9999999);
    onLayerBox(txtboxParallaxSpeedY, &ImageLayer::SpeedY, -9999999);
    auto onTile = [this](QCheckBox* box, uint8_t ImageLayer::*flag) {
        connect(box, &QCheckBox::clicked, this, [=, this] {
            if (ImageLayer* layer = SelectedLayer(); layer != nullptr && !fillingLayer_) SetFlag(layer->*flag, box);
        });
    };
    onTile(checkParallaxTileHorz, &ImageLayer::TileHorizontal);
    onTile(checkParallaxTileVert, &ImageLayer::TileVertical);
    connect(listParallaxTexture, &QComboBox::activated, this, [this](int position) {
        ImageLayer* layer = SelectedLayer();
        if (layer == nullptr || fillingLayer_ || position < 0) return;
        // The new number is stored first, because the playback is reset for it; the list line is
        // rewritten last and shows the new name.
        layer->Effect = position - 1;
        ResetEffectPlayback(layer->Playback, layer->Effect);
        RefreshLayerText();
    });
}

void frmMap::OnFlag(QCheckBox* box, uint8_t& flag) {
    connect(box, &QCheckBox::clicked, this, [this, box, &flag] {
        if (!loading_) SetFlag(flag, box);
    });
}

// Fills the dialog from CurrentMap. It has to run after NameEditAllowed is set and before the
// dialog is shown. loading_ stays true throughout, so the change handlers set off by filling
// return without touching the map or asking about the name.
void frmMap::start() {
    loading_ = true;
    previewSound_ = -1;
    if (listView->count() == 5) listView->removeItem(4);
    // A first row is selected so that Edit Script has an event to open.
    listEvents->setCurrentRow(0);
    const GameMap& m = CurrentMap;
    txtboxName->setText(m.Name);
    ShowNameBoxColour();
    txtboxTitle->setText(m.DisplayName);
    txtboxPriority->setText(QString::number(m.Priority));
    const bool map = MapKind(), interface = InterfaceKind();
    for (QWidget* group : {frameGeneral, frameBoundaries, frameWeather, frameClouds, frameRain, frameFog,
                           frameBackground, frameParallax})
        group->setVisible(map);
    for (QWidget* group : {frameSelectable, frameInterface}) group->setVisible(interface);
    if (interface) FillInterface();
    if (map) FillMap();
    buttonScript->setEnabled(bool(Openers.editScript));
    buttonVariables->setEnabled(bool(Openers.editVariables));
    // Called while loading_ still holds, so it sets whether the music list is enabled and stores
    // no flag.
    checkMusic_Click();
    loading_ = false;
}

// Colours the box like a window when the name may be edited and like a button face when not. The
// box stays open to typing either way; txtboxName_Change decides what happens to an edit.
void frmMap::ShowNameBoxColour() {
    QPalette palette = txtboxName->palette();
    palette.setColor(QPalette::Base, DisplayColor(NameEditAllowed ? SystemWindowBackground : SystemButtonFace));
    txtboxName->setPalette(palette);
}

void frmMap::FillInterface() {
    const GameMap& m = CurrentMap;
    FillFieldList(listSelectorField, m.SelectorField);
    txtboxSelectorOffsetX->setText(QString::number(m.SelectorOffsetX));
    txtboxSelectorOffsetY->setText(QString::number(m.SelectorOffsetY));
    txtboxSelectorSpeed->setText(SingleText(m.SelectorSpeed));
    checkAutoReload->setChecked(m.AutoReload != 0);
    buttonScrollFields->setText(ScrollRectangleCaption(m.ScrollingRectangle));
    FillFieldList(listCancel, m.CancelField);
}

void frmMap::FillMap() {
    const GameMap& m = CurrentMap;
    checkMusic->setChecked(m.ChangeMusic != 0);
    listMusic->clear();
    ComboListSink music(listMusic);
    FillSoundList(music, m.Music, false);
    FillWeather();
    // The map holds highest indexes and the boxes show counts: UpperX 19 appears as 20.
    // ValidateSize takes the one off again.
    txtboxWidth->setText(QString::number(m.UpperX + 1));
    txtboxHeight->setText(QString::number(m.UpperY + 1));
    txtboxDepth->setText(QString::number(m.UpperZ + 1));
    checkFree->setChecked(m.FreeCamera != 0);
    // A view without an entry shows none and is kept.
    listView->setCurrentIndex(m.ViewMode >= -1 && m.ViewMode <= 2 ? m.ViewMode + 1 : -1);
    for (size_t i = 0; i < 6; ++i) checkBoundary[i]->setChecked(m.Boundaries[i] != 0);
}

// Fills the weather, fog and parallax controls. It must run with loading_ set, since setting a
// slider can send valueChanged.
void frmMap::FillWeather() {
    const GameMap& m = CurrentMap;
    for (size_t i = 0; i < 3; ++i) FillEffects(listCloudTexture[i], m.CloudEffects[i]);
    FillEffects(listRainTexture, m.RainEffect);
    ShowColor(buttonColor, m.SunColor);
    ShowColor(buttonFogColor, m.FogColor);
    ShowColor(buttonBackgroundColor[0], m.BackgroundColor1);
    ShowColor(buttonBackgroundColor[1], m.BackgroundColor2);
    angleWind->setValue(m.Wind);
    const std::array<std::tuple<QSlider*, float, WeatherSlider>, 13> sliders{{
        {sliderCloudCount, m.Clouds, DensitySlider},
        {sliderCloudMinSpeed, m.CloudMinSpeed, SpeedSlider},
        {sliderCloudMaxSpeed, m.CloudMaxSpeed, SpeedSlider},
        {sliderCloudMinOpacity, float(m.CloudMinOpacity), OpacitySlider},
        {sliderCloudMaxOpacity, float(m.CloudMaxOpacity), OpacitySlider},
        {sliderCloudVariation, m.CloudSizeVariation, VariationSlider},
        {sliderRainCount, m.Rain, RainDensitySlider},
        {sliderRainMinSpeed, m.RainMinSpeed, SpeedSlider},
        {sliderRainMaxSpeed, m.RainMaxSpeed, SpeedSlider},
        {sliderRainMinOpacity, float(m.RainMinOpacity), OpacitySlider},
        {sliderRainMaxOpacity, float(m.RainMaxOpacity), OpacitySlider},
        {sliderRainVariation, m.RainSizeVariation, VariationSlider},
        {sliderRainMoveVariation, m.RainMoveVariation, VariationSlider},
    }};
    // Slider positions are whole numbers, so a field that lies between two of them is shown at a
    // nearby one. loading_ keeps that position from going back into the map: opening the dialog
    // and pressing OK leaves the field as it was.
    for (const auto& [slider, field, scale] : sliders) slider->setValue(SliderPosition(field, scale));
    sliderFogStart->setValue(SliderPosition(m.FogStart, FogSlider));
    sliderFogEnd->setValue(SliderPosition(m.FogEnd, FogSlider));
    checkCloudFlipHorz->setChecked(m.CloudFlipHorizontal != 0);
    checkCloudFlipVert->setChecked(m.CloudFlipVertical != 0);
    checkFog->setChecked(m.FogOn != 0);
    FillParallaxLists();
    picParallax->hide();
}

void frmMap::FillParallaxLists() {
    // Clearing a list can change its selection and set off listParallax_Click, so fillingLayer_ is
    // raised. The former value is put back rather than false, which keeps the flag up for a caller
    // that had raised it.
    const bool wasFilling = std::exchange(fillingLayer_, true);
    for (int32_t g = 0; g < 2; ++g) {
        listParallax[size_t(g)]->clear();
        for (const ImageLayer& layer : ParallaxLayers(CurrentMap, g))
            listParallax[size_t(g)]->addItem(ParallaxLayerText(layer));
    }
    fillingLayer_ = wasFilling;
}

void frmMap::txtboxName_Change() {
    if (loading_) return;
    // Runs for typing and for the text copied from the title. When the edit is refused the stored
    // name is put back; loading_ is set around that, because setText sends textChanged and would
    // ask again.
    if (ConfirmScriptingIdEdit(NameEditAllowed, this)) {
        CurrentMap.Name = txtboxName->text();
        return;
    }
    loading_ = true;
    txtboxName->setText(CurrentMap.Name);
    txtboxName->setCursorPosition(int(txtboxName->text().size()));
    loading_ = false;
}

void frmMap::txtboxTitle_Change() {
    if (loading_) return;
    CurrentMap.DisplayName = txtboxTitle->text();
    // While the name may be edited it follows the title. Setting the text runs txtboxName_Change,
    // which stores the name; otherwise the title changes alone.
    if (NameEditAllowed) txtboxName->setText(txtboxTitle->text());
}

// Accepts 1 to 1000 cells. The last argument shifts between the two counts, so 20 in the box is
// stored as 19.
void frmMap::ValidateSize(QLineEdit* box, int32_t& upper) {
    // The box shows cells, the field holds the highest cell index.
    ValidateLongBox(true, box, upper, 1, 1000, -1);
}

// Also called by start to bring the list in line with the check box; the flag is stored only
// outside loading.
void frmMap::checkMusic_Click() {
    listMusic->setEnabled(checkMusic->isChecked());
    if (!loading_) SetFlag(CurrentMap.ChangeMusic, checkMusic);
}

void frmMap::listMusic_Click() {
    if (loading_) return;
    CurrentMap.Music = listMusic->currentData().toInt();
    StartPreview();
}

// Plays the chosen music as a preview, unless sound is off or JukeMode is not 0. The former
// preview is stopped before previewSound_ is overwritten, because StopPreview needs the old
// number.
void frmMap::StartPreview() {
    if (!SoundEnabled || JukeMode != 0) return;
    StopPreview();
    previewSound_ = listMusic->currentIndex() >= 0 ? listMusic->currentData().toInt() : -1;
    if (previewSound_ < 0 || size_t(previewSound_) >= Sounds.size()) return;
    LoadSoundResource(previewSound_, true);
    PlayChannel(Sounds[size_t(previewSound_)].Handle, true);
}

// Stops the sound before freeing it and then marks that there is none, so a second call returns at
// the first line. The device may be missing and the handle may be 0; the resource is freed in
// those cases too.
void frmMap::StopPreview() {
    if (previewSound_ < 0) return;
    if (size_t(previewSound_) < Sounds.size()) {
        if (audio::Device* device = AudioDevice(); device != nullptr && Sounds[size_t(previewSound_)].Handle != 0)
            device->Stop(audio::Handle(Sounds[size_t(previewSound_)].Handle));
        FreeSound(previewSound_);
    }
    previewSound_ = -1;
}

// Starts the preview when the music list gains focus and ends it when focus leaves. The event goes
// on to the base class, so the list still handles it.
bool frmMap::eventFilter(QObject* watched, QEvent* event) {
    if (watched == listMusic) {
        if (event->type() == QEvent::FocusIn) StartPreview();
        if (event->type() == QEvent::FocusOut) StopPreview();
    }
    return QDialog::eventFilter(watched, event);
}

// Lets the user drag the scrolling rectangle in the picker, shown on the map in EditedMapSlot.
// pick starts with the present corners, and CurrentMap changes only when PickLocation returns
// true. The rectangle flag comes back false, so just the corners are used afterwards.
void frmMap::buttonScrollFields_Click() {
    const CollisionRect& r = CurrentMap.ScrollingRectangle;
    LocationPick pick;
    pick.rectangle = true;
    pick.map = EditedMapSlot;
    pick.x = r.x1, pick.y = r.y1, pick.x2 = r.x2, pick.y2 = r.y2;
    if (!PickLocation(pick, Openers.media, this)) return;
    CurrentMap.ScrollingRectangle = {pick.x, pick.y, pick.x2, pick.y2};
    buttonScrollFields->setText(ScrollRectangleCaption(CurrentMap.ScrollingRectangle));
}

// The editor works on a copy, which is moved back only when it returns true. A row without a
// script, or no row at all, ends the call before the array is indexed.
void frmMap::buttonScript_Click() {
    const int32_t event = listEvents->currentRow();
    if (!Openers.editScript || event < 0 || event >= MapScriptCount) return;
    EventScript script = CurrentMap.Scripts[size_t(event)];
    if (Openers.editScript(script, event, this)) CurrentMap.Scripts[size_t(event)] = std::move(script);
}

void frmMap::buttonVariables_Click() {
    if (!Openers.editVariables) return;
    // Unlike the script, the edited copy is taken back without a result to test, so a cancelled
    // variables editor has to leave the vector as it got it.
    std::vector<ObjectVariable> variables = CurrentMap.Variables;
    const QString title = MapKind() ? QStringLiteral("Map Variables") : QStringLiteral("Interface Variables");
    Openers.editVariables(variables, title, parentWidget() != nullptr ? parentWidget() : this);
    CurrentMap.Variables = std::move(variables);
}

// Runs the checks in turn and closes the dialog only when they pass; a refusal returns and leaves
// it open with the edits in place.
void frmMap::buttonOK_Click() {
    // A box that still has the focus may not have sent editingFinished yet, for instance when the
    // click does not move the focus. Sending it here runs the box's validation, so the checks
    // below see the typed value.
    if (QWidget* focused = focusWidget(); auto* box = qobject_cast<QLineEdit*>(focused)) Q_EMIT box->editingFinished();
    if (const QString volume = MapVolumeMessage(CurrentMap); !volume.isEmpty()) {
        ShowMessageBox(this, QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), volume);
        return;
    }
    // A warning and not a refusal: the user may go on, and the return follows when Display gives
    // false.
    if (DepthWarningApplies(CurrentMap) &&
        !frmWarning::Display(QString::fromLatin1(DepthWarningText), QString::fromLatin1(DepthWarningText), this))
        return;
    if (NameCheckNeeded(CurrentMap)) {
        const bool map = MapKind();
        const QString kind = map ? QStringLiteral("map") : QStringLiteral("interface");
        // A name that programs given the file would take for an option, or
        // one with control characters, is refused as the file check does.
        if (const QString problem = ProjectNameProblem(CurrentMap.Name, kind); !problem.isEmpty()) {
            ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Error"), problem);
            return;
        }
        // Tested last, with the game folder and the ending of the kind: .qmp for a map, .qui for
        // an interface.
        if (!ValidateFileName(CurrentMap.Name, kind, GameFolder + QLatin1Char('/'),
                              map ? QStringLiteral(".qmp") : QStringLiteral(".qui"), this))
            return;
    }
    Finish(true);
}

// The button holds the colour: the colour dialog starts from it and the field is set from it.
// After a negative result the button keeps its colour, which is then stored again. The opacity
// stored is 255, since the button shows none.
void frmMap::PickColor(QPushButton* button, int32_t& field) {
    CommonDialog.setColor(ButtonColor(button));
    if (const int32_t chosen = CommonDialog.ShowSimpleColor(window()); chosen >= 0) SetButtonColor(button, chosen);
    field = ColorToArgb(ButtonColor(button), 255);
}

// Changes the number of layers of one group. The question works with the highest index, so three
// layers are passed as 2 and an empty group as -1.
void frmMap::buttonParallaxMax_Click(int32_t group) {
    std::vector<ImageLayer>& layers = ParallaxLayers(CurrentMap, group);
    int32_t upper = int32_t(layers.size()) - 1;
    const QString word = group == 0 ? QStringLiteral("backgrounds") : QStringLiteral("foregrounds");
    AskNewCount(upper, word, 0, 99, this);
    if (!ResizeParallaxLayers(layers, upper)) return;
    // Layers may have moved or gone, so the selection is dropped and the panel hidden before the
    // lists are filled anew. Clearing the other list can run listParallax_Click, which returns on
    // the empty selection.
    listParallax[size_t(1 - group)]->clearSelection();
    picParallax->hide();
    FillParallaxLists();
}

// Shows the picked layer in the panel. Selecting in one group clears the other, so the two lists
// do not both keep a selection.
void frmMap::listParallax_Click(int32_t group) {
    if (fillingLayer_ || listParallax[size_t(group)]->selectedItems().isEmpty()) return;
    parallaxGroup_ = group;
    {
        const bool wasFilling = std::exchange(fillingLayer_, true);
        listParallax[size_t(1 - group)]->clearSelection();
        fillingLayer_ = wasFilling;
    }
    // The panel has to be shown before SelectedLayer is asked, which returns null while it is
    // hidden, and parallaxGroup_ must already name the new group.
    picParallax->show();
    const ImageLayer* layer = SelectedLayer();
    if (layer == nullptr) return;
    // Setting the texts runs ValidateLayerBox; the flag makes it return, so the layer is not
    // rewritten from half-filled controls.
    fillingLayer_ = true;
    txtboxParallaxScrollX->setText(SingleText(layer->ScrollX));
    txtboxParallaxScrollY->setText(SingleText(layer->ScrollY));
    txtboxParallaxSpeedX->setText(SingleText(layer->SpeedX));
    txtboxParallaxSpeedY->setText(SingleText(layer->SpeedY));
    checkParallaxTileHorz->setChecked(layer->TileHorizontal != 0);
    checkParallaxTileVert->setChecked(layer->TileVertical != 0);
    FillEffects(listParallaxTexture, layer->Effect);
    fillingLayer_ = false;
}

// Finds the layer being edited, or null. A list's current row can stay on an item that is no
// longer selected, so the selection is tested as well. The pointer is good until the vector is
// resized and is not to be kept.
ImageLayer* frmMap::SelectedLayer() {
    std::vector<ImageLayer>& layers = ParallaxLayers(CurrentMap, parallaxGroup_);
    const int row = listParallax[size_t(parallaxGroup_)]->currentRow();
    if (picParallax->isHidden() || row < 0 || size_t(row) >= layers.size() ||
        !listParallax[size_t(parallaxGroup_)]->item(row)->isSelected())
        return nullptr;
    return &layers[size_t(row)];
}

// Rewrites the one list line instead of filling the list again, which would drop the selection.
void frmMap::RefreshLayerText() {
    QListWidget* list = listParallax[size_t(parallaxGroup_)];
    if (const ImageLayer* layer = SelectedLayer()) list->item(list->currentRow())->setText(ParallaxLayerText(*layer));
}

// Called with writeBack false while typing and true on leaving the box. ValidateSingleBox works on
// the layer's own field, and the list line is refreshed from it.
void frmMap::ValidateLayerBox(QLineEdit* box, float ImageLayer::*field, float minimum, bool writeBack) {
    ImageLayer* layer = SelectedLayer();
    if (layer == nullptr || fillingLayer_) return;
    ValidateSingleBox(writeBack, box, layer->*field, minimum, 9999999, 1);
    RefreshLayerText();
}

// The common end of OK, Cancel, Escape and closing the window. The first answer counts: closing
// can lead back here through reject or closeEvent, and finished_ makes that call return. Nothing
// here resets the flag, so a form serves for one run.
void frmMap::Finish(bool accepted) {
    if (finished_) return;
    finished_ = true;
    StopPreview();
    DialogAccepted = accepted;
    // The base reject is named outright: the dialog's own reject would call Finish again, return
    // at the flag and leave the window open.
    if (accepted)
        accept();
    else
        QDialog::reject();
}

void frmMap::reject() { Finish(false); }

void frmMap::closeEvent(QCloseEvent* event) {
    Finish(false);
    event->accept();
}

// Runs the dialog on CurrentMap. NameEditAllowed is set before start, which colours the name box
// from it, and DialogAccepted is cleared before exec so an earlier answer is not reported. Edits
// already made are in CurrentMap even after a cancel; false tells the caller that they were not
// accepted.
bool ShowMapProperties(bool nameEditAllowed, QWidget* owner) {
    frmMap form(owner);
    form.NameEditAllowed = nameEditAllowed;
    form.start();
    DialogAccepted = false;
    form.exec();
    return DialogAccepted;
}

bool OfferRenamedMapUpdate(const QString& oldName, const QString& newName, QWidget* owner) {
    return OfferMapNameUpdate(
        GameFolder, oldName, newName,
        [owner](const QString& question) {
            QMessageBox box(QMessageBox::Question, QStringLiteral("Update References"), question,
                            QMessageBox::Yes | QMessageBox::No, owner);
            // Plain text keeps markup characters in a map name from being read as formatting.
            box.setTextFormat(Qt::PlainText);
            return box.exec() == QMessageBox::Yes;
        },
        [owner](const QStringList& failures) {
            ShowMessageBox(owner, QMessageBox::Warning, QStringLiteral("Error"),
                           QStringLiteral("These could not be updated:\n\n") + failures.join(QLatin1Char('\n')));
        });
}

}  // namespace tk
