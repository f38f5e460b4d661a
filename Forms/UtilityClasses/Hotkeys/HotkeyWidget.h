#pragma once

#include <QtGui/QKeySequence>
#include <QtWidgets/QWidget>

/// One line of the hot-key help: a description and the keys as separate caps
/// (Ctrl+Shift+A shows "Ctrl", "Shift" and "A"), named as the keyboard names them in the
/// interface language (Qt's own translations: "Strg" and "Umschalt" in German).
class HotkeyWidget : public QWidget
{
public:
    HotkeyWidget(const QString& name, const QKeySequence& keys, QWidget* parent = nullptr);

    /// The caps of @p keys, left to right: each key's modifiers, then the key itself (the plus
    /// key is a cap of its own), in the platform's native, translated names.
    static QStringList keyCaps(const QKeySequence& keys);
};
