/*
 * Runs OptimizeResources from a window and shows its lines, its progress and the space saved. The
 * first showing queues Run, which gives the optimizer a port of callbacks into the widgets, the
 * kind panels and cancel_. The run stays on the window's own thread, so the port's processEvents
 * is what lets a repaint or a close request through. Such a request sets cancel_, which the
 * optimizer reads back through the port.
 */
#include "editor/resources/frm_resources_optimize.h"

#include "editor/resources/module/resource_optimizer.h"
#include "editor/resources/resource_kind_panels.h"
#include "editor/shell/panel.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/settings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tk {

frmResourcesOptimize::frmResourcesOptimize(mdiMain& main, QWidget* owner) : QDialog(owner), main_(main) {
    setObjectName(QStringLiteral("frmResourcesOptimize"));
    setWindowTitle(QStringLiteral("Optimize Resources"));
    auto* layout = new QVBoxLayout(this);
    prgProgress = new QProgressBar(this);
    prgProgress->setObjectName(QStringLiteral("prgProgress"));
    layout->addWidget(prgProgress);
    lstResources = new QListWidget(this);
    lstResources->setObjectName(QStringLiteral("lstResources"));
    layout->addWidget(lstResources);
    txtWasted = new QLabel(QStringLiteral("Total Space Saved:"), this);
    txtWasted->setObjectName(QStringLiteral("txtWasted"));
    layout->addWidget(txtWasted);
    resize(400, 320);
    TranslateForm(this);
    // Kept after the translation and without a figure, so that each run appends its result to the
    // bare caption.
    wastedCaption_ = txtWasted->text();
}

void frmResourcesOptimize::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (started_) return;
    started_ = true;
    // Once the window is on the screen.
    QTimer::singleShot(0, this, [this] {
        // Run pumps events, so this timer could fire inside a run that was started directly; the
        // test keeps a second one from nesting in it.
        if (!running_) Run();
    });
}

void frmResourcesOptimize::closeEvent(QCloseEvent* event) {
    if (running_) {
        cancel_ = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape arrives here without a close event, so the running state is tested in both places.
void frmResourcesOptimize::reject() {
    if (running_) {
        cancel_ = true;
        return;
    }
    QDialog::reject();
}

// A kind without a panel is not saved, but the panels are unloaded either way.
void frmResourcesOptimize::SaveKind(int32_t kindBit) {
    if (Panel* panel = GetResourceKindPanel(main_, kindBit)) panel->Save();
    UnloadResourceKindPanels(main_);
}

void frmResourcesOptimize::Run() {
    // Set here too, so that a direct call before the first showing is not followed by a second
    // run.
    started_ = true;
    running_ = true;
    cancel_ = false;
    txtWasted->hide();
    prgProgress->show();
    lstResources->clear();

    ResourceOptimizerPort port;
    port.addLine = [this](const QString& line) {
        lstResources->addItem(line);
        SelectListItem(lstResources, lstResources->count() - 1);
    };
    port.clearLines = [this] { lstResources->clear(); };
    port.setProgressMaximum = [this](int32_t maximum) { prgProgress->setMaximum(maximum); };
    port.setProgress = [this](int32_t value) { prgProgress->setValue(value); };
    port.processEvents = [] { QCoreApplication::processEvents(); };
    port.cancelled = [this] { return cancel_; };
    port.save = [this](int32_t kindBit) { SaveKind(kindBit); };
    const ResourceOptimizeResult result = OptimizeResources(GameFolder, port);

    txtWasted->setText(wastedCaption_ + QLatin1Char(' ') + SavedMegabytesText(result.savedKilobytes));
    txtWasted->show();
    prgProgress->hide();
    if (result.cancelled)
        ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Error"), QStringLiteral("Cancelled."));
    else
        ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Complete"), QStringLiteral("Done."));
    // Cleared only after the message box is dismissed; until then a request to close is still
    // refused.
    running_ = false;
}

}  // namespace tk
