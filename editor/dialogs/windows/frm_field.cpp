/*
 * Builds and runs the dialog that edits one interface field. The widgets write straight into
 * CurrentObject.field through Edited(), so no separate copy is applied at OK. start() fills the
 * boxes with loading_ set, which makes many of the handlers skip storing while values are only
 * being shown. A one-shot timer lays the dialog out once after it appears and sets timerFired_;
 * from then on choosing a representation also stores it with its defaults. OK validates the
 * focused box, runs its checks and ends through liveView_->Finish(true), while Cancel, Escape and
 * closing the window end through Finish(false).
 */
#include "editor/dialogs/windows/frm_field.h"

#include "editor/dialogs/field_rules.h"
#include "editor/dialogs/position_text.h"
#include "editor/dialogs/windows/dialog_widgets.h"
#include "editor/dialogs/windows/field_links_page.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/object_captions.h"
#include "editor/map/scripting_id_check.h"
#include "editor/map/windows/object_dialogs.h"
#include "editor/map/windows/presented_view.h"
#include "editor/project/colors.h"
#include "editor/project/resource_list_fillers.h"
#include "editor/shell/combo_list_sink.h"
#include "editor/shell/controls/uc_angle.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "editor/shell/warning_dialog.h"
#include "engine/formats/effect_timeline.h"
#include "engine/formats/field_layout.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "engine/world/view_clamp.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tk {

namespace {

// Returns a reference to the object being edited, so an assignment through it changes that object
// at once. Code that holds such a reference also sees what signal handlers store in the meantime.
InterfaceField& Edited() { return CurrentObject.field; }

// The panel position the representation list's items stand for.
constexpr int CameraViewItem = int(FieldKind::CameraView);

QCheckBox* NewCheck(const char* name, const char* text, QWidget* parent) {
    return Named(new QCheckBox(QString::fromUtf8(text), parent), name);
}

QComboBox* NewList(const char* name, QWidget* parent, const QStringList& items = {}) {
    auto* list = Named(new QComboBox(parent), name);
    list->addItems(items);
    return list;
}

// The range is that of one opacity byte, so StoreColor can cast the slider's value to uint8_t
// without losing anything.
QSlider* NewSlider(const char* name, QWidget* parent) {
    auto* slider = Named(new QSlider(Qt::Horizontal, parent), name);
    slider->setRange(0, 255);
    return slider;
}

// Stores a typed value unless it is the stored one already (a number stays
// the kind of number it was read as).
void StoreValue(Variant& stored, const Variant& typed) {
    // Both the kind and the shown text must match for the stored value to stay. A stored text "5"
    // and a typed number 5 read the same but differ in kind, so the number replaces the text.
    if (typed.isNumber() == stored.isNumber() && FieldValueText(typed) == FieldValueText(stored)) return;
    stored = typed;
}

// The field's three colours in the order of the buttons (colour 1, colour 2, shadow).
std::array<std::array<int32_t, 5>*, 3> StateColors(InterfaceField& field) {
    // The pointers lead into the passed field, so writing through them edits it. Of the five
    // entries in each array the tabs select 1 to 4: the tab's index plus one.
    return {&field.Color1, &field.Color2, &field.ShadowColor};
}

// A position past the end of the list selects nothing. The handlers ignore index -1, so a stored
// value the list can't show stays as it is.
void SelectPosition(QComboBox* list, int position) {
    list->setCurrentIndex(position < list->count() ? position : -1);
}

}  // namespace

