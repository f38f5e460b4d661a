#pragma once

// Stand-in of the reader window until the view group provides it: one message in a
// window of its own, deleted when closed.

#include <QtCore/QSharedPointer>
#include <QtWidgets/QWidget>

class MailViewForm;

namespace Kestrune::Mail {
class EMail;
}
namespace Kestrune::Environment {
class XIMSSAgent;
}

class MailReaderWidget : public QWidget
{
    Q_OBJECT

public:
    MailReaderWidget(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent = nullptr);

    void setEmail(QSharedPointer<Kestrune::Mail::EMail> email);
    QSharedPointer<Kestrune::Mail::EMail> email() const;
    void setReadOnly() { m_readOnly = true; }
    bool isReadOnly() const { return m_readOnly; }

private:
    MailViewForm* m_view = nullptr;
    bool m_readOnly = false;
};
