#include "MailReaderWidget.h"

#include "Mail/EMail.h"
#include "MailViewForm/MailViewForm.h"

#include <QtWidgets/QVBoxLayout>

MailReaderWidget::MailReaderWidget(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MailReaderWidget"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new MailViewForm(this);
    m_view->setAgent(agent);
    layout->addWidget(m_view);
    resize(800, 600);
}

void MailReaderWidget::setEmail(QSharedPointer<Kestrune::Mail::EMail> email)
{
    m_view->presentEmail(email);
    setWindowTitle(email ? email->getSubject() : QString());
}

QSharedPointer<Kestrune::Mail::EMail> MailReaderWidget::email() const
{
    return m_view->email();
}