// Creates the widgets, then lays them out, connects them and translates the form. picVisual has to
// exist before the buttons, labels and sliders that take it as parent, and picRender before
// liveView_, which is given it. No field data is read here; that is left to start().
frmField::frmField(EditorMedia* media, QWidget* owner)
    : QDialog(owner),
      txtboxName(Named(new QLineEdit(this), "txtboxName")),
      txtboxTitle(Named(new QLineEdit(this), "txtboxTitle")),
      txtboxPos(Named(new QLineEdit(this), "txtboxPos")),
      checkExistent(NewCheck("checkExistent", "Initially Existent", this)),
      checkNoDraw(NewCheck("checkNoDraw", "&Invisible", this)),
      checkSelectable(NewCheck("checkSelectable", "Selectable", this)),
      checkDisabled(NewCheck("checkDisabled", "Disabled", this)),
      checkRealtime(NewCheck("checkRealtime", "Update Real-time", this)),
      listFields(NewList("listFields", this)),
      listRepresentation(NewList("listRepresentation", this, FieldRepresentationTexts())),
      picBehavior(Named(new QStackedWidget(this), "picBehavior")),
      listFonts(NewList("listFonts", this)),
      txtboxLineSpacing(Named(new QLineEdit(this), "txtboxLineSpacing")),
      listDisplay(NewList("listDisplay", this, {QStringLiteral("Instant"), QStringLiteral("Typewriter")})),
      listFraction(NewList("listFraction", this, {QStringLiteral("Ignore"), QStringLiteral("Through Effect Frames")})),
      listShape(NewList("listShape", this,
                        {QStringLiteral("Pie"), QStringLiteral("Bar"), QStringLiteral("Rotating Dial")})),
      angleStart(Named(new ucAngle(this), "angleStart")),
      angleEnd(Named(new ucAngle(this), "angleEnd")),
      angleRotation(Named(new ucAngle(this), "angleRotation")),
      txtboxPlayer(Named(new QLineEdit(this), "txtboxPlayer")),
      txtboxWidth(Named(new QLineEdit(this), "txtboxWidth")),
      txtboxHeight(Named(new QLineEdit(this), "txtboxHeight")),
      listAlign(NewList("listAlign", this,
                        {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")})),
      listVAlign(NewList("listVAlign", this,
                         {QStringLiteral("Top"), QStringLiteral("Middle"), QStringLiteral("Bottom")})),
      labelOrientation(Named(new QLabel(QStringLiteral("&Orientation:"), this), "labelOrientation")),
      listOrientation(NewList("listOrientation", this, {QStringLiteral("Horizontal"), QStringLiteral("Vertical")})),
      labelEffects(Named(new QLabel(QStringLiteral("Effect:"), this), "labelEffects")),
      listEffects(NewList("listEffects", this)),
      labelValue(Named(new QLabel(QStringLiteral("&Initial Value / Maximum:"), this), "labelValue")),
      txtboxValue(Named(new QLineEdit(this), "txtboxValue")),
      txtboxMax(Named(new QLineEdit(this), "txtboxMax")),
      checkPixelCursor(NewCheck("checkPixelCursor", "Per-Pixel Cursor", this)),
      tabsState(Named(new QTabBar(this), "tabsState")),
      picVisual(Named(new QWidget(this), "picVisual")),
      buttonColor1(Named(new QPushButton(picVisual), "buttonColor1")),
      sliderOpacity1(NewSlider("sliderOpacity1", picVisual)),
      buttonColor2(Named(new QPushButton(picVisual), "buttonColor2")),
      sliderOpacity2(NewSlider("sliderOpacity2", picVisual)),
      labelShadowColor(Named(new QLabel(QStringLiteral("Shadow Color:"), picVisual), "labelShadowColor")),
      buttonShadowColor(Named(new QPushButton(picVisual), "buttonShadowColor")),
      labelShadowOpacity(Named(new QLabel(QStringLiteral("Shadow Opacity:"), picVisual), "labelShadowOpacity")),
      sliderShadowOpacity(NewSlider("sliderShadowOpacity", picVisual)),
      listVisualSetting(NewList("listVisualSetting", this,
                                {QStringLiteral("Custom"), QStringLiteral("Background"), QStringLiteral("Border"),
                                 QStringLiteral("Text"), QStringLiteral("Selector")})),
      checkShadow(NewCheck("checkShadow", "Display Shadow", this)),
      picRender(Named(new PresentedView(media, this), "picRender")),
      timerScreen(Named(new QTimer(this), "timerScreen")),
      links(new FieldLinksPage(this, loading_, [this] { ValueChanged(); })),
      media_(media),
      liveView_(std::make_unique<DialogLiveView>(this, media, picRender)) {
    setObjectName(QStringLiteral("frmField"));
    setWindowTitle(QStringLiteral("Field"));
    // The order of the labels is the bit order of EdgeFlags: box i stands for bit i, so Left is 1,
    // Top 2, Right 4, Bottom 8 and the last one 16.
    const char* edges[] = {"Left", "Top", "Right", "Bottom", "Consider Width and Height"};
    for (size_t i = 0; i < checkEdge.size(); ++i)
        checkEdge[i] = Named(new QCheckBox(QString::fromLatin1(edges[i]), this), "checkEdge", int(i));
    // The tab order fixes which colours are edited, because RefreshState and StoreColor turn the
    // tab's index into a state number: Normal is 1, Disabled is 4.
    for (const char* tab : {"Normal", "Unselected", "Selected", "Disabled"})
        tabsState->addTab(QString::fromLatin1(tab));
    picRender->setMinimumSize(192, 192);
    // One shot is enough, since the timer only brings the first layout after the dialog is shown.
    // showEvent starts it.
    timerScreen->setSingleShot(true);
    timerScreen->setInterval(1);
    // Push buttons in a QDialog are auto-default, so Enter could open the colour choice instead of
    // pressing OK.
    for (QPushButton* button : {buttonColor1, buttonColor2, buttonShadowColor}) button->setAutoDefault(false);
    // The layout has to come first: it fills in buttonOK and buttonCancel, which the next calls
    // use.
    BuildLayout();
    buttonOK->setDefault(true);
    Connect();
    TranslateForm(this);
    // The list offers Text / Graphic to Static Effect; a camera view only
    // shows when the field is one.
    listRepresentation->removeItem(CameraViewItem);
    // Though hidden, the box still carries the value: ApplyRepresentationDefaults checks or clears
    // it, and its toggled signal stores PixelCursor.
    checkPixelCursor->hide();
}

frmField::~frmField() = default;

// Arranges the widgets in three columns. The frames of the links page are spread over the left and
// right columns here, although that page fills and validates them itself.
void frmField::BuildLayout() {
    auto* names = new QFormLayout;
    names->addRow(QStringLiteral("Display Name:"), txtboxTitle);
    names->addRow(QStringLiteral("Scripting ID:"), txtboxName);
    names->addRow(QStringLiteral("&Position:"), txtboxPos);

    auto* features = new QGroupBox(QStringLiteral("Features"), this);
    auto* featureRows = new QGridLayout(features);
    featureRows->addWidget(checkExistent, 0, 0);
    featureRows->addWidget(checkNoDraw, 0, 1);
    featureRows->addWidget(checkSelectable, 1, 0);
    featureRows->addWidget(checkDisabled, 1, 1);
    featureRows->addWidget(checkRealtime, 2, 0);
    featureRows->addWidget(checkPixelCursor, 2, 1);

    auto* edgeBox = new QGroupBox(QStringLiteral("Keep Distance to Edge"), this);
    auto* edgeRows = new QGridLayout(edgeBox);
    // Two boxes to a row: box 3 lands in row 1, column 1, and box 4 alone in row 2.
    for (size_t i = 0; i < checkEdge.size(); ++i) edgeRows->addWidget(checkEdge[i], int(i / 2), int(i % 2));

    auto* associate = new QFormLayout;
    associate->addRow(QStringLiteral("Associate with Field:"), listFields);

    auto* left = new QVBoxLayout;
    left->addLayout(names);
    left->addWidget(features);
    left->addWidget(edgeBox);
    left->addLayout(associate);
    left->addWidget(links->frameTriggers);
    left->addStretch();
    auto* middle = new QVBoxLayout;
    middle->addWidget(BuildRepresentationFrame());
    middle->addWidget(BuildVisualFrame());
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(picRender);
    right->addWidget(links->frameRetrieves);
    right->addWidget(links->frameCollection);
    right->addWidget(links->frameInterfaces);
    right->addLayout(OkCancelRow(this, buttonOK, buttonCancel));

    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);
}

// Builds the representation group with one picBehavior page per representation.
// listRepresentation_Click uses the list's index as the page index, so pages must be added in
// exactly the list's order.
QGroupBox* frmField::BuildRepresentationFrame() {
    // The representations' panels, in list order.
    const auto panel = [this](std::initializer_list<std::pair<const char*, QWidget*>> rows) {
        // Each call appends one page, so the order of the calls is the numbering of the pages.
        auto* page = new QWidget(picBehavior);
        auto* form = new QFormLayout(page);
        for (const auto& [label, control] : rows) form->addRow(QString::fromUtf8(label), control);
        picBehavior->addWidget(page);
    };
    panel({{"Text Font:", listFonts}, {"Line Spacing:", txtboxLineSpacing}, {"Display Style:", listDisplay}});
    panel({{"Fractions and Empties:", listFraction}});
    // This page is put together by hand because one of its rows holds two controls in a layout,
    // while the panel helper takes one widget per row.
    auto* angles = new QHBoxLayout;
    angles->addWidget(angleStart);
    angles->addWidget(angleEnd);
    auto* graph = new QWidget(picBehavior);
    auto* graphRows = new QFormLayout(graph);
    graphRows->addRow(QStringLiteral("Shape:"), listShape);
    graphRows->addRow(QStringLiteral("&Start and End Angles:"), angles);
    picBehavior->addWidget(graph);
    // Representations 3 and 4 have no settings of their own, yet need empty pages. Without them
    // the Rotation page would slide from index 5 to 3 and show for the wrong choice.
    panel({});
    panel({});
    panel({{"Rotation:", angleRotation}});
    panel({{"Player:", txtboxPlayer}});

    auto* size = new QHBoxLayout;
    size->addWidget(txtboxWidth);
    size->addWidget(txtboxHeight);
    auto* value = new QHBoxLayout;
    value->addWidget(txtboxValue);
    value->addWidget(txtboxMax);
    value->addStretch();
    auto* look = new QGroupBox(QStringLiteral("Representation"), this);
    auto* lookRows = new QFormLayout(look);
    lookRows->addRow(QStringLiteral("Behavior:"), listRepresentation);
    lookRows->addRow(picBehavior);
    lookRows->addRow(QStringLiteral("Width / Height:"), size);
    lookRows->addRow(QStringLiteral("Horizontal &Alignment:"), listAlign);
    lookRows->addRow(QStringLiteral("&Vertical Alignment:"), listVAlign);
    lookRows->addRow(labelOrientation, listOrientation);
    lookRows->addRow(labelEffects, listEffects);
    lookRows->addRow(labelValue, value);
    return look;
}

// Puts the colour and opacity controls inside picVisual, so that listVisualSetting_Click can
// enable or disable them in one call. The state tabs, the setting list and the shadow box stay
// outside it and remain usable.
QGroupBox* frmField::BuildVisualFrame() {
    auto* colors = new QGridLayout(picVisual);
    colors->setContentsMargins(0, 0, 0, 0);
    colors->addWidget(new QLabel(QStringLiteral("&Color:"), picVisual), 0, 0);
    colors->addWidget(buttonColor1, 0, 1);
    colors->addWidget(buttonColor2, 0, 2);
    colors->addWidget(new QLabel(QStringLiteral("&Opacity:"), picVisual), 1, 0);
    colors->addWidget(sliderOpacity1, 1, 1);
    colors->addWidget(sliderOpacity2, 1, 2);
    colors->addWidget(labelShadowColor, 2, 0);
    colors->addWidget(buttonShadowColor, 2, 1);
    colors->addWidget(labelShadowOpacity, 3, 0);
    colors->addWidget(sliderShadowOpacity, 3, 1);
    auto* visual = new QGroupBox(QStringLiteral("Visual"), this);
    auto* visualRows = new QVBoxLayout(visual);
    visualRows->addWidget(tabsState);
    visualRows->addWidget(picVisual);
    auto* setting = new QFormLayout;
    setting->addRow(QStringLiteral("Vis&ual Setting Color:"), listVisualSetting);
    visualRows->addLayout(setting);
    visualRows->addWidget(checkShadow);
    return visual;
}

// Wires the widgets to the field. It runs before start(), so filling the boxes fires these
// handlers too. Each one therefore has to check loading_ or do no harm when it stores the value
// just read from the field.
void frmField::Connect() {
    connect(txtboxName, &QLineEdit::textChanged, this, &frmField::txtboxName_Change);
    connect(txtboxTitle, &QLineEdit::textChanged, this, &frmField::txtboxTitle_Change);
    // Filling shows the stored position; reading it back would move a field
    // that lies outside the interface's size.
    connect(txtboxPos, &QLineEdit::textChanged, this, [this] {
        if (!loading_) ApplyFieldPositionText(Edited(), txtboxPos->text(), MapExtent.width, MapExtent.height);
    });
    // Typing changes only the stored position; the box itself is rewritten in its normal form on
    // leaving, so the text doesn't shift under the cursor.
    connect(txtboxPos, &QLineEdit::editingFinished, this, &frmField::txtboxPos_Validate);
    // Ties a check box to a byte of the field. With inverted set the byte holds the opposite:
    // checking "Initially Existent" gives on == inverted, so NonExistent becomes 0, and clearing
    // it gives 1.
    const auto flag = [this](QCheckBox* check, uint8_t InterfaceField::*field, bool inverted = false) {
        connect(check, &QCheckBox::toggled, this,
                [field, inverted](bool on) { Edited().*field = (on != inverted) ? 1 : 0; });
    };
    flag(checkExistent, &InterfaceField::NonExistent, true);
    flag(checkNoDraw, &InterfaceField::NoDraw);
    flag(checkSelectable, &InterfaceField::Selectable);
    flag(checkDisabled, &InterfaceField::Disabled);
    flag(checkRealtime, &InterfaceField::RealTime);
    flag(checkPixelCursor, &InterfaceField::PixelCursor);
    for (QCheckBox* edge : checkEdge) connect(edge, &QCheckBox::toggled, this, &frmField::EdgeClicked);
    connect(listFields, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Item 0 is "(None)", so the stored index is one less: item 0 stores -1 and item 3 stores
        // field 2. The loading_ check is needed because adding the first item to an emptied list
        // selects it, which would store -1 during filling.
        if (!loading_ && index >= 0) Edited().Associated = index - 1;
    });

    connect(listRepresentation, &QComboBox::currentIndexChanged, this, &frmField::listRepresentation_Click);
    connect(txtboxValue, &QLineEdit::textChanged, this, &frmField::ValueChanged);
    connect(txtboxMax, &QLineEdit::textChanged, this, &frmField::MaximumChanged);
    // The same handler serves typing and leaving. Only the call on leaving passes true, which goes
    // on to ValidateLongBox.
    for (QLineEdit* box : {txtboxWidth, txtboxHeight, txtboxLineSpacing}) {
        connect(box, &QLineEdit::textChanged, this, [this, box] { SizeChanged(box, false); });
        connect(box, &QLineEdit::editingFinished, this, [this, box] { SizeChanged(box, true); });
    }
    // The box shows the player counted from 1 and the field stores it from 0, hence the offset of
    // -1: a shown 1 is stored as 0. It is read only on leaving, not while typing.
    connect(txtboxPlayer, &QLineEdit::editingFinished, this,
            [this] { ValidateLongBox(true, txtboxPlayer, Edited().Player, 1, FieldPlayerShownMax, -1); });
    // Ties a list to a byte that holds the position itself. The index check keeps a cleared
    // selection from being stored as 255.
    const auto position = [this](QComboBox* list, uint8_t InterfaceField::*field) {
        connect(list, &QComboBox::currentIndexChanged, this, [field](int index) {
            if (index >= 0) Edited().*field = uint8_t(index);
        });
    };
    position(listAlign, &InterfaceField::AlignH);
    position(listVAlign, &InterfaceField::AlignV);
    position(listOrientation, &InterfaceField::Orientation);
    position(listDisplay, &InterfaceField::DisplayStyle);
    position(listFraction, &InterfaceField::Fractions);
    position(listShape, &InterfaceField::Shape);
    // The font's index comes from the item's data, not from its position in the list. Refilling
    // the list also moves the selection, so nothing is taken while loading_ is set.
    connect(listFonts, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (loading_ || index < 0) return;
        Edited().FontIndex = listFonts->currentData().toInt();
        ValueChanged();
    });
    connect(listEffects, &QComboBox::currentIndexChanged, this, &frmField::listEffects_Click);
    connect(angleStart, &ucAngle::Change, this, &frmField::AngleChanged);
    connect(angleEnd, &ucAngle::Change, this, &frmField::AngleChanged);
    connect(angleRotation, &ucAngle::Change, this, [this] {
        if (!loading_) Edited().Rotation = angleRotation->value();
    });

    // Switching tabs needs no saving first, because each colour choice and slider move has already
    // been stored for the tab it was made on.
    connect(tabsState, &QTabBar::currentChanged, this, &frmField::RefreshState);
    // The index means the same in ColorButtons(), Sliders() and StateColors(): 0 and 1 are the two
    // colours, 2 is the shadow. Changing the order in one of them would store colours in the wrong
    // place.
    for (size_t which = 0; which < 3; ++which) {
        connect(ColorButtons()[which], &QPushButton::clicked, this, [this, which] { ColorClicked(which); });
        connect(Sliders()[which], &QSlider::valueChanged, this, [this, which] { SliderChanged(which); });
    }
    connect(checkShadow, &QCheckBox::toggled, this, &frmField::checkShadow_Click);
    connect(listVisualSetting, &QComboBox::currentIndexChanged, this, &frmField::listVisualSetting_Click);

    connect(timerScreen, &QTimer::timeout, this, &frmField::timerScreen_Timer);
    connect(buttonOK, &QPushButton::clicked, this, &frmField::buttonOK_Click);
    connect(buttonCancel, &QPushButton::clicked, this, [this] { liveView_->Finish(false); });
}

