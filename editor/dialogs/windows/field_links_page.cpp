#include "editor/dialogs/windows/field_links_page.h"

#include <QGroupBox>

namespace tk {

FieldLinksPage::FieldLinksPage(QWidget* parent, const bool& loading, std::function<void()> valueChanged)
    : QObject(parent), loading_(loading), valueChanged_(std::move(valueChanged)) {
    frameRetrieves = new QGroupBox(parent);
    frameCollection = new QGroupBox(QStringLiteral("Represent Collection"), parent);
    frameInterfaces = new QGroupBox(parent);
    frameTriggers = new QGroupBox(QStringLiteral("&Triggers"), parent);
}

FieldLinksPage::~FieldLinksPage() = default;

void FieldLinksPage::Fill() {}

void FieldLinksPage::ApplyRepresentation(int32_t) {}

bool FieldLinksPage::ValidateFocusedBox(QWidget*) { return false; }

}  // namespace tk
