/*
 * Runs a game build from a small dialog that stays responsive while it packs. cmdBuild_Click
 * collects the choices into a request for BuildGame and hands it Pack as a callback; Pack runs the
 * packer with callbacks of its own that drive the progress window. A cancel travels back the other
 * way, as an Error numbered BuildCancelled thrown from the event pump, and is dropped without a
 * box in cmdBuild_Click. SetBuilding keeps building_, the buttons and the progress window in step.
 */
#include "editor/shell/frm_build.h"

#include "editor/project/game_build.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/model/game_state.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace tk {

// An empty pack is replaced by PackProject, so pack_ can be called without a test.
frmBuild::frmBuild(QWidget* owner, BuildPacker pack)
    : QDialog(owner), pack_(pack ? std::move(pack) : BuildPacker(PackProject)) {
    setObjectName(QStringLiteral("frmBuild"));
    setWindowTitle(QStringLiteral("Build Game"));
    setModal(true);

    lblInfo[0] = Named(new QLabel(QStringLiteral("&Output Directory:"), this), "lblInfo", 0);
    txtOutput = Named(new QLineEdit(this), "txtOutput");
    lblInfo[0]->setBuddy(txtOutput);
    Frame1 = Named(new QGroupBox(QStringLiteral("&Type"), this), "Frame1");
    optType[0] = Named(new QRadioButton(QStringLiteral("&Installer (recommended)"), Frame1), "optType", 0);
    optType[1] = Named(new QRadioButton(QStringLiteral("&Plain Files"), Frame1), "optType", 1);
    optType[0]->setChecked(true);
    auto* types = new QVBoxLayout(Frame1);
    types->addWidget(optType[0]);
    types->addWidget(optType[1]);
    lblInfo[1] = Named(new QLabel(QStringLiteral("For more options, see the Settings section."), this), "lblInfo", 1);
    cmdBuild = Named(new QPushButton(QStringLiteral("Build"), this), "cmdBuild");
    cmdBuild->setDefault(true);
    cmdCancel = Named(new QPushButton(QStringLiteral("Close"), this), "cmdCancel");
    progress = Named(new QProgressDialog(QStringLiteral("Packing the game..."), QStringLiteral("Cancel"), 0, 0, this),
                     "progress");
    progress->setWindowModality(Qt::WindowModal);
    // With these on, the dialog would reset and hide itself on reaching the maximum; here it stays
    // until SetBuilding(false) hides it.
    progress->setAutoReset(false);
    progress->setAutoClose(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdBuild);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo[0]);
    layout->addWidget(txtOutput);
    layout->addWidget(Frame1);
    layout->addWidget(lblInfo[1]);
    layout->addLayout(buttons);

    connect(cmdBuild, &QPushButton::clicked, this, &frmBuild::cmdBuild_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBuild::reject);
    TranslateForm(this);
    // Its own timer would show it before any build.
    progress->reset();
    progress->hide();
    txtOutput->setText(
        DefaultBuildOutput(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), GameName));
}

// Esc and the close box end here too. Events are pumped during packing, so without the test the
// dialog could close while cmdBuild_Click is still on the stack.
void frmBuild::reject() {
    if (!building_) QDialog::reject();
}

void frmBuild::SetBuilding(bool building) {
    building_ = building;
    cmdBuild->setEnabled(!building);
    cmdCancel->setEnabled(!building);
    if (building) {
        // Clears the cancelled state left by an earlier build; otherwise the first pump would stop
        // the new one at once. The range 0 to 0 shows a busy bar until the packer reports its
        // maximum.
        progress->reset();
        progress->setRange(0, 0);
        progress->show();
    } else {
        progress->hide();
    }
}

void frmBuild::Pack() {
    PackageReport report;
    report.progress = [this](float value) { progress->setValue(static_cast<int>(value)); };
    report.pumpEvents = [this] {
        // A click on Cancel is delivered by processEvents, so the test comes after it. The throw
        // is what stops the packer.
        QCoreApplication::processEvents();
        if (progress->wasCanceled()) throw Error(BuildCancelled, QStringLiteral("The build was cancelled."));
    };
    PackRequest request;
    request.Folder = GameFolder;
    request.SetProgressMaximum = [this](float maximum) { progress->setRange(0, static_cast<int>(maximum)); };
    try {
        pack_(report, request);
    } catch (const Error& error) {
        // A cancel gets no box. Any other Error is shown here and then rethrown, so that the
        // caller doesn't go on as if the package existed.
        if (error.number != BuildCancelled)
            ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Compression Error"),
                           QStringLiteral("Error: (%1) %2").arg(error.number).arg(error.text));
        throw;
    }
}

void frmBuild::cmdBuild_Click() {
    SetBuilding(true);
    GameBuildRequest request;
    request.outputText = txtOutput->text();
    request.kind = optType[0]->isChecked() ? BuildKind::Installer : BuildKind::PlainFiles;
    request.projectFolder = GameFolder;
    request.gameName = GameName;
    request.hasIcon = GameSettings.GameIcon.tgKind == calvix::GraphicPicture;
    request.engineFolder = EngineFolder();
    request.pack = [this] { Pack(); };
    try {
        BuildGame(request);
    } catch (const Error& error) {
        // Comes before the box, so that the progress window is gone and the buttons work again
        // when the message shows.
        SetBuilding(false);
        if (error.number != BuildCancelled)
            ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"),
                           QStringLiteral("Failed to create installation.\r\n\r\n") + error.text);
        return;
    }
    SetBuilding(false);
    ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Build Game"), QStringLiteral("Finished."));
}

}  // namespace tk
