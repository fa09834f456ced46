#pragma once

// "Field": one field of the edited interface, edited in place in
// CurrentObject's field so that the live preview follows each change: its
// names and position, features and edge distances, associated field,
// representation with its panel, size and text layout, font and effect,
// angles and the colours of its four states. The value bindings,
// collections, interface actions and event scripts are FieldLinksPage's.
// The opener fills it with start and shows it modally; DialogAccepted tells
// whether OK closed it.

#include "editor/shell/common_dialog.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTabBar;
class QTimer;

namespace tk {

class DialogLiveView;
class EditorMedia;
class FieldLinksPage;
class ucAngle;

class frmField final : public QDialog {
    Q_OBJECT

public:
    // Without media the preview shows nothing.
    explicit frmField(EditorMedia* media = nullptr, QWidget* owner = nullptr);
    ~frmField() override;

    void start();

    // The one-shot timer after the window was shown has laid out the
    // representation: from now on a change of it applies its defaults.
    bool LayoutDone() const { return timerFired_; }

    // Identity and features.
    QLineEdit* txtboxName;
    QLineEdit* txtboxTitle;
    QLineEdit* txtboxPos;
    QCheckBox* checkExistent;
    QCheckBox* checkNoDraw;
    QCheckBox* checkSelectable;
    QCheckBox* checkDisabled;
    QCheckBox* checkRealtime;
    std::array<QCheckBox*, 5> checkEdge{};
    QComboBox* listFields;

    // Representation and its panels.
    QComboBox* listRepresentation;
    QStackedWidget* picBehavior;
    QComboBox* listFonts;
    QLineEdit* txtboxLineSpacing;
    QComboBox* listDisplay;
    QComboBox* listFraction;
    QComboBox* listShape;
    ucAngle* angleStart;
    ucAngle* angleEnd;
    ucAngle* angleRotation;
    QLineEdit* txtboxPlayer;

    // Shared by the representations.
    QLineEdit* txtboxWidth;
    QLineEdit* txtboxHeight;
    QComboBox* listAlign;
    QComboBox* listVAlign;
    QLabel* labelOrientation;
    QComboBox* listOrientation;
    QLabel* labelEffects;
    QComboBox* listEffects;
    QLabel* labelValue;
    QLineEdit* txtboxValue;
    QLineEdit* txtboxMax;
    QCheckBox* checkPixelCursor;

    // Visual states.
    QTabBar* tabsState;
    QWidget* picVisual;
    QPushButton* buttonColor1;
    QSlider* sliderOpacity1;
    QPushButton* buttonColor2;
    QSlider* sliderOpacity2;
    QLabel* labelShadowColor;
    QPushButton* buttonShadowColor;
    QLabel* labelShadowOpacity;
    QSlider* sliderShadowOpacity;
    QComboBox* listVisualSetting;
    QCheckBox* checkShadow;

    QWidget* picRender;
    QTimer* timerScreen;
    QPushButton* buttonOK = nullptr;
    QPushButton* buttonCancel = nullptr;
    FieldLinksPage* links;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    QGroupBox* BuildRepresentationFrame();
    QGroupBox* BuildVisualFrame();
    void Connect();
    void FillLists();
    void txtboxName_Change();
    void txtboxTitle_Change();
    void txtboxPos_Validate();
    void EdgeClicked();
    void listRepresentation_Click();
    void ApplyRepresentationDefaults();
    void LayOutRepresentation();
    void ValueChanged();
    void MaximumChanged();
    void SizeChanged(QLineEdit* box, bool leaving);
    void ValidateSizes();
    bool ValidateOwnBox(QWidget* focus);
    void listEffects_Click();
    void AngleChanged();
    void RefreshState();
    std::array<QPushButton*, 3> ColorButtons() const;
    std::array<QSlider*, 3> Sliders() const;
    void ColorClicked(size_t which);
    void SliderChanged(size_t which);
    void StoreColor(size_t which);
    void checkShadow_Click();
    void listVisualSetting_Click();
    void timerScreen_Timer();
    void buttonOK_Click();

    EditorMedia* media_;
    std::unique_ptr<DialogLiveView> liveView_;
    clsCommonDialog colorDialog_;
    bool loading_ = false;
    bool timerFired_ = false;
    bool scriptingIdEditConfirmed_ = false;
};

// Registers the dialog as the fields' object dialog (media as for frmField).
void RegisterFieldDialog(EditorMedia* media = nullptr);

}  // namespace tk
