#pragma once

// The editor program's own pictures, drawn with shapes alone: the script
// canvas's node box, connector tick, background and border, the angle
// dial's rotation picture, one picture per genre of new projects and the
// project list's folder.

#include <QImage>
#include <QString>

#include <vector>

namespace tk::layout {

struct ProgramArt {
    QString file;  // its file's name: ".bmp" for the pictures decoded at every start, else ".png"
    QImage (*draw)();
};

const std::vector<ProgramArt>& ProgramArtList();

}  // namespace tk::layout
