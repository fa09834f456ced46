/*
 * Lets the user pick a tile from the tile set pictures, working directly on the shared PickedType,
 * PickedTileSet and PickedTile. The first show reads them to set up the tab, row and square; from
 * then on choices are written to them at once, so after Cancel they hold the last choices and
 * DialogAccepted tells the outcomes apart. Control runs downwards: a tab fills the list for its
 * type, a row paints its set, and a press on the picture moves the square.
 */
#include "editor/map/windows/frm_tile_picker.h"

#include "editor/map/map_panel_state.h"
#include "editor/map/windows/tile_palette_bar.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/shell/translate_form.h"
#include "engine/model/resources.h"

#include <QHBoxLayout>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tk {

namespace {

// Eight tiles of 32 pixels fill a side, so a picture shows 64 tiles, numbered 0 to 63 from the top
// left.
constexpr int32_t PictureSize = 256;
constexpr int32_t TileSize = 32;
constexpr std::array<const char*, TileSetTypeCount> TabCaptions{"Floor", "Lower Obj.", "Upper Obj."};

}  // namespace

// picTiles: the chosen set's picture; a press, or a move with the left
// button held, picks the tile under the pointer, a double-click is OK.
class frmTile::TilePicture final : public QWidget {
public:
    explicit TilePicture(frmTile& form) : QWidget(&form), form_(form) { setFixedSize(PictureSize, PictureSize); }

    QImage picture;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (!picture.isNull()) painter.drawImage(0, 0, picture);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) Pick(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() & Qt::LeftButton) Pick(event);
    }
    void mouseDoubleClickEvent(QMouseEvent*) override { form_.buttonOK->click(); }

private:
    void Pick(QMouseEvent* event) { form_.PickAt(float(event->position().x()), float(event->position().y())); }

    frmTile& form_;
};

frmTile::frmTile(QWidget* parent)
    : QDialog(parent),
      buttonNone(new QPushButton(QStringLiteral("None"), this)),
      buttonCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      buttonOK(new QPushButton(QStringLiteral("OK"), this)),
      picTiles(new TilePicture(*this)),
      squareTiles(new TileSelectionSquare(picTiles)),
      listTiles(new QListWidget(this)),
      tabsToolTiles(new QTabBar(this)) {
    setObjectName(QStringLiteral("frmTile"));
    setWindowTitle(QStringLiteral("Pick Tile"));
    const std::pair<QObject*, const char*> names[] = {
        {buttonNone, "buttonNone"}, {buttonCancel, "buttonCancel"}, {buttonOK, "buttonOK"},
        {picTiles, "picTiles"},     {squareTiles, "squareTiles"},   {listTiles, "listTiles"},
        {tabsToolTiles, "tabsToolTiles"}};
    for (const auto& [object, name] : names) object->setObjectName(QLatin1String(name));
    for (int32_t type = 0; type < TileSetTypeCount; ++type) {
        tabsToolTiles->addTab(QString::fromLatin1(TabCaptions[size_t(type)]));
        // The type travels as tab data because Activate may remove tabs: when only type 2 remains
        // its index is 0, its data still 2.
        tabsToolTiles->setTabData(type, type);
    }
    squareTiles->setGeometry(0, 0, TileSize, TileSize);
    buttonOK->setDefault(true);

    auto* column = new QVBoxLayout(this);
    column->addWidget(tabsToolTiles);
    auto* pictures = new QHBoxLayout;
    pictures->addWidget(picTiles, 0, Qt::AlignTop);
    pictures->addWidget(listTiles, 1);
    column->addLayout(pictures);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(buttonNone);
    buttons->addStretch();
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonCancel);
    column->addLayout(buttons);
    TranslateForm(this);

    // Connected only after the tabs exist: adding the first one makes it current and emits
    // currentChanged, which could overwrite the opener's PickedType.
    connect(tabsToolTiles, &QTabBar::currentChanged, this, &frmTile::TabClicked);
    connect(listTiles, &QListWidget::currentRowChanged, this, &frmTile::ListClicked);
    connect(buttonNone, &QPushButton::clicked, this, [this] {
        PickedTileSet = -1;
        accept();
    });
    connect(buttonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmTile::done(int result) {
    DialogAccepted = result == QDialog::Accepted;
    QDialog::done(result);
}

void frmTile::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!std::exchange(activated_, true)) Activate();
}

