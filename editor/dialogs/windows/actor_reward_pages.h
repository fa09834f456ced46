#pragma once

// The actor dialog's list-shaped settings: the rewards its defeat gives (on
// the behaviour page) and its base statistics and equipment (on the general
// page), each beside what its template gives. The frames are children of
// the pages the dialog gives, for the dialog to place.

#include "editor/dialogs/actor_reward_rules.h"
#include "editor/dialogs/windows/actor_dialog_state.h"

#include <QObject>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QTreeWidget;
class QWidget;

namespace tk {

class ActorRewardPages final : public QObject {
    Q_OBJECT

public:
    ActorRewardPages(ActorDialogState& state, QWidget* generalPage, QWidget* behaviourPage);

    // The rows of the statistics and the equipment areas, made anew.
    void FillStatisticsAndEquipment();
    // The reward items and amounts.
    void FillRewards();
    // The two scroll bars against their holders' heights.
    void UpdateScrollBars();

    // The input box of the count and chance questions (objectName "InputBox");
    // none answered for a cancel.
    std::function<std::optional<QString>(const RewardQuestion&)> askText;

    QGroupBox* frameRewards = nullptr;
    QLineEdit* txtboxPoints = nullptr;
    QLineEdit* txtboxCash = nullptr;
    QLineEdit* txtboxEXP = nullptr;
    // 0 experience, 1 money, 2 points.
    std::array<QLineEdit*, 3> txtboxTemplateReward{};
    QListWidget* listAll = nullptr;
    QPushButton* buttonRight = nullptr;
    QPushButton* buttonLeft = nullptr;
    QPushButton* buttonLeftAll = nullptr;
    QTreeWidget* listSelected = nullptr;

    QGroupBox* frameStatistics = nullptr;
    QWidget* picHoldStats = nullptr;
    QWidget* picStats = nullptr;
    QScrollBar* scrollStats = nullptr;
    // One per statistic, by its index; null for one with a relationship.
    std::vector<QLabel*> txtStat;
    std::vector<QLineEdit*> txtboxStat;
    std::vector<QLineEdit*> txtboxTemplateStat;

    QGroupBox* frameEquipment = nullptr;
    QWidget* picHoldEquipment = nullptr;
    QWidget* picEquipment = nullptr;
    QScrollBar* scrollEquipment = nullptr;
    std::vector<QLabel*> txtEquipment;
    std::vector<QComboBox*> listEquipment;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildRewards(QWidget* page);
    QWidget* BuildScrollingArea(QGroupBox* frame, const char* holder, const char* inner, const char* bar,
                                QWidget*& innerArea, QScrollBar*& scroll);
    void FillStatistics();
    void FillEquipment();
    void ClearRows();
    void ShowRows();
    void ShowAvailable();
    void Store();
    void Add();
    int SelectedRow() const;
    void Remove();
    void Clear();
    void EditAt(int x);
    void Tell(const QString& message, const QString& title);
    QWidget* Owner() const;

    ActorDialogState& state_;
    std::vector<RewardRow> rows_;
    std::vector<ListEntry> available_;
};

}  // namespace tk
