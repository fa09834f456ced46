#pragma once

// "Music Player": chooses how the editor plays the project's music while the
// designer works (stopped, the playlist in order or shuffled, one song
// repeatedly) and from which song. It sets JukeMode and JukeSong and starts
// the background music; the music outlives the window.

#include <QDialog>

#include <array>
#include <functional>

class QListWidget;
class QRadioButton;

namespace tk {

struct MusicPlayerHooks {
    // The map editor plays its speakers: a new choice changes nothing that
    // plays.
    std::function<bool()> speakersPlaying;
    // Default: the engine's StopAllSounds and the editor's PlayJukeSong.
    std::function<void()> stopAllSounds;
    std::function<void()> playJukeSong;
};

class frmJuke : public QDialog {
    Q_OBJECT

public:
    explicit frmJuke(MusicPlayerHooks hooks, QWidget* owner = nullptr);

    // "Stop", "Play Playlist in Order", "Play Shuffled Playlist", "Play Song
    // Repeatedly": the values of JukeMode.
    std::array<QRadioButton*, 4> optionMode;
    // The playlist: one line per music sound, its index as the line's data.
    QListWidget* listItems;

private:
    void Load();
    void optionMode_Click(int index);
    void listItems_Click();

    MusicPlayerHooks hooks_;
    bool loading_ = false;
};

}  // namespace tk
