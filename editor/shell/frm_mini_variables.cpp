/*
 * Builds a page of four rows, each a button beside a label that explains it, and sends all clicks
 * through one edit function. The row number doubles as the list kind, so the button table, the
 * widget arrays and the kinds the edit function knows must keep one order. An edit that reports a
 * change marks the page dirty, and a successful save clears the mark.
 */
#include "editor/shell/frm_mini_variables.h"

#include "editor/script_editor/windows/frm_variables.h"
#include "editor/shell/settings_page_saving.h"
#include "editor/shell/translate_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace tk {

namespace {

struct ListButton {
    const char* caption;
    const char* info;
};

// The position of an entry is the kind passed to the edit function, so swapping two entries would
// open the wrong list under a caption.
const ListButton Buttons[frmMiniVariables::ListCount] = {
    {"Edit Global Variables",
     "Variables: They are identifiers that can contain information, such as a number or piece of text, and may be "
     "used throughout your game to keep track of certain things."},
    {"Edit Switches",
     "Switches: They are identifiers that can be either ON or OFF, and may be used throughout your game to keep "
     "track of whether the player has performed a certain task or not."},
    {"Edit Collections",
     "Collections: They are identifiers that can contain a series of numbers or pieces of text that can be added "
     "to, removed from or enumerated for more advanced features in games."},
    {"Edit Tables",
     "Tables: They are identifiers that can contain a two or three dimension grid of numbers or pieces of text "
     "that can be acessed arbitrarily for advanced grid features in games."},
};

constexpr int HoldWidth = 480;
constexpr int InfoWidth = 320;

}  // namespace

frmMiniVariables::frmMiniVariables(QWidget* parent, VariablesEdit edit) : Panel(parent), edit_(std::move(edit)) {
    // Tests the member, since the parameter has been moved from by now. From here on
    // cmdVariables_Click can call edit_ without a check.
    if (!edit_) edit_ = [](int32_t kind, QWidget* owner) { return EditGlobalVariables(kind, owner); };
    setObjectName(QStringLiteral("frmMiniVariables"));
    setWindowTitle(QStringLiteral("Global Variables / Switches / Collections"));
    picHold = Named(new QWidget(this), "picHold");
    auto* grid = new QGridLayout(picHold);
    for (int32_t k = 0; k < ListCount; ++k) {
        cmdVariables[size_t(k)] =
            Named(new QPushButton(QString::fromLatin1(Buttons[k].caption), picHold), "cmdVariables", k);
        auto* info = Named(new QLabel(QString::fromLatin1(Buttons[k].info), picHold), "lblInfo", k);
        info->setWordWrap(true);
        info->setFixedWidth(InfoWidth);
        lblInfo[size_t(k)] = info;
        grid->addWidget(cmdVariables[size_t(k)], k, 0, Qt::AlignTop);
        grid->addWidget(info, k, 1);
        // The row is captured by value, so each button keeps its own number after the loop has
        // ended.
        connect(cmdVariables[size_t(k)], &QPushButton::clicked, this, [this, k] { cmdVariables_Click(k); });
    }
    picHold->setFixedWidth(HoldWidth);
    // With the width fixed, this settles the height from the wrapped labels.
    picHold->adjustSize();
    TranslateForm(this);
}

void frmMiniVariables::cmdVariables_Click(int32_t index) {
    // The list has been replaced, changed or not; only a change needs a save.
    if (edit_(index, window())) dirty_ = true;
}

void frmMiniVariables::Save() {
    Validate();
    if (SaveProjectStateReporting(this)) dirty_ = false;
}

void frmMiniVariables::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    // Centres the holder: in a page 800 wide the 480 wide holder starts at 160. In a page 400 wide
    // the offset is -40, so both sides are cut alike.
    picHold->move((width() - picHold->width()) / 2, (height() - picHold->height()) / 2);
}

}  // namespace tk
