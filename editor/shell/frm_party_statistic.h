#pragma once

// "Statistic Progression": the modal dialog in which the designer draws how
// one statistic of one party member grows from its first level to its last,
// as a bar graph painted with the mouse or, above eight levels, a curve
// through four handles. It edits the member's table in place: the opener
// keeps a copy and puts it back when DialogAccepted is false afterwards.

#include "editor/project/statistic_progression.h"

#include <QDialog>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QLabel;
class QPushButton;
class QSlider;

namespace tk {

class frmPartyStatistic;

// The graph: paints the dialog's state inside a 2-pixel border and hands
// the mouse over its inner area to the dialog.
class StatisticGraphBox final : public QWidget {
    Q_OBJECT

public:
    static constexpr int32_t Border = 2;

    explicit StatisticGraphBox(frmPartyStatistic* dialog);

    int32_t InnerWidth() const { return width() - 2 * Border; }
    int32_t InnerHeight() const { return height() - 2 * Border; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    frmPartyStatistic* dialog_;
};

class frmPartyStatistic final : public QDialog {
    Q_OBJECT

public:
    explicit frmPartyStatistic(QWidget* owner = nullptr);
    ~frmPartyStatistic() override;

    // Set by the opener before the dialog is shown: the member of the local
    // player's party and the statistic edited.
    int32_t MemberIndex = 0;
    int32_t StatisticIndex = 0;

    std::array<QLabel*, 3> txtInfo{};
    QSlider* sliderZoom = nullptr;
    std::array<QLabel*, 17> txtGraphY{};
    StatisticGraphBox* picGraph = nullptr;
    QPushButton* buttonOK = nullptr;
    QPushButton* buttonCancel = nullptr;

    const ProgressionGraph& Graph() const { return graph_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class StatisticGraphBox;

    // The edited statistic's values; an empty list when the member or the
    // statistic is missing.
    std::vector<int32_t>& Values();
    void OpenGraph();
    void RedrawGraph();
    void PaintGraph(QWidget* box);
    void ShowPointerShape(int32_t handle);
    void picGraph_MouseDown(QMouseEvent* event);
    void picGraph_MouseMove(QMouseEvent* event);
    void picGraph_MouseUp(QMouseEvent* event);
    void sliderZoom_Change(int position);
    void buttonOK_Click();

    ProgressionGraph graph_;
    std::vector<int32_t> noValues_;
    // Set when the dialog lost the activation to another window since it
    // was shown: the next activation prepares the graph again.
    bool deactivated_ = false;
};

}  // namespace tk
