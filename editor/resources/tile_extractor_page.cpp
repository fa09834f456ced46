/*
 * Copies blocks of a chosen source picture into the selected square of a tile set. A press on the
 * source box picks and decodes the picture, then rebuilds the scaled view; a change of the scale
 * text rebuilds it too. Presses and drags on the view come in through the event filter and end in
 * CopyAt, which finds the square under the pointer, outlines it and copies it. SetTarget has to
 * name a set first: until then the index is -1 and squares are outlined but not copied. The scroll
 * bars pan by moving the view inside its viewport.
 */
#include "editor/resources/tile_extractor_page.h"

#include "editor/resources/graphic_box.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/tile_extractor.h"
#include "editor/shell/validation.h"
#include "engine/base/error.h"
#include "engine/model/resources.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace tk {
namespace {

constexpr int Margin = 8;
constexpr int CaptionHeight = 18;
constexpr int SourceBoxSide = 64;
constexpr int ScaleBoxWidth = 48;
constexpr int ScaleBoxHeight = 22;

// The source drawn at the view's size. Only the part in sight is scaled,
// so a large source at a small tile scale costs no more than a small one.
class SourceTilesView : public QLabel {
public:
    using QLabel::QLabel;

    void SetSource(QImage source) {
        source_ = std::move(source);
        // A new source of the same view size brings no resize, so the repaint is requested here.
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // The size test also guards the divisions by width and height below.
        if (source_.isNull() || width() <= 0 || height() <= 0) return;
        QPainter painter(this);
        const QRect exposed = event->rect();
        // Source pixels per view pixel. A source 64 wide in a view 128 wide gives 0.5, so an
        // exposed strip at 32, 16 wide, reads the source from 16, 8 wide.
        const double sx = double(source_.width()) / width(), sy = double(source_.height()) / height();
        const QRectF from(exposed.left() * sx, exposed.top() * sy, exposed.width() * sx, exposed.height() * sy);
        painter.drawImage(QRectF(exposed), source_, from);
    }

private:
    QImage source_;
};

// Each button other than the left one asks for the popup action.
int32_t ActionFor(Qt::MouseButton button) {
    return button == Qt::LeftButton ? resource_action::Default : resource_action::Popup;
}

// Moves one axis and keeps the other, so a horizontal and a vertical bar can share one picture. A
// value of 40 puts the edge at -40.
void Pan(Qt::Orientation orientation, int value, QWidget* picture) {
    if (orientation == Qt::Horizontal)
        picture->move(-value, picture->y());
    else
        picture->move(picture->x(), -value);
}

}  // namespace

void PlaceByScrollBar(const QScrollBar* bar, QWidget* picture) { Pan(bar->orientation(), bar->value(), picture); }

void PanWithScrollBar(QScrollBar* bar, QWidget* picture) {
    // The picture is the context object, so the connection ends with the picture as well as with
    // the bar, and the captured pointers are not used after either is gone.
    QObject::connect(bar, &QScrollBar::valueChanged, picture, [bar, picture] { PlaceByScrollBar(bar, picture); });
    // Without tracking the value changes only on release; the picture follows the thumb anyway.
    QObject::connect(bar, &QScrollBar::sliderMoved, picture,
                     [bar, picture](int position) { Pan(bar->orientation(), position, picture); });
}

