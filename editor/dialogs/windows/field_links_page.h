#pragma once

// The field dialog's links: the eleven value bindings with their pickers,
// the "Represent Collection" frame, the interfaces hidden, shown or
// activated when the field is activated, "After Triggers" and the three
// event scripts. Its frames are children of the given parent, for the
// dialog to place; every control writes CurrentObject's field directly.

#include "editor/dialogs/field_link_rules.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollBar;
class QTreeWidget;
class QWidget;

namespace tk {

class FieldLinksPage final : public QObject {
    Q_OBJECT

public:
    // loading: the dialog's Loading flag, read by the change handlers.
    // valueChanged: the dialog's value handler, run when a binding box is
    // emptied (the preview's text layout follows).
    FieldLinksPage(QWidget* parent, const bool& loading, std::function<void()> valueChanged);
    ~FieldLinksPage() override;

    // Fills every control from CurrentObject's field (the dialog's Loading
    // is set meanwhile).
    void Fill();
    // The representation's share of the layout: binding 0's label ("Retrieve
    // Text:" for Text / Graphic, else "Retrieve Value:") and the enabled
    // states of bindings 0, 1 and 8 and of the collection frame.
    void ApplyRepresentation(int32_t representation);
    // The leaving check of the box that has the focus, when it is one of the
    // page's; true when it was.
    bool ValidateFocusedBox(QWidget* focus);

    // Shows the interface-action menu, whose items store their index in
    // InterfaceActionChoice; by default it pops up at the pointer.
    using ActionMenuRun = std::function<void(QMenu* menu)>;
    void SetActionMenuRun(ActionMenuRun run);

    // The commands.
    void buttonValue_Click(int32_t box);
    void listInterfaces_Click();
    void buttonScript_Click();

    QGroupBox* frameRetrieves = nullptr;   // the value bindings but "Spawn Collection:"
    QGroupBox* frameCollection = nullptr;  // "Represent Collection"
    QGroupBox* frameInterfaces = nullptr;  // the interface actions and "After Triggers"
    QGroupBox* frameTriggers = nullptr;    // "&Triggers"

    // Box i edits script slot FieldBindingFirstSlot + i; box 5 lies in the
    // collection frame, the others on picRetrieves.
    std::array<QLabel*, FieldBindingCount> labelUseValue{};
    std::array<QLineEdit*, FieldBindingCount> txtboxUseValue{};
    std::array<QPushButton*, FieldBindingCount> buttonValue{};
    QWidget* picHoldRetrieves = nullptr;
    QWidget* picRetrieves = nullptr;
    QScrollBar* scrollRetrieves = nullptr;

    QLineEdit* txtboxCollectionColumns = nullptr;
    QLineEdit* txtboxCollectionOffsetX = nullptr;
    QLineEdit* txtboxCollectionOffsetY = nullptr;

    QTreeWidget* listInterfaces = nullptr;
    QCheckBox* checkInterfacesAfterTriggers = nullptr;

    QListWidget* listEvents = nullptr;
    QPushButton* buttonScript = nullptr;

private:
    void BuildRetrieves(QWidget* parent);
    void BuildCollection(QWidget* parent);
    void BuildInterfaces(QWidget* parent);
    void BuildTriggers(QWidget* parent);
    void BindingChanged(int32_t box);
    void FillInterfaces();
    void SetRowAction(int32_t interfaceIndex, const QString& action);
    QMenu* InterfaceMenu();
    QWidget* Owner() const;

    QWidget* parent_;
    const bool& loading_;
    std::function<void()> valueChanged_;
    ActionMenuRun actionMenuRun_;
    QMenu* ownInterfaceMenu_ = nullptr;
};

}  // namespace tk
