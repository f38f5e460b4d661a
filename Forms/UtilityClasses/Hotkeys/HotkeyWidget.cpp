/*
 * Lays out one help row: the name on the left, an expanding gap, then one label per key cap on the
 * right. The caps come from keyCaps, so an empty key sequence leaves the name alone.
 */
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
    for (const QString& part : keyCaps(keys)) {
        auto* cap = new QLabel(part, this);
        cap->setObjectName(QStringLiteral("hotkeyIcon"));
        cap->setTextFormat(Qt::PlainText);
        cap->setMinimumSize(28, 24);
        cap->setAlignment(Qt::AlignCenter);
        layout->addWidget(cap);
    }
}

QStringList HotkeyWidget::keyCaps(const QKeySequence& keys)
{
    QStringList caps;
    // A sequence can hold several key presses, and their caps are appended one after another with
    // nothing between them.
    for (int i = 0; i < keys.count(); ++i) {
        const int combined = keys[i];
        const QString key = QKeySequence(combined & ~int(Qt::KeyboardModifierMask)).toString(QKeySequence::NativeText);
        // The modifiers are named before the key, each followed by "+" (the plus key too can
        // follow them, so the key is taken off first).
        QString modifiers = QKeySequence(combined).toString(QKeySequence::NativeText);
        // For Ctrl and the plus key the text is "Ctrl++" and the key "+": chopping leaves "Ctrl+",
        // the split gives "Ctrl", and "+" is appended as its own cap.
        if (modifiers.endsWith(key))
            modifiers.chop(key.size());
        caps += modifiers.split(QLatin1Char('+'), Qt::SkipEmptyParts);
        if (!key.isEmpty())
            caps.append(key);
    }
    return caps;
}
