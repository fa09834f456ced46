/*
 * Runs the location picker on a destination map: the list's current entry is loaded into
 * PickerMapSlot, and the picker then works on that slot.
 */
#include "editor/dialogs/windows/door_zone_fields.h"

#include "editor/dialogs/quiet_map_load.h"
#include "editor/map/map_view_state.h"
#include "editor/map/windows/frm_location.h"
#include "editor/shell/window_utilities.h"

#include <QComboBox>
#include <QMessageBox>

namespace tk {

bool PickDestinationLocation(const QComboBox* listMaps, int32_t& x, int32_t& y, int32_t& z, EditorMedia* media,
                             QWidget* owner) {
    // An index below 0 is tested first because the missing data would convert to 0 and pass for
    // map entry 0.
    const int32_t entry = listMaps->currentIndex() < 0 ? -1 : listMaps->currentData().toInt();
    if (entry < 0) {
        ShowMessageBox(owner, QMessageBox::Information, QStringLiteral("Error"),
                       QStringLiteral("You must pick a valid map first."));
        return false;
    }
    const QString failure = QuietMapLoad(entry, PickerMapSlot);
    if (!failure.isEmpty()) {
        ShowMessageBox(owner, QMessageBox::Warning, QStringLiteral("Error"), failure);
        return false;
    }
    // The picker gets a copy, so x, y and z change only after it has succeeded.
    LocationPick pick;
    pick.x = x, pick.y = y, pick.z = z;
    pick.map = PickerMapSlot;
    if (!PickLocation(pick, media, owner)) return false;
    x = pick.x, y = pick.y, z = pick.z;
    return true;
}

}  // namespace tk
