#pragma once

// "Timer/Spawn": one timer/spawn point of the edited map or interface, its
// names, position, timer, start condition and the actors it may keep alive,
// edited in a copy that OK puts into CurrentObject.

#include "engine/model/map_objects.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tk {

class ucTime;

class FrmSpawn final : public QDialog {
    Q_OBJECT

public:
    explicit FrmSpawn(QWidget* parent = nullptr);

    // The form fills itself when it is made; kept for the openers' protocol.
    void start() {}

    // The copy being edited.
    const SpawnPoint& Edited() const { return spawn_; }

private:
    void Fill();
    void NameChanged();
    void TitleChanged();
    void PositionChanged();
    void ValidateNumbers();
    void Finish(bool accepted);
    void EditScript();

    SpawnPoint spawn_;
    bool loading_ = false;
    QLineEdit* txtboxTitle_;
    QLineEdit* txtboxName_;
    QLineEdit* txtboxPos_;
    ucTime* txtboxDelay_;
    ucTime* txtboxInterval_;
    QLineEdit* txtboxCount_;
    QLabel* labelPlayerDistance_;
    QLineEdit* txtboxPlayerDistance_;
    QCheckBox* checkPaused_;
    QListWidget* listEvents_;
    QPushButton* buttonScript_;
    QGroupBox* frameSpawn_;
    QLineEdit* txtboxSpawn_;
    QLineEdit* txtboxSimultaneous_;
};

// Registers the dialog as the spawn points' object dialog.
void RegisterSpawnDialog();

}  // namespace tk
