#include "editor/dialogs/windows/frm_door.h"

#include "editor/dialogs/door_rules.h"
#include "editor/dialogs/position_text.h"
#include "editor/dialogs/windows/dialog_widgets.h"
#include "editor/dialogs/windows/door_zone_fields.h"
#include "editor/dialogs/windows/uc_trigger_list.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/scripting_id_check.h"
#include "editor/map/windows/object_dialogs.h"
#include "editor/map/windows/presented_view.h"
#include "editor/project/colors.h"
#include "editor/project/map_entries.h"
#include "editor/project/script_editor_kinds.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/shell/combo_list_sink.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/editor_media.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/window_utilities.h"
#include "engine/model/resources.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

namespace tk {

namespace {

constexpr int CellWidth = 32, CellHeight = 64;

Door& Edited() { return CurrentObject.door; }

QSlider* NewSlider(const char* name, QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    return slider;
}

QCheckBox* NewCheck(const char* name, const char* text, QWidget* parent) {
    auto* check = new QCheckBox(QString::fromUtf8(text), parent);
    check->setObjectName(QString::fromLatin1(name));
    return check;
}

}  // namespace

frmDoor::frmDoor(EditorMedia* media, QWidget* owner)
    : QDialog(owner),
      txtboxTitle(Named(new QLineEdit(this), "txtboxTitle")),
      txtboxName(Named(new QLineEdit(this), "txtboxName")),
      txtboxPos(Named(new QLineEdit(this), "txtboxPos")),
      listMaps(Named(new QComboBox(this), "listMaps")),
      buttonLocation(Named(new QPushButton(this), "buttonLocation")),
      checkNoRect(NewCheck("checkNoRect", "Disable Collisions", this)),
      listOpenStyle(Named(new QComboBox(this), "listOpenStyle")),
      listItems(Named(new QComboBox(this), "listItems")),
      txtboxCode(Named(new QLineEdit(this), "txtboxCode")),
      labelOpen(Named(new QLabel(QStringLiteral("Initial Ope&n Amount:"), this), "labelOpen")),
      sliderOpen(NewSlider("sliderOpen", this)),
      txtboxAutoClose(Named(new ucTime(this), "txtboxAutoClose")),
      buttonScript(Named(new QPushButton(QStringLiteral("&Edit Script"), this), "buttonScript")),
      listEvents(Named(new QListWidget(this), "listEvents")),
      picRender(Named(new PresentedView(media, this), "picRender")),
      buttonColor(Named(new QPushButton(this), "buttonColor")),
      labelOpacity(Named(new QLabel(QStringLiteral("&Opacity:"), this), "labelOpacity")),
      sliderOpacity(NewSlider("sliderOpacity", this)),
      buttonSpecular(Named(new QPushButton(this), "buttonSpecular")),
      checkShadow(NewCheck("checkShadow", "Display Shadow", this)),
      checkFlipV(NewCheck("checkFlipV", "Flip &Vertically", this)),
      checkFlipH(NewCheck("checkFlipH", "Flip &Horizontally", this)),
      checkNoDraw(NewCheck("checkNoDraw", "&Invisible", this)),
      checkFace(NewCheck("checkFace", "Disable &Lighting", this)),
      picTiles(Named(new QLabel(this), "picTiles")),
      squareTiles(Named(new QFrame(picTiles), "squareTiles")),
      sliderTexture(NewSlider("sliderTexture", this)),
      buttonOK(Named(new QPushButton(QStringLiteral("OK"), this), "buttonOK")),
      buttonCancel(Named(new QPushButton(QStringLiteral("Cancel"), this), "buttonCancel")),
      media_(media),
      liveView_(std::make_unique<DialogLiveView>(this, media, picRender)) {
    setObjectName(QStringLiteral("frmDoor"));
    setWindowTitle(QStringLiteral("Door"));
    listOpenStyle->addItems(DoorOpenStyleTexts());
    listEvents->addItems({QStringLiteral("Went to open door"), QStringLiteral("Door started opening"),
                          QStringLiteral("Door finished opening")});
    buttonScript->setEnabled(bool(InstalledTriggerEditors.editScript));
    sliderOpacity->setRange(0, 255);
    txtboxAutoClose->setMin(0);
    txtboxAutoClose->setMax(INT_MAX);
    picTiles->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picTiles->setFixedSize(CellWidth * 8, CellHeight * 4);
    picTiles->installEventFilter(this);
    squareTiles->setFrameShape(QFrame::Box);
    squareTiles->setAttribute(Qt::WA_TransparentForMouseEvents);
    squareTiles->setStyleSheet(QStringLiteral("QFrame { border: 1px solid red; background: transparent; }"));
    for (QPushButton* button : {buttonOK, buttonCancel, buttonLocation, buttonColor, buttonSpecular, buttonScript})
        button->setAutoDefault(false);
    BuildLayout();
    Connect();
    TranslateForm(this);
}

frmDoor::~frmDoor() = default;

void frmDoor::BuildLayout() {
    auto* names = new QFormLayout;
    names->addRow(QStringLiteral("Display Name:"), txtboxTitle);
    names->addRow(QStringLiteral("Scripting ID:"), txtboxName);
    names->addRow(QStringLiteral("&Position:"), txtboxPos);

    auto* destination = new QGroupBox(QStringLiteral("Position Playable Character on Open"), this);
    auto* destinationRows = new QFormLayout(destination);
    destinationRows->addRow(QStringLiteral("Map:"), listMaps);
    destinationRows->addRow(QStringLiteral("Location:"), buttonLocation);

    auto* door = new QGroupBox(QStringLiteral("Door"), this);
    auto* doorRows = new QFormLayout(door);
    doorRows->addRow(QStringLiteral("Opening &Style:"), listOpenStyle);
    doorRows->addRow(QStringLiteral("Required &Key:"), listItems);
    doorRows->addRow(QStringLiteral("Required Co&de:"), txtboxCode);
    doorRows->addRow(labelOpen, sliderOpen);
    doorRows->addRow(QStringLiteral("Auto-Close After:"), txtboxAutoClose);

    auto* triggers = new QGroupBox(QStringLiteral("&Triggers"), this);
    auto* triggerRows = new QVBoxLayout(triggers);
    triggerRows->addWidget(listEvents);
    triggerRows->addWidget(buttonScript);

    auto* visual = new QGroupBox(QStringLiteral("Visual"), this);
    auto* visualRows = new QFormLayout(visual);
    visualRows->addRow(QStringLiteral("&Color:"), buttonColor);
    visualRows->addRow(labelOpacity, sliderOpacity);
    visualRows->addRow(QStringLiteral("&Glow:"), buttonSpecular);
    for (QCheckBox* check : {checkShadow, checkFlipV, checkFlipH, checkNoDraw, checkFace}) visualRows->addRow(check);

    auto* tile = new QGroupBox(QStringLiteral("Tile"), this);
    auto* tileRows = new QFormLayout(tile);
    tileRows->addRow(picTiles);
    tileRows->addRow(QStringLiteral("Te&xture:"), sliderTexture);

    auto* left = new QVBoxLayout;
    left->addLayout(names);
    left->addWidget(destination);
    left->addWidget(checkNoRect);
    left->addWidget(door);
    left->addWidget(triggers);
    auto* middle = new QVBoxLayout;
    middle->addWidget(picRender);
    middle->addWidget(visual);
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(tile);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonCancel);
    right->addLayout(buttons);

