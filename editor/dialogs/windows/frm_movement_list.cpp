/*
 * Edits the global MovementList as rows of a list widget. The constructor copies the entries into
 * rows, the buttons insert or remove rows, and OK rebuilds MovementList from them, while Cancel
 * leaves it as it was. Each step's row carries its encoded number under StepRole, and the text is
 * for display only. The last row is always an empty one without a step, which gives new steps a
 * place at the end; inserting, removing and storing all rely on it.
 */
#include "editor/dialogs/windows/frm_movement_list.h"

#include "editor/dialogs/windows/frm_auto_movement.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tk {

namespace {

constexpr int StepRole = Qt::UserRole;

// The movement buttons' captions and their places in the grid: the compass
// around its centre, then the actor's own, the random and the players' directions.
struct MoveButton {
    const char* caption;
    int row, column;
};
// An entry's index is the movement number passed to MovementStep, so reordering the rows would
// change what the buttons insert. The grid cell only decides where the button appears.
constexpr std::array<MoveButton, 16> MoveButtons{{
    {"&Left", 1, 0},
    {"UL", 0, 0},
    {"&Up", 0, 1},
    {"UR", 0, 2},
    {"&Right", 1, 2},
    {"DR", 2, 2},
    {"&Down", 2, 1},
    {"DL", 2, 0},
    {"Their Left", 3, 0},
    {"Their Right", 3, 2},
    {"Forward", 3, 1},
    {"Backward", 4, 1},
    {"Random", 5, 0},
    {"Random (Different)", 5, 1},
    {"Towards Player(s)", 6, 0},
    {"Away from Player(s)", 6, 1},
}};

QPushButton* NamedButton(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Delays share the number range of the list with movements, so they are sorted out first and only
// the rest goes to AutoMovementText.
QString StepText(int32_t entry, const AutoMovementCaptions& captions) {
    if (IsMovementDelay(entry)) return QStringLiteral("Delay ") + FormatDuration(MovementDelayMilliseconds(entry));
    return AutoMovementText(entry, captions);
}

}  // namespace

FrmCharMove::FrmCharMove(QWidget* parent)
    : QDialog(parent),
      buttonMoveDelay(NamedButton(QStringLiteral("Delay"), "buttonMoveDelay", this)),
      buttonRemove(NamedButton(QStringLiteral("Remove"), "buttonRemove", this)),
      buttonOK(NamedButton(QStringLiteral("OK"), "buttonOK", this)),
      buttonCancel(NamedButton(QStringLiteral("Cancel"), "buttonCancel", this)),
      listMovements(new QListWidget(this)),
      txtboxMoveDelay(new ucTime(this, 1)),
      captions_(FrmCharAutoMovement().Captions()) {
    setObjectName(QStringLiteral("frmCharMove"));
    setWindowTitle(QStringLiteral("Movement"));
    listMovements->setObjectName(QStringLiteral("listMovements"));
    txtboxMoveDelay->setObjectName(QStringLiteral("txtboxMoveDelay"));
    txtboxMoveDelay->setMin(0);
    txtboxMoveDelay->setMax(16777216);
    txtboxMoveDelay->setForeColor(SystemWindowText);

    auto* moves = new QGridLayout;
    for (size_t i = 0; i < MoveButtons.size(); ++i) {
        // A reference to the array slot, so that the assignment below fills buttonMove itself.
        QPushButton*& button = buttonMove[i];
        button = NamedButton(QString::fromLatin1(MoveButtons[i].caption), "buttonMove", this);
        button->setProperty(ControlIndexProperty, static_cast<int>(i));
        moves->addWidget(button, MoveButtons[i].row, MoveButtons[i].column);
        // The index is captured by value, but Action() is asked at the click, so the step takes
        // the option chosen at that moment.
        connect(button, &QPushButton::clicked, this,
                [this, i] { InsertStep(MovementStep(static_cast<int>(i), Action())); });
    }
    auto* actions = new QButtonGroup(this);
    auto* actionColumn = new QVBoxLayout;
    const std::array<QString, 3> actionCaptions{QStringLiteral("Move and Face"), QStringLiteral("Move"),
                                                QStringLiteral("Face")};
    for (size_t i = 0; i < optAction.size(); ++i) {
        QRadioButton*& option = optAction[i];
        option = new QRadioButton(actionCaptions[i], this);
        option->setObjectName(QStringLiteral("optAction"));
        option->setProperty(ControlIndexProperty, static_cast<int>(i));
        actions->addButton(option, static_cast<int>(i));
        actionColumn->addWidget(option);
    }
    optAction[0]->setChecked(true);

    auto* delay = new QHBoxLayout;
    delay->addWidget(txtboxMoveDelay, 1);
    delay->addWidget(buttonMoveDelay);
    auto* left = new QVBoxLayout;
    left->addLayout(moves);
    left->addLayout(actionColumn);
    left->addLayout(delay);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(listMovements, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(buttonRemove);
    buttons->addStretch();
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonCancel);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    TranslateForm(this);
    // Needs captions_ and listMovements, both set by the initializers above.
    FillList();

    connect(buttonMoveDelay, &QPushButton::clicked, this,
            [this] { InsertStep(MovementDelay(txtboxMoveDelay->value())); });
    connect(buttonRemove, &QPushButton::clicked, this, &FrmCharMove::Remove);
    // The list is stored before accept, so MovementList is already up to date when exec returns to
    // EditMovementList.
    connect(buttonOK, &QPushButton::clicked, this, [this] {
        StoreList();
        accept();
    });
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The checked option's index is the action number for MovementStep; 0, "Move and Face", also
// serves when none is checked.
int FrmCharMove::Action() const {
    for (size_t i = 0; i < optAction.size(); ++i)
        if (optAction[i]->isChecked()) return static_cast<int>(i);
    return 0;
}

void FrmCharMove::FillList() {
    for (int32_t entry : MovementList) {
        auto* item = new QListWidgetItem(StepText(entry, captions_), listMovements);
        item->setData(StepRole, entry);
    }
    // The empty last row is selected at the start, so that the first insertions append to the
    // existing steps.
    listMovements->addItem(QString());
    listMovements->setCurrentRow(listMovements->count() - 1);
}

// Inserts before the selected row and then selects that same row again, now one further down, so
// repeated clicks keep their order. With A, B and the empty row, and B selected at row 1,
// inserting C gives A, C, B with row 2 selected; inserting D next gives A, C, D, B.
void FrmCharMove::InsertStep(int32_t entry) {
    // Without a selection the step goes in front of the empty last entry.
    int row = listMovements->currentRow();
    if (row < 0) row = listMovements->count() - 1;
    auto* item = new QListWidgetItem(StepText(entry, captions_));
    item->setData(StepRole, entry);
    listMovements->insertItem(row, item);
    listMovements->setCurrentRow(row + 1);
}

void FrmCharMove::Remove() {
    const int row = listMovements->currentRow();
    // Refuses a missing selection and the empty last row, which has to stay.
    if (row < 0 || row >= listMovements->count() - 1) return;
    // takeItem hands the item's ownership to the caller, so it must be deleted here.
    delete listMovements->takeItem(row);
    // The same row number now holds the following step or the empty row, so it always exists and
    // repeated clicks remove step after step.
    listMovements->setCurrentRow(row);
}

void FrmCharMove::StoreList() {
    std::vector<int32_t> steps;
    // Stops before the empty row, whose missing data would otherwise be stored as 0. Three rows
    // give two steps, and the empty row alone gives an empty list.
    for (int row = 0; row + 1 < listMovements->count(); ++row)
        steps.push_back(listMovements->item(row)->data(StepRole).toInt());
    MovementList = std::move(steps);
}

// Expects MovementList to hold the steps to edit before the call, because the constructor reads
// it. True means that OK replaced the list.
bool EditMovementList(QWidget* owner) {
    FrmCharMove form(owner);
    return form.exec() == QDialog::Accepted;
}

}  // namespace tk
