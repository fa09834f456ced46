/*
 * Builds the identities that name a view from the current ViewTarget, and hands out the port that
 * answers questions about them.
 */
#include "engine/world/editor_views.h"

#include "engine/hooks/ports.h"
#include "engine/model/game_map.h"
#include "engine/world/view_camera.h"

namespace tk {

ViewIdentity TargetView(int32_t map) {
    ViewIdentity view;
    view.Target = ViewTarget;
    view.Map = map;
    return view;
}

ViewIdentity FieldView(int32_t holder, int32_t field) {
    ViewIdentity view = TargetView();
    view.Holder = holder;
    view.Field = field;
    // An unknown holder or a field out of range leaves Map at the -1 that TargetView() gives.
    if (Maps.Contains(holder) && field >= 0 && size_t(field) < Maps[holder].Fields.size())
        view.Map = GetViewFieldMap(Maps[holder].Fields[size_t(field)]);
    return view;
}

EditorViews& Views() {
    static NullEditorViews nullForm;
    EditorViews* installed = InstalledPorts().views;
    return installed != nullptr ? *installed : nullForm;
}

}  // namespace tk
