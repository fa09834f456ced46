/*
 * Turns a click on a mode or a song into the shared JukeMode and JukeSong, then restarts playback
 * through the hooks. Load fills the window from those two values once, at construction; after that
 * both click handlers lead to optionMode_Click, which writes them. The mode is the index of the
 * radio button; the song is an index into Sounds, or -1 after Stop. loading_ is held while the
 * code itself changes the widgets, and the handlers return at once while it is set.
 */
#include "editor/resources/frm_music_player.h"

#include "editor/project/editor_music.h"
#include "editor/project/editor_state.h"
#include "editor/shell/translate_form.h"
#include "engine/model/resources.h"
#include "engine/session/audio_backend.h"

#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tk {

namespace {

constexpr const char* ModeCaptions[] = {"Stop", "Play Playlist in Order", "Play Shuffled Playlist",
                                        "Play Song Repeatedly"};

}  // namespace

frmJuke::frmJuke(MusicPlayerHooks hooks, QWidget* owner) : QDialog(owner), hooks_(std::move(hooks)) {
    // After these two defaults both hooks can be called untested; speakersPlaying gets no default
    // and is tested before its call.
    if (!hooks_.stopAllSounds) hooks_.stopAllSounds = [] { StopAllSounds(); };
    if (!hooks_.playJukeSong) hooks_.playJukeSong = [] { PlayJukeSong(); };
    setObjectName(QStringLiteral("frmJuke"));
    setWindowTitle(QStringLiteral("Music Player"));
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < int(optionMode.size()); ++i) {
        optionMode[size_t(i)] = new QRadioButton(QString::fromLatin1(ModeCaptions[i]), this);
        optionMode[size_t(i)]->setObjectName(QStringLiteral("optionMode_%1").arg(i));
        layout->addWidget(optionMode[size_t(i)]);
        connect(optionMode[size_t(i)], &QRadioButton::clicked, this, [this, i] { optionMode_Click(i); });
    }
    optionMode[0]->setChecked(true);
    listItems = new QListWidget(this);
    listItems->setObjectName(QStringLiteral("listItems"));
    layout->addWidget(listItems);
    connect(listItems, &QListWidget::itemClicked, this, [this] { listItems_Click(); });
    resize(260, 320);
    Load();
}

void frmJuke::Load() {
    TranslateForm(this);
    loading_ = true;
    for (size_t i = 0; i < Sounds.size(); ++i) {
        if (!IsJukeSound(int32_t(i))) continue;
        auto* line = new QListWidgetItem(Sounds[i].Name, listItems);
        // Rows skip the sounds that are not music, so row and sound index differ: with music at 0,
        // 3 and 7, row 1 carries 3.
        line->setData(Qt::UserRole, int(i));
        if (int32_t(i) == JukeSong) listItems->setCurrentItem(line);
    }
    if (listItems->count() > 0) {
        // Values past the last choice play as "Play Song Repeatedly".
        optionMode[JukeMode >= 0 && JukeMode <= 2 ? size_t(JukeMode) : 3]->setChecked(true);
    } else {
        for (size_t i = 1; i < optionMode.size(); ++i) optionMode[i]->setEnabled(false);
    }
    loading_ = false;
}

void frmJuke::optionMode_Click(int index) {
    if (loading_) return;
    JukeMode = index;
    loading_ = true;
    if (index != 0) {
        if (!listItems->currentItem() && listItems->count() > 0) listItems->setCurrentRow(0);
        if (listItems->currentItem()) JukeSong = listItems->currentItem()->data(Qt::UserRole).toInt();
    } else {
        listItems->setCurrentItem(nullptr);
        listItems->clearSelection();
        JukeSong = -1;
    }
    loading_ = false;
    // The choice is stored by now, so while the speakers play it is kept without touching what is
    // heard.
    if (hooks_.speakersPlaying && hooks_.speakersPlaying()) return;
    hooks_.stopAllSounds();
    hooks_.playJukeSong();
}

void frmJuke::listItems_Click() {
    if (loading_) return;
    if (JukeMode != 0) {
        optionMode_Click(JukeMode);
        return;
    }
    // setChecked does not emit clicked, so the handler is called by hand to store mode 1 and start
    // the clicked song.
    optionMode[1]->setChecked(true);
    optionMode_Click(1);
}

}  // namespace tk
