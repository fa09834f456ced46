#pragma once

// "Map/Interface Properties": the settings of the map or interface that the
// map panel has open or is creating, edited in CurrentMap (every change
// written at once); for a map also its size, view, music, camera,
// boundaries, weather, fog, background and parallax layers, for an
// interface its selector, cancel field, scrolling rectangle, priority and
// reload option. OK checks the size, the depth and the name; the opener
// reads DialogAccepted afterwards.

#include "engine/language/script_records.h"
#include "engine/model/game_map.h"
#include "editor/shell/common_dialog.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QWidget;

namespace tk {

class EditorMedia;
class ucAngle;

// The windows the dialog opens that other modules provide. An empty entry
// leaves its button disabled.
struct MapDialogOpeners {
    // The script editor on one of the map's event scripts (script kind 10,
    // the event number), modal over the owner: true when accepted.
    std::function<bool(EventScript& script, int32_t event, QWidget* owner)> editScript;
    // The variables dialog under the title, with the value column and
    // without the default and static boxes, modal; the list is what it
    // leaves, accepted or not.
    std::function<void(std::vector<ObjectVariable>& variables, const QString& title, QWidget* owner)>
        editVariables;
    // The live view of the scrolling rectangle's picker (none: no picture).
    EditorMedia* media = nullptr;
};
void SetMapDialogOpeners(MapDialogOpeners openers);

class frmMap final : public QDialog {
    Q_OBJECT

public:
    explicit frmMap(QWidget* owner = nullptr);
    ~frmMap() override;

    // True: the Scripting ID is typed freely (and follows the display name);
    // false: its first change asks for confirmation. Set before start.
    bool NameEditAllowed = false;

    // Fills every control from CurrentMap.
    void start();

    void reject() override;

    QLineEdit* txtboxTitle;
    QLineEdit* txtboxName;
    QGroupBox* frameGeneral;
    QLineEdit* txtboxWidth;
    QLineEdit* txtboxHeight;
    QLineEdit* txtboxDepth;
    QComboBox* listView;
    QCheckBox* checkMusic;
    QComboBox* listMusic;
    QCheckBox* checkFree;
    QGroupBox* frameBoundaries;
    std::array<QCheckBox*, 6> checkBoundary{};
    QGroupBox* frameSelectable;
    QComboBox* listSelectorField;
    QLineEdit* txtboxSelectorOffsetX;
    QLineEdit* txtboxSelectorOffsetY;
    QLineEdit* txtboxSelectorSpeed;
    QPushButton* buttonScrollFields;
    QGroupBox* frameInterface;
    QCheckBox* checkAutoReload;
    QComboBox* listCancel;
    QLineEdit* txtboxPriority;
    QPushButton* buttonVariables;
    QListWidget* listEvents;
    QPushButton* buttonScript;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;

    // The weather, fog, background and parallax groups.
    QGroupBox* frameWeather;
    QPushButton* buttonColor;
    ucAngle* angleWind;
    QGroupBox* frameClouds;
    std::array<QComboBox*, 3> listCloudTexture{};
    QSlider* sliderCloudCount;
    QSlider* sliderCloudMinSpeed;
    QSlider* sliderCloudMaxSpeed;
    QSlider* sliderCloudMinOpacity;
    QSlider* sliderCloudMaxOpacity;
    QSlider* sliderCloudVariation;
    QCheckBox* checkCloudFlipHorz;
    QCheckBox* checkCloudFlipVert;
    QGroupBox* frameRain;
    QComboBox* listRainTexture;
    QSlider* sliderRainCount;
    QSlider* sliderRainMinSpeed;
    QSlider* sliderRainMaxSpeed;
    QSlider* sliderRainMinOpacity;
    QSlider* sliderRainMaxOpacity;
    QSlider* sliderRainVariation;
    QSlider* sliderRainMoveVariation;
    QGroupBox* frameFog;
    QCheckBox* checkFog;
    QPushButton* buttonFogColor;
    QSlider* sliderFogStart;
    QSlider* sliderFogEnd;
    QGroupBox* frameBackground;
    std::array<QPushButton*, 2> buttonBackgroundColor{};
    QGroupBox* frameParallax;
    std::array<QPushButton*, 2> buttonParallaxMax{};
    std::array<QListWidget*, 2> listParallax{};
    QWidget* picParallax;
    QComboBox* listParallaxTexture;
    QLineEdit* txtboxParallaxScrollX;
    QLineEdit* txtboxParallaxScrollY;
    QLineEdit* txtboxParallaxSpeedX;
    QLineEdit* txtboxParallaxSpeedY;
    QCheckBox* checkParallaxTileHorz;
    QCheckBox* checkParallaxTileVert;

    // The colour dialog of the colour buttons, kept while the form lives.
    clsCommonDialog CommonDialog;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildGeneralColumn();
    QWidget* BuildWeatherColumn();
    QWidget* BuildParallaxColumn();
    void ConnectGeneral();
    void ConnectWeather();
    // The box's clicks set the flag (0 or 1) once the dialog is filled.
    void OnFlag(QCheckBox* box, uint8_t& flag);

    void FillInterface();
    void FillMap();
    void FillWeather();
    void FillParallaxLists();
    void ShowNameBoxColour();

    void txtboxName_Change();
    void txtboxTitle_Change();
    void ValidateSize(QLineEdit* box, int32_t& upper);
    void checkMusic_Click();
    void listMusic_Click();
    void StartPreview();
    void StopPreview();
    void buttonScrollFields_Click();
    void buttonScript_Click();
    void buttonVariables_Click();
    void buttonOK_Click();
    void PickColor(QPushButton* button, int32_t& field);
    void buttonParallaxMax_Click(int32_t group);
    void listParallax_Click(int32_t group);
    ImageLayer* SelectedLayer();
    void RefreshLayerText();
    void ValidateLayerBox(QLineEdit* box, float ImageLayer::*field, float minimum, bool writeBack);
    void Finish(bool accepted);

    bool loading_ = false;
    bool fillingLayer_ = false;
    int32_t previewSound_ = -1;
    int32_t parallaxGroup_ = 0;
    bool finished_ = false;
};

// The parallax list's text of a layer: "Hills (0.5,1) [0,0]".
QString ParallaxLayerText(const ImageLayer& layer);

// The dialog on CurrentMap, modal over the owner: start, then the modal
// show. Answers DialogAccepted.
bool ShowMapProperties(bool nameEditAllowed, QWidget* owner);

// After the edited map's file was renamed: the offer to update the maps and
// the start map that still name the old name, asked over the owner.
bool OfferRenamedMapUpdate(const QString& oldName, const QString& newName, QWidget* owner);

}  // namespace tk
