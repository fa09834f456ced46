#pragma once

// frmScriptNode ("Node"): the modal dialog in which one script node's
// arguments are edited, one row of widgets per argument, over the node
// editor's logic (NodeEditorModel). Three openers use it: the script
// editor on a node of its canvas, the value picker for the arguments of a
// chosen member, and the trigger list for a trigger's arguments.

#include "editor/script_editor/node_editor_model.h"

#include <QDialog>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QIcon;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;

namespace tk {

class EditorMedia;
class ImageList;
class PreviewBox;
struct ScriptNode;

// The main window's node pictures (imagesNodes), keyed by the command path
// without "SYSTEM.": the dialog's icon and the value picker's tree images.
// None until the program installs them.
void UseNodeImages(const ImageList* images);
const ImageList* NodeImages();
// The main window's small member icons (imagesMembers), keyed as the value
// lists name them ("map", "interface", "char", ...): the enumerated rows'
// entries and their tree of maps. A null icon for a key it lacks or while
// none are installed.
void UseMemberImages(const ImageList* images);
QIcon MemberIcon(const QString& key);
// The media the dialog's location preview and picker draw through; none
// until the program installs them (no live preview then).
void UseNodeEditorMedia(EditorMedia* media);
EditorMedia* NodeEditorMedia();

// The pictures and media above.
struct NodeEditorWindowGlobals {
    static void Reset();
};

enum class NodeEditorOpening {
    Node,              // a node of a graphical script
    MemberArguments,   // the arguments of a member the value picker chose
    TriggerArguments,  // an event trigger's arguments; each may be left out
};

// Shows a new node dialog over CurrentNode in the mode, owned by the
// owner, its value lists following the script editor kind; answers
// DialogAccepted (CurrentNode then holds the edited node).
bool ShowNodeEditor(NodeEditorOpening mode, QWidget* owner, int32_t editorKind = 0, int32_t eventIndex = -1);

class frmScriptNode : public QDialog {
    Q_OBJECT

public:
    explicit frmScriptNode(QWidget* parent = nullptr);
    ~frmScriptNode() override;

    // The mode flags are the opener's to set before the dialog shows.
    NodeEditorModel& Model() { return model_; }
    // The widget the rows stand on, inside the scroll area.
    QWidget* Content() const { return content_; }

    void done(int result) override;
    void reject() override;
    // Every handler's tail: the model's state shown again (the row widgets
    // built again when the rows were).
    void ShowState();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RowWidgets;

    // A row widget's signal to the model's handler for the row, the state
    // shown again afterwards.
    template <typename Value>
    auto Forward(void (NodeEditorModel::*handler)(int32_t, Value), int32_t row) {
        return [this, handler, row](Value value) {
            (model_.*handler)(row, value);
            ShowState();
        };
    }

    void Load();
    void Activate();
    void RunPreview();
    void Finish(NodeCloseAction action);
    void Accept();
    void BuildRowWidgets();
    void DropRowWidgets();
    void ShowRow(size_t row);
    void ShowSize();
    QRect Screen() const;
    int32_t BarWidth() const;
    void SetIcons();
    void UseValue(int32_t row);
    void EditClicked(int32_t row);
    void PickMapLocation();

    NodeEditorModel model_;
    QScrollArea* scroll_;
    QWidget* content_;
    QLineEdit* txtComment;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    std::vector<std::unique_ptr<RowWidgets>> rows_;
    int32_t builtGeneration_ = -1;
    int32_t shownWidth_ = -1, shownHeight_ = -1;
    bool loaded_ = false;
    bool finishing_ = false;
    bool previewing_ = false;
    // The view the live preview draws into and its box.
    QWidget* previewView_ = nullptr;
    std::unique_ptr<PreviewBox> box_;
};

}  // namespace tk
