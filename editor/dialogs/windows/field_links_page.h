#pragma once

// The field dialog's links: the eleven value bindings with their pickers,
// the "Represent Collection" frame, the interfaces hidden, shown or
// activated when the field is activated, "After Triggers" and the three
// event scripts. Its frames are children of the given parent, for the
// dialog to place; every control writes CurrentObject's field directly.

#include <QObject>

#include <cstdint>
#include <functional>

class QGroupBox;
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

    QGroupBox* frameRetrieves = nullptr;   // the value bindings but "Spawn Collection:"
    QGroupBox* frameCollection = nullptr;  // "Represent Collection"
    QGroupBox* frameInterfaces = nullptr;  // the interface actions and "After Triggers"
    QGroupBox* frameTriggers = nullptr;    // "&Triggers"

private:
    const bool& loading_;
    std::function<void()> valueChanged_;
};

}  // namespace tk
