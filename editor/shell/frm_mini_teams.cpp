/*
 * Lays out a grid of team relations with a strip of name boxes on its left and another above it,
 * all over the global Teams list. Each of the three parts has its full size and lies in a smaller
 * picHold_ widget that clips it; scrolling moves the parts to negative positions, which keeps
 * names and cells aligned. Index 0 means the row names, 1 the column names and 2 the matrix in
 * both picHold_ and picTeams_. A click on a cell or a typed name changes the teams at once, and
 * loading_ stops text set by the code from counting as an edit. A change in the number of teams
 * adds or drops boxes, then resizes, redraws and refits the grid.
 */
#include "editor/shell/frm_mini_teams.h"

#include "editor/project/team_alliances.h"
#include "editor/shell/count_question.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/settings_page_saving.h"
#include "editor/shell/translate_form.h"
#include "engine/model/game_state.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace tk {

namespace {

constexpr int32_t Margin = 4;
constexpr int32_t FaceSize = 16;
constexpr int32_t LegendTop = 4;
constexpr int32_t TeamsLabelTop = 28;
constexpr int32_t ColumnStripTop = 44;
// The tops build on each other: 44 + 20 + 4 puts this label at 68 and the matrix at 84. The matrix
// starts at x = 4 + 116 = 120, just right of the row names.
constexpr int32_t AlliancesLabelTop = ColumnStripTop + frmMiniTeams::CellHeight + 4;
constexpr int32_t MatrixTop = AlliancesLabelTop + 16;
constexpr int32_t MatrixLeft = Margin + frmMiniTeams::CellWidth;

// The highest team index, not the count; loops over it use <=. It is -1 for an empty list, so they
// then do nothing.
int32_t TeamUpperBound() { return static_cast<int32_t>(Teams.size()) - 1; }

// The face of enemies, neutral and allies.
QPixmap Face(const QColor& color) {
    QPixmap face(FaceSize, FaceSize);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(color);
    // The half-pixel offset puts the one-pixel outline on pixel centres: the circle runs from 0.5
    // to 15.5 and stays whole inside the 16-pixel image.
    painter.drawEllipse(QRectF(0.5, 0.5, FaceSize - 1, FaceSize - 1));
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(5.5, 6), 1, 1.5);
    painter.drawEllipse(QPointF(10.5, 6), 1, 1.5);
    return face;
}

// Ordered by relation value plus one: -1 is red, 0 yellow and 1 green. FaceCaptions and picFace_
// use the same order, so they must change together.
const std::array<QColor, 3> FaceColors{QColor(230, 40, 40), QColor(250, 220, 40), QColor(60, 200, 60)};
const char* const FaceCaptions[3] = {"Enemies", "Neutral", "Allies"};

// Negative sizes become 0, as happens when the panel is narrower than its fixed parts.
void Place(QWidget* widget, int32_t left, int32_t top, int32_t width, int32_t height) {
    widget->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
}

}  // namespace

