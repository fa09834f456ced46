/*
 * Lets the designer reshape one statistic's growth: graph_ holds the axis, the level range and the
 * handles, while the numbers stay in the party member's own list. OpenGraph builds graph_ from
 * that list and has to run before the first paint, which showEvent sees to. StatisticGraphBox
 * forwards its paint and mouse events, and the dialog passes graph_ and the list together to the
 * graph routines. Presses, drags and zoom steps end in RedrawGraph, which renews the scale labels
 * and schedules a repaint.
 */
#include "editor/shell/frm_party_statistic.h"

#include "editor/map/map_panel_state.h"
#include "editor/shell/translate_form.h"
#include "engine/model/game_state.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <qdrawutil.h>

#include <algorithm>

namespace tk {

namespace {

const QColor GraphBackground(128, 128, 255);
const QColor HandleColor(255, 0, 0);

QLabel* Label(QWidget* parent, const char* name, int index, const QString& text, QRect geometry) {
    auto* label = Named(new QLabel(text, parent), name, index);
    label->setGeometry(geometry);
    return label;
}

// There is no default label, so a compiler that checks enum switches can point out a shape added
// later; until it gets a case it shows the arrow.
Qt::CursorShape CursorOf(PointerShape shape) {
    switch (shape) {
    case PointerShape::UpDown:
        return Qt::SizeVerCursor;
    case PointerShape::FourWay:
        return Qt::SizeAllCursor;
    case PointerShape::Default:
        break;
    }
    return Qt::ArrowCursor;
}

}  // namespace

StatisticGraphBox::StatisticGraphBox(frmPartyStatistic* dialog) : QWidget(dialog), dialog_(dialog) {
    // Without tracking, Qt sends moves only while a button is held, and the cursor could not
    // change when hovering over a handle.
    setMouseTracking(true);
    setFont(QFont(QStringLiteral("MS Serif"), 6));
}

void StatisticGraphBox::paintEvent(QPaintEvent*) { dialog_->PaintGraph(this); }
void StatisticGraphBox::mousePressEvent(QMouseEvent* event) { dialog_->picGraph_MouseDown(event); }
void StatisticGraphBox::mouseMoveEvent(QMouseEvent* event) { dialog_->picGraph_MouseMove(event); }
void StatisticGraphBox::mouseReleaseEvent(QMouseEvent* event) { dialog_->picGraph_MouseUp(event); }

frmPartyStatistic::frmPartyStatistic(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmPartyStatistic"));
    setWindowTitle(QStringLiteral("Statistic Progression"));
    setFixedSize(617, 329);
    txtInfo[0] = Label(this, "txtInfo", 0, QStringLiteral("Zoom:"), QRect(4, 4, 30, 13));
    sliderZoom = Named(new QSlider(Qt::Vertical, this), "sliderZoom");
    sliderZoom->setGeometry(4, 16, 25, 257);
    sliderZoom->setRange(ZoomMinimum, ZoomMaximum);
    sliderZoom->setSingleStep(20);
    sliderZoom->setPageStep(40);
    sliderZoom->setTickPosition(QSlider::NoTicks);
    // The smallest position, the widest axis, at the top.
    sliderZoom->setInvertedAppearance(true);
    txtInfo[2] = Label(this, "txtInfo", 2, QStringLiteral("Value"), QRect(40, 132, 27, 13));
    // Every scale label ends at x 93, just left of the graph; the lowest is
    // as wide as the others so that a long value is not cut.
    for (int i = 0; i <= 16; ++i) {
        // Label 0 is the lowest, at y 260; each next one sits 16 pixels higher, so label 1 is at
        // 244 and label 16 at 4.
        const QRect place = i == 0 ? QRect(72, 260, 21, 13) : QRect(72, 4 + 16 * (16 - i), 21, 13);
        txtGraphY[size_t(i)] = Label(this, "txtGraphY", i, QString(), place);
        txtGraphY[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
    picGraph = Named(new StatisticGraphBox(this), "picGraph");
    // The border takes 2 pixels on each side, which leaves 512 by 258 for the graph. OpenGraph
    // changes the width later; the height stays.
    picGraph->setGeometry(96, 8, 516, 262);
    txtInfo[1] = Label(this, "txtInfo", 1, QStringLiteral("Level"), QRect(332, 284, 26, 13));
    buttonOK = Named(new QPushButton(QStringLiteral("OK"), this), "buttonOK");
    buttonOK->setGeometry(472, 304, 69, 21);
    buttonOK->setDefault(true);
    buttonCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "buttonCancel");
    buttonCancel->setGeometry(544, 304, 69, 21);
    connect(buttonOK, &QPushButton::clicked, this, &frmPartyStatistic::buttonOK_Click);
    // Cancel (and Esc) closes without touching DialogAccepted.
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after setRange, so a value change made while the slider is set up does not reach
    // sliderZoom_Change.
    connect(sliderZoom, &QSlider::valueChanged, this, &frmPartyStatistic::sliderZoom_Change);
    TranslateForm(this);
}

frmPartyStatistic::~frmPartyStatistic() = default;

// Returns the member's own list, not a copy, so edits made through the reference land in the game
// data at once. The fallback list is emptied on each call, so nothing written to it earlier shows
// up again. Fetch the reference anew for each event, since it dangles once the tables around it
// are reallocated.
std::vector<int32_t>& frmPartyStatistic::Values() {
    noValues_.clear();
    if (Players.empty() || MemberIndex < 0 || size_t(MemberIndex) >= Players[0].Party.size()) return noValues_;
    std::vector<std::vector<int32_t>>& table = Players[0].Party[size_t(MemberIndex)].StatisticProgression;
    if (StatisticIndex < 0 || size_t(StatisticIndex) >= table.size()) return noValues_;
    return table[size_t(StatisticIndex)];
}

void frmPartyStatistic::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A loss of activation left over from an earlier showing would make the next activation
    // prepare the graph a second time.
    deactivated_ = false;
    OpenGraph();
}

void frmPartyStatistic::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The same event type reports gaining and losing the activation, so isActiveWindow decides
    // which it was. A gain without a loss before it, as on first showing, keeps the graph that
    // showEvent prepared.
    if (event->type() != QEvent::ActivationChange || !isVisible()) return;
    if (!isActiveWindow()) {
        deactivated_ = true;
    } else if (deactivated_) {
        deactivated_ = false;
        OpenGraph();
    }
}

