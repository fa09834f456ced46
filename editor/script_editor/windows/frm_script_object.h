#pragma once

// frmScriptObject ("Use Value"): the modal value picker through which an
// argument takes its value from a variable, a switch, a collection or a
// member of the object model instead of a constant.

#include <QString>

class QWidget;

namespace tk {

// Shows a new picker for the required type (an argument type, possibly
// ending ":COLLECTION"), owned by the owner. True when Select closed it:
// picked then holds the reference text ("" for "(None)"); false leaves
// picked alone.
bool PickValue(const QString& requiredType, QString& picked, QWidget* owner);

}  // namespace tk