frmMiniTeams::frmMiniTeams(std::function<void()> clearObjectClipboard, QWidget* parent)
    : Panel(parent), clearObjectClipboard_(std::move(clearObjectClipboard)) {
    setObjectName(QStringLiteral("frmMiniTeams"));
    setWindowTitle(QStringLiteral("Team Alliances"));
    // The legend must exist before Form_Load, because DrawTeamCell takes its icons from these
    // labels.
    for (int32_t k = 0; k < 3; ++k) {
        auto* face = new QLabel(this);
        face->setObjectName(QStringLiteral("picFace"));
        face->setProperty(ControlIndexProperty, k);
        face->setPixmap(Face(FaceColors[size_t(k)]));
        Place(face, Margin + 80 * k, LegendTop, FaceSize, FaceSize);
        picFace_[size_t(k)] = face;
        auto* caption = new QLabel(QString::fromUtf8(FaceCaptions[k]), this);
        caption->setObjectName(QStringLiteral("lblFace"));
        caption->setProperty(ControlIndexProperty, k);
        Place(caption, Margin + 80 * k + FaceSize + 4, LegendTop, 56, FaceSize);
    }
    buttonMax_ = new QPushButton(QStringLiteral("Change A&mount"), this);
    buttonMax_->setObjectName(QStringLiteral("buttonMax"));
    Place(buttonMax_, Margin + 240, LegendTop - 2, 110, 22);
    connect(buttonMax_, &QPushButton::clicked, this, [this] { buttonMax_Click(); });

    lblTeams_ = new QLabel(QStringLiteral("&Teams"), this);
    lblTeams_->setObjectName(QStringLiteral("lblTeams"));
    lblAlliances_ = new QLabel(QStringLiteral("&Alliances"), this);
    lblAlliances_->setObjectName(QStringLiteral("lblAlliances"));

    // These holders are the visible windows onto the strips and the matrix. Form_Resize sizes
    // them, while SizeStrips sizes their contents.
    for (int32_t k = 0; k < 3; ++k) {
        auto* hold = new QWidget(this);
        hold->setObjectName(QStringLiteral("picHold"));
        hold->setProperty(ControlIndexProperty, k);
        picHold_[size_t(k)] = hold;
    }
    for (int32_t k = 0; k < 2; ++k) {
        auto* strip = new QWidget(picHold_[size_t(k)]);
        strip->setObjectName(QStringLiteral("picTeams"));
        strip->setProperty(ControlIndexProperty, k);
        picTeams_[size_t(k)] = strip;
    }
    matrix_ = new QTableWidget(picHold_[2]);
    matrix_->setObjectName(QStringLiteral("picTeams"));
    matrix_->setProperty(ControlIndexProperty, 2);
    matrix_->horizontalHeader()->hide();
    matrix_->verticalHeader()->hide();
    // Lowers the minimum so that a style's larger one cannot stretch the cells. They must be
    // exactly CellWidth by CellHeight to line up with the name boxes and with the division in
    // picTeams_MouseDown.
    matrix_->horizontalHeader()->setMinimumSectionSize(1);
    matrix_->verticalHeader()->setMinimumSectionSize(1);
    matrix_->horizontalHeader()->setDefaultSectionSize(CellWidth);
    matrix_->verticalHeader()->setDefaultSectionSize(CellHeight);
    // The table never scrolls itself; the panel's own bars move it together with the name strips.
    matrix_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    matrix_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    matrix_->setFrameShape(QFrame::NoFrame);
    matrix_->setShowGrid(false);
    matrix_->setSelectionMode(QAbstractItemView::NoSelection);
    matrix_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    matrix_->setFocusPolicy(Qt::NoFocus);
    matrix_->setIconSize(QSize(FaceSize, FaceSize));
    matrix_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // A table receives its mouse presses on the viewport, so a filter on the table itself would
    // miss them.
    matrix_->viewport()->installEventFilter(this);
    picTeams_[2] = matrix_;
    lblAlliances_->setBuddy(matrix_);

    scrollH_ = new QScrollBar(Qt::Horizontal, this);
    scrollH_->setObjectName(QStringLiteral("scrollH"));
    scrollV_ = new QScrollBar(Qt::Vertical, this);
    scrollV_->setObjectName(QStringLiteral("scrollV"));
    // valueChanged covers both the Change and the Scroll (thumb dragged) events.
    connect(scrollH_, &QScrollBar::valueChanged, this, [this](int value) { scrollH_Change(value); });
    connect(scrollV_, &QScrollBar::valueChanged, this, [this](int value) { scrollV_Change(value); });

    Form_Load();
}

// The callback keeps a reference to main, which must outlive the panel.
Panel* frmMiniTeams::Make(mdiMain& main, QWidget* parent) {
    return new frmMiniTeams([&main] { main.ClearObjectClipboard(); }, parent);
}

// Null for an index without a box; names_ shrinks when the number of teams is reduced.
QLineEdit* frmMiniTeams::txtboxTeam1(int32_t index) const {
    return index >= 0 && size_t(index) < names_[0].size() ? names_[0][size_t(index)] : nullptr;
}

QLineEdit* frmMiniTeams::txtboxTeam2(int32_t index) const {
    return index >= 0 && size_t(index) < names_[1].size() ? names_[1][size_t(index)] : nullptr;
}

// Called once, from the constructor: AddNameBoxes appends, so a second run would create duplicate
// boxes. SizeStrips comes before the drawing because DrawTeamCell ignores cells outside the
// table's current size.
void frmMiniTeams::Form_Load() {
    TranslateForm(this);
    loading_ = true;
    for (int32_t i = 0; i <= TeamUpperBound(); ++i) {
        AddNameBoxes(i);
        for (QLineEdit* box : {txtboxTeam1(i), txtboxTeam2(i)}) box->setText(Teams[size_t(i)].Name);
    }
    SizeStrips();
    for (int32_t c = 0; c <= TeamUpperBound(); ++c)
        for (int32_t r = 0; r <= TeamUpperBound(); ++r) DrawTeamCell(c, r);
    loading_ = false;
}

