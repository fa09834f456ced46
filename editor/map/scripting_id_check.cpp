/*
 * Reads the working object's Scripting ID, refuses an empty one and looks for the same ID among
 * the edited map's objects, asking through the prompts.
 */
#include "editor/map/scripting_id_check.h"

#include "editor/map/map_object_engine.h"
#include "engine/script/value_ops.h"

namespace tk {

bool CheckScriptingId(int32_t selected, const ScriptingIdPrompts& prompts) {
    const QString id = ValueText(TransferMapObject(object_place::Value, -1, object_area::None, {},
                                                   object_place::Current, -1, object_area::Name,
                                                   object_kind::Current));
    if (id.isEmpty()) {
        if (prompts.notice) prompts.notice(QString::fromLatin1(EmptyScriptingIdMessage));
        return true;
    }
    // An unchanged ID passes at once, even if it has a duplicate.
    if (selected >= 0 && ObjectScriptingId(object_kind::Current, selected) == id) return false;
    const int32_t upper = ObjectUpperBound(object_kind::Current);
    for (int32_t i = 0; i <= upper; ++i) {
        if (i == selected || ObjectScriptingId(object_kind::Current, i) != id) continue;
        // Only the first match is asked about; without a confirm hook the dialog stays open.
        return !(prompts.confirm && prompts.confirm(QString::fromLatin1(DuplicateScriptingIdMessage)));
    }
    return false;
}

}  // namespace tk
