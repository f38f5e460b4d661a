#include "MailWidget/MailWriter/MailWriterWidget.h"

#include "MailWidget/MailWriter/MailWriterWidgetController.h"

#include <QtCore/QDebug>

namespace {
QList<QPointer<MailWriterWidget>>& created()
{
    static QList<QPointer<MailWriterWidget>> widgets;
    return widgets;
}

void replaceUnlessEmpty(QStringList& field, const QStringList& addresses)
{
    if (addresses.isEmpty()) {
        qWarning().noquote() << "Input argument 'addresses' is empty!";
        return;
    }
    field = addresses;
}
} // namespace

MailWriterWidget::MailWriterWidget(QWidget* parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

MailWriterWidget* MailWriterWidget::createMailWriterWidget(QWidget* parent)
{
    auto* widget = new MailWriterWidget(parent);
    created().append(widget);
    if (MailWriterWidgetController* controller = MailWriterWidgetController::instance()) {
        controller->add(widget);
    }
    return widget;
}

QList<MailWriterWidget*> MailWriterWidget::openWidgets()
{
    QList<MailWriterWidget*> widgets;
    for (const QPointer<MailWriterWidget>& widget : qAsConst(created())) {
        if (widget) {
            widgets.append(widget);
        }
    }
    return widgets;
}

void MailWriterWidget::appendTo(const QStringList& addresses)
{
    replaceUnlessEmpty(m_to, addresses);
}

void MailWriterWidget::appendCc(const QStringList& addresses)
{
    replaceUnlessEmpty(m_cc, addresses);
}

void MailWriterWidget::appendBcc(const QStringList& addresses)
{
    replaceUnlessEmpty(m_bcc, addresses);
}