// Adds one box to each strip, stacked downwards in strip 0 and side by side in strip 1. Calls must
// go in index order without gaps, since the box is found later by its position in names_. Box 2
// sits at y = 40 in strip 0 and at x = 232 in strip 1.
void frmMiniTeams::AddNameBoxes(int32_t index) {
    for (int32_t strip = 0; strip < 2; ++strip) {
        auto* box = new QLineEdit(picTeams_[size_t(strip)]);
        box->setObjectName(strip == 0 ? QStringLiteral("txtboxTeam1") : QStringLiteral("txtboxTeam2"));
        box->setProperty(ControlIndexProperty, index);
        if (strip == 0)
            Place(box, 0, CellHeight * index, CellWidth, CellHeight);
        else
            Place(box, CellWidth * index, 0, CellWidth, CellHeight);
        connect(box, &QLineEdit::textChanged, this, [this, strip, index] { txtboxTeam_Change(strip, index); });
        // Needed for teams added later: a child created under a visible parent stays hidden until
        // it is shown.
        box->show();
        names_[size_t(strip)].push_back(box);
    }
    if (index == 0) lblTeams_->setBuddy(names_[1][0]);
}

// Uses the size of the whole content, not of the visible part. Five teams give a matrix of 580 by
// 100 pixels.
void frmMiniTeams::SizeStrips() {
    const int32_t n = static_cast<int32_t>(Teams.size());
    picTeams_[0]->resize(CellWidth, CellHeight * n);
    picTeams_[1]->resize(CellWidth * n, CellHeight);
    matrix_->setRowCount(n);
    matrix_->setColumnCount(n);
    Place(matrix_, 0, 0, CellWidth * n, CellHeight * n);
}

void frmMiniTeams::DrawTeamCell(int32_t column, int32_t row) {
    if (row < 0 || column < 0 || row >= matrix_->rowCount() || column >= matrix_->columnCount()) return;
    // A relation of -1, 0 or 1 picks face 0, 1 or 2.
    const int32_t value = TeamRelation(column, row);
    auto* cell = new QTableWidgetItem(RelationText(value));
    cell->setBackground(Qt::white);
    // A stored value outside -1..1 (from a state written elsewhere) has no face.
    if (value >= -1 && value <= 1) cell->setIcon(QIcon(picFace_[size_t(value + 1)]->pixmap()));
    cell->setFlags(Qt::ItemIsEnabled);
    // The table takes ownership of the item and deletes the one it replaces, so redrawing a cell
    // does not leak.
    matrix_->setItem(row, column, cell);
}

bool frmMiniTeams::eventFilter(QObject* watched, QEvent* event) {
    if (watched == matrix_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        picTeams_MouseDown(mouse->button(), mouse->position().toPoint());
        // The press is consumed, so the table does no handling of its own.
        return true;
    }
    return Panel::eventFilter(watched, event);
}

void frmMiniTeams::picTeams_MouseDown(Qt::MouseButton button, const QPoint& at) {
    // Integer division rounds toward zero, so without this test x = -5 would count as column 0.
    if (at.x() < 0 || at.y() < 0) return;
    // The position is relative to the full matrix, so the scroll offset needs no correction. A
    // press at (250, 25) gives column 2 and row 1.
    const int32_t column = at.x() / CellWidth;
    const int32_t row = at.y() / CellHeight;
    if (column > TeamUpperBound() || row > TeamUpperBound()) return;
    const RelationButton pressed = button == Qt::LeftButton     ? RelationButton::Left
                                   : button == Qt::RightButton  ? RelationButton::Right
                                   : button == Qt::MiddleButton ? RelationButton::Middle
                                                                : RelationButton::Other;
    SetTeamRelation(column, row, NextRelation(TeamRelation(column, row), pressed));
    // The relation is symmetric, so the mirrored cell has to be redrawn too.
    DrawTeamCell(column, row);
    DrawTeamCell(row, column);
    dirty_ = true;
}

// Copies the name to the team's box in the other strip: an edit in strip 0 goes to strip 1 - 0 =
// 1. That setText emits textChanged at once, and loading_ makes the nested call return
// immediately.
void frmMiniTeams::txtboxTeam_Change(int32_t strip, int32_t index) {
    if (loading_ || size_t(index) >= Teams.size()) return;
    loading_ = true;
    const QString name = names_[size_t(strip)][size_t(index)]->text();
    Teams[size_t(index)].Name = name;
    names_[size_t(1 - strip)][size_t(index)]->setText(name);
    loading_ = false;
    dirty_ = true;
}

