#pragma once

// The "Sprites" panel: the sprite sets of the ten categories with a tab
// (arms and sleeves are edited as the second sub-layer of a body or a
// shirt), what an accessory fits and which actor templates a body is for,
// the poses with their frame settings, the frame sheet, and the animated
// preview with the items held at the holding points.

#include "editor/resources/module/sprite_preview.h"
#include "editor/resources/resource_panel_frame.h"
#include "editor/resources/sprite_preview_view.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTabBar;
class QTimer;

namespace tk {

class EditorMedia;
class ResourceActionWindows;
class SpriteFrameSheet;
class ucTime;
class clsCommonDialog;

class frmMiniChars : public ResourcePanelFrame {
    Q_OBJECT

public:
    struct Services {
        // The graphic actions of the frame sheet and the face box.
        std::unique_ptr<ResourceActionWindows> windows;
        // The main window's object clipboard emptied (by Save).
        std::function<void()> clearObjectClipboard;
        // The device's window for the preview; none: no preview is drawn.
        EditorMedia* media = nullptr;
        // Gives the device back to the start page when the panel goes.
        std::function<void()> resetDeviceWindow;
    };

    explicit frmMiniChars(Services services, QWidget* parent = nullptr);
    ~frmMiniChars() override;

    // The main window's panel of the sprites node.
    static Panel* Make(mdiMain& main, EditorMedia* media, QWidget* parent);

    void FormResize() override;
    // Commits the box being edited (the pose name, a frame setting).
    void Validate() override;
    QWidget* ListItems() override { return nullptr; }
    // The collision-and-points dialog's call after it changed points.
    void UpdatePoints();
    // The developer's command: the colour-affected pictures of every pose
    // of the sprite being edited brightened by a fifth.
    void DebugBrighten();
    // One tick of the animation preview, as the timer runs it.
    void timerAnimate_Timer();

    // The category whose record the pose and picture editing works on.
    int32_t CurrentCategory() const { return currentCategory_; }
    int32_t SelectedPose() const { return selectedPose_; }
    int32_t DrawingLayer() const { return drawingLayer_; }
    const PreviewState& Preview() const { return preview_; }
    // Per holding point the item shown held, -1 none.
    const std::array<int32_t, HoldingPointCount>& PreviewItems() const { return previewItems_; }

    QTabBar* tabsToolChars;
    QListWidget* listChars;  // the frame's record list
    QGroupBox* frameBody;
    QGroupBox* frameBodyConnections;
    QGroupBox* frameNonBody;
    QGroupBox* frameNonBodyConnections;
    QGroupBox* frameGraphics;
    QListWidget* listLinksChar;
    QListWidget* listLinksTemplate;
    // 0 "Check All", 1 "Uncheck All".
    std::array<QPushButton*, 2> buttonLinksChar{};
    std::array<QPushButton*, 2> buttonLinksTemplate{};
    QPushButton* buttonBodyColor;
    QCheckBox* checkBodyColor;
    QCheckBox* checkFlatShadow;
    QCheckBox* checkIndividual;
    QLineEdit* txtboxShadowDistance;
    QComboBox* listHoldItem;
    QWidget* picHold;
    SpritePreviewView* picPreview;
    QTimer* timerAnimate;
    QListWidget* listPose;
    QLineEdit* txtboxPose;
    QPushButton* buttonRemovePose;
    QLineEdit* txtboxFrames;
    QLineEdit* txtboxWidth;
    QLineEdit* txtboxHeight;
    ucTime* txtboxSpeed;
    QWidget* picDeal;
    std::array<QRadioButton*, 2> optDeal{};
    std::array<QRadioButton*, 2> optLayer{};
    QRadioButton* optPreview;
    SpriteFrameSheet* sheet;
    QPushButton* buttonEdit;
    QPushButton* buttonEditConnections;

protected:
    int32_t ShownList() const override;
    void FillRecord(int32_t index) override;
    void Reload() override;
    void BeforeSave() override { Validate(); }
    QString ExportFilters() const override;
    int32_t ExportAloneFilter() const override { return 2; }
    void ExportOther(int32_t filter, const QString& path) override;
    void ListClick() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void tabsToolChars_Click();
    void ShowProperties(bool shown);
    void FillLinks(int32_t category, int32_t index);
    void listLinks_ItemCheck(QListWidget* list, int32_t entry);
    void SetAllLinks(QListWidget* list, bool checked);
    void buttonBodyColor_Click();
    void checkBodyColor_Click();
    void listHoldItem_Click();
    void FillPoseList(const SpriteSet& set);
    void listPose_Click();
    void SelectPose(int32_t pose);
    void AddPose();
    void CommitPoseName();
    void buttonRemovePose_Click();
    void ApplyFrameCount();
    void ApplyFrameSize(QLineEdit* box);
    void txtboxSpeed_Change();
    void optDeal_Click(int32_t option);
    void optLayer_Click(int32_t option);
    void optPreview_Click();
    void checkFlatShadow_Click();
    void checkIndividual_Click();
    void ShowDirections();
    void txtboxShadowDistance_Change(bool writeBack);
    void buttonEdit_Click();
    void buttonEditConnections_Click();
    void SetPreviewAll(bool on);
    // The frame sheet, the frame boxes, the preview textures and clock from
    // the selected pose of the current category's record.
    void LoadFrameSheet();
    void SelectDefaultFrames();
    void MarkChanged() { SetDirty(true); }

    int32_t TabCategory() const;
    // The record being edited: the selected sprite of the current category.
    SpriteSet* EditedSprite();
    SpriteSet* SpriteOf(int32_t category);
    SpritePose* EditedPose();
    bool Busy() const;
    PreviewInputs CollectPreviewInputs() const;

    Services services_;
    // Shown only while the tab's category has sprites.
    std::vector<QWidget*> recordControls_;
    std::unique_ptr<clsCommonDialog> colorDialog_;
    int32_t currentCategory_ = 0;
    int32_t selectedPose_ = 0;
    int32_t drawingLayer_ = 0;
    bool boxFilling_ = false;
    std::array<int32_t, 2> optDealTags_{0, -1};
    std::array<int32_t, HoldingPointCount> previewItems_{-1, -1, -1, -1};
    SpritePreviewTextures textures_;
    PreviewState preview_;
};

}  // namespace tk
