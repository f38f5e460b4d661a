#pragma once

#include "Types/Mail/Address.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QVector>
#include <QtWidgets/QFrame>

class LimitedFlowLayout;
class QLabelClickable;

namespace Kestrune::Mail {
class EMail;
}

/// The compact recipient block of the message view: the To, CC and BCC
/// recipients in at most lineLimit() lines, ended by "and N more..." when not
/// everything fits.
class LimitedParticipantFrame : public QFrame
{
    Q_OBJECT

public:
    explicit LimitedParticipantFrame(QWidget* parent = nullptr);
    LimitedParticipantFrame(int lineLimit, QWidget* parent = nullptr);

    void setLineLimit(int lineLimit);
    int lineLimit() const;
    bool hasSpoiler() const;

    void setParticipants(QSharedPointer<Kestrune::Mail::EMail> email);
    void addParticipants(const QVector<Kestrune::Mail::Address>& addresses);
    void clear();

    /// The "and N more..." link of the current fill; null after clear().
    QLabelClickable* spoilerLabel() const { return m_spoiler; }

Q_SIGNALS:
    void showMoreClicked();
    void addressClicked(const Kestrune::Mail::Address& address);

public Q_SLOTS:
    void onParticipantClicked();

private:
    LimitedFlowLayout* m_layout;
    QLabelClickable* m_spoiler = nullptr;
};
