/*
 * Builds the tile palette's controls and keeps them in step with the palette's shared state. A
 * user's action travels one way: the control's signal, or the picture's mouse event, calls a
 * palette procedure. The state comes back through TilePaletteHooks.show, which runs ShowState to
 * copy it into the controls with their signals held. The hooks are global and hold this bar's
 * pointer, so the constructor sets them and the destructor empties them; a second bar alive at the
 * same time would take them over.
 */
#include "editor/map/windows/tile_palette_bar.h"

#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/tile_palette.h"
#include "editor/shell/controls/control_events.h"
#include "editor/shell/translate_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tk {

namespace {

struct TabRow {
    const char* key;
    const char* caption;
};
// The position of a row is the tab number that ChoosePaletteTab receives and p.tab selects, so
// reordering the rows changes what a tab number means.
constexpr std::array<TabRow, PaletteTabCount> TabRows{
    {{"floor", "Floor"}, {"lower", "Lower Objects"}, {"upper", "Upper Objects"}, {"wall", "Walls"}}};
// The position is the button id handed to SetDrawTool and compared with DrawTool: "Rectangle" is
// 2.
constexpr std::array<const char*, 4> DrawToolCaptions{"Pencil", "Filled Rectangle", "Rectangle", "Fill"};
constexpr std::array<const char*, 2> FlipCaptions{"Flip Horizontally", "Flip Vertically"};

}  // namespace

TileSelectionSquare::TileSelectionSquare(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without a background of its own the square leaves the tiles inside its outline visible.
    setAttribute(Qt::WA_NoSystemBackground);
}

void TileSelectionSquare::paintEvent(QPaintEvent*) {
    // Black inside white, to stand out on any tile.
    QPainter painter(this);
    painter.setPen(Qt::white);
    // A one-pixel pen paints one pixel beyond a rectangle's width and height, hence the -1. On a
    // 32 by 32 square the white line covers pixels 0 and 31 and the black one 1 and 30.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

// picTilesTiles: shows the palette picture and hands its mouse to the palette.
class TilePaletteBar::PalettePicture final : public QWidget {
public:
    // Tracking makes Qt send moves with no button held too, so the palette also hears of plain
    // hovering.
    explicit PalettePicture(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Drawn from the widget's own corner without regard to scrolling: ShowState moves the
        // whole widget instead, so mouse positions are already picture coordinates.
        painter.drawImage(0, 0, TilePalette.picture);
    }
    void mousePressEvent(QMouseEvent* event) override {
        PaletteMouseDown(ButtonCode(event->button()), float(event->position().x()), float(event->position().y()));
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Only while the editor's window is in front.
        const bool front = QApplication::activeWindow() == window();
        // A move event has no single button that caused it, so the held buttons are passed here,
        // where a press passes the one that went down.
        PaletteMouseMove(ButtonCode(event->buttons()), float(event->position().x()), float(event->position().y()),
                         front);
    }
    void mouseReleaseEvent(QMouseEvent*) override { PaletteMouseUp(); }
};

// Holder, picture and square are each the parent of the next. Members are initialised in the order
// the header declares them, so moving those declarations would hand an unset pointer to a child as
// its parent.
TilePaletteBar::TilePaletteBar(QWidget* parent)
    : QWidget(parent),
      tabsTiles(Named(new QTabBar(this), "tabsTiles")),
      listTiles(Named(new QComboBox(this), "listTiles")),
      picTilesHolder(Named(new QWidget(this), "picTilesHolder")),
      picTilesTiles(Named(new PalettePicture(picTilesHolder), "picTilesTiles")),
      squareTiles(Named(new TileSelectionSquare(picTilesTiles), "squareTiles")),
      scrollTiles(Named(new QScrollBar(Qt::Vertical, this), "scrollTiles")),
      checkTilesErase(Named(new QCheckBox(QStringLiteral("Erase"), this), "checkTilesErase")),
      sliderWallsHeight(Named(new QSlider(Qt::Horizontal, this), "sliderWallsHeight")) {
    setObjectName(QStringLiteral("picSideBar"));
    setProperty(ControlIndexProperty, 0);
    for (const TabRow& row : TabRows) {
        const int i = tabsTiles->addTab(QString::fromLatin1(row.caption));
        tabsTiles->setTabData(i, QString::fromLatin1(row.key));
    }
    picTilesHolder->setFixedWidth(PaletteWidth);
    picTilesHolder->setMinimumHeight(32);
    picTilesHolder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // The holder's height is the visible part of the picture; eventFilter passes it on whenever
    // the layout changes it.
    picTilesHolder->installEventFilter(this);
    sliderWallsHeight->setRange(0, MaxWallsHeight);
    sliderWallsHeight->setTickPosition(QSlider::TicksBelow);
    sliderWallsHeight->setTickInterval(1);
    sliderWallsHeight->setPageStep(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tabsTiles);
    column->addWidget(listTiles);
    auto* palette = new QHBoxLayout;
    palette->setSpacing(0);
    palette->addWidget(picTilesHolder);
    palette->addWidget(scrollTiles);
    palette->addStretch();
    // The stretch of 1 gives the palette row the column's spare height.
    column->addLayout(palette, 1);
    column->addWidget(checkTilesErase);
    for (int i = 0; i < 2; ++i) {
        checkTilesFlip[size_t(i)] = Named(new QCheckBox(QString::fromLatin1(FlipCaptions[size_t(i)]), this),
                                          "checkTilesFlip", i);
        column->addWidget(checkTilesFlip[size_t(i)]);
        connect(checkTilesFlip[size_t(i)], &QCheckBox::clicked, this, [i](bool on) { SetTilesFlip(i, on); });
    }
    auto* tools = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        QRadioButton*& option = optDrawTool[size_t(i)];
        option = Named(new QRadioButton(QString::fromLatin1(DrawToolCaptions[size_t(i)]), this), "optDrawTool", i);
        tools->addButton(option, i);
        column->addWidget(option);
    }
    // The fill form is not offered.
    optDrawTool[3]->hide();
    column->addWidget(sliderWallsHeight);

    // Connected after the tabs are added and the slider's range is set, because the first addTab
    // already emits currentChanged and would choose a tab while the bar is half built.
    connect(tabsTiles, &QTabBar::currentChanged, this, [](int tab) { ChoosePaletteTab(tab); });
    connect(listTiles, &QComboBox::currentIndexChanged, this, [](int index) { SelectPaletteEntry(index); });
    connect(checkTilesErase, &QCheckBox::clicked, this, [](bool on) { SetTilesErase(on); });
    connect(tools, &QButtonGroup::idClicked, this, [](int id) { SetDrawTool(id); });
    connect(sliderWallsHeight, &QSlider::valueChanged, this, [](int value) { SetWallsHeight(value); });
    connect(scrollTiles, &QScrollBar::valueChanged, this, [](int value) { ScrollPalette(value); });

    TilePaletteHooks.show = [this] { ShowState(); };
    // Reads the cursor at the moment of the call, so the answer does not depend on the last mouse
    // event received.
    TilePaletteHooks.pointerOnPicture = [this] {
        return picTilesTiles->isVisible() && picTilesTiles->rect().contains(picTilesTiles->mapFromGlobal(QCursor::pos()));
    };
    ShowState();
}

