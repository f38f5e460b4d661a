/*
 * Declares the expanded recipient block and the holder of its labels and frames. The frame is
 * filled with setParticipants() and reports clicks by signals, leaving it to the receiver to hide
 * it or act on an address.
 */
#pragma once

#include "Types/Mail/Address.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QVector>
#include <QtWidgets/QFrame>

class FlowLayout;
class QFrame;
class QGridLayout;
class QLabel;
class QLabelClickable;
class QLayout;

namespace Kestrune::Mail {
class EMail;
}

// The pointers have no initial values and may be used only after setupUi(). The widgets belong to
// the form given there, not to this object.
class Ui_FullParticipantFrame
{
public:
    QGridLayout* gridLayout;
    QLabel* lblTo;
    QFrame* frameToList;
    QLabel* lblCc;
    QFrame* frameCcList;
    QLabel* lblBcc;
    QFrame* frameBccList;

    void setupUi(QFrame* form);
    void retranslateUi(QFrame* form);
};

/// The expanded recipient block of the message view: labelled To, CC and BCC
/// rows with every recipient, followed by a "Hide" link.
class FullParticipantFrame : public QFrame
{
    Q_OBJECT

public:
    explicit FullParticipantFrame(QWidget* parent = nullptr);
    ~FullParticipantFrame() override;

    void setParticipants(QSharedPointer<Kestrune::Mail::EMail> email);
    void addParticipants(const QVector<Kestrune::Mail::Address>& addresses, QLayout* layout);
    void clear();

    // Null before the first fill, after clear() and after a fill without a mail.
    QLabelClickable* hideLabel() const { return m_hide; }
    const Ui_FullParticipantFrame* form() const { return ui; }

Q_SIGNALS:
    void hideClicked();
    void addressClicked(const Kestrune::Mail::Address& address);

public Q_SLOTS:
    void onParticipantClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void setHeadingColours();

    // Owned by the frame and deleted in its destructor.
    Ui_FullParticipantFrame* ui;
    FlowLayout* m_toLayout;
    FlowLayout* m_ccLayout;
    FlowLayout* m_bccLayout;
    QLabelClickable* m_hide = nullptr;
};
