#pragma once

// Control arrays: a designed element 0 and further elements made like it on
// demand, kept by index. Panels build their rows of controls with them.

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace tk {

class ControlArray {
public:
    // Makes a new element like element 0, as a child of the parent.
    using Factory = std::function<QWidget*(QWidget* parent)>;

    ControlArray(QWidget* first, Factory make);

    // Null when the element does not exist (or was deleted).
    QWidget* operator[](int32_t index) const;
    template <typename Control>
    Control* At(int32_t index) const {
        return qobject_cast<Control*>((*this)[index]);
    }
    // Element index, made hidden beside element 0; false (and nothing made)
    // when it exists already or the index is negative.
    bool Load(int32_t index);

private:
    std::map<int32_t, QPointer<QWidget>> elements_;
    Factory make_;
};

// Creates the element; an element that exists already is left as it is.
void LoadControlElement(ControlArray& array, int32_t index);
// Creates the element and shows it in the container at element 0's place
// moved by dx, dy.
void LoadControlInto(ControlArray& array, int32_t index, QWidget* container, float dx, float dy);
// Creates row element index in the container, element 0's height times the
// index from the top, shown, then element index of each child array inside
// it at its element 0's place.
void LoadControlRow(ControlArray& rows, int32_t index, QWidget* container, const std::vector<ControlArray*>& children);

}  // namespace tk
