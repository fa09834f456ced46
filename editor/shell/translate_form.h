#pragma once

// Translating a window into the loaded language. Every window hands itself
// over once it is built (and again whenever it is built anew); the texts are
// looked up by keys made of the window's and the control's object names:
//
//   "windows." window                        the window's title
//   "windows." window "." control            a control's caption
//   ... ".tip"                               its tool tip
//   ... "." item                             an item, tab or toolbar button
//   ... "." item ".tip"                      a tab's or a button's tool tip
//   ... "." node key                         a tree node
//
// Controls are the named QWidgets and QActions below the window, visited
// once each in object-tree order (a widget before its children, children in
// the order they were created), each widget's own actions right after it.
// Other windows below it (dialogs) are left to translate themselves; its
// menus are part of it.
//
// Control arrays: the members of an array share one object name and carry
// their index in the dynamic property ControlIndexProperty (an int); the
// index goes into the key as "(" index ")" after the name, so member 2 of
// "mnuResourceAction" is looked up as "windows.mdiMain.mnuResourceAction(2)".
//
// What is translated, by kind: the caption of buttons, labels (always set as
// plain text), group boxes, menus (their title) and actions (separators
// never); the tool tip when it is set; combo box and list items from 0; tabs
// of a tab widget or tab bar and buttons of a tool bar from 1 (the caption is
// always looked up, the tool tip only when set; a tool bar's separators keep
// their number and are never looked up, and its actions are looked up as
// its buttons only); tree nodes by the key they hold in
// column 0 under TreeNodeKeyRole (empty, "project", and keys ending ".qmp" or
// ".qui" keep the project's own names). Controls named "mnuIDE..." are left
// alone.

#include <QString>

#include <Qt>

class QWidget;

namespace tk {

// The dynamic property holding a control array member's index.
inline constexpr char ControlIndexProperty[] = "Index";

// The control under its form's name for it, and its index when it is a
// member of a control array (-1: it is not).
template <typename Control>
Control* Named(Control* control, const char* name, int index = -1) {
    control->setObjectName(QLatin1String(name));
    if (index >= 0) control->setProperty(ControlIndexProperty, index);
    return control;
}

// The item data role of a tree node's key (a QString in column 0).
inline constexpr int TreeNodeKeyRole = Qt::UserRole + 1;

// Replaces the window's texts by those of the loaded language; controls keep
// their designed text where the language has none. With the language "tr"
// every translated control (menus and actions excepted) takes one system
// font that holds the Turkish letters.
void TranslateForm(QWidget* window);

// Loads the language's file; a file that fails to load is reported in an
// information box "Translation File Error" naming it, the entries before the
// failing line being kept. False after such a failure.
bool LoadLanguageWithNotice(const QString& language, QWidget* owner = nullptr);

}  // namespace tk