// Shows the edited field in the widgets and must run before the dialog is executed. loading_
// covers the whole filling and is cleared before RefreshState, which sets and clears it on its
// own.
void frmField::start() {
    loading_ = true;
    const InterfaceField& field = Edited();
    // For an object being placed the scripting ID starts out editable and follows the title. For
    // an existing one the box gets the grey button background instead.
    scriptingIdEditConfirmed_ = PlacingNewObject;

    txtboxName->setText(field.Name);
    ShowBack(txtboxName, scriptingIdEditConfirmed_ ? SystemWindowBackground : SystemButtonFace);
    txtboxTitle->setText(field.Title);
    txtboxPos->setText(PositionText(field.X, field.Y, field.Z));
    checkExistent->setChecked(field.NonExistent == 0);
    checkNoDraw->setChecked(field.NoDraw != 0);
    checkSelectable->setChecked(field.Selectable != 0);
    checkDisabled->setChecked(field.Disabled != 0);
    checkRealtime->setChecked(field.RealTime != 0);
    // Bit i decides box i: flags of 20 (4 + 16) check Right and "Consider Width and Height".
    for (size_t i = 0; i < checkEdge.size(); ++i) checkEdge[i]->setChecked((field.EdgeFlags >> i) & 1);

    // Shifted by one for the "(None)" item: a stored -1 selects item 0.
    const int associate = field.Associated + 1;
    listFields->clear();
    listFields->addItem(QStringLiteral("(None)"));
    if (Maps.Contains(EditedMapSlot))
        for (const InterfaceField& other : Maps[EditedMapSlot].Fields)
            listFields->addItem(FormatObjectCaption(other.Title, other.Name));
    // An association beyond the fields of the map selects nothing, and as the handler skips -1 the
    // stored index is kept.
    listFields->setCurrentIndex(associate >= 0 && associate < listFields->count() ? associate : -1);

    FillLists();
    links->Fill();
    loading_ = false;
    RefreshState();
    // Runs with loading_ off, so the colours and opacities now shown for the current tab are
    // written back to the field.
    for (size_t which = 0; which < 3; ++which) SliderChanged(which);
}