TileExtractorPage::TileExtractorPage(ResourceActionWindows& windows, QWidget* parent)
    : QWidget(parent), windows_(windows) {
    sourceCaption_ = new QLabel(QStringLiteral("Source Image:"), this);
    sourceCaption_->setObjectName(QStringLiteral("lblSourceImage"));
    picSourceImage = new QLabel(this);
    picSourceImage->setObjectName(QStringLiteral("picSourceImage"));
    picSourceImage->setFrameShape(QFrame::Box);
    // A QLabel has no signal for a plain press, so the page watches the label's events instead.
    picSourceImage->installEventFilter(this);
    scaleCaption_ = new QLabel(QStringLiteral("Tile Scale:"), this);
    scaleCaption_->setObjectName(QStringLiteral("lblSourceScale"));
    txtboxSourceScale = new QLineEdit(QStringLiteral("32"), this);
    txtboxSourceScale->setObjectName(QStringLiteral("txtboxSourceScale"));
    scaleCaption_->setBuddy(txtboxSourceScale);
    picHoldSource = new QWidget(this);
    picHoldSource->setObjectName(QStringLiteral("picHoldSource"));
    // Made before the scroll bars, which are connected to it below.
    picSourceTiles = new SourceTilesView(picHoldSource);
    picSourceTiles->setObjectName(QStringLiteral("picSourceTiles"));
    picSourceTiles->installEventFilter(this);
    picSourceTiles->resize(0, 0);
    squareSource = new QFrame(picSourceTiles);
    squareSource->setObjectName(QStringLiteral("squareSource"));
    squareSource->setFrameShape(QFrame::Box);
    squareSource->setStyleSheet(QStringLiteral("color: yellow"));
    // The outline stands over the view; the view takes the pointer.
    squareSource->setAttribute(Qt::WA_TransparentForMouseEvents);
    squareSource->hide();
    scrollSourceH = new QScrollBar(Qt::Horizontal, this);
    scrollSourceH->setObjectName(QStringLiteral("scrollSourceH"));
    scrollSourceV = new QScrollBar(Qt::Vertical, this);
    scrollSourceV->setObjectName(QStringLiteral("scrollSourceV"));
    for (QScrollBar* bar : {scrollSourceH, scrollSourceV}) {
        bar->setRange(0, 0);
        bar->setEnabled(false);
        PanWithScrollBar(bar, picSourceTiles);
    }
    // Connected last, because RebuildView uses the view, the outline and both scroll bars. It runs
    // on each edit of the text, not just when typing is finished.
    connect(txtboxSourceScale, &QLineEdit::textChanged, this, [this] { RebuildView(); });
    resize(200, 400);
    // Qt holds back the resize event of a hidden widget until it is shown, so the first layout is
    // made directly.
    Layout();
}

TileExtractorPage::~TileExtractorPage() = default;

void TileExtractorPage::SetTarget(int32_t type, int32_t index, const TileSelection& selection) {
    type_ = type;
    index_ = index;
    selection_ = selection;
    // Forgotten with the old target, so the same source square can be copied into the new one.
    copied_ = QRect();
}

void TileExtractorPage::HideSourceSquare() { squareSource->hide(); }

void TileExtractorPage::Layout() {
    // The vertical bar's preferred width serves as the thickness of both bars.
    const int bar = scrollSourceV->sizeHint().width();
    sourceCaption_->setGeometry(Margin, Margin, SourceBoxSide + Margin + ScaleBoxWidth * 2, CaptionHeight);
    picSourceImage->setGeometry(Margin, Margin + CaptionHeight, SourceBoxSide, SourceBoxSide);
    const int scaleLeft = 2 * Margin + SourceBoxSide;
    scaleCaption_->setGeometry(scaleLeft, Margin + CaptionHeight, std::max(ScaleBoxWidth, width() - scaleLeft - Margin),
                               CaptionHeight);
    txtboxSourceScale->setGeometry(scaleLeft, Margin + 2 * CaptionHeight, ScaleBoxWidth, ScaleBoxHeight);
    // 16 + 18 + 64 = 98. On a page of 200 by 400 with bars 16 thick, the viewport is 200 - 16 - 16
    // = 168 wide and 400 - 98 - 8 - 16 = 278 high.
    const int top = 2 * Margin + CaptionHeight + SourceBoxSide;
    // Held at zero, since a small page would otherwise give negative sizes.
    const int viewWidth = std::max(0, width() - 2 * Margin - bar), viewHeight = std::max(0, height() - top - Margin - bar);
    picHoldSource->setGeometry(Margin, top, viewWidth, viewHeight);
    scrollSourceV->setGeometry(Margin + viewWidth, top, bar, viewHeight);
    scrollSourceH->setGeometry(Margin, top + viewHeight, viewWidth, bar);
}

void TileExtractorPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
    // A viewport of another size reaches another part of the view.
    UpdateScrollRange(scrollSourceH, picSourceTiles->width(), picHoldSource->width());
    UpdateScrollRange(scrollSourceV, picSourceTiles->height(), picHoldSource->height());
}