// Works with highest indexes, not counts: going from 3 to 5 adds boxes 4 and 5. Equal values mean
// there is nothing to change.
void frmMiniTeams::buttonMax_Click() {
    int32_t upperBound = TeamUpperBound();
    const int32_t before = AskNewCount(upperBound, QStringLiteral("teams"), MinimumTeams, MaximumTeams, this);
    loading_ = true;
    if (upperBound == before) {
        loading_ = false;
        return;
    }
    // Comes before the boxes are trimmed, because the loop below measures them against the new
    // Teams.size().
    ResizeTeams(upperBound);
    for (int32_t i = before + 1; i <= upperBound; ++i) AddNameBoxes(i);
    for (auto& boxes : names_) {
        while (boxes.size() > Teams.size()) {
            // The deletion waits for the event loop, so the box is also hidden to make it
            // disappear at once.
            boxes.back()->deleteLater();
            boxes.back()->hide();
            boxes.pop_back();
        }
    }
    dirty_ = true;
    loading_ = false;
    // The table needs its new row and column counts before the cells are drawn, or cells of added
    // teams would be skipped. Form_Resize follows because the scroll ranges depend on the number
    // of teams.
    SizeStrips();
    for (int32_t c = 0; c <= TeamUpperBound(); ++c)
        for (int32_t r = 0; r <= TeamUpperBound(); ++r) DrawTeamCell(c, r);
    Form_Resize();
}

void frmMiniTeams::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    Form_Resize();
}

void frmMiniTeams::Form_Resize() {
    const int32_t bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int32_t right = width() - Margin;
    const int32_t bottom = height() - Margin;
    Place(lblTeams_, Margin, TeamsLabelTop, right - Margin, 16);
    Place(lblAlliances_, Margin, AlliancesLabelTop, right - Margin, 16);
    // The scroll range is the part that does not fit. With a width of 600 and a bar of 17, 596 -
    // 17 - 120 = 459 pixels are visible; ten teams need 1160, so the maximum is 701, which brings
    // the last column exactly to the right edge.
    const int32_t visibleWidth = std::max(right - bar - MatrixLeft, 0);
    const int32_t visibleHeight = std::max(bottom - bar - MatrixTop, 0);
    Place(scrollH_, MatrixLeft, bottom - bar, visibleWidth, bar);
    Place(scrollV_, right - bar, MatrixTop, bar, visibleHeight);
    Place(picHold_[1], MatrixLeft, ColumnStripTop, visibleWidth, CellHeight);
    Place(picHold_[0], Margin, MatrixTop, CellWidth, visibleHeight);
    Place(picHold_[2], MatrixLeft, MatrixTop, visibleWidth, visibleHeight);

    const int32_t n = static_cast<int32_t>(Teams.size());
    const auto fit = [](QScrollBar* scroll, int32_t overflow, int32_t visible) {
        // Everything fits, so the bar returns to 0; otherwise the content could stay shifted after
        // the panel grows or teams are dropped.
        if (overflow < 1) {
            scroll->setValue(0);
            scroll->setMaximum(0);
            scroll->setEnabled(false);
            return;
        }
        scroll->setEnabled(true);
        scroll->setMaximum(overflow);
        scroll->setPageStep(std::max(visible, 1));
    };
    fit(scrollV_, CellHeight * n - visibleHeight, visibleHeight);
    fit(scrollH_, CellWidth * n - visibleWidth, visibleWidth);
    // Called directly because valueChanged is not emitted when the value stays the same, and the
    // contents must match the bars either way.
    scrollH_Change(scrollH_->value());
    scrollV_Change(scrollV_->value());
}

// The column names and the matrix move by the same amount, while the row names stay in place.
// scrollV_Change does the same for the row names vertically.
void frmMiniTeams::scrollH_Change(int32_t value) {
    picTeams_[1]->move(-value, picTeams_[1]->y());
    matrix_->move(-value, matrix_->y());
}

void frmMiniTeams::scrollV_Change(int32_t value) {
    picTeams_[0]->move(picTeams_[0]->x(), -value);
    matrix_->move(matrix_->x(), -value);
}

void frmMiniTeams::Save() {
    Validate();
    if (clearObjectClipboard_) clearObjectClipboard_();
    // Must precede the write so that the saved state holds the re-linked references. This and the
    // emptied clipboard are not undone if the write fails.
    RelinkTeamReferences();
    if (SaveProjectStateReporting(this)) dirty_ = false;
}

}  // namespace tk
