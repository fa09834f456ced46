#pragma once

// The "Custom Events" panel: the project's custom events in a side list,
// the selected one's scripting ID, display name, icon and script, and its
// typed parameters. Edits change CustomEvents at once and mark the event;
// Save writes the marked events as <n>.qce and rebuilds the object model.

#include "editor/shell/panel.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tk {

struct CustomEvent;
struct CustomEventParameter;
struct ParameterTypeSettings;
struct EventScript;
class ResourceActionWindows;

class frmMiniCustomEvents : public Panel {
    Q_OBJECT

public:
    using ScriptEdit = std::function<bool(EventScript& script, int32_t kind, int32_t event, QWidget* owner)>;

    // windows serve the icon's graphic actions (none: a press does
    // nothing); edit opens the script editor (the editor's by default).
    explicit frmMiniCustomEvents(std::unique_ptr<ResourceActionWindows> windows, ScriptEdit edit = {},
                                 QWidget* parent = nullptr);
    ~frmMiniCustomEvents() override;
    // The main window's panel of the "events" node.
    static Panel* Make(mdiMain& main, QWidget* parent);

    // Writes the changed events, deletes the files past the last one and
    // rebuilds the object model; warns when two events share a scripting
    // ID. A failed write is reported and leaves the panel dirty.
    void Save() override;
    bool Dirty() const override { return dirty_; }
    // True marks the selected event changed; false clears every event's mark.
    void SetDirty(bool dirty) override;
    // Turns the scripting ID or parameter name being typed into an identifier.
    void Validate() override;
    std::vector<QWidget*> SideBars() override { return {picSideBar}; }
    QWidget* ListItems() override;
    void FormResize() override;

    QWidget* picSideBar = nullptr;
    QListWidget* listItems = nullptr;
    QPushButton* buttonAdd = nullptr;
    QPushButton* buttonRemove = nullptr;
    QPushButton* buttonExport = nullptr;
    QGroupBox* frameTriggers = nullptr;
    QLineEdit* txtboxName = nullptr;
    QLineEdit* txtboxTitle = nullptr;
    QLabel* picImage = nullptr;
    QPushButton* buttonScript = nullptr;
    QLineEdit* txtboxPossibilities = nullptr;
    QGroupBox* frame = nullptr;
    QListWidget* listParameters = nullptr;
    QPushButton* buttonArgumentAdd = nullptr;
    QPushButton* buttonArgumentRemove = nullptr;
    QWidget* picParameter = nullptr;
    QLineEdit* txtboxArgument = nullptr;
    std::vector<QRadioButton*> optArgument;
    std::array<QLineEdit*, 2> txtboxBOOL{};
    std::array<QLineEdit*, 3> txtboxRANGE{};
    std::array<QLineEdit*, 3> txtboxGATES{};
    QComboBox* listENUM = nullptr;

    // The keys behind listENUM's entries.
    const std::vector<QString>& EnumKeys() const { return enumKeys_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSideBar();
    void BuildGeneralFrame();
    void BuildParameterFrame();
    void BuildTypeOptions();
    QLineEdit* SettingsBox(const char* name, int32_t index, int32_t left, int32_t top, int32_t width);
    QLabel* Caption(QWidget* parent, const QString& text, int32_t left, int32_t top, QWidget* buddy = nullptr);
    void Form_Load();
    CustomEvent* Selected();
    CustomEventParameter* SelectedParameter();
    void ShowEvent();
    void ShowEventAgain();
    void ShowNameEditable();
    void ShowParameter();
    void SelectOption(int32_t option);
    ParameterTypeSettings BoxSettings() const;
    void ShowSettings(const ParameterTypeSettings& settings);
    void SetParameterAreaEnabled(bool enabled);
    void listItems_Click();
    void buttonAdd_Click();
    void buttonRemove_Click();
    void buttonExport_Click();
    void buttonScript_Click();
    void txtboxName_Change();
    void txtboxName_Validate();
    void txtboxTitle_Change();
    void picImage_MouseDown(Qt::MouseButton button);
    void buttonArgumentAdd_Click();
    void buttonArgumentRemove_Click();
    void listParameters_Click();
    void txtboxArgument_Change();
    void txtboxArgument_Validate();
    void optArgument_Click(int32_t option);
    void SettingsBox_Change(const QString& keyword);
    void listENUM_Click();
    void RebuildObjectModel();

    std::unique_ptr<ResourceActionWindows> windows_;
    ScriptEdit edit_;
    QButtonGroup* options_ = nullptr;
    std::vector<QString> enumKeys_;
    // The fields this panel does not offer, hidden at every load.
    std::vector<QWidget*> hiddenFields_;
    bool dirty_ = false;
    bool loading_ = false;
};

}  // namespace tk