    auto* grid = new QHBoxLayout(this);
    grid->addLayout(left);
    grid->addLayout(middle);
    grid->addLayout(right);
}

void frmDoor::Connect() {
    connect(txtboxName, &QLineEdit::textChanged, this, &frmDoor::txtboxName_Change);
    connect(txtboxTitle, &QLineEdit::textChanged, this, &frmDoor::txtboxTitle_Change);
    connect(txtboxPos, &QLineEdit::textChanged, this,
            [this] { ApplyDoorPositionText(Edited(), txtboxPos->text(), MapExtent); });
    connect(txtboxPos, &QLineEdit::editingFinished, this, &frmDoor::txtboxPos_Validate);
    connect(listOpenStyle, &QComboBox::currentIndexChanged, this, &frmDoor::listOpenStyle_Click);
    connect(sliderOpen, &QSlider::valueChanged, this, &frmDoor::sliderOpen_Change);
    connect(listItems, &QComboBox::currentIndexChanged, this, [this] {
        if (loading_ || listItems->currentIndex() < 0) return;
        Edited().KeyItemIndex = listItems->currentData().toInt();
    });
    connect(txtboxCode, &QLineEdit::editingFinished, this, &frmDoor::txtboxCode_Validate);
    connect(txtboxAutoClose, &ucTime::Change, this, [this] { Edited().AutoCloseTime = txtboxAutoClose->value(); });
    connect(listMaps, &QComboBox::currentIndexChanged, this, &frmDoor::listMaps_Click);
    connect(buttonLocation, &QPushButton::clicked, this, &frmDoor::buttonLocation_Click);
    connect(sliderOpacity, &QSlider::valueChanged, this, &frmDoor::sliderOpacity_Change);
    connect(buttonColor, &QPushButton::clicked, this, [this] { ChooseColor(buttonColor, Edited().Color, true); });
    connect(buttonSpecular, &QPushButton::clicked, this,
            [this] { ChooseColor(buttonSpecular, Edited().Specular, false); });
    connect(sliderTexture, &QSlider::actionTriggered, this, [this] { keepDoorSet_ = false; });
    connect(sliderTexture, &QSlider::valueChanged, this, &frmDoor::sliderTexture_Change);
    const auto flag = [this](QCheckBox* check, uint8_t Door::*field) {
        connect(check, &QCheckBox::toggled, this, [field](bool on) { Edited().*field = on ? 1 : 0; });
    };
    flag(checkNoRect, &Door::NoRect);
    flag(checkNoDraw, &Door::NoDraw);
    flag(checkFlipH, &Door::FlipHorizontal);
    flag(checkFlipV, &Door::FlipVertical);
    flag(checkShadow, &Door::Shadow);
    flag(checkFace, &Door::DisableLighting);
    connect(buttonScript, &QPushButton::clicked, this, &frmDoor::buttonScript_Click);
    connect(listEvents, &QListWidget::itemDoubleClicked, this, &frmDoor::buttonScript_Click);
    connect(buttonOK, &QPushButton::clicked, this, &frmDoor::buttonOK_Click);
    connect(buttonCancel, &QPushButton::clicked, this, [this] { liveView_->Finish(false); });
}

