#pragma once

// What the door and zone dialogs share: the Scripting ID box that takes an
// edit only once it is confirmed, and the Location button that picks the
// position on the destination map chosen in the map list.

#include <QString>

#include <cstdint>

class QComboBox;
class QLineEdit;
class QWidget;

namespace tk {

class EditorMedia;

// The box's text becomes the name when the edit is allowed (asking once);
// otherwise the box shows the name again, with loading set meanwhile so that
// its change handler ignores the reset.
void TakeScriptingIdEdit(QLineEdit* box, QString& name, bool& allowed, bool& loading, QWidget* owner);

// The destination map chosen in the list read quietly into the picker's
// slot, then the picker from the position, which takes the pick. False,
// changing nothing, without a map (said in a box), when the map cannot be
// read (its message shown) or when the pick is cancelled.
bool PickDestinationLocation(const QComboBox* listMaps, int32_t& x, int32_t& y, int32_t& z, EditorMedia* media,
                             QWidget* owner);

}  // namespace tk