// With no valid member the graph covers level 1 to 1 over an empty list. graph_ is filled first,
// because the slider position and the box width below are both taken from it.
void frmPartyStatistic::OpenGraph() {
    int32_t first = 1;
    int32_t last = 1;
    if (!Players.empty() && MemberIndex >= 0 && size_t(MemberIndex) < Players[0].Party.size()) {
        first = Players[0].Party[size_t(MemberIndex)].StartLevel;
        last = Players[0].Party[size_t(MemberIndex)].LastLevel;
    }
    // The qualifier is needed: inside the class the plain name finds this method, which hides the
    // namespace function.
    tk::OpenGraph(graph_, Values(), first, last, picGraph->InnerWidth(), picGraph->InnerHeight());
    {
        // An axis top the slider cannot show keeps its value until the
        // slider is moved.
        const QSignalBlocker quiet(sliderZoom);
        sliderZoom->setValue(std::clamp(ZoomPositionForAxis(graph_.AxisMaximum), ZoomMinimum, ZoomMaximum));
    }
    // Adding both borders makes InnerWidth equal graph_.Width: a graph 500 wide needs a box of
    // 504.
    picGraph->resize(graph_.Width + 2 * StatisticGraphBox::Border, picGraph->height());
    // The level numbers are painted on the dialog itself, and RedrawGraph repaints only the box,
    // so a new level range needs this as well.
    update();
    RedrawGraph();
}

// Each label's number is worked out from its own place beside the box and the current axis, so it
// must be renewed whenever AxisMaximum may have changed.
void frmPartyStatistic::RedrawGraph() {
    for (QLabel* label : txtGraphY)
        label->setText(QString::number(ScaleLabelValue(graph_, label->y(), label->height(), picGraph->y())));
    picGraph->update();
}

