#pragma once

#include <QtCore/QMetaObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QVector>
#include <QtWidgets/QDialog>

class EmailMenu;
class MailViewForm;
class Peer;
class QShortcut;
class Ui_MailReaderWidget;

namespace Kestrune::Mail {
class EMail;
class Mailbox;
} // namespace Kestrune::Mail
namespace Kestrune::Environment {
class XIMSSAgent;
}

/// A top-level window that shows one message outside the mail page: a toolbar of
/// message actions (Move, Reply, Reply All, Forward, More, Convert to Event, Print,
/// Delete) over a message view. It owns its own message view and e-mail menu.
///
/// Openers construct it for an account, call setEmail() once, call setReadOnly()
/// when the message must not change (a message read from a file), and show it. The
/// window deletes itself when closed, and it closes when the message is removed or
/// its account is. Its geometry is kept under the settings group "MailReaderWidget".
class MailReaderWidget : public QDialog
{
    Q_OBJECT

public:
    /// @p agent is not owned; it must outlive the window (the window closes when
    /// the account is removed).
    explicit MailReaderWidget(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent = nullptr);
    ~MailReaderWidget() override;

    /// Shows @p email; call once, before the window is shown.
    void setEmail(QSharedPointer<Kestrune::Mail::EMail> email);
    QSharedPointer<Kestrune::Mail::EMail> email() const { return _email; }
    /// Disables Move, Delete and Forward and every menu action that would change the
    /// message or send it on; kept across later menu refreshes. Needs an e-mail.
    void setReadOnly();
    bool isReadOnly() const { return _readOnly; }
    /// In a shared folder, Move and Delete follow the folder's delete right; own
    /// folders leave them as they are.
    void checkSharedRights(QSharedPointer<Kestrune::Mail::Mailbox> folder);
    void initButtonIcons();

    Kestrune::Environment::XIMSSAgent* agent() const { return _agent; }
    EmailMenu* emailMenu() const { return _emailMenu; }
    MailViewForm* emailView() const;
    const Ui_MailReaderWidget* form() const { return ui; }

public Q_SLOTS:
    void onEmailRemoved(QSharedPointer<Kestrune::Mail::EMail> email);
    void onEmailUpdated(QSharedPointer<Kestrune::Mail::EMail> email);
    void onUpdateFromAvatar(QSharedPointer<Peer> peer);
    void onEmailPrint();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void bindButtons();
    void applyReadOnly();

    Ui_MailReaderWidget* ui = nullptr;
    Kestrune::Environment::XIMSSAgent* _agent = nullptr;
    QSharedPointer<Kestrune::Mail::EMail> _email;
    QShortcut* _closeShortcut = nullptr;
    EmailMenu* _emailMenu = nullptr;
    QVector<QMetaObject::Connection> _mailConnections;
    bool _readOnly = false;
};
