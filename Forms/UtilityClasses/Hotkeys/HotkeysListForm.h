#pragma once

#include <QtCore/QMap>
#include <QtCore/QVector>
#include <QtGui/QKeySequence>
#include <QtWidgets/QWidget>

/// A titled column of hot-key lines (no title label when the title is empty).
class HotkeysListForm : public QWidget
{
public:
    /// One line per entry, in the map's key order.
    HotkeysListForm(const QString& title, const QMap<QString, QKeySequence>& hotkeys, QWidget* parent = nullptr);
    /// One line per action or button (its text and shortcut); any other object
    /// gives an empty line and an assertion report.
    HotkeysListForm(const QString& title, const QVector<QObject*>& objects, QWidget* parent = nullptr);
    ~HotkeysListForm() override;

private:
    void addTitle(const QString& title);
};