void frmPartyStatistic::PaintGraph(QWidget* box) {
    QPainter painter(box);
    qDrawWinPanel(&painter, box->rect(), box->palette(), true);
    constexpr int32_t border = StatisticGraphBox::Border;
    // Puts the origin at the inner corner, the same coordinates the mouse handlers get by
    // subtracting the border. The clip keeps bars and handles off the frame.
    painter.translate(border, border);
    painter.setClipRect(0, 0, box->width() - 2 * border, box->height() - 2 * border);
    painter.fillRect(0, 0, box->width(), box->height(), GraphBackground);
    const std::vector<int32_t>& values = Values();
    // The counter is 64 bits wide so that stepping past a LastLevel at the 32-bit maximum cannot
    // overflow.
    for (int64_t level = graph_.FirstLevel; level <= graph_.LastLevel; ++level) {
        const GraphBar bar = BarOfLevel(graph_, values, int32_t(level));
        // A QRect made from two points includes both: Left 10 and Right 19 fill ten columns.
        // normalized puts corners that come in reverse order right.
        painter.fillRect(QRect(QPoint(bar.Left, bar.Top), QPoint(bar.Right, bar.Bottom)).normalized(),
                         QColor(bar.Color.Red, bar.Color.Green, bar.Color.Blue));
    }
    painter.setPen(HandleColor);
    painter.setBrush(Qt::NoBrush);
    for (const ControlPoint& handle : graph_.ControlPoints) {
        // A handle is left out when the list's value at its level lies above the axis top; its
        // height below comes from the handle's own value.
        if (ValueAtLevel(values, graph_, handle.Level) > graph_.AxisMaximum) continue;
        painter.drawEllipse(QPointF(HandleCentreX(graph_, handle), HeightOfValue(graph_, handle.Value)), HandleRadius,
                            HandleRadius);
    }
    painter.setPen(Qt::white);
    const QFontMetrics metrics(box->font());
    for (const LevelLabel& label : LabelledLevels(graph_)) {
        const int32_t value = ValueAtLevel(values, graph_, label.Level);
        const QString text = QString::number(value);
        const double width = metrics.horizontalAdvance(text);
        const double left = LabelLeft(graph_, label, width, 0, graph_.Width - 1);
        // Places the text 4 pixels above the value's height. drawText wants the baseline, hence
        // the ascent: at height 100, with a font 10 high and an ascent of 8, top is 86 and the
        // baseline 94.
        const double top = HeightOfValue(graph_, value) - metrics.height() - 4;
        painter.drawText(QPointF(left, top + metrics.ascent()), text);
    }
}

// The level numbers under the graph, on the dialog's own surface.
void frmPartyStatistic::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    const double top = picGraph->y() + picGraph->height();
    // Graph x 0 in dialog coordinates, so the numbers line up with the bars: a box at x 96 gives
    // 98.
    const double origin = picGraph->x() + StatisticGraphBox::Border;
    const double rightEdge = picGraph->x() + picGraph->width() - StatisticGraphBox::Border;
    for (const LevelLabel& label : LabelledLevels(graph_)) {
        const QString text = QString::number(label.Level);
        const double left = LabelLeft(graph_, label, metrics.horizontalAdvance(text), origin, rightEdge);
        painter.drawText(QPointF(left, top + metrics.ascent()), text);
    }
}

void frmPartyStatistic::ShowPointerShape(int32_t handle) { picGraph->setCursor(CursorOf(ShapeOfHandle(handle))); }

void frmPartyStatistic::picGraph_MouseDown(QMouseEvent* event) {
    // buttons() includes the button just pressed, so a left press while another button is down is
    // ignored.
    if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton) return;
    const QPointF at = event->position() - QPointF(StatisticGraphBox::Border, StatisticGraphBox::Border);
    // The border is no part of the graph.
    if (at.x() < 0 || at.y() < 0 || at.x() >= picGraph->InnerWidth() || at.y() >= picGraph->InnerHeight()) return;
    PressGraph(graph_, Values(), at.x(), at.y());
    // DraggedPoint is read after PressGraph, so the cursor fits the state the press left behind.
    ShowPointerShape(graph_.DraggedPoint);
    RedrawGraph();
}

void frmPartyStatistic::picGraph_MouseMove(QMouseEvent* event) {
    const QPointF at = event->position() - QPointF(StatisticGraphBox::Border, StatisticGraphBox::Border);
    if (event->buttons() == Qt::NoButton) {
        ShowPointerShape(HandleAt(graph_, at.x(), at.y()));
    } else if (event->buttons() == Qt::LeftButton) {
        // The box keeps getting moves after the pointer has left it with the button down, so these
        // coordinates can be negative or past the inner size, unlike those of a press.
        DragGraph(graph_, Values(), at.x(), at.y());
        RedrawGraph();
    }
}

void frmPartyStatistic::picGraph_MouseUp(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) ReleaseGraph(graph_);
}

// Rescales the view only; the statistic's values and the handles are not touched.
void frmPartyStatistic::sliderZoom_Change(int position) {
    graph_.AxisMaximum = AxisForZoomPosition(position);
    RedrawGraph();
}

void frmPartyStatistic::buttonOK_Click() {
    // Set before accept, which emits its signals at once, so a slot on them already sees the flag.
    // Nothing in this class sets it back to false.
    DialogAccepted = true;
    accept();
}

}  // namespace tk
