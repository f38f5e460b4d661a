#pragma once

#include <QtGui/QKeySequence>
#include <QtWidgets/QWidget>

/// One line of the hot-key help: a description and the keys as separate caps
/// (Ctrl+Shift+A shows "Ctrl", "Shift" and "A").
class HotkeyWidget : public QWidget
{
public:
    HotkeyWidget(const QString& name, const QKeySequence& keys, QWidget* parent = nullptr);
};
