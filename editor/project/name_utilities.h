#pragma once

// Turning what the designer types or imports into identifiers, file names
// and display names.

#include <QString>

namespace tk {

class colObjectModel;

// Makes the text a script identifier in place, keeping its length: letters
// "A"-"Z", "a"-"z", "_", the characters from U+00C0 to U+00FD, and digits
// after the first place stay; every other character becomes "_". A "_" is
// appended when "SYSTEM." followed by the result names a node of the model
// (letter case ignored), so that no user name equals a built-in object.
void MakeIdentifier(QString& text, const colObjectModel* model);
// The same against the editor's loaded object model (none: no model test).
void MakeIdentifier(QString& text);

// The text without the characters a file name cannot hold: \ / : * ? " < > |.
QString CleanFileName(const QString& text);

// A readable name for an imported file: the name up to its first ".", its
// words split where a lower-case letter is followed by a capital or a digit
// and at every run of other characters (one blank each), each word's first
// lower-case letter capitalised; only ASCII letters and digits are kept.
QString FileNameToDisplayName(const QString& fileName);

}  // namespace tk
