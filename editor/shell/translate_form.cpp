/*
 * Walks the object tree below a window and replaces the designed texts it finds by those of the
 * loaded language. FormTranslator first notes the tool bar actions and, for Turkish, picks a font;
 * Run() sets the title, then Visit() and VisitMembers() call each other down the tree.
 * TranslateControl() builds a control's key and passes it to the helpers for caption, tip and
 * items, whose lookups go through TranslateText(). The language has to be loaded before
 * TranslateForm() runs, and the texts present at that moment serve as the designed ones.
 */
#include "editor/shell/translate_form.h"

#include "editor/project/translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace tk {

namespace {

const QString TurkishLanguage = QStringLiteral("tr");
const QString SeparatorCaption = QStringLiteral("-");

bool HoldsTurkishLetters(const QFont& font) {
    const QFontMetrics metrics(font);
    for (const char32_t letter : U"\u011E\u011F\u0130\u0131\u015E\u015F\u00C7\u00E7\u00D6\u00F6\u00DC\u00FC") {
        // The range over the literal includes its closing zero, which is no letter and must not be
        // looked for in the font.
        if (letter != 0 && !metrics.inFontUcs4(letter)) return false;
    }
    return true;
}

// The system's general font when it holds the Turkish letters, else the first
// Latin family that does, in the general font's size and style.
QFont TurkishFont() {
    const QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (HoldsTurkishLetters(general)) return general;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Latin)) {
        QFont candidate = general;
        candidate.setFamilies({family});
        if (HoldsTurkishLetters(candidate)) return candidate;
    }
    return general;
}

// The tool tip Qt gives an action that was given none: its text without
// access-key markers and "...".
QString ImplicitActionToolTip(const QAction* action) {
    QString text = action->text();
    text.remove(QStringLiteral("..."));
    // After a removal the character that moved into place i is stepped over, so a doubled marker
    // leaves one: "&Save && Close" becomes "Save & Close".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) text.remove(i, 1);
    }
    return text.trimmed();
}

// An action without a tip of its own still reports one, which Qt derives from its text. Comparing
// it with the same derivation of the current text tells the two apart, even after the caption has
// been translated.
QString OwnToolTip(const QObject* control) {
    if (const auto* action = qobject_cast<const QAction*>(control)) {
        const QString tip = action->toolTip();
        return tip == ImplicitActionToolTip(action) ? QString() : tip;
    }
    if (const auto* widget = qobject_cast<const QWidget*>(control)) return widget->toolTip();
    return {};
}

// Tool tips are shown as rich text when they look like it; a language's text
// never is.
QString PlainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    // pre-wrap keeps line breaks and runs of spaces, which rich text would otherwise fold into one
    // space.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

void SetToolTip(QObject* control, const QString& tip) {
    if (auto* action = qobject_cast<QAction*>(control))
        action->setToolTip(PlainToolTip(tip));
    else if (auto* widget = qobject_cast<QWidget*>(control))
        widget->setToolTip(PlainToolTip(tip));
}

// An empty lookup result leaves the control as it is. The setter is called before this returns, so
// it may capture the caller's locals by reference.
template <typename Set>
void TranslateText(const QString& key, const QString& designed, Set set) {
    const QString text = Translate(key, designed);
    if (!text.isEmpty()) set(text);
}

// A node with nothing stored under TreeNodeKeyRole gives an empty key and so counts as one of the
// project's own.
bool KeepsProjectName(const QString& nodeKey) {
    return nodeKey.isEmpty() || nodeKey == QLatin1String("project") || nodeKey.endsWith(QLatin1String(".qmp")) ||
           nodeKey.endsWith(QLatin1String(".qui"));
}

