/*
 * Builds the general settings page, fills it from the global GameSettings record and writes edits
 * back to that record as they happen. The video and voice defaults are the exception: they live
 * only in their controls between loading and Save. The constructor creates the controls, fills
 * them and only then lowers loading_, the flag that keeps signals raised by filling from being
 * taken as edits. After that each handler changes its part of GameSettings and sets dirty_, which
 * Save clears once every write has succeeded. Lists, captions and record fields are tied together
 * by array position, so their orders must agree.
 */
#include "editor/shell/frm_mini_settings.h"

#include "editor/dialogs/windows/door_zone_fields.h"
#include "editor/project/general_settings.h"
#include "editor/project/genres.h"
#include "editor/project/map_entries.h"
#include "editor/resources/graphic_box.h"
#include "editor/shell/combo_list_sink.h"
#include "editor/shell/game_icon_file.h"
#include "editor/shell/settings_page_saving.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tk {

namespace {

// The interface references in the order of their lists.
constexpr std::array<MapReference GameSettingsRecord::*, frmMiniSettings::InterfaceCount> InterfaceFields{
    &GameSettingsRecord::HudInterface,  &GameSettingsRecord::LoadingInterface, &GameSettingsRecord::MessageBoxInterface,
    &GameSettingsRecord::ShopInterface, &GameSettingsRecord::InnInterface,     &GameSettingsRecord::DefaultInterface};
// Position i here, in InputLabels and in lstInputs means the same setting. Loading and
// lstInputs_Click both go through this table, so a new input needs an entry in each array and a
// larger InputCount.
constexpr std::array<Reference GameSettingsRecord::*, frmMiniSettings::InputCount> InputFields{
    &GameSettingsRecord::GameInput, &GameSettingsRecord::InterfaceInput, &GameSettingsRecord::VehicleInput,
    &GameSettingsRecord::TurretInput};

// Same order as InterfaceFields. BuildControls addresses entries 2 and 5 by number, and the
// constructor hides list 5, so reordering the entries means changing those numbers too.
const char* const InterfaceLabels[frmMiniSettings::InterfaceCount] = {
    "Default HUD:", "Loading Screen:", "Message Box:", "Shop:", "Inn:", "Default Screen:"};
const char* const InputLabels[frmMiniSettings::InputCount] = {
    "Default Input:", "Default Interface Input:", "Default Vehicle Input:", "Default Turret Input:"};
// Save and LoadSettings read the boxes by position: 0 is fullscreen, 1 the fullscreen toggle, 2
// the resolution change.
const char* const VideoCaptions[3] = {
    "Default to fullscreen.", "Allow toggling of fullscreen mode.", "Allow resolution change."};

// Start coordinates are stored in units and shown in cells of this many units.
constexpr int32_t CellUnits = 32;
// Used both for the preview's size and as the width and height passed on when the icon is pressed.
constexpr int32_t IconSize = 32;

// Names a control and, for an index of 0 or more, attaches the index as a property. Members of a
// control array share one object name, so the property is what tells them apart; -1 marks a
// control that stands alone and gets no property. Returning the same pointer type lets the call
// wrap the new expression.
template <typename Control>
Control* Indexed(Control* control, const char* name, int32_t index) {
    control->setObjectName(QString::fromLatin1(name));
    if (index >= 0) control->setProperty(ControlIndexProperty, index);
    return control;
}

// The value of the combo box's selected item; -1 when nothing is selected.
int32_t SelectedValue(const QComboBox* list) { return list->currentIndex() < 0 ? -1 : list->currentData().toInt(); }

}  // namespace

// The signals are connected in BuildControls, before any list has items, so loading_ must be up
// from here until LoadSettings is done. A combo box selects its first item when one is added to an
// empty list and emits currentIndexChanged; without the flag, adding the genres would overwrite
// the stored GenreKey with the first genre's key.
frmMiniSettings::frmMiniSettings(std::unique_ptr<ResourceActionWindows> windows, EditorMedia* media, QWidget* parent)
    : Panel(parent), windows_(std::move(windows)), media_(media) {
    setObjectName(QStringLiteral("frmMiniSettings"));
    setWindowTitle(QStringLiteral("General Settings"));
    loading_ = true;
    BuildControls();
    for (const Genre& genre : Genres) listGenre->addItem(genre.name);
    TranslateForm(this);
    // Kept and saved, though not offered.
    lblDefaultScreen->setVisible(false);
    // The hidden list is still filled by LoadSettings, and its reference in GameSettings stays as
    // it was because no user can change the selection.
    lstInterfaces[5]->setVisible(false);
    chkConstrain->setVisible(false);
    LoadSettings();
    loading_ = false;
}

