#pragma once

// Helpers of the script catalogue's tests: the fixtures beside them, a
// translation that answers a few keys, and texts printed as texts.

#include "editor/script/object_model_loader.h"

#include <QMap>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tk::test {

inline QString CatalogueFixtures() { return QStringLiteral(TK_EDITOR_SCRIPT_FIXTURES); }

// The language file of the tests: these keys only, every other key answers
// the text as written.
inline const QMap<QString, QString>& TestTranslations() {
    static const QMap<QString, QString> texts{
        {"objects.SYSTEM.Actor(*).alias", "Stage Actor"},
        {"objects.SYSTEM.Char(*).Jump.Height", "Jump height"},
        {"objects.SYSTEM.Char(*).Jump.Wait for it.BOOL.a", "Wait here"},
        {"objects.SYSTEM.Char(*).Jump.Wait for it.BOOL.b", "Go on"},
        // Only one of the two labels: the type stays as written.
        {"objects.SYSTEM.Char(*).Jump.Loud.BOOR.a", "Shout"},
        {"objects.SYSTEM.Screen.Title.malias", "Change Title"},
    };
    return texts;
}

inline QString TranslateForTests(const QString& key, const QString& written) {
    return TestTranslations().value(key, written);
}

}  // namespace tk::test