// Fills the value, size, list, font, effect, angle and shadow controls. It relies on the caller
// having set loading_, since clearing and refilling the lists fires their handlers.
void frmField::FillLists() {
    const InterfaceField& field = Edited();
    txtboxValue->setText(FieldValueText(field.Value));
    txtboxMax->setText(FieldValueText(field.MaxValue));
    txtboxWidth->setText(QString::number(field.Width));
    txtboxHeight->setText(QString::number(field.Height));
    txtboxLineSpacing->setText(QString::number(field.LineSpacing));
    SelectPosition(listAlign, field.AlignH);
    SelectPosition(listVAlign, field.AlignV);
    SelectPosition(listOrientation, field.Orientation);
    // The constructor removed the camera view item, so it is put back before the selection is
    // made; otherwise the position would equal the count and select nothing. The count check keeps
    // a second filling from adding it twice.
    if (field.Kind == CameraViewItem && listRepresentation->count() == CameraViewItem)
        listRepresentation->addItem(FieldRepresentationTexts().at(CameraViewItem));
    // Clearing the selection first makes the next line a real change. With Kind 0 and the list
    // already at 0 no signal would come, and picBehavior would not be turned to its page.
    listRepresentation->setCurrentIndex(-1);
    SelectPosition(listRepresentation, field.Kind);
    SelectPosition(listDisplay, field.DisplayStyle);
    SelectPosition(listFraction, field.Fractions);
    SelectPosition(listShape, field.Shape);
    // Reset for the same reason: listVisualSetting_Click must run to enable or disable picVisual,
    // even if the style equals the one already selected.
    listVisualSetting->setCurrentIndex(-1);
    SelectPosition(listVisualSetting, field.Style);

    listFonts->clear();
    ComboListSink fonts(listFonts);
    FillFontList(fonts, field.FontIndex);
    listEffects->clear();
    ComboListSink effects(listEffects);
    FillEffectList(effects, field.EffectIndex, false, -1);

    angleStart->setValue(field.StartAngle);
    angleEnd->setValue(field.EndAngle);
    angleRotation->setValue(field.Rotation);
    // Widened to 64 bits before adding one, so the largest 32-bit player number doesn't overflow.
    txtboxPlayer->setText(QString::number(int64_t(field.Player) + 1));
    checkShadow->setChecked(field.Shadow != 0);
    // Called directly because setChecked sends no signal when the box already has that state. For
    // a field without shadow the shadow controls would otherwise stay enabled.
    checkShadow_Click();
    checkPixelCursor->setChecked(field.PixelCursor != 0);
}

