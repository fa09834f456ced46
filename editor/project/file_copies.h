#pragma once

// Whole-file reads and copies of the editor's core: the template upgrade and
// the windows copy project files through them.

#include "engine/base/types.h"

#include <QString>

namespace tk {

// The whole file; an empty file gives no bytes. A missing file raises error
// 53, any other failure to read it error 75.
Bytes ReadFileBytes(const QString& path);

// Copies the source to the target when nothing is at the target yet, through
// a temporary file renamed into place; a failure is ignored and leaves no
// partial target.
void CopyFileIfMissing(const QString& source, const QString& target);

}  // namespace tk