void frmDoor::start() {
    loading_ = true;
    Door& door = Edited();
    const int32_t lastSet = int32_t(DoorSets.size()) - 1;
    keepDoorSet_ = door.DoorSetIndex < 0 || door.DoorSetIndex > lastSet;
    sliderTexture->setEnabled(lastSet > 0);
    sliderTexture->setRange(0, std::max(lastSet, 0));
    squareTiles->setGeometry(0, 0, CellWidth, CellHeight);

    txtboxName->setText(door.Name);
    QPalette palette = txtboxName->palette();
    palette.setColor(QPalette::Base, DisplayColor(ScriptingIdEditAllowed ? SystemWindowBackground : SystemButtonFace));
    txtboxName->setPalette(palette);
    txtboxTitle->setText(door.Title);
    txtboxPos->setText(PositionText(door.X, door.Y, door.Z));

    listOpenStyle->setCurrentIndex(-1);
    listOpenStyle->setCurrentIndex(std::min<int>(door.OpenStyle, listOpenStyle->count() - 1));
    sliderOpen->setValue(int(std::nearbyint(door.OpenAmount * 32)));

    txtboxCode->setText(door.RequiredCode);
    txtboxAutoClose->setValue(door.AutoCloseTime);
    checkNoDraw->setChecked(door.NoDraw != 0);
    checkNoRect->setChecked(door.NoRect != 0);
    checkFace->setChecked(door.DisableLighting != 0);

    int32_t color = 0;
    uint8_t opacity = 0;
    ArgbToColor(door.Color, color, opacity);
    sliderOpacity->setValue(opacity);
    SetBackColor(buttonColor, color);
    int32_t glow = 0;
    ArgbToColor(door.Specular, glow, opacity);
    SetBackColor(buttonSpecular, glow);

    checkFlipH->setChecked(door.FlipHorizontal != 0);
    checkFlipV->setChecked(door.FlipVertical != 0);
    checkShadow->setChecked(door.Shadow != 0);
    sliderTexture->setValue(door.DoorSetIndex);
    squareTiles->move(door.TileX * CellWidth, door.TileY * CellHeight);

    ComboListSink items(listItems);
    FillItemList(items, door.KeyItemIndex, QStringLiteral("None"));
    ComboListSink maps(listMaps);
    FillMapList(maps, door.Destination.Kind);
    ShowLocation();
    listEvents->setCurrentRow(0);

    loading_ = false;
    sliderOpacity_Change();
    sliderOpen_Change();
    sliderTexture_Change();
}

void frmDoor::txtboxName_Change() {
    if (!loading_) TakeScriptingIdEdit(txtboxName, Edited().Name, ScriptingIdEditAllowed, loading_, this);
}

void frmDoor::txtboxTitle_Change() {
    Edited().Title = txtboxTitle->text();
    if (ScriptingIdEditAllowed) txtboxName->setText(txtboxTitle->text());
}

void frmDoor::txtboxPos_Validate() {
    const Door& door = Edited();
    txtboxPos->setText(PositionText(door.X, door.Y, door.Z));
}

void frmDoor::listOpenStyle_Click() {
    if (listOpenStyle->currentIndex() < 0) return;
    Edited().OpenStyle = uint8_t(listOpenStyle->currentIndex());
    const DoorSliderRange range = DoorOpenRange(Edited().OpenStyle);
    if (!range.enabled) sliderOpen->setValue(0);
    sliderOpen->setRange(range.minimum, range.maximum);
    sliderOpen->setEnabled(range.enabled);
    sliderOpen_Change();
}