void frmField::txtboxName_Change() {
    if (!loading_) TakeScriptingIdEdit(txtboxName, Edited().Name, scriptingIdEditConfirmed_, loading_, this);
}

// Stores the title and, while the scripting ID may be edited, copies it to the ID box, whose own
// handler then takes it. The copy is skipped during filling, or showing the title would replace
// the stored ID.
void frmField::txtboxTitle_Change() {
    Edited().Title = txtboxTitle->text();
    if (scriptingIdEditConfirmed_ && !loading_) txtboxName->setText(txtboxTitle->text());
}

// Writes the stored numbers back into the box, so whatever was typed gives way to the position
// that was actually taken.
void frmField::txtboxPos_Validate() {
    const InterfaceField& field = Edited();
    txtboxPos->setText(PositionText(field.X, field.Y, field.Z));
}

// Rebuilds the whole mask from the boxes: Left and Bottom give 1 | 8 = 9. During filling it must
// not run, as start() reads the same EdgeFlags box by box. With flags of 20, checking Right would
// store 4, and bit 4 would be lost before its box was reached.
void frmField::EdgeClicked() {
    if (loading_) return;
    int32_t flags = 0;
    for (size_t i = 0; i < checkEdge.size(); ++i)
        if (checkEdge[i]->isChecked()) flags |= 1 << i;
    Edited().EdgeFlags = flags;
}

