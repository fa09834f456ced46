#pragma once

// The "Tile-Sets" panel: the tile sets of the three types on tabs, the
// 8 x 8 palette of the shown set on which tiles are selected and
// animations built, the "General" page with the selected tiles' properties
// (mixed where they differ), their picture, animation, roof, collision and
// terraformation graphics, and the "Extractor" page that copies blocks of a
// larger picture into the selected tiles.

#include "editor/resources/module/tile_palette.h"
#include "editor/resources/resource_panel_frame.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QScrollBar;
class QTabBar;
class QTimer;

namespace tk {

class EditorMedia;
class ResourceActionWindows;
class TileExtractorPage;
class ucTime;

class frmMiniTileSets : public ResourcePanelFrame {
    Q_OBJECT

public:
    struct Services {
        // The graphic actions of the selection picture and the extractor.
        std::unique_ptr<ResourceActionWindows> windows;
        // The device for the terraformation dialog's preview; may be none.
        EditorMedia* media = nullptr;
    };

    explicit frmMiniTileSets(Services services, QWidget* parent = nullptr);
    ~frmMiniTileSets() override;

    // The main window's panel of the tile-sets node.
    static Panel* Make(mdiMain& main, EditorMedia* media, QWidget* parent);

    void FormResize() override;
    // Commits the number box being edited.
    void Validate() override;
    QWidget* ListItems() override { return nullptr; }
    // One tick of the animation preview, as the timer runs it.
    void timerAnimate_Timer();

    const TileSelection& Selection() const { return palette_.Selection(); }
    // The selection's picture as the last refresh or action made it.
    const Graphic& SelectionGraphic() const { return selectionGraphic_; }
    // The animation preview's clock in milliseconds.
    int64_t PreviewClock() const { return previewClock_; }

    QTabBar* tabsToolTiles;   // "Floor / Wall", "Lower Obj.", "Upper Obj."
    QListWidget* listTileSets;  // the frame's record list
    QTabBar* tabsType;        // "General", "Extractor"
    QLabel* picTiles;         // the palette
    QFrame* squareTiles;
    // 0 the "General" page, 1 the "Extractor" page.
    std::array<QWidget*, 2> picSide{};
    TileExtractorPage* extractor;
    // The labels 1 "Animation:", 10 "Editable Selection:", 13 "Duration:".
    std::array<QLabel*, 14> txtInfo{};
    QLabel* picTile;
    QLineEdit* txtboxTileName;
    QComboBox* listLayer;
    QLineEdit* txtboxShadowDistance;
    QLineEdit* txtboxDistance;
    QLineEdit* txtboxLiquidFall;
    QCheckBox* checkWall;
    QCheckBox* checkSquare;
    QCheckBox* checkTerraformBleed;
    QGroupBox* frameFloor;
    QGroupBox* frameWall;
    QGroupBox* frameLower;
    QGroupBox* frameTerraformation;
    QPushButton* buttonRoof;
    QPushButton* buttonCollision;
    QPushButton* buttonTextureMax;
    QWidget* picHoldGraphics;
    QWidget* picGraphics;
    // Element 0 exists from the start; the others are made as needed.
    std::vector<QLabel*> picTerraformation;
    QScrollBar* scrollGraphics;
    QWidget* picHoldAnimation;
    QLabel* picAnimation;
    QScrollBar* scrollAnimation;
    ucTime* txtboxAnimationSpeed;
    QTimer* timerAnimate;

protected:
    int32_t ShownList() const override;
    void FillRecord(int32_t index) override;
    void Reload() override;
    void BeforeSave() override;
    QString ExportFilters() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    TileSet* ShownSet();
    int32_t Page() const;
    void ShowRecordControls(bool shown);
    void ShowTypeControls();
    void PaletteChanged(PaletteChange change);
    void PlaceSquare();
    void RepaintSheet();
    void RefreshTileSelection();
    void RefreshKeepingScroll();
    void ShowTerraformationStrip(const Tile& tile);
    void ShowAnimationStrip(const Tile& tile);
    void SetTimerFromTopLeft();

    void picTile_MouseDown(Qt::MouseButton button);
    void picAnimation_MouseDown(Qt::MouseButton button, double x, double y);
    void checkWall_Click();
    void checkSquare_Click();
    void checkTerraformBleed_Click();
    void listLayer_Click();
    void tabsType_Click();
    void txtboxTileName_Change();
    void NumberBoxChange(QLineEdit* box, bool leaving);
    void txtboxAnimationSpeed_Change();
    void scrollGraphics_Change();
    void scrollAnimation_Change();
    void buttonCollision_Click();
    void buttonRoof_Click();
    void buttonTextureMax_Click();
    void picTerraformation_Click(int32_t entry);
    void MarkChanged() { SetDirty(true); }
    bool Busy() const { return Filling() || fillingTiles_; }

    Services services_;
    std::vector<QWidget*> recordControls_;
    QLabel* shapeLabel_ = nullptr;
    QLabel* distanceLabel_ = nullptr;
    TileSetPalette palette_;
    bool fillingTiles_ = false;
    bool keepScroll_ = false;
    bool roofShown_ = false;
    int64_t previewClock_ = 0;
    Bitmap sheetBitmap_;
    Bitmap selectionBitmap_;
    Graphic selectionGraphic_;
    QImage animationStrip_;
};

}  // namespace tk
