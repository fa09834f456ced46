#pragma once

// The "Build Game" window: packs the open project and writes it into the
// output folder as an installer bundle or as a plain game folder.

#include "editor/project/project_packing.h"

#include <QDialog>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class QRadioButton;

namespace tk {

// Packs the project for a build; PackProject unless a test puts in its own.
using BuildPacker = std::function<void(const PackageReport& report, PackRequest& request)>;

class frmBuild : public QDialog {
    Q_OBJECT

public:
    // Translated, with the output folder "<desktop>/<GameName> Setup/" and
    // the installer chosen.
    explicit frmBuild(QWidget* owner = nullptr, BuildPacker pack = {});

    // The build of the chosen kind into the typed folder; "Finished." or the
    // failure box after it, and the window stays open. A cancel in the
    // progress window while packing ends it without a box.
    void cmdBuild_Click();

    std::array<QLabel*, 2> lblInfo{};
    QLineEdit* txtOutput = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 2> optType{};
    // Shown while a build packs; its Cancel stops the pack between files.
    QProgressDialog* progress = nullptr;
    QPushButton* cmdBuild = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    // The window stays while a build runs.
    void reject() override;

private:
    void Pack();
    void SetBuilding(bool building);

    BuildPacker pack_;
    bool building_ = false;
};

}  // namespace tk
