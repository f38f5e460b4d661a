#include "MailWidget/MailWriter/MailWriterWidgetController.h"

#include "MailWidget/MailWriter/MailWriterWidget.h"
#include "UtilityClasses/StyledMessageBox.h"

#include <QtCore/QDebug>
#include <QtCore/QPointer>

namespace {
QPointer<MailWriterWidgetController>& current()
{
    static QPointer<MailWriterWidgetController> controller;
    return controller;
}
} // namespace

MailWriterWidgetController::MailWriterWidgetController(QObject* parent)
    : QObject(parent)
{
    current() = this;
}

MailWriterWidgetController::~MailWriterWidgetController()
{
    // Windows that outlive the controller must not call back into it.
    for (MailWriterWidget* widget : qAsConst(_widgets)) {
        disconnect(widget, nullptr, this, nullptr);
    }
}

MailWriterWidgetController* MailWriterWidgetController::instance()
{
    return current();
}

void MailWriterWidgetController::add(MailWriterWidget* widget)
{
    if (!widget || _widgets.contains(widget)) {
        return;
    }
    // Direct, so that the list never holds a window whose destruction has begun.
    connect(
        widget, &QObject::destroyed, this, [this, widget]() { remove(widget); }, Qt::DirectConnection);
    _widgets.append(widget);
}

void MailWriterWidgetController::remove(MailWriterWidget* widget)
{
    if (!widget) {
        return;
    }
    if (!_widgets.removeOne(widget)) {
        qWarning() << "Remove '"
                   << "MailWriterWidget"
                   << "' failed!";
    }
}

int MailWriterWidgetController::widgetsCount() const
{
    return _widgets.size();
}

int MailWriterWidgetController::widgetsCountWithChanges() const
{
    int count = 0;
    for (MailWriterWidget* widget : _widgets) {
        if (widget->hasChanged()) {
            ++count;
        }
    }
    return count;
}

int MailWriterWidgetController::keepAllAsDrafts()
{
    // Over a copy: a closed window leaves the list when it is destroyed.
    QList<QPointer<MailWriterWidget>> widgets;
    for (MailWriterWidget* widget : qAsConst(_widgets)) {
        widgets.append(widget);
    }
    int lost = 0;
    for (const QPointer<MailWriterWidget>& widget : widgets) {
        if (widget && !widget->keepAsDraftAndClose()) {
            ++lost;
        }
    }
    return lost;
}

void MailWriterWidgetController::onAboutToQuit()
{
    const int changed = widgetsCountWithChanges();
    if (changed <= 1) {
        // None to save, or a single window that asks for itself.
        return;
    }
    const int answer = StyledMessageBox::question(qobject_cast<QWidget*>(parent()), tr("Saving changes"),
        tr("Save all %n email(s) changes and exit?", nullptr, changed), QMessageBox::Yes | QMessageBox::No,
        QMessageBox::NoButton);
    if (answer != QMessageBox::Yes && answer != QMessageBox::No) {
        return;
    }
    // Over a copy: accepting a window deletes it, which takes it out of the list.
    QList<QPointer<MailWriterWidget>> widgets;
    for (MailWriterWidget* widget : qAsConst(_widgets)) {
        widgets.append(widget);
    }
    for (const QPointer<MailWriterWidget>& widget : widgets) {
        if (!widget) {
            continue;
        }
        if (answer == QMessageBox::Yes && widget->hasChanged()) {
            widget->save();
        }
        if (widget) {
            widget->accept();
        }
    }
}