// Both hooks capture this bar, so leaving them set would let a later call reach a destroyed
// widget.
TilePaletteBar::~TilePaletteBar() { TilePaletteHooks = {}; }

// Refills the list only when its count, a text or a tile set number differs; otherwise just the
// selection moves. The caller must hold the list's signals, since clearing, adding and selecting
// would each be able to call SelectPaletteEntry.
void TilePaletteBar::ShowList() {
    const TilePaletteState& p = TilePalette;
    bool same = listTiles->count() == int(p.entries.size());
    for (int i = 0; same && i < listTiles->count(); ++i)
        same = listTiles->itemText(i) == p.entries[size_t(i)].text &&
               listTiles->itemData(i).toInt() == p.entries[size_t(i)].tileSet;
    if (!same) {
        listTiles->clear();
        for (const TileListEntry& e : p.entries) listTiles->addItem(e.text, e.tileSet);
    }
    listTiles->setCurrentIndex(p.selected);
}

void TilePaletteBar::ShowState() {
    const TilePaletteState& p = TilePalette;
    const std::array<QObject*, 7> quiet{tabsTiles,         listTiles,         checkTilesErase,  checkTilesFlip[0],
                                        checkTilesFlip[1], sliderWallsHeight, scrollTiles};
    // Setting a value would otherwise emit the same signal as a user's change and send it back to
    // the palette. The blocks do not nest: the loop below lifts them outright, so nothing in
    // between may run ShowState again.
    for (QObject* control : quiet) control->blockSignals(true);
    tabsTiles->setCurrentIndex(p.tab);
    ShowList();
    checkTilesErase->setChecked(TilesErase);
    for (size_t i = 0; i < checkTilesFlip.size(); ++i) {
        checkTilesFlip[i]->setChecked(TilesFlip[i] != 0);
        checkTilesFlip[i]->setEnabled(p.flipEnabled);
    }
    // The drawing forms need no blocking, as idClicked comes from clicks and not from setChecked.
    // A DrawTool outside 0 to 3 leaves the checked button as it was.
    if (DrawTool >= 0 && DrawTool < int32_t(optDrawTool.size())) optDrawTool[size_t(DrawTool)]->setChecked(true);
    // Only the slider's position is clamped; with its signals held, WallsHeight keeps its own
    // value.
    sliderWallsHeight->setValue(std::clamp(WallsHeight, 0, MaxWallsHeight));
    sliderWallsHeight->setVisible(p.sliderVisible);
    // The range must come before the value, which Qt clamps to it: with an old maximum of 100, a
    // new scroll of 300 would stop at 100.
    scrollTiles->setRange(0, std::max(0, p.scrollMaximum));
    scrollTiles->setPageStep(std::max(1, p.viewHeight));
    scrollTiles->setSingleStep(PaletteCellSize(p.square));
    scrollTiles->setValue(p.scroll);
    scrollTiles->setEnabled(p.scrollMaximum >= 1);
    for (QObject* control : quiet) control->blockSignals(false);

    // A scroll of 64 puts the picture's top 64 pixels above the holder, which clips them, and row
    // 64 at its upper edge.
    picTilesTiles->setGeometry(0, -p.scroll, p.picture.width(), p.picture.height());
    // The square is the picture's child and moves with it, so its place needs no correction for
    // the scroll.
    squareTiles->setGeometry(p.rectangle.x, p.rectangle.y, p.rectangle.width, p.rectangle.height);
    squareTiles->setVisible(p.rectangleVisible);
    // The picture's pixels can change while its size and place stay the same, and setGeometry
    // alone would then repaint nothing.
    picTilesTiles->update();
}

bool TilePaletteBar::eventFilter(QObject* watched, QEvent* event) {
    // The event is observed and still passed on, so the holder handles its resize as usual.
    if (watched == picTilesHolder && event->type() == QEvent::Resize) SetPaletteViewHeight(picTilesHolder->height());
    return QWidget::eventFilter(watched, event);
}

QWidget* MakeTilePaletteBar(QWidget* parent) { return new TilePaletteBar(parent); }

}  // namespace tk