frmMiniSettings::~frmMiniSettings() = default;

// Creates the groups from top to bottom and connects the signals last. It reads nothing from
// GameSettings; the values come later from LoadSettings.
void frmMiniSettings::BuildControls() {
    auto* layout = new QVBoxLayout(this);

    auto* game = new QGroupBox(QStringLiteral("Game"), this);
    auto* gameForm = new QFormLayout(game);
    lstMaps = Indexed(new QComboBox(game), "lstMaps", 0);
    gameForm->addRow(QStringLiteral("Starting Map:"), lstMaps);
    cmdStartingLocation = Indexed(new QPushButton(game), "cmdStartingLocation", -1);
    gameForm->addRow(QStringLiteral("Starting Location:"), cmdStartingLocation);
    picIcon = Indexed(new QLabel(game), "picIcon", -1);
    // 32 + 4 gives a 36 pixel square, which leaves two pixels on each side of the icon for the
    // frame.
    picIcon->setFixedSize(IconSize + 4, IconSize + 4);
    picIcon->setFrameShape(QFrame::Box);
    // A QLabel has no clicked signal, so presses on the icon are caught in eventFilter.
    picIcon->installEventFilter(this);
    gameForm->addRow(QStringLiteral("Game Icon:"), picIcon);
    listGenre = Indexed(new QComboBox(game), "listGenre", -1);
    gameForm->addRow(QStringLiteral("Genre:"), listGenre);
    layout->addWidget(game);

    auto* input = new QGroupBox(QStringLiteral("Input"), this);
    auto* inputForm = new QFormLayout(input);
    for (int32_t i = 0; i < InputCount; ++i) {
        lstInputs[size_t(i)] = Indexed(new QComboBox(input), "lstInputs", i);
        inputForm->addRow(QString::fromLatin1(InputLabels[i]), lstInputs[size_t(i)]);
    }
    layout->addWidget(input);

    auto* interfaces = new QGroupBox(QStringLiteral("Interfaces"), this);
    auto* interfaceForm = new QFormLayout(interfaces);
    // All six lists are created before any row is added, because the rows follow a different order
    // from the indices: 5 first, then 0, 1, 3 and 4. List 2 is left out of this group and gets its
    // own row below it.
    for (int32_t i = 0; i < InterfaceCount; ++i) lstInterfaces[size_t(i)] = Indexed(new QComboBox(interfaces), "lstInterfaces", i);
    lblDefaultScreen = new QLabel(QString::fromLatin1(InterfaceLabels[5]), interfaces);
    interfaceForm->addRow(lblDefaultScreen, lstInterfaces[5]);
    for (int32_t i : {0, 1, 3, 4}) interfaceForm->addRow(QString::fromLatin1(InterfaceLabels[i]), lstInterfaces[size_t(i)]);
    layout->addWidget(interfaces);
    auto* messageBoxRow = new QFormLayout;
    messageBoxRow->addRow(QString::fromLatin1(InterfaceLabels[2]), lstInterfaces[2]);
    // Adding the layout to the panel's own layout also moves list 2 from the group box to the
    // panel, since Qt reparents the widgets of an adopted layout.
    layout->addLayout(messageBoxRow);

    auto* performance = new QGroupBox(QStringLiteral("Performance"), this);
    auto* performanceForm = new QFormLayout(performance);
    txtProcessRadius = Indexed(new QLineEdit(performance), "txtProcessRadius", -1);
    performanceForm->addRow(QStringLiteral("Processing Radius (px):"), txtProcessRadius);
    txtMinCeiling = Indexed(new QLineEdit(performance), "txtMinCeiling", -1);
    performanceForm->addRow(QStringLiteral("Minimum Ceiling (px):"), txtMinCeiling);
    txtMinFramerate = Indexed(new QLineEdit(performance), "txtMinFramerate", -1);
    performanceForm->addRow(QStringLiteral("Minimum Framerate (fps):"), txtMinFramerate);
    layout->addWidget(performance);

    auto* video = new QGroupBox(QStringLiteral("Audio/Video Settings"), this);
    auto* videoLayout = new QVBoxLayout(video);
    auto* resolution = new QHBoxLayout;
    resolution->addWidget(new QLabel(QStringLiteral("Default Resolution:"), video));
    for (int32_t i = 0; i < 2; ++i) {
        txtboxVideo[size_t(i)] = Indexed(new QLineEdit(video), "txtboxVideo", i);
        resolution->addWidget(txtboxVideo[size_t(i)]);
    }
    videoLayout->addLayout(resolution);
    for (int32_t i = 0; i < 3; ++i) {
        checkVideo[size_t(i)] = Indexed(new QCheckBox(QString::fromLatin1(VideoCaptions[i]), video), "checkVideo", i);
        videoLayout->addWidget(checkVideo[size_t(i)]);
    }
    checkVoice = Indexed(new QCheckBox(QStringLiteral("Default to voice enabled."), video), "checkVoice", -1);
    videoLayout->addWidget(checkVoice);
    // 8 and 16 are the numbers these two boxes have in the chkFeature array; the legacy page uses
    // the same object name and skips both.
    chkFreeze = Indexed(new QCheckBox(QStringLiteral("Freeze game when game loses focus."), video), "chkFeature", 8);
    videoLayout->addWidget(chkFreeze);
    chkConstrain = Indexed(new QCheckBox(QStringLiteral("Constrain mouse to window (no default cursor)."), video),
                           "chkFeature", 16);
    videoLayout->addWidget(chkConstrain);
    layout->addWidget(video);
    layout->addStretch(1);

    // currentIndexChanged fires for changes made by code as well as by the user, so the list
    // handlers rely on loading_. The check boxes use clicked, which setChecked does not emit.
    connect(listGenre, &QComboBox::currentIndexChanged, this, [this] { listGenre_Click(); });
    connect(lstMaps, &QComboBox::currentIndexChanged, this, [this] { lstMaps_Click(); });
    connect(cmdStartingLocation, &QPushButton::clicked, this, [this] { cmdStartingLocation_Click(); });
    for (int32_t i = 0; i < InterfaceCount; ++i)
        connect(lstInterfaces[size_t(i)], &QComboBox::currentIndexChanged, this, [this, i] { lstInterfaces_Click(i); });
    for (int32_t i = 0; i < InputCount; ++i)
        connect(lstInputs[size_t(i)], &QComboBox::currentIndexChanged, this, [this, i] { lstInputs_Click(i); });
    for (QCheckBox* box : {chkFreeze, chkConstrain}) connect(box, &QCheckBox::clicked, this, [this] { chkFeature_Click(); });
    // editingFinished waits for Return or the loss of focus, so a half-typed number is not checked
    // against its range at each key.
    for (QLineEdit* box : {txtProcessRadius, txtMinCeiling, txtMinFramerate})
        connect(box, &QLineEdit::editingFinished, this, [this] { Validate(); });
    // The resolution is only marked as changed here; its text is parsed and checked in Save.
    for (QLineEdit* box : txtboxVideo) connect(box, &QLineEdit::textChanged, this, [this] { MarkDirty(); });
    for (QCheckBox* box : checkVideo) connect(box, &QCheckBox::clicked, this, [this] { MarkDirty(); });
    connect(checkVoice, &QCheckBox::clicked, this, [this] { MarkDirty(); });
}

