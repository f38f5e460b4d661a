#pragma once

#include "Mail/EMail.h"
#include "Mail/EMailFlag.h"
#include "Mail/MessageTag.h"
#include "Types/Mail/Mailbox.h"

#include <LibUi/PopupMenu.h>

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVector>

#include <functional>

namespace Kestrune::Environment {
class XIMSSAgent;
}
class XIMSSConnectionInfo;
class MailManager;
class MailRule;
class MessageTagWidgetAction;

/// The pop-up menu of actions on the messages the user has selected.
///
/// The menu builds its catalogue once (Create()), and every new selection (setEmails())
/// decides which actions are shown, enabled and how "Delete" is titled. It carries the
/// actions out itself: flags, tags and spam reports, deletion, moves and copies, replies,
/// forwards and conversions, saving, source, redirect and recall. Hosts find an action by
/// its EmailAction, which every action carries in the property "EmailActionType", and
/// bind the account (updateMenuByAgentChanged()) before the first selection.
///
/// What lies outside the mail module (the settings window, the rule editor) is asked for
/// through signals, which the main window routes.
class EmailMenu : public LibUi::PopupMenu
{
    Q_OBJECT

public:
    enum EmailAction : int {
        Reply = 0,
        ReplyAll = 1,
        Forward = 2,
        ForwardInline = 3,
        Redirect = 4,
        Delete = 5,
        MarkToDelete = 6,
        UnmarkToDelete = 7,
        MoveToLocal = 9,
        MoveToServer = 10,
        CopyToLocal = 12,
        CopyToServer = 13,
        MarkSeen = 14,
        MarkUnseen = 15,
        MarkFavorite = 16,
        UnmarkFavorite = 17,
        Save = 18,
        Print = 19,
        OpenInternetMessage = 20,
        CreateMailRule = 21,
        CreateEvent = 22,
        CreateTask = 23,
        Recall = 24,
        Tags = 25,
        MarkAsSpam = 26,
        MarkAsNotSpam = 27,
        SearchBySubject = 28,
    };
    Q_ENUM(EmailAction)

    /// The settings tabs the menu opens (the main window's numbering).
    enum SettingsTab : int { MailRulesTab = 14, MessageTagsTab = 24 };

    using Emails = QVector<QSharedPointer<Kestrune::Mail::EMail>>;

    /// A new menu with the full catalogue, owned by @p parent.
    static EmailMenu* Create(QWidget* parent);
    ~EmailMenu() override;

    QAction* action(EmailAction type) const;
    void removeAction(EmailAction type);
    using LibUi::PopupMenu::removeAction;

    /// Takes a new selection (in the host's order) and applies the visibility rules.
    void setEmails(const Emails& emails);
    Emails emails() const { return _emails; }
    /// The forward action that the tool bars' Forward button runs for the selection: inline when
    /// the account forwards inline or a local mail is selected, else as an attachment.
    EmailAction forwardButtonAction() const;
    LibUi::PopupMenu* tagsMenu() const { return _tagsMenu; }
    LibUi::PopupMenu* menuEmailMove() const { return _moveMenu; }
    QList<MessageTagWidgetAction*> messageTagsQWidgetActions() const;

    /// Binds the menu to an account; connections to the previous one are dropped.
    void updateMenuByAgentChanged(Kestrune::Environment::XIMSSAgent* agent);

    // Flags and tags.
    void addFlags(Kestrune::Mail::EMailFlags flags);
    void removeFlags(Kestrune::Mail::EMailFlags flags);
    void setMessageTags(
        const QVector<Kestrune::Mail::MessageTag>& tags, QSharedPointer<Kestrune::Mail::EMail> email, bool add);

    // Moves and copies. @p folder is a server folder's full name or a local folder's
    // (beginning with the local root name).
    void moveOrCopyEmails(QList<QSharedPointer<Kestrune::Mail::EMail>> emails, const QString& folder, bool move);
    void moveOrCopyEmailWithSelectionFolder(bool local, bool move);

    /// Downloads the raw source of one server message into @p path; @p action 1 opens the
    /// file once the download has completed, 0 only keeps it.
    static void downloadEmailSource(const QString& path, QSharedPointer<XIMSSConnectionInfo> connection,
        QSharedPointer<Kestrune::Mail::EMail> email, int action);

public Q_SLOTS:
    void onEmailReply();
    void onEmailReplyAll();
    void onEmailForward();
    void onEmailForwardInline();
    void onEmailForwardTopBtn();
    void onEmailRedirect();
    void onEmailDelete();
    void onEmailMarkToDelete();
    void onEmailUnmarkToDelete();
    void onEmailMoveToLocal();
    void onEmailMoveToServer();
    void onEmailCopyToLocal();
    void onEmailCopyToServer();
    void onEmailMarkSeen();
    void onEmailUnmarkSeen();
    void onEmailMarkFavorite();
    void onEmailUnmarkFavorite();
    void onEmailSave();
    /// Printing belongs to the hosts, which connect the Print action themselves.
    void onEmailPrint() { }
    void onEmailOpenInternetMessage();
    void onCreateEvent();
    void onCreateTask();
    void onCreateMailRule();
    void onRecallEmail();
    void markAsSpam();
    void markAsNotSpam();
    void onSearchBySubject();
    void initMessageTagsActions();
    void renameRemoveActions(const QString& key);

Q_SIGNALS:
    void subjectToSearch(const QString& subject);
    /// The settings window is to open at @p tab (a SettingsTab).
    void settingsTabRequested(int tab);
    /// The rule editor is to open for @p rule, prefilled from a message.
    void mailRuleRequested(QSharedPointer<MailRule> rule);

protected:
    explicit EmailMenu(QWidget* parent);
    /// The actions' texts follow the interface language.
    void changeEvent(QEvent* event) override;

private:
    void createActions();
    /// The visibility and enabling rules of setEmails() for the top-level actions.
    void applySelectionRules(const Emails& emails);
    QAction* registryAction(QAction* action, EmailAction type);
    void disableSharedEmailActions(const Emails& emails);
    /// The first selected message; null for none, with a warning when the entry is null.
    QSharedPointer<Kestrune::Mail::EMail> firstEmail() const;
    /// The selected messages whose folder @p allows the action (a folder the manager does
    /// not know allows it); each folder's rights are read once per run of its messages.
    Emails emailsAllowedBy(
        MailManager* manager, const std::function<bool(const QSharedPointer<Kestrune::Mail::Mailbox>&)>& allows) const;
    /// Disables every top-level action that is not in @p kept.
    void keepOnly(const QList<QAction*>& kept);
    void changeFlags(Kestrune::Mail::EMailFlags flags, bool add);

    Emails _emails;
    QHash<int, QPointer<QAction>> _registry;
    Kestrune::Environment::XIMSSAgent* _agent = nullptr;
    QList<QMetaObject::Connection> _connections;
    LibUi::PopupMenu* _tagsMenu = nullptr;
    LibUi::PopupMenu* _moveMenu = nullptr;
    LibUi::PopupMenu* _copyMenu = nullptr;
    QAction* _tagsAction = nullptr;
    QAction* _moveAction = nullptr;
    QAction* _copyAction = nullptr;
    QAction* _manageTagsAction = nullptr;
    QAction* _removeAllTagsAction = nullptr;
};
