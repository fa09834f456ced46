#pragma once

// "Item": one pick-up of the edited map or interface, what taking it gives,
// its treasure chest, return time and look, edited in place in
// CurrentObject while a live preview shows it.

#include "editor/shell/common_dialog.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTimer;

namespace tk {

class EditorMedia;
class WidgetPreviewBox;
class ucTime;

class FrmPickup final : public QDialog {
    Q_OBJECT

public:
    // Without media the dialog runs without its live preview.
    explicit FrmPickup(EditorMedia* media = nullptr, QWidget* parent = nullptr);
    ~FrmPickup() override;

    // Fills the dialog from the CurrentObject pick-up.
    void start();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void ItemRule();
    void ChestRule();
    void ValidateNumbers();
    void OpacityChanged(int position);
    void PickColor(QPushButton* button, int32_t& field, bool glow);
    void RunPreview();
    void Finish(bool accepted);

    EditorMedia* media_;
    clsCommonDialog commonDialog_;
    bool loading_ = false;
    bool activated_ = false;
    bool previewing_ = false;
    QLineEdit* txtboxPos_;
    QComboBox* listItems_;
    QPlainTextEdit* txtboxDescription_;
    QLabel* labelCount_;
    QLineEdit* txtboxCount_;
    QLabel* labelAmmo_;
    QLineEdit* txtboxAmmo_;
    QLineEdit* txtboxPoints_;
    QLineEdit* txtboxCash_;
    QLineEdit* txtboxEXP_;
    ucTime* txtboxReturn_;
    QComboBox* listTexture_;
    QCheckBox* checkNoDraw_;
    QCheckBox* checkFlipH_;
    QCheckBox* checkFlipV_;
    QCheckBox* checkShadow_;
    QCheckBox* checkFace_;
    QPushButton* buttonColor_;
    QPushButton* buttonSpecular_;
    QLabel* labelOpacity_;
    QSlider* sliderOpacity_;
    QWidget* picRender_;
    QTimer* timerScreen_;
    std::unique_ptr<WidgetPreviewBox> box_;
};

// Registers the dialog as the pick-ups' object dialog, its preview drawn
// through the media (none: no preview).
void RegisterPickUpDialog(EditorMedia* media = nullptr);

}  // namespace tk
