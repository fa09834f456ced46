/*
 * Compares the maps shown until now, InView, with those shown next, InViewNext, and starts or
 * stops what belongs to them. RefreshActiveMaps clears every InViewNext, MarkShownMaps sets it
 * through the interfaces' camera views, and the main loop acts on each difference before it copies
 * the new state to InView. The music is settled last, from all shown maps together.
 */
#include "engine/world/active_maps.h"

#include "engine/base/settings.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/world/editor_views.h"
#include "engine/world/map_preparation.h"
#include "engine/world/view_camera.h"
#include "engine/world/view_clamp.h"
#include "engine/world/weather.h"

#include <vector>

namespace tk {

namespace {

// Marks the maps the interfaces' views show; a view that starts to show a
// map takes the camera of the map's view mode.
void MarkShownMaps() {
    for (int32_t i = 0; i <= Maps.UpperBound(); ++i) {
        if (!Maps[i].IsInterface) continue;
        for (size_t f = 0; f < Maps[i].Fields.size(); ++f) {
            InterfaceField& field = Maps[i].Fields[f];
            if (field.Kind != uint8_t(FieldKind::CameraView)) continue;
            const int32_t m = GetViewFieldMap(field);
            if (!Maps.Contains(m)) continue;
            Maps[m].InViewNext = 1;
            // InView still holds the old state here, so the camera is set only for a map that was
            // not in view before. Two views that both start to show it each get the camera.
            if (Maps[m].InView == 0) SetViewFieldCamera(FieldView(i, int32_t(f)), field, Maps[m].ViewMode);
        }
    }
}

void SilenceSpeakers(GameMap& map) {
    for (Speaker& s : map.Speakers) {
        if (s.On == 0) continue;
        Session().StopChannel(s.Channel);
        // On stays set, so it is still known which speakers were on when the map comes back into
        // view.
        s.Channel = 0;
    }
}

}  // namespace

void RefreshActiveMaps(int32_t /*layout*/) {
    Views().UpdateViewSize(TargetView());
    for (int32_t j = 0; j <= Maps.UpperBound(); ++j) Maps[j].InViewNext = 0;
    MarkShownMaps();
    bool changed = false, hasMusic = false;
    std::vector<int32_t> music;
    for (int32_t j = 0; j <= Maps.UpperBound(); ++j) {
        if (Maps[j].IsInterface) continue;
        if (Maps[j].InView != Maps[j].InViewNext) {
            changed = true;
            if (Maps[j].InViewNext != 0) {
                PrepareMap(j, true);
                for (size_t s = 0; s < Maps[j].Speakers.size(); ++s) RefreshSpeaker(j, int32_t(s), false);
            } else {
                SilenceSpeakers(Maps[j]);
            }
        }
        GameMap& map = Maps[j];
        if (map.InViewNext != 0) {
            CreateWeather(j);
            if (map.ChangeMusic != 0) {
                if (map.Music >= 0) music.push_back(map.Music);
                // Set even for a negative Music: when the shown maps that change the music all
                // name none, the list stays empty and the playing music is stopped below. With no
                // such map the music goes on.
                hasMusic = true;
            }
        }
        map.InView = map.InViewNext;
    }
    if (!PlayingFlag || !changed || !hasMusic || MusicLocked != 0 || !Session().SoundEnabled()) return;
    if (!music.empty()) Session().PlayMapMusic(music);
    else if (!PlayingMusic.empty()) Session().StopMapMusic();
}

}  // namespace tk