// Copies the stored values into the controls and must run with loading_ set, because setting list
// selections and the resolution texts raises the connected signals. The lists have to exist
// already, and the genres must be in listGenre, since a genre is selected by its row.
void frmMiniSettings::LoadSettings() {
    // Clearing the selection first means that a key found in no genre shows as an empty choice
    // instead of the first genre.
    listGenre->setCurrentIndex(-1);
    // Searches from the end, so the last genre wins if a key occurs twice. The test decrements
    // after comparing: with three genres the body sees 2, 1 and 0, and the loop ends without using
    // a wrapped unsigned value.
    for (size_t k = Genres.size(); k-- > 0;) {
        if (Genres[k].key == GameSettings.GenreKey) {
            listGenre->setCurrentIndex(static_cast<int>(k));
            break;
        }
    }
    ComboListSink maps(lstMaps);
    FillMapList(maps, GameSettings.StartMap.Kind);
    ShowLocation();
    for (size_t i = 0; i < InterfaceFields.size(); ++i) {
        ComboListSink list(lstInterfaces[i]);
        FillInterfaceList(list, (GameSettings.*InterfaceFields[i]).Kind, false, -1);
    }
    for (size_t i = 0; i < InputFields.size(); ++i) {
        ComboListSink list(lstInputs[i]);
        FillInputSetList(list, (GameSettings.*InputFields[i]).Index);
    }
    chkFreeze->setChecked(GameSettings.FreezeWhenInactive != 0);
    chkConstrain->setChecked(GameSettings.ConstrainMouse != 0);
    txtProcessRadius->setText(SingleText(GameSettings.ProcessingRadius));
    txtMinCeiling->setText(QString::number(GameSettings.MinimumCeiling));
    txtMinFramerate->setText(QString::number(GameSettings.MinimumFramerate));
    ShowGraphic(picIcon, GameSettings.GameIcon);
    // These defaults come from the game folder and not from GameSettings, so an edit to them is
    // lost unless Save runs.
    const VideoDefaults video = LoadVideoDefaults(GameFolder);
    checkVideo[0]->setChecked(video.fullscreen);
    checkVideo[1]->setChecked(video.fullscreenChange);
    checkVideo[2]->setChecked(video.resolutionChange);
    checkVoice->setChecked(video.voice);
    txtboxVideo[0]->setText(QString::number(video.width));
    txtboxVideo[1]->setText(QString::number(video.height));
}