// Serves one pass over one window: visited_ is not cleared, so a second Run() would pass over the
// controls already seen.
class FormTranslator {
public:
    // The window's object name is read here, so it must be set beforehand: "mdiMain" gives the
    // prefix "windows.mdiMain".
    explicit FormTranslator(QWidget* window) : window_(window), prefix_(QStringLiteral("windows.") + window->objectName()) {
        if (TranslationLanguage == TurkishLanguage) {
            turkish_ = true;
            font_ = TurkishFont();
        }
        // A tool bar's actions are translated as its numbered buttons.
        for (const QToolBar* bar : window->findChildren<QToolBar*>()) {
            // Gathered before the walk, because an action can be reached through another widget
            // before its tool bar comes up; it would then be looked up under its own name.
            for (QAction* action : bar->actions()) buttons_.insert(action);
        }
    }

    void Run() {
        TranslateText(prefix_, window_->windowTitle(), [this](const QString& text) { window_->setWindowTitle(text); });
        visited_.insert(window_);
        // Visit() turns back at windows, so the walk has to start with the members.
        VisitMembers(window_);
    }

private:
    void Visit(QObject* object) {
        // An action is often met twice, in a widget's actions() and among its parent's children. A
        // second visit would offer the translated text to the lookup as the designed one.
        if (visited_.contains(object)) return;
        visited_.insert(object);
        if (auto* widget = qobject_cast<QWidget*>(object)) {
            // A QMenu is a popup window to Qt, so without the exception menus would be skipped
            // along with their actions.
            if (widget->isWindow() && !qobject_cast<QMenu*>(widget)) return;
            TranslateControl(widget);
            VisitMembers(widget);
        } else if (auto* action = qobject_cast<QAction*>(object)) {
            // A menu's own action follows the menu's title.
            if (!action->menu() && !buttons_.contains(action)) TranslateControl(action);
            VisitMembers(action);
        } else {
            VisitMembers(object);
        }
    }

    void VisitMembers(QObject* object) {
        if (auto* widget = qobject_cast<QWidget*>(object)) {
            for (QAction* action : widget->actions()) Visit(action);
        }
        for (QObject* child : object->children()) Visit(child);
    }

    void TranslateControl(QObject* control) {
        const QString name = control->objectName();
        // Qt gives internal parts names starting with "qt_". Returning here skips the control's
        // own texts and items; Visit() still goes on to its children.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) return;
        if (IsUntranslatedControl(name) || name.startsWith(QLatin1String("mnuIDE"), Qt::CaseInsensitive)) return;

        auto* widget = qobject_cast<QWidget*>(control);
        if (turkish_ && widget && !qobject_cast<QMenu*>(widget)) widget->setFont(font_);

        QString key = prefix_ + QLatin1Char('.') + name;
        const QVariant index = control->property(ControlIndexProperty);
        // A missing property gives an invalid QVariant, so member 0 still gets its "(0)" while a
        // single control gets no index.
        if (index.isValid()) key += QLatin1Char('(') + QString::number(index.toInt()) + QLatin1Char(')');

        TranslateCaption(control, key);
        const QString tip = OwnToolTip(control);
        if (!tip.isEmpty()) {
            TranslateText(key + QStringLiteral(".tip"), tip, [control](const QString& text) { SetToolTip(control, text); });
        }
        if (widget) TranslateItems(widget, key + QLatin1Char('.'));
    }

