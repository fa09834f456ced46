#pragma once

// The address of the start page: the maker's online workspace page, told the
// editor's version and language in its query.

#include <QString>

namespace tk {

// The workspace address followed by "?version=" version "&setlang=" language
// code ("en" for "English" and for no language loaded), the values percent-encoded. Empty when the
// workspace address is empty or not a web address (the editor is offline).
QString StartPageAddress(const QString& workspace, const QString& version, const QString& language);

// The same for the workspace setting and this editor's version.
QString StartPageAddress(const QString& language);

}  // namespace tk