// Rewrites the button's caption from GameSettings, dividing by CellUnits: a StartX of 64 shows as
// 2. It has to be called after every change of the start position, as nothing refreshes the
// caption by itself.
void frmMiniSettings::ShowLocation() {
    cmdStartingLocation->setText(QStringLiteral("(%1, %2, %3)")
                                     .arg(GameSettings.StartX / CellUnits)
                                     .arg(GameSettings.StartY / CellUnits)
                                     .arg(GameSettings.StartZ / CellUnits));
}

// For controls whose values are collected in Save. The loading_ test matters for the resolution
// boxes, because setText emits textChanged while the page is being filled.
void frmMiniSettings::MarkDirty() {
    if (!loading_) dirty_ = true;
}

// Stores the genre's key and not its row, which is why LoadSettings searches for the key. With
// nothing selected the position is -1 and the stored key is kept.
void frmMiniSettings::listGenre_Click() {
    if (loading_) return;
    const int position = listGenre->currentIndex();
    if (position >= 0 && size_t(position) < Genres.size()) GameSettings.GenreKey = Genres[size_t(position)].key;
    dirty_ = true;
}

// Coordinates belong to the map they were picked on, so choosing another map resets them. 16 is
// half of CellUnits, which puts the start in the middle of the first cell in X and Y.
void frmMiniSettings::lstMaps_Click() {
    if (loading_) return;
    GetMapEntryName(GameSettings.StartMap.Kind, GameSettings.StartMap.Name, SelectedValue(lstMaps), false);
    GameSettings.StartX = 16;
    GameSettings.StartY = 16;
    GameSettings.StartZ = 0;
    ShowLocation();
    dirty_ = true;
}

// A false result from the picker skips both the caption and the dirty flag.
void frmMiniSettings::cmdStartingLocation_Click() {
    // The picker reads the map into its own slot: the map panel's map stays.
    if (!PickDestinationLocation(lstMaps, GameSettings.StartX, GameSettings.StartY, GameSettings.StartZ, media_, this))
        return;
    ShowLocation();
    dirty_ = true;
}