// Always turns to the page of the choice; what follows depends on the phase. While filling it
// stops there, before the first layout it only lays out, and afterwards it stores the new kind and
// applies its defaults.
void frmField::listRepresentation_Click() {
    const int representation = listRepresentation->currentIndex();
    if (representation < 0) return;
    picBehavior->setCurrentIndex(representation);
    if (loading_) return;
    if (timerFired_) {
        // Stored before the defaults, because both ApplyRepresentationDefaults and ValueChanged
        // read the kind from the field.
        Edited().Kind = uint8_t(representation);
        ApplyRepresentationDefaults();
    }
    LayOutRepresentation();
}

// Puts the defaults into the boxes and lets their change handlers store them, which works only
// with loading_ off. A representation without a default height keeps the current one. The two
// closing calls treat the size boxes as if they had been left.
void frmField::ApplyRepresentationDefaults() {
    const RepresentationDefaults defaults = DefaultsForRepresentation(Edited().Kind);
    txtboxValue->setText(defaults.value);
    txtboxMax->setText(defaults.maximum);
    checkPixelCursor->setChecked(defaults.pixelCursor != 0);
    txtboxWidth->setText(defaults.width);
    if (defaults.height) txtboxHeight->setText(*defaults.height);
    SizeChanged(txtboxWidth, true);
    SizeChanged(txtboxHeight, true);
}

// Enables and labels the controls to suit the selected representation, without storing a kind or
// applying defaults. No selection counts as representation 0.
void frmField::LayOutRepresentation() {
    const int32_t representation = std::max(listRepresentation->currentIndex(), 0);
    const RepresentationControls controls = ControlsForRepresentation(representation);
    for (QWidget* w : std::initializer_list<QWidget*>{txtboxValue, labelValue}) w->setEnabled(controls.value);
    txtboxMax->setEnabled(controls.maximum);
    for (QWidget* w : std::initializer_list<QWidget*>{listOrientation, labelOrientation})
        w->setEnabled(controls.orientation);
    for (QWidget* w : std::initializer_list<QWidget*>{listEffects, labelEffects}) w->setEnabled(controls.effect);
    links->ApplyRepresentation(representation);
    // The text box takes the maximum box's place.
    txtboxValue->setFixedWidth(controls.textLabels ? 117 : 57);
    txtboxMax->setVisible(!controls.textLabels);
    labelValue->setText(controls.textLabels ? QStringLiteral("&Initial Text:")
                                            : QStringLiteral("&Initial Value / Maximum:"));
    ValueChanged();
}

