#include "MailViewForm/MailViewForm.h"

#include "Mail/EMail.h"
#include "Mail/MailManager.h"
#include "StandIns/WebView.h"

#include <QtWebKitWidgets/QWebFrame>
#include <QtWebKitWidgets/QWebPage>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

MailViewForm::MailViewForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MailViewForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(6);
    m_subject = new QLabel(this);
    m_subject->setObjectName(QStringLiteral("lblSubject"));
    m_subject->setTextFormat(Qt::PlainText);
    m_subject->setWordWrap(true);
    QFont font = m_subject->font();
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    m_subject->setFont(font);
    m_from = new QLabel(this);
    m_from->setObjectName(QStringLiteral("lblFrom"));
    m_from->setTextFormat(Qt::PlainText);
    m_body = new WebView(this);
    m_body->setObjectName(QStringLiteral("webView"));
    layout->addWidget(m_subject);
    layout->addWidget(m_from);
    layout->addWidget(m_body, 1);
    m_asReadTimer.setSingleShot(true);
    m_asReadTimer.setInterval(3000);
}

MailViewForm::~MailViewForm() = default;

void MailViewForm::setAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    m_agent = agent;
}

void MailViewForm::presentEmail(QSharedPointer<Kestrune::Mail::EMail> email)
{
    m_asReadTimer.stop();
    m_email = email;
    if (!email) {
        clearEmailContext();
        return;
    }
    m_subject->setText(email->getSubject());
    m_from->setText(email->getFrom().realNameOrPeer());
    // Mail is data: the text goes in escaped, never as markup.
    const QColor text = palette().color(QPalette::WindowText);
    const QColor background = palette().color(QPalette::Window);
    m_body->setHtml(QStringLiteral("<html><body style=\"white-space: pre-wrap; font-family: sans-serif; "
                                   "color: %2; background: %3\">%1</body></html>")
                        .arg(email->getPlainText().toHtmlEscaped(), text.name(), background.name()));
    if (email->getDetails().isEmpty() && m_detailsAskedFor != email->getIID()) {
        m_detailsAskedFor = email->getIID();
        if (MailManager* manager = MailManager::of(m_agent))
            manager->fetchDetailsFor(email);
    }
}

void MailViewForm::clearEmailContext()
{
    m_asReadTimer.stop();
    m_email.reset();
    m_detailsAskedFor = -1;
    m_subject->clear();
    m_from->clear();
    m_body->setHtml(QString());
}

void MailViewForm::startAsReadTimer()
{
    m_asReadTimer.start();
}

QString MailViewForm::mainFrameHtml() const
{
    return m_body->page() && m_body->page()->mainFrame() ? m_body->page()->mainFrame()->toHtml() : QString();
}

void MailViewForm::updateFromAvatar()
{
}
