#pragma once

// "Zone": the names of one zone, whether it also blocks and which actor
// templates it blocks, where a touching playable character is moved, its
// initial state and its triggers, over the dialog's own copy of
// CurrentObject's zone; OK copies it back (with CurrentTriggers as its
// triggers) and sets DialogAccepted.

#include "engine/model/map_objects.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tk {

class EditorMedia;
class ucTriggerList;

class frmZone final : public QDialog {
    Q_OBJECT

public:
    // Without media the location picker shows no map.
    explicit frmZone(EditorMedia* media = nullptr, QWidget* owner = nullptr);

    void start();

    QLineEdit* txtboxTitle;
    QLineEdit* txtboxName;
    QCheckBox* checkBlock;
    QListWidget* listTemplate;
    std::array<QPushButton*, 2> buttonTemplate;  // 0 "Check All", 1 "Uncheck All"
    QComboBox* listMaps;
    QPushButton* buttonLocation;
    QCheckBox* checkNoRect;
    ucTriggerList* utlTriggers;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;

    void reject() override;

private:
    void BuildLayout();
    void Connect();
    void txtboxName_Change();
    void txtboxTitle_Change();
    void listTemplate_ItemCheck(QListWidgetItem* item);
    void buttonTemplate_Click(int index);
    void listMaps_Click();
    void buttonLocation_Click();
    void ShowLocation();
    void buttonOK_Click();

    EditorMedia* media_;
    Zone zone_;
    bool loading_ = false;
    // Set once the designer may edit the Scripting ID without being asked.
    bool scriptingIdEditAllowed_ = false;
};

// Registers the dialog as the zone kind's (media as for frmZone).
void RegisterZoneDialog(EditorMedia* media = nullptr);

}  // namespace tk