bool TileExtractorPage::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == picSourceImage && type == QEvent::MouseButtonPress) {
        ChooseSource(ActionFor(static_cast<QMouseEvent*>(event)->button()));
        // Handled events stop here and do not reach the label.
        return true;
    }
    if (watched == picSourceTiles && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A press acts for the button pressed, a move for the buttons held.
        const bool leftOnly = type == QEvent::MouseButtonPress ? mouse->button() == Qt::LeftButton
                                                               : mouse->buttons() == Qt::LeftButton;
        if (type == QEvent::MouseButtonPress) {
            // A new press may copy the same square again, and after a failed drag it tries and
            // reports afresh.
            copied_ = QRect();
            failed_ = false;
        }
        // A drag with left and right both held is not left only, so it copies nothing.
        CopyAt(mouse->position().x(), mouse->position().y(), leftOnly);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TileExtractorPage::ChooseSource(int32_t action) {
    // On false the view and the decoded bitmap stay as they are.
    if (!DoGraphicAction(windows_, action, source_, 0, 0, GraphicNoSizeLimits)) return;
    ShowGraphic(picSourceImage, source_);
    // Dropped before decoding, so a picture that fails to decode does not leave the previous one's
    // tiles on offer.
    sourceBitmap_.reset();
    try {
        sourceBitmap_ = GraphicToBitmap(source_);
    } catch (const Error& error) {
        // Beyond what the editor decodes: the view stays empty.
        windows_.ShowMessage(MessageIcon::Information, QStringLiteral("Error"), error.text);
    }
    // Also runs after a failed decode, to empty the view.
    RebuildView();
}

void TileExtractorPage::RebuildView() {
    // Each rebuild starts from the default and not from the last scale, then checks the box's text
    // against the two limits.
    scale_ = DefaultTileScale;
    ValidateLongBox(false, txtboxSourceScale, scale_, MinimumTileScale, MaximumTileScale);
    QSize view = SourceViewSize(sourceBitmap_.Width(), sourceBitmap_.Height(), scale_);
    // Qt allows no widget larger than this on a side. Bounding the size here keeps the scroll
    // ranges below in step with the size the view really gets.
    view = view.boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // The field is declared as a QLabel, but the constructor always puts a SourceTilesView there,
    // which this cast relies on.
    auto* tiles = static_cast<SourceTilesView*>(picSourceTiles);
    tiles->SetSource(sourceBitmap_ ? BitmapToImage(sourceBitmap_.get()) : QImage());
    tiles->resize(view);
    // The outline was placed for the previous source or scale.
    squareSource->hide();
    UpdateScrollRange(scrollSourceH, view.width(), picHoldSource->width());
    UpdateScrollRange(scrollSourceV, view.height(), picHoldSource->height());
}

// Fits one bar to a picture side of the given extent and the visible part of it. Called whenever
// the view or the viewport changes size.
void TileExtractorPage::UpdateScrollRange(QScrollBar* bar, int32_t extent, int32_t visible) {
    const int32_t overflow = ScrollOverflow(extent, visible);
    if (overflow > 0) {
        bar->setMaximum(overflow);
        // A viewport without size would give a page step of 0.
        bar->setPageStep(std::max(1, visible));
        bar->setEnabled(true);
    } else {
        // A picture that fits goes back to the origin; otherwise it could stay shifted with its
        // bar disabled.
        bar->setValue(0);
        bar->setEnabled(false);
    }
    // The bar signals only when its value changes, so the picture is placed here for the other
    // case.
    PlaceByScrollBar(bar, picSourceTiles);
}

void TileExtractorPage::CopyAt(double x, double y, bool leftOnly) {
    const QRect target = selection_.Square();
    // The block is as large as the palette selection's square, so each copy fills the selection. A
    // drag can leave the view, and no square means nothing to do.
    const std::optional<QRect> square = SourceSquareAt(x, y, picSourceTiles->size(), target.size());
    if (!square || !leftOnly) return;
    squareSource->setGeometry(*square);
    squareSource->raise();
    squareSource->show();
    // The outline has already moved by now; only the copying is skipped for a repeated square or
    // after a failure.
    if (*square == copied_ || failed_) return;
    if (index_ < 0 || type_ < 0 || type_ >= TileSetTypeCount || size_t(index_) >= TileSets[size_t(type_)].size()) return;
    try {
        // On false the set is not reported as changed and the square is not remembered, so the
        // next move on it tries again.
        if (!CopySourceBlock(TileSets[size_t(type_)][size_t(index_)], sourceBitmap_.get(), *square, scale_, selection_))
            return;
    } catch (const Error& error) {
        // Told once: the rest of the drag copies nothing.
        failed_ = true;
        windows_.ShowMessage(MessageIcon::Information, QStringLiteral("Error"), error.text);
        return;
    }
    // Remembered only after a successful copy, so listeners are signalled once for each square the
    // drag enters.
    copied_ = *square;
    emit sheetChanged();
}

}  // namespace tk