void frmTile::Activate() {
    // While set, TabClicked works even if other types are barred, and leaves the row alone so
    // PickedTileSet survives until it is read below.
    loading_ = true;
    const int32_t type = std::clamp(PickedType, 0, int32_t(TileSetTypeCount) - 1);
    // Selecting the tab that is already current emits nothing, so its handler is called by hand;
    // the row below is treated alike.
    if (tabsToolTiles->currentIndex() == type) TabClicked(type);
    else tabsToolTiles->setCurrentIndex(type);
    // A set past the list (the sets changed) starts on the first as well.
    const int32_t row = PickedTileSet >= 0 && PickedTileSet < listTiles->count() ? PickedTileSet : 0;
    // A PickedTileSet of -1 also gives row 0, and ListClicked then stores 0 in it.
    if (listTiles->count() > 0) {
        if (listTiles->currentRow() == row) ListClicked(row);
        else listTiles->setCurrentRow(row);
    }
    listTiles->setVisible(AllowTileSetChoice);
    buttonNone->setVisible(AllowTileSetChoice);
    MoveSquare();
    if (!AllowOtherTypes) {
        // Removing tabs must not read as a click on the one that remains.
        const QSignalBlocker quiet(tabsToolTiles);
        // Backwards, as removing a tab shifts the indexes after it.
        for (int i = tabsToolTiles->count() - 1; i >= 0; --i)
            if (tabsToolTiles->tabData(i).toInt() != type) tabsToolTiles->removeTab(i);
    }
    loading_ = false;
}

void frmTile::TabClicked(int index) {
    if (!loading_ && !AllowOtherTypes) return;
    if (index < 0) return;
    PickedType = tabsToolTiles->tabData(index).toInt();
    {
        // Clearing and filling would otherwise report passing rows to ListClicked and overwrite
        // PickedTileSet.
        const QSignalBlocker quiet(listTiles);
        listTiles->clear();
        for (const TileListEntry& e : TileSetEntries(PickedType)) listTiles->addItem(e.text);
    }
    if (!loading_ && listTiles->count() > 0) {
        listTiles->setCurrentRow(0);
        // Called directly in case row 0 was already current and sent no signal; a second run gives
        // the same result.
        ListClicked(0);
    } else if (!loading_) {
        static_cast<TilePicture*>(picTiles)->picture = QImage();
        picTiles->update();
    }
}

void frmTile::ListClicked(int row) {
    if (row < 0) return;
    PickedTileSet = row;
    const auto& sets = TileSets[size_t(PickedType)];
    auto* picture = static_cast<TilePicture*>(picTiles);
    picture->picture =
        size_t(row) < sets.size() ? PaintGraphic(sets[size_t(row)].Picture, PictureSize, PictureSize, true) : QImage();
    picTiles->update();
}

void frmTile::PickAt(float x, float y) {
    // Rounded first, so 255.6 becomes 256 and is refused; while dragging outside the picture the
    // last tile stays picked.
    const float px = std::nearbyint(x), py = std::nearbyint(y);
    if (px < 0 || py < 0 || px >= PictureSize || py >= PictureSize) return;
    PickedTile = uint8_t(TileAtGridPoint(px, py, TileSize));
    MoveSquare();
}

// Tiles run row by row, eight to a row: tile 19 gives 19 % 8 = 3 and 19 / 8 = 2, so the square
// goes to (96, 64).
void frmTile::MoveSquare() { squareTiles->move(PickedTile % 8 * TileSize, PickedTile / 8 * TileSize); }

bool PickTile(QWidget* parent) {
    frmTile form(parent);
    form.exec();
    return DialogAccepted;
}

}  // namespace tk