// The index captured at connection time selects both the list and, through InterfaceFields, the
// reference to change. Taking it by reference makes the change land in GameSettings itself.
void frmMiniSettings::lstInterfaces_Click(int32_t index) {
    if (loading_) return;
    MapReference& reference = GameSettings.*InterfaceFields[size_t(index)];
    GetMapEntryName(reference.Kind, reference.Name, SelectedValue(lstInterfaces[size_t(index)]), true);
    dirty_ = true;
}

// An input set is referred to by position and by unique id, so both are updated together. The
// range test keeps the -1 of an empty selection, or a position past the end, from indexing
// InputSets.
void frmMiniSettings::lstInputs_Click(int32_t index) {
    if (loading_) return;
    Reference& reference = GameSettings.*InputFields[size_t(index)];
    reference.Index = SelectedValue(lstInputs[size_t(index)]);
    if (reference.Index >= 0 && size_t(reference.Index) < InputSets.size())
        CopyUniqueId(reference.Id, InputSets[size_t(reference.Index)].Id);
    dirty_ = true;
}

// Either box rewrites both flags, including the one of the hidden box, which still holds its
// loaded state. A set flag is stored as -1; loading accepts any nonzero value, so a stored 1
// becomes -1 after the next click.
void frmMiniSettings::chkFeature_Click() {
    if (loading_) return;
    GameSettings.FreezeWhenInactive = chkFreeze->checkState() != Qt::Unchecked ? -1 : 0;
    GameSettings.ConstrainMouse = chkConstrain->checkState() != Qt::Unchecked ? -1 : 0;
    dirty_ = true;
}

// Checks the three boxes against their ranges, for example 0 to 60 for the framerate, with the
// GameSettings field handed over beside each box. Runs when a box is left and again at the start
// of Save, which covers a box that still has the focus.
void frmMiniSettings::Validate() {
    if (loading_) return;
    ValidateSingleBox(true, txtProcessRadius, GameSettings.ProcessingRadius, 0.0f, 9999999.0f, 1.0f);
    ValidateLongBox(true, txtMinCeiling, GameSettings.MinimumCeiling, 0, 65536);
    ValidateLongBox(true, txtMinFramerate, GameSettings.MinimumFramerate, 0, 60);
    dirty_ = true;
}

// Handles any mouse button pressed on the icon and passes the button on. The press is consumed
// whether or not the icon changed; without windows_, and for all other events, the base class
// decides.
bool frmMiniSettings::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picIcon && event->type() == QEvent::MouseButtonPress && windows_) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (GraphicBoxPressed(*windows_, button, GameSettings.GameIcon, IconSize, IconSize, 0)) {
            ShowGraphic(picIcon, GameSettings.GameIcon);
            dirty_ = true;
        }
        return true;
    }
    return Panel::eventFilter(watched, event);
}

// Works in a fixed order: performance boxes, resolution, game state, then icon and video defaults.
// Each failure returns before dirty_ is cleared, so the page still counts as unsaved.
void frmMiniSettings::Save() {
    Validate();
    VideoDefaults video;
    const std::optional<int32_t> width = ParseVideoSize(txtboxVideo[0]->text(), MinimumVideoWidth);
    const std::optional<int32_t> height = ParseVideoSize(txtboxVideo[1]->text(), MinimumVideoHeight);
    // Tested before the first write, so an unusable width or height leaves every file as it was.
    if (!width || !height) {
        ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Error"),
                       QStringLiteral("The default resolution must be whole numbers of at least %1 by %2.")
                           .arg(MinimumVideoWidth)
                           .arg(MinimumVideoHeight));
        return;
    }
    video.width = *width;
    video.height = *height;
    video.fullscreen = checkVideo[0]->isChecked();
    video.fullscreenChange = checkVideo[1]->isChecked();
    video.resolutionChange = checkVideo[2]->isChecked();
    video.voice = checkVoice->isChecked();
    // The helper reports its own failure, so there is no message here.
    if (!SaveProjectStateReporting(this)) return;
    // Both writers signal failure by throwing Error. The game state has been written by then;
    // since dirty_ stays set, the next Save writes all three again.
    try {
        WriteGameIconFile(GameSettings.GameIcon, GameFolder);
        SaveVideoDefaults(GameFolder, video);
    } catch (const Error& error) {
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"), error.text);
        return;
    }
    dirty_ = false;
}

}  // namespace tk