    static void TranslateCaption(QObject* control, const QString& key) {
        auto caption = [&key](const QString& designed, auto set) {
            if (!designed.isEmpty() && designed != SeparatorCaption) TranslateText(key, designed, set);
        };
        if (auto* action = qobject_cast<QAction*>(control)) {
            if (!action->isSeparator()) caption(action->text(), [action](const QString& t) { action->setText(t); });
        } else if (auto* menu = qobject_cast<QMenu*>(control)) {
            caption(menu->title(), [menu](const QString& t) { menu->setTitle(t); });
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            caption(label->text(), [label](const QString& t) {
                label->setTextFormat(Qt::PlainText);
                label->setText(t);
            });
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            caption(button->text(), [button](const QString& t) { button->setText(t); });
        } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
            caption(group->title(), [group](const QString& t) { group->setTitle(t); });
        }
    }

    // Items are keyed by position: the third entry of a combo box "cboKind" has a key ending in
    // ".cboKind.2". Inserting an entry shifts the keys of those after it.
    static void TranslateItems(QWidget* widget, const QString& itemKey) {
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i) {
                TranslateText(itemKey + QString::number(i), combo->itemText(i),
                              [combo, i](const QString& t) { combo->setItemText(i, t); });
            }
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            for (int i = 0; i < list->count(); ++i) {
                QListWidgetItem* item = list->item(i);
                TranslateText(itemKey + QString::number(i), item->text(), [item](const QString& t) { item->setText(t); });
            }
        } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            // The tab bar inside a QTabWidget is named by Qt with a "qt_" prefix and is turned
            // away in TranslateControl(), so these tabs are not handled twice.
            TranslateTabs(itemKey, tabs->count(), [tabs](int i) { return tabs->tabText(i); },
                          [tabs](int i, const QString& t) { tabs->setTabText(i, t); },
                          [tabs](int i) { return tabs->tabToolTip(i); },
                          [tabs](int i, const QString& t) { tabs->setTabToolTip(i, PlainToolTip(t)); });
        } else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
            TranslateTabs(itemKey, bar->count(), [bar](int i) { return bar->tabText(i); },
                          [bar](int i, const QString& t) { bar->setTabText(i, t); },
                          [bar](int i) { return bar->tabToolTip(i); },
                          [bar](int i, const QString& t) { bar->setTabToolTip(i, PlainToolTip(t)); });
        } else if (auto* toolbar = qobject_cast<QToolBar*>(widget)) {
            TranslateToolBar(toolbar, itemKey);
        } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
            // Nodes of all depths are visited; the key leaves out the parents, so nodes with equal
            // keys share one entry.
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                QTreeWidgetItem* node = *it;
                const QString nodeKey = node->data(0, TreeNodeKeyRole).toString();
                if (KeepsProjectName(nodeKey)) continue;
                TranslateText(itemKey + nodeKey, node->text(0), [node](const QString& t) { node->setText(0, t); });
            }
        }
    }

    // QTabWidget and QTabBar have no common interface for their tabs, so the caller passes the
    // accessors. The first tab, i = 0, has a key ending in 1.
    template <typename Text, typename SetText, typename Tip, typename SetTip>
    static void TranslateTabs(const QString& itemKey, int count, Text text, SetText setText, Tip tip, SetTip setTip) {
        for (int i = 0; i < count; ++i) {
            const QString key = itemKey + QString::number(i + 1);
            TranslateText(key, text(i), [&](const QString& t) { setText(i, t); });
            const QString designedTip = tip(i);
            if (!designedTip.isEmpty()) {
                TranslateText(key + QStringLiteral(".tip"), designedTip, [&](const QString& t) { setTip(i, t); });
            }
        }
    }

    static void TranslateToolBar(QToolBar* toolbar, const QString& itemKey) {
        const QList<QAction*> actions = toolbar->actions();
        for (qsizetype i = 0; i < actions.size(); ++i) {
            QAction* button = actions[i];
            // Skipped without renumbering: for a button, a separator and a button the keys end in
            // 1 and 3.
            if (button->isSeparator()) continue;
            const QString key = itemKey + QString::number(i + 1);
            TranslateText(key, button->text(), [button](const QString& t) { button->setText(t); });
            const QString tip = OwnToolTip(button);
            if (!tip.isEmpty()) {
                TranslateText(key + QStringLiteral(".tip"), tip, [button](const QString& t) { SetToolTip(button, t); });
            }
        }
    }

    QWidget* window_;
    QString prefix_;
    bool turkish_ = false;
    QFont font_;
    QSet<QObject*> visited_;
    QSet<QAction*> buttons_;
};

}  // namespace

// The object names and index properties of the controls must be in place by now, since the keys
// are built from them.
void TranslateForm(QWidget* window) {
    if (!window) return;
    FormTranslator(window).Run();
}

bool LoadLanguageWithNotice(const QString& language, QWidget* owner) {
    const TranslationLoad load = LoadLanguage(language);
    if (!load.failed) return true;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Translation File Error"),
                    QStringLiteral("Could not load translation file:\r\n") + load.path, QMessageBox::Ok, owner);
    // A path may hold characters that would read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return false;
}

}  // namespace tk
