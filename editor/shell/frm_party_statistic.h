#pragma once

// "Statistic Progression": the modal dialog in which the designer draws how
// one statistic of one party member grows from its first level to its last,
// as a bar graph painted with the mouse or, above eight levels, a curve
// through four handles. It edits the member's table in place: the opener
// keeps a copy and puts it back when DialogAccepted is false afterwards.

#include <QDialog>

#include <cstdint>

class QPushButton;

namespace tk {

class frmPartyStatistic final : public QDialog {
    Q_OBJECT

public:
    explicit frmPartyStatistic(QWidget* owner = nullptr);
    ~frmPartyStatistic() override;

    // Set by the opener before the dialog is shown: the member of the local
    // player's party and the statistic edited.
    int32_t MemberIndex = 0;
    int32_t StatisticIndex = 0;

    QPushButton* buttonOK = nullptr;
    QPushButton* buttonCancel = nullptr;

private:
    void buttonOK_Click();
};

}  // namespace tk