// Takes the value from its box and lays the field's text out again. Size, font, maximum and link
// changes also end here, so the layout follows them even when the value is the same. Kind 0 passes
// false to the conversion, the other kinds true.
void frmField::ValueChanged() {
    InterfaceField& field = Edited();
    // Filling shows the stored value; it is not read back.
    if (!loading_) StoreValue(field.Value, FieldValueFromText(txtboxValue->text(), field.Kind > 0));
    LayOutFieldText(field);
}

// Stores the maximum and then goes through ValueChanged, so the value is read again and the text
// laid out with the new maximum in place.
void frmField::MaximumChanged() {
    if (loading_) return;
    StoreValue(Edited().MaxValue, FieldValueFromText(txtboxMax->text(), true));
    ValueChanged();
}

// Stores whichever size box is passed, within 0 and that box's own maximum. Typing during filling
// is ignored, but a call with leaving set goes through regardless of loading_.
void frmField::SizeChanged(QLineEdit* box, bool leaving) {
    if (loading_ && !leaving) return;
    InterfaceField& field = Edited();
    if (box == txtboxWidth) ValidateLongBox(leaving, box, field.Width, 0, FieldWidthMax);
    if (box == txtboxHeight) ValidateLongBox(leaving, box, field.Height, 0, FieldHeightMax);
    if (box == txtboxLineSpacing) ValidateLongBox(leaving, box, field.LineSpacing, 0, FieldLineSpacingMax);
    ValueChanged();
}

// Does for the focused box what leaving it would have done, and returns false when the focus is on
// none of these boxes or is null. The cast is valid because the pointer has just been compared
// with the line edits.
bool frmField::ValidateOwnBox(QWidget* focus) {
    if (focus == txtboxPos) {
        txtboxPos_Validate();
    } else if (focus == txtboxWidth || focus == txtboxHeight || focus == txtboxLineSpacing) {
        SizeChanged(static_cast<QLineEdit*>(focus), true);
    } else if (focus == txtboxPlayer) {
        ValidateLongBox(true, txtboxPlayer, Edited().Player, 1, FieldPlayerShownMax, -1);
    } else {
        return false;
    }
    return true;
}

// Stores the chosen effect, taken from the item's data, and restarts its playback. For the two
// kinds tested below, the boxes also take the effect's size, and their change handlers store it.
void frmField::listEffects_Click() {
    if (loading_ || listEffects->currentIndex() < 0) return;
    InterfaceField& field = Edited();
    field.EffectIndex = listEffects->currentData().toInt();
    ResetEffectPlayback(field.EffectPlayback, field.EffectIndex);
    const bool sized = field.Kind == uint8_t(FieldKind::TransitionSingleEffect) ||
                       field.Kind == uint8_t(FieldKind::StaticEffect);
    // The index must lie inside Effects before it is used below; a negative one leaves the size as
    // it was.
    if (!sized || field.EffectIndex < 0 || size_t(field.EffectIndex) >= Effects.size()) return;
    const Effect& effect = Effects[size_t(field.EffectIndex)];
    txtboxWidth->setText(QString::number(effect.Width));
    txtboxHeight->setText(QString::number(effect.Height));
}

// Reads both angles whichever one changed, because the end is normalised in relation to the start.
void frmField::AngleChanged() {
    // Filling would otherwise move the stored end of an arc it only shows.
    if (loading_) return;
    InterfaceField& field = Edited();
    field.StartAngle = angleStart->value();
    field.EndAngle = angleEnd->value();
    NormalizeArcEnd(field.StartAngle, field.EndAngle);
}

// Shows the three colours of the selected tab and passes that state to ShowStateColors. It always
// leaves loading_ false, so calling it in the middle of a filling would let later widget changes
// be stored.
void frmField::RefreshState() {
    InterfaceField& field = Edited();
    loading_ = true;
    const int32_t state = std::max(tabsState->currentIndex(), 0) + 1;
    for (size_t which = 0; which < 3; ++which) {
        int32_t color = 0;
        uint8_t opacity = 0;
        ArgbToColor((*StateColors(field)[which])[size_t(state)], color, opacity);
        // Only the low 24 bits go to the button; the opacity is split off and shown by the slider.
        SetButtonColor(ColorButtons()[which], color & 0xFFFFFF);
        Sliders()[which]->setValue(opacity);
    }
    ShowStateColors(field, state);
    loading_ = false;
    // Comes after loading_ is cleared, so the shadow colour of this tab really is stored.
    SliderChanged(2);
}

// Joins the button's colour and the slider's opacity into one ARGB value and stores it for the
// selected tab. With the third tab open, index 2, that is state 3.
void frmField::StoreColor(size_t which) {
    const int32_t argb = ColorToArgb(ButtonColor(ColorButtons()[which]), uint8_t(Sliders()[which]->value()));
    StoreStateColor(*StateColors(Edited())[which], std::max(tabsState->currentIndex(), 0) + 1, argb);
}

std::array<QPushButton*, 3> frmField::ColorButtons() const { return {buttonColor1, buttonColor2, buttonShadowColor}; }

