/*
 * Shows the result of FindUnusedResources, one line per entry, with the wasted bytes in the
 * caption below. The constructor translates the window, keeps the label's caption and then scans,
 * so the lists are complete before the window can be shown.
 */
#include "editor/resources/frm_resources_unused.h"

#include "editor/resources/module/unused_resources.h"
#include "editor/script/object_model.h"
#include "editor/shell/translate_form.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace tk {

frmResourcesUnused::frmResourcesUnused(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmResourcesUnused"));
    setWindowTitle(QStringLiteral("Unused Resources - Not Guaranteed"));
    auto* layout = new QVBoxLayout(this);
    lstResources = new QListWidget(this);
    lstResources->setObjectName(QStringLiteral("lstResources"));
    layout->addWidget(lstResources);
    txtWasted = new QLabel(QStringLiteral("Total Space Wasted:"), this);
    txtWasted->setObjectName(QStringLiteral("txtWasted"));
    layout->addWidget(txtWasted);
    resize(360, 420);
    TranslateForm(this);
    // Must precede CheckResources, which builds the label's text from this caption; a repeated
    // scan therefore replaces the figure and does not append to it.
    wastedCaption_ = txtWasted->text();
    CheckResources();
}

void frmResourcesUnused::CheckResources() {
    const UnusedResourcesList list = FindUnusedResources(ObjectModel.get());
    lstResources->clear();
    for (const QString& line : list.Lines) lstResources->addItem(line);
    txtWasted->setText(WastedSpaceCaption(wastedCaption_, list.WastedBytes));
}

}  // namespace tk
