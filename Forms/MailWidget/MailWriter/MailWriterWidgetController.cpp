#include "Forms/MailWidget/MailWriter/MailWriterWidgetController.h"

#include "Forms/MailWidget/MailWriter/MailWriterWidget.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"

#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <utility>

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

bool MailWriterWidgetController::changedWindowUploads() const
{
    for (MailWriterWidget* widget : _widgets) {
        AttachmentsContainerWidget* container = widget->attachmentsContainer();
        // Whatever else the window holds (a file on its way may be its only content); a
        // window already kept and closed is no longer waited for.
        if (container && container->isUploading() && !widget->isHidden()) {
            return true;
        }
    }
    return false;
}

void MailWriterWidgetController::keepAllAsDraftsOnceUploaded(int patienceMs, std::function<void(int lost)> done)
{
    _uploadWaitDone.append(std::move(done));
    if (_uploadWait) {
        // Asked again (a second signal, say): nobody wants to wait any longer.
        endUploadWait();
        return;
    }
    if (!changedWindowUploads()) {
        endUploadWait();
        return;
    }
    qInfo() << "Waiting for the composers' uploads before keeping them as drafts.";
    QObject* wait = new QObject(this);
    _uploadWait = wait;
    QTimer::singleShot(patienceMs, wait, [this, wait]() {
        if (_uploadWait == wait) {
            qWarning() << "The composers' uploads did not end in time; the drafts are kept without them.";
            endUploadWait();
        }
    });
    const auto check = [this, wait]() {
        if (_uploadWait == wait && !changedWindowUploads()) {
            endUploadWait();
        }
    };
    for (MailWriterWidget* widget : qAsConst(_widgets)) {
        if (AttachmentsContainerWidget* container = widget->attachmentsContainer()) {
            // Queued: an upload's end counts once the slot that reported it has recorded the file.
            connect(container, &AttachmentsContainerWidget::attachmentsChanged, wait, check, Qt::QueuedConnection);
        }
        connect(widget, &QObject::destroyed, wait, check, Qt::QueuedConnection);
    }
}

void MailWriterWidgetController::endUploadWait()
{
    if (QObject* wait = std::exchange(_uploadWait, nullptr)) {
        // Later: this may run in one of its own slots. Calls queued for it until then find it
        // no longer current.
        wait->deleteLater();
    }
    const int lost = keepAllAsDrafts();
    const auto waiting = std::exchange(_uploadWaitDone, {});
    for (const auto& done : waiting) {
        if (done) {
            done(lost);
        }
    }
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
