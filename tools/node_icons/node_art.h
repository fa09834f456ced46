#pragma once

// The node icons drawn for the script catalogue's icon keys: a badge whose
// shape tells the kind of node (a circle for an object or library itself, a
// rounded square for its members, a diamond for the conditions, an octagon
// for the gates, a ring for the loops, a speech bubble for the messages),
// its colour the object or library it belongs to, and one or two letters
// of the node's name. Magenta where transparent.

#include <QImage>
#include <QString>
#include <QStringList>

#include <map>

namespace tk::nodeicons {

// Every "icon" attribute of the catalogue's text, once each, sorted; empty
// with the error set when the text is not well-formed.
QStringList CatalogueIconKeys(const QByteArray& catalogue, QString* error);

// Icons for the keys, "." (blank) and "Collection" among them always; the
// letters of one family's icons differ where the name allows it.
std::map<QString, QImage> DrawNodeIcons(const QStringList& keys, const QString& fontFamily);

}  // namespace tk::nodeicons
