/*
 * Lists the system scripts and opens the selected one in an editor, by button or double click.
 * Accepted edits collect in scripts_, which is taken from the game state once, in the constructor,
 * and put back by Save.
 */
#include "editor/shell/frm_mini_system_scripts.h"

#include "editor/project/script_editor_kinds.h"
#include "editor/script_editor/windows/frm_script.h"
#include "editor/shell/settings_page_saving.h"
#include "editor/shell/translate_form.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace tk {

namespace {

constexpr int Margin = 4;

}  // namespace

frmMiniSystemScripts::frmMiniSystemScripts(QWidget* parent, ScriptEdit edit) : Panel(parent), edit_(std::move(edit)) {
    // An empty function would throw when called, so a missing one is replaced here and
    // buttonScript_Click can call edit_ without a test.
    if (!edit_) edit_ = [](EventScript& script, int32_t kind, int32_t event, QWidget* owner) {
        return EditScript(script, kind, event, owner);
    };
    setObjectName(QStringLiteral("frmMiniSystemScripts"));
    setWindowTitle(QStringLiteral("System Triggers"));
    txtInfo = Named(new QLabel(QStringLiteral("&Scripts:"), this), "txtInfo");
    listScripts = Named(new QListWidget(this), "listScripts");
    txtInfo->setBuddy(listScripts);
    buttonScript = Named(new QPushButton(QStringLiteral("&Edit Script"), this), "buttonScript");
    txtInfo->move(Margin, Margin);
    txtInfo->adjustSize();
    listScripts->move(Margin, txtInfo->y() + txtInfo->height() + Margin);
    connect(buttonScript, &QPushButton::clicked, this, [this] { buttonScript_Click(); });
    connect(listScripts, &QListWidget::itemDoubleClicked, this, [this] { buttonScript_Click(); });

    for (const SystemScriptRow& row : SystemScriptRows(GameSettings.LegacyWeaponDamageScript != 0)) {
        auto* item = new QListWidgetItem(QString::fromLatin1(row.text), listScripts);
        // The script's own index travels with the item, so a script is found by this value and not
        // by its position in the list.
        item->setData(Qt::UserRole, row.index);
    }
    TranslateForm(this);
    listScripts->setCurrentRow(0);
    scripts_.Take();
}

void frmMiniSystemScripts::buttonScript_Click() {
    const QListWidgetItem* item = listScripts->currentItem();
    if (item == nullptr) return;
    const int32_t index = item->data(Qt::UserRole).toInt();
    // The editor works on a local copy, so a cancelled edit leaves scripts_ and the dirty flag
    // unchanged.
    EventScript script = scripts_.PageScripts[size_t(index)];
    if (!edit_(script, ScriptKindSystem, index, window())) return;
    scripts_.PageScripts[size_t(index)] = std::move(script);
    dirty_ = true;
}

void frmMiniSystemScripts::Save() {
    Validate();
    // Comes before the write, which saves the game state and not this copy. After a failed write
    // the game state therefore already holds the edits.
    scripts_.PutBack();
    if (SaveProjectStateReporting(this)) dirty_ = false;
}

void frmMiniSystemScripts::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    const int span = std::max(0, width() - 2 * Margin);
    // The button sits at the bottom and the list fills the space above it. With a height of 300, a
    // button hint of 24 and the list at y 25, the button starts at 272 and the list is 272 - 4 -
    // 25 = 243 high.
    const int buttonTop = height() - Margin - buttonScript->sizeHint().height();
    buttonScript->setGeometry(Margin, buttonTop, span, buttonScript->sizeHint().height());
    listScripts->setGeometry(Margin, listScripts->y(), span, std::max(0, buttonTop - Margin - listScripts->y()));
}

}  // namespace tk
