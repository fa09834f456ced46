#pragma once

// "Players and Party": the local player's party members, each with its
// actor on the global map, name, actor template, level range, experience
// rule, magic learnt per level and statistic growth, and the party's money.
// Edits change the game state at once; Save writes it.

#include "editor/project/editor_services.h"
#include "editor/shell/panel.h"

#include <cstdint>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QComboBox;
class QPushButton;
class QScrollBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tk {

class EditorMedia;
class ImageList;
struct PartyMemberRecord;

class frmMiniParty : public Panel {
    Q_OBJECT

public:
    // pickTemplate asks for the new member's actor template; media feeds
    // the actor dialog's preview (none: it shows nothing).
    explicit frmMiniParty(ActorTemplatePicker pickTemplate, EditorMedia* media = nullptr, QWidget* parent = nullptr);
    // The main window's panel of the "party" node.
    ~frmMiniParty() override;
    static Panel* Make(mdiMain& main, EditorMedia* media, const ImageList* templateIcons, QWidget* parent);

    // Stores the box being edited, then writes the game state; a failed
    // write is reported and leaves the page dirty.
    void Save() override;
    bool Dirty() const override { return dirty_; }
    void SetDirty(bool dirty) override { dirty_ = dirty; }
    void Validate() override;
    std::vector<QWidget*> SideBars() override { return {picSideBar}; }
    QWidget* ListItems() override;
    void FormResize() override { Form_Resize(); }

    // The statistic row of statistic s, null when it has none.
    QLabel* txtStat(int32_t s) const;
    QLabel* picStat(int32_t s) const;

    QWidget* picSideBar = nullptr;
    QToolButton* buttonAdd = nullptr;
    QToolButton* buttonRemove = nullptr;
    QListWidget* listMembers = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtboxCash = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* txtboxName = nullptr;
    QComboBox* listTemplate = nullptr;
    QPushButton* buttonChar = nullptr;
    QLineEdit* txtboxPlayer = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLineEdit* txtboxLevelInit = nullptr;
    QLineEdit* txtboxLevelLast = nullptr;
    QLineEdit* txtboxEXPStart = nullptr;
    QLineEdit* txtboxEXPProgression = nullptr;
    QTreeWidget* listExperience = nullptr;
    QGroupBox* Frame5 = nullptr;
    QListWidget* listAll = nullptr;
    QPushButton* buttonRight = nullptr;
    QPushButton* buttonLeft = nullptr;
    QPushButton* buttonLeftAll = nullptr;
    QTreeWidget* listSelected = nullptr;
    QGroupBox* Frame4 = nullptr;
    QWidget* picHoldStats = nullptr;
    QWidget* picStats = nullptr;
    QScrollBar* scrollStats = nullptr;

    // The magic row's double click at x (list-view client pixels): left of
    // the "Magic" column asks for the level, on it removes the row.
    void listSelected_DblClick(int32_t x);
    void picStat_DblClick(int32_t s);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSideBar();
    void BuildFrames();
    QLineEdit* AddBox(QGroupBox* frame, const QString& label, int32_t top, int32_t labelWidth);
    void Form_Load();
    void BuildStatisticRows();
    PartyMemberRecord* Member();
    int32_t MemberIndex() const;
    void listMembers_Click();
    void buttonAdd_Click();
    void buttonRemove_Click();
    void buttonChar_Click();
    void txtboxName_Change();
    void listTemplate_Click(int32_t position);
    void txtboxCash_Validate();
    void txtboxLevelInit_Validate();
    void txtboxLevelLast_Validate();
    void txtboxEXPStart_Validate();
    void txtboxEXPProgression_Validate();
    void ValidateExperienceBox(QLineEdit* box, int32_t PartyMemberRecord::*field, int32_t minimum, int32_t maximum);
    void MoveRowToAll(QTreeWidgetItem* row);
    void buttonRight_Click();
    void buttonLeft_Click();
    void buttonLeftAll_Click();
    void AskMagicLevel();
    void RebuildMagicProgression();
    void FillExperienceTable();
    void DrawStatisticPreviews();
    void PlaceSideBar();
    void Form_Resize();

    ActorTemplatePicker pickTemplate_;
    EditorMedia* media_ = nullptr;
    std::vector<QLabel*> txtStat_;
    std::vector<QLabel*> picStat_;
    bool dirty_ = false;
    bool loading_ = false;
};

}  // namespace tk
