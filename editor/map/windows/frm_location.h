#pragma once

// "Pick Location": a point or a rectangle picked by clicking into a live
// view of a map or interface. The opener sets the values, runs the dialog
// and takes the values back when it was accepted.

#include "editor/map/editor_hooks.h"

#include <QDialog>
#include <QPoint>

#include <cstdint>

class QPushButton;
class QScrollBar;
class QTimer;

namespace tk {

class EditorMedia;

// The picker's values in map units: a point (x, y, z) or, in rectangle
// mode, the corners (x, y) and (x2, y2); map is the index in Maps shown,
// negative for the map the editor's view shows now.
struct LocationPick {
    int32_t x = 0, y = 0, z = 0;
    int32_t x2 = 0, y2 = 0;
    bool rectangle = false;
    int32_t map = -1;
};

class FrmLocation final : public QDialog {
    Q_OBJECT

public:
    // Without media the view shows no picture: the map is not drawn, the
    // picking works on the editor's view state as it stands.
    FrmLocation(const LocationPick& pick, EditorMedia* media, QWidget* parent = nullptr);
    ~FrmLocation() override;

    // The values as picked so far; kept after the dialog has closed.
    const LocationPick& Pick() const { return pick_; }
    QWidget* View() const;

    // A wheel turn with the pointer at a position of the view: with Ctrl
    // the layer moves, otherwise the view zooms towards the pointer.
    void MouseWheel(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons, int32_t delta, QPoint pointer);

    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class PictureView;
    class Box;

    void RunLiveView();
    void SetUpView();
    void LayOut();
    void UpdateCamera();
    void LayerToLocation();
    void ShowRectangle();
    void PointerMoved(QPoint pointer);
    void Finish(bool accepted);
    QPoint PointerInMap(QPoint pointer) const;
    QPoint CameraInMap() const;

    LocationPick pick_;
    EditorMedia* media_;
    PictureView* view_;
    QPushButton* buttonClear_;
    QPushButton* buttonOK_;
    QPushButton* buttonCancel_;
    QScrollBar* scrollMapV_;
    QScrollBar* scrollMapH_;
    QTimer* timerScreen_;
    Box* box_;
    bool running_ = false;
    bool activated_ = false;
    bool windowTaken_ = false;
    bool previewing_ = false;
    bool leftDown_ = false;
    QPoint dragStart_;
    int answer_ = Rejected;
    EditorWindowKind formerWindow_ = EditorWindowKind::Other;
};

// The opener's part: runs the picker over the values, which take the
// picked ones only when the dialog was accepted.
bool PickLocation(LocationPick& pick, EditorMedia* media, QWidget* parent = nullptr);

}  // namespace tk
