#pragma once

// A data folder of the test's own inside HOME, which is XDG_DATA_HOME while
// it lives: the game's user folder of one test never holds another's files.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tk::testing {

class OwnDataHome {
public:
    OwnDataHome() : old_(qgetenv("XDG_DATA_HOME")) {
        if (dir_.isValid()) qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path()));
    }
    ~OwnDataHome() { qputenv("XDG_DATA_HOME", old_); }
    OwnDataHome(const OwnDataHome&) = delete;
    OwnDataHome& operator=(const OwnDataHome&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_{QDir::homePath() + QStringLiteral("/data-XXXXXX")};
    QByteArray old_;
};

}  // namespace tk::testing
