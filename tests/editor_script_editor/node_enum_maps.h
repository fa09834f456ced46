/*
 * Turns maps built in memory into files in the engine's own format, and makes the variables to put
 * in them.
 */
#pragma once

// The map files of the enumerated rows' tests, written by our map writer.

#include "engine/formats/map_file.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tk::test {

inline ObjectVariable MapVariable(const char* name) {
    ObjectVariable variable;
    variable.Symbol = InternSymbol(QString::fromLatin1(name));
    return variable;
}

inline void WriteMapFile(const QString& path, GameMap map) {
    // Lasts to the end of the function, so preparing and building both run under it. The map comes
    // by value, so preparing it leaves the caller's copy alone.
    const EditorFormScope editorForm(false);
    PrepareMapForSave(map);
    const Bytes bytes = BuildMapFile(map);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())), qint64(bytes.size()));
}

}  // namespace tk::test
