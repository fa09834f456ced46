#pragma once

// "Goto Location": moves the map editor's view to a position typed in
// tiles or in pixels (map units).

#include <QDialog>

#include <array>
#include <cstdint>

class QLineEdit;
class QRadioButton;

namespace tk {

class FrmGoto final : public QDialog {
    Q_OBJECT

public:
    // The position in map units; while the dialog is open, the numbers the
    // boxes show in the current mode's unit.
    int32_t GotoX = 0, GotoY = 0, GotoZ = 0;

    explicit FrmGoto(QWidget* parent = nullptr);

    QRadioButton* PixelOption() const { return optionPixel_; }
    QRadioButton* TileOption() const { return optionTile_; }
    QLineEdit* PositionBox(int index) const { return txtboxPos_[size_t(index)]; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SyncMode();
    void ReadBoxes();
    void ShowNumbers();

    QRadioButton* optionPixel_;
    QRadioButton* optionTile_;
    std::array<QLineEdit*, 3> txtboxPos_{};
    bool pixels_ = true;
    bool activated_ = false;
};

// The View menu's go-to: the dialog opened on the view's position, and the
// view moved to the one accepted. False when cancelled.
bool GotoLocation(QWidget* parent = nullptr);

}  // namespace tk
