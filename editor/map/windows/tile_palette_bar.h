#pragma once

// The map panel's side bar for the draw-tiles tool: the tile palette's tabs,
// its list of tile sets, the palette picture with its selection rectangle
// and scroll bar, the Erase and Flip boxes, the drawing forms and the walls
// height. Its controls call the palette's procedures, and it shows their
// state (TilePalette) whenever they change it. The map panel hosts it as its
// side bar 0 and translates it with itself.

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QScrollBar;
class QSlider;
class QTabBar;

namespace tk {

// A selection square over a picture of tiles: an outline that lets the
// mouse through to the picture.
class TileSelectionSquare final : public QWidget {
public:
    explicit TileSelectionSquare(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TilePaletteBar final : public QWidget {
    Q_OBJECT

public:
    explicit TilePaletteBar(QWidget* parent = nullptr);
    ~TilePaletteBar() override;

    // The controls as TilePalette, the boxes, DrawTool and WallsHeight hold them.
    void ShowState();

    QTabBar* tabsTiles;
    QComboBox* listTiles;
    QWidget* picTilesHolder;
    QWidget* picTilesTiles;
    TileSelectionSquare* squareTiles;
    QScrollBar* scrollTiles;
    QCheckBox* checkTilesErase;
    std::array<QCheckBox*, 2> checkTilesFlip{};
    std::array<QRadioButton*, 4> optDrawTool{};
    QSlider* sliderWallsHeight;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class PalettePicture;

    void ShowList();
};

// The side bar made inside the panel's side bar 0.
QWidget* MakeTilePaletteBar(QWidget* parent);

}  // namespace tk
