#pragma once

// What the door and zone dialogs share: the Location button that picks the
// position on the destination map chosen in the map list.

#include <QString>

#include <cstdint>

class QComboBox;
class QWidget;

namespace tk {

class EditorMedia;

// The destination map chosen in the list read quietly into the picker's
// slot, then the picker from the position, which takes the pick. False,
// changing nothing, without a map (said in a box), when the map cannot be
// read (its message shown) or when the pick is cancelled.
bool PickDestinationLocation(const QComboBox* listMaps, int32_t& x, int32_t& y, int32_t& z, EditorMedia* media,
                             QWidget* owner);

}  // namespace tk
