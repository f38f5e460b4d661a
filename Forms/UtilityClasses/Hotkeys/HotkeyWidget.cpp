#include "Forms/UtilityClasses/Hotkeys/HotkeyWidget.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpacerItem>

HotkeyWidget::HotkeyWidget(const QString& name, const QKeySequence& keys, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HotkeyWidget"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* nameLabel = new QLabel(name, this);
    nameLabel->setObjectName(QStringLiteral("hotkeyName"));
    nameLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(nameLabel);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    const QStringList parts = keys.toString(QKeySequence::PortableText).split(QLatin1Char('+'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        auto* cap = new QLabel(part, this);
        cap->setObjectName(QStringLiteral("hotkeyIcon"));
        cap->setTextFormat(Qt::PlainText);
        cap->setMinimumSize(28, 24);
        cap->setAlignment(Qt::AlignCenter);
        layout->addWidget(cap);
    }
}