void frmDoor::sliderOpen_Change() {
    if (loading_) return;
    Edited().OpenAmount = float(sliderOpen->value()) / 32;
    labelOpen->setText(QStringLiteral("Ope&n: %1").arg(sliderOpen->value()));
}

void frmDoor::txtboxCode_Validate() {
    Edited().RequiredCode = DoorCodeFromText(txtboxCode->text(), Edited().RequiredCode);
    txtboxCode->setText(Edited().RequiredCode);
}

void frmDoor::listMaps_Click() {
    if (listMaps->currentIndex() < 0) return;
    MapReference& destination = Edited().Destination;
    GetMapEntryName(destination.Kind, destination.Name, listMaps->currentData().toInt(), false);
}

void frmDoor::ShowLocation() {
    const Door& door = Edited();
    buttonLocation->setText(DoorLocationCaption(door.DestinationX, door.DestinationY, door.DestinationZ));
}

void frmDoor::buttonLocation_Click() {
    Door& door = Edited();
    if (PickDestinationLocation(listMaps, door.DestinationX, door.DestinationY, door.DestinationZ, media_, this))
        ShowLocation();
}

void frmDoor::SetBackColor(QPushButton* button, int32_t color) {
    backColors_[button == buttonColor ? 0 : 1] = color;
    uint8_t red = 0, green = 0, blue = 0;
    ColorToRgbBytes(color, red, green, blue);
    button->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);").arg(red).arg(green).arg(blue));
}

void frmDoor::sliderOpacity_Change() {
    // While filling, the colour button may not show the stored colour yet.
    if (loading_) return;
    Edited().Color = ColorToArgb(backColors_[0], uint8_t(sliderOpacity->value()));
    labelOpacity->setText(QStringLiteral("&Opacity: %1").arg(sliderOpacity->value()));
}

void frmDoor::ChooseColor(QPushButton* button, int32_t& field, bool withOpacity) {
    const size_t which = button == buttonColor ? 0 : 1;
    dialog_.setColor(backColors_[which]);
    const int32_t chosen = dialog_.ShowSimpleColor(this);
    if (chosen >= 0) SetBackColor(button, chosen);
    field = ColorToArgb(backColors_[which], withOpacity ? uint8_t(sliderOpacity->value()) : 0);
}

void frmDoor::sliderTexture_Change() {
    // A door set the slider cannot show stays stored until the slider is moved.
    if (keepDoorSet_) return;
    const int32_t set = sliderTexture->value();
    Edited().DoorSetIndex = set;
    if (set < 0 || size_t(set) >= DoorSets.size()) return;
    const QImage picture = GraphicToPicture(DoorSets[size_t(set)].Pictures[0]);
    if (picture.isNull()) return;
    picTiles->setFixedSize(picture.size());
    picTiles->setPixmap(QPixmap::fromImage(picture));
}

void frmDoor::picTiles_Mouse(double x, double y) {
    const DoorCell cell = DoorCellAt(x, y, picTiles->width(), picTiles->height());
    if (!cell.valid) return;
    squareTiles->move(cell.column * CellWidth, cell.row * CellHeight);
    Edited().TileX = uint8_t(cell.column);
    Edited().TileY = uint8_t(cell.row);
}

bool frmDoor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picTiles) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) return true;
            tileDragButton_ = 1;
            picTiles_Mouse(mouse->position().x(), mouse->position().y());
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (tileDragButton_ == 1 && mouse->buttons() == Qt::LeftButton)
                picTiles_Mouse(mouse->position().x(), mouse->position().y());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmDoor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    liveView_->Shown();
}

void frmDoor::buttonScript_Click() {
    const int32_t event = listEvents->currentRow();
    if (event < 0 || size_t(event) >= Edited().Scripts.size()) return;
    EditEventScript(Edited().Scripts[size_t(event)], ScriptKindDoor, event, this);
}

void frmDoor::buttonOK_Click() {
    // What was typed last counts, though its box still has the focus.
    txtboxCode_Validate();
    txtboxPos_Validate();
    if (CheckScriptingId(PlacingNewObject ? -1 : EditedObjectIndex, ScriptingIdMessageBoxes(this))) return;
    liveView_->Finish(true);
}

void frmDoor::reject() { liveView_->Finish(false); }

void frmDoor::closeEvent(QCloseEvent* event) {
    event->ignore();
    liveView_->Finish(false);
}

void RegisterDoorDialog(EditorMedia* media) {
    ObjectDialogs::Register(object_kind::Door, [media](QWidget* owner) {
        frmDoor form(media, owner);
        form.start();
        DialogAccepted = false;
        form.exec();
        return DialogAccepted;
    });
}

}  // namespace tk
