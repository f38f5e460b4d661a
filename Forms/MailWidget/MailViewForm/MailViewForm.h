#pragma once

// Stand-in of the message view until the view group provides it: the reader pane of the
// mail page shows the presented message's header and plain text in the web view, asks
// the server once for the details of a message that has none, and keeps the
// mark-as-read timer.

#include <QtCore/QSharedPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

class WebView;
class QLabel;

namespace Kestrune::Mail {
class EMail;
}
namespace Kestrune::Environment {
class XIMSSAgent;
}

class MailViewForm : public QWidget
{
    Q_OBJECT

public:
    explicit MailViewForm(QWidget* parent = nullptr);
    ~MailViewForm() override;

    void setAgent(Kestrune::Environment::XIMSSAgent* agent);
    void presentEmail(QSharedPointer<Kestrune::Mail::EMail> email);
    void clearEmailContext();
    QSharedPointer<Kestrune::Mail::EMail> email() const { return m_email; }
    void startAsReadTimer();
    bool isAsReadTimerActive() const { return m_asReadTimer.isActive(); }
    QString mainFrameHtml() const;
    void updateFromAvatar();

private:
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    QSharedPointer<Kestrune::Mail::EMail> m_email;
    int m_detailsAskedFor = -1;
    QLabel* m_subject = nullptr;
    QLabel* m_from = nullptr;
    WebView* m_body = nullptr;
    QTimer m_asReadTimer;
};