std::array<QSlider*, 3> frmField::Sliders() const { return {sliderOpacity1, sliderOpacity2, sliderShadowOpacity}; }

// A negative result means no colour was chosen. The button then keeps its colour and the store
// writes that one again.
void frmField::ColorClicked(size_t which) {
    QPushButton* button = ColorButtons()[which];
    colorDialog_.setColor(ButtonColor(button));
    if (const int32_t chosen = colorDialog_.ShowSimpleColor(this); chosen >= 0) SetButtonColor(button, chosen);
    StoreColor(which);
}

void frmField::SliderChanged(size_t which) {
    if (!loading_) StoreColor(which);
}

// Stores the flag and enables the shadow's colour and opacity controls only while the shadow is
// on.
void frmField::checkShadow_Click() {
    const bool on = checkShadow->isChecked();
    Edited().Shadow = on ? 1 : 0;
    for (QWidget* w : std::initializer_list<QWidget*>{labelShadowColor, labelShadowOpacity, buttonShadowColor,
                                                     sliderShadowOpacity})
        w->setEnabled(on);
}

// Stores the style and leaves the colours editable only for Custom. While filling it must stop
// before the last two calls: the style would be applied over the stored colours, and RefreshState
// would clear loading_ too early.
void frmField::listVisualSetting_Click() {
    const int style = listVisualSetting->currentIndex();
    if (style < 0) return;
    Edited().Style = uint8_t(style);
    picVisual->setEnabled(style == int(FieldStyle::Custom));
    if (loading_) return;
    ApplyFieldStyle(Edited());
    RefreshState();
}

void frmField::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once the timer has fired, showing the dialog again doesn't repeat the first layout, and a
    // timer already running isn't restarted.
    if (!timerFired_ && !timerScreen->isActive()) timerScreen->start();
    liveView_->Shown();
}

void frmField::timerScreen_Timer() {
    // The preview's camera; the loop puts the editor's back.
    if (media_) {
        // The exact and the rounded origin are set together so that they agree.
        ViewOrigin.x = ViewOrigin.y = -64;
        ViewOriginRounded[0] = ViewOriginRounded[1] = -64;
    }
    // Laid out once without its defaults, and without reading the boxes back.
    loading_ = true;
    LayOutRepresentation();
    loading_ = false;
    // Set last: until here a change in the representation list can't store a kind or overwrite the
    // field's values with defaults.
    timerFired_ = true;
}

// Every check that fails returns with the dialog still open and the edits kept in the field. The
// focused box is taken first, so that the checks see its value.
void frmField::buttonOK_Click() {
    // What was typed last counts, though its box still has the focus.
    QWidget* focus = focusWidget();
    // The links page gets the first try; the dialog's own boxes are looked at only if the focus
    // wasn't in one of its.
    if (!links->ValidateFocusedBox(focus)) ValidateOwnBox(focus);
    const InterfaceField& field = Edited();
    if (SelectedColorsIdentical(field) && !frmWarning::Display(QString::fromLatin1(SelectableColorsWarning), {}, this))
        return;
    if (UnitsColorsIdentical(field) && !frmWarning::Display(QString::fromLatin1(UnitsColorsWarning), {}, this))
        return;
    if (CheckScriptingId(EditedObjectIndex, ScriptingIdMessageBoxes(this))) return;
    // The association can be followed only for a field that has an index in a loaded map, so a
    // negative index or an absent map slot skips this check.
    if (EditedObjectIndex >= 0 && Maps.Contains(EditedMapSlot) &&
        AssociateCycle(Maps[EditedMapSlot].Fields, EditedObjectIndex, field.Associated)) {
        QMessageBox box(QMessageBox::Information, QString::fromLatin1(AssociationErrorTitle),
                        QString::fromLatin1(AssociationErrorMessage), QMessageBox::Ok, this);
        box.exec();
        return;
    }
    // Brings the field back to its Normal colours before it is handed over. Selecting tab 0 again
    // sends no signal, so in that case the refresh is called directly.
    if (tabsState->currentIndex() != 0) tabsState->setCurrentIndex(0);  // refreshes from Normal
    else RefreshState();
    liveView_->Finish(true);
}

// Escape arrives here. QDialog::reject is not called, so ending the dialog is left to the live
// view, as with Cancel.
void frmField::reject() { liveView_->Finish(false); }

void frmField::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps Qt from closing the window on its own; Finish brings the dialog to
    // its end.
    event->ignore();
    liveView_->Finish(false);
}

// Registers how a field is edited. Each call builds a new form, fills it before exec so that it
// appears with its values, and returns DialogAccepted, not the result of exec. The media pointer
// is kept in the registered function, so it must stay valid as long as that can be called.
void RegisterFieldDialog(EditorMedia* media) {
    ObjectDialogs::Register(object_kind::Field, [media](QWidget* owner) {
        frmField form(media, owner);
        // Cleared first, so an earlier dialog's acceptance can't be returned for this one.
        DialogAccepted = false;
        form.start();
        form.exec();
        return DialogAccepted;
    });
}

}  // namespace tk
