/*
 * Keeps widgets by index in a map of guarded pointers and makes further ones through the factory
 * given at construction. Load makes an element hidden; the functions that take a container then
 * look it up, reparent it, move it and show it. LoadControlRow does this for the row first,
 * because the row is the container of its child elements.
 */
#include "editor/shell/control_arrays.h"

#include "editor/shell/translate_form.h"

#include <cmath>

namespace tk {

ControlArray::ControlArray(QWidget* first, Factory make) : make_(std::move(make)) {
    elements_[0] = first;
    if (first) first->setProperty(ControlIndexProperty, 0);
}

QWidget* ControlArray::operator[](int32_t index) const {
    const auto found = elements_.find(index);
    return found == elements_.end() ? nullptr : found->second.data();
}

bool ControlArray::Load(int32_t index) {
    // A deleted widget reads as null through its QPointer, so its index can be loaded again.
    if (index < 0 || (*this)[index] != nullptr) return false;
    QWidget* first = (*this)[0];
    QWidget* element = make_(first ? first->parentWidget() : nullptr);
    if (element == nullptr) return false;
    element->hide();
    if (first) {
        element->setGeometry(first->geometry());
        element->setObjectName(first->objectName());
    }
    element->setProperty(ControlIndexProperty, index);
    elements_[index] = element;
    return true;
}

void LoadControlElement(ControlArray& array, int32_t index) { array.Load(index); }

void LoadControlInto(ControlArray& array, int32_t index, QWidget* container, float dx, float dy) {
    LoadControlElement(array, index);
    QWidget* element = array[index];
    QWidget* first = array[0];
    // Load's result is not used: an element that existed already is placed and shown too.
    if (element == nullptr || first == nullptr) return;
    element->setParent(container);
    element->move(first->x() + static_cast<int>(std::lround(dx)), first->y() + static_cast<int>(std::lround(dy)));
    // setParent hides a widget, so show must follow it.
    element->show();
}

void LoadControlRow(ControlArray& rows, int32_t index, QWidget* container, const std::vector<ControlArray*>& children) {
    LoadControlElement(rows, index);
    QWidget* row = rows[index];
    QWidget* first = rows[0];
    if (row == nullptr || first == nullptr) return;
    row->setParent(container);
    // With an element 0 of height 20, row 3 goes to y = 60.
    row->move(row->x(), first->height() * index);
    row->show();
    for (ControlArray* child : children) LoadControlInto(*child, index, row, 0.0f, 0.0f);
}

}  // namespace tk
