#pragma once

// "Door": every property of one door, edited in place in CurrentObject's
// door so that the live preview follows each change. The opener fills it
// with start and shows it modally; DialogAccepted tells whether OK closed it.

#include "editor/shell/common_dialog.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;

namespace tk {

class EditorMedia;
class DialogLiveView;
class ucTime;

class frmDoor final : public QDialog {
    Q_OBJECT

public:
    // Without media the preview shows nothing and the location picker no map.
    explicit frmDoor(EditorMedia* media = nullptr, QWidget* owner = nullptr);
    ~frmDoor() override;

    void start();

    // Set once the designer confirmed editing the Scripting ID (the opener clears it).
    bool ScriptingIdEditAllowed = false;

    QLineEdit* txtboxTitle;
    QLineEdit* txtboxName;
    QLineEdit* txtboxPos;
    QComboBox* listMaps;
    QPushButton* buttonLocation;
    QCheckBox* checkNoRect;
    QComboBox* listOpenStyle;
    QComboBox* listItems;
    QLineEdit* txtboxCode;
    QLabel* labelOpen;
    QSlider* sliderOpen;
    ucTime* txtboxAutoClose;
    QPushButton* buttonScript;
    QListWidget* listEvents;
    QWidget* picRender;
    QPushButton* buttonColor;
    QLabel* labelOpacity;
    QSlider* sliderOpacity;
    QPushButton* buttonSpecular;
    QCheckBox* checkShadow;
    QCheckBox* checkFlipV;
    QCheckBox* checkFlipH;
    QCheckBox* checkNoDraw;
    QCheckBox* checkFace;
    QLabel* picTiles;
    QFrame* squareTiles;
    QSlider* sliderTexture;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void Connect();
    void txtboxName_Change();
    void txtboxTitle_Change();
    void txtboxPos_Validate();
    void listOpenStyle_Click();
    void sliderOpen_Change();
    void txtboxCode_Validate();
    void listMaps_Click();
    void buttonLocation_Click();
    void sliderOpacity_Change();
    void ChooseColor(QPushButton* button, int32_t& field, bool withOpacity);
    void sliderTexture_Change();
    void picTiles_Mouse(double x, double y);
    void ShowLocation();
    void SetBackColor(QPushButton* button, int32_t color);
    void buttonScript_Click();
    void buttonOK_Click();

    EditorMedia* media_;
    std::unique_ptr<DialogLiveView> liveView_;
    clsCommonDialog dialog_;
    bool loading_ = false;
    int32_t tileDragButton_ = 0;
    // The stored door set lies outside the slider's range (none, unresolved or removed).
    bool keepDoorSet_ = false;
    std::array<int32_t, 2> backColors_{};  // buttonColor, buttonSpecular
};

// Registers the dialog as the door kind's (media as for frmDoor).
void RegisterDoorDialog(EditorMedia* media = nullptr);

}  // namespace tk
