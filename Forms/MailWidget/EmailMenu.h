#pragma once

// Stand-in of the e-mail action menu until the actions group provides it: the catalogue
// of actions with their numbers, texts and shortcuts, the selection and the two
// submenus the mail page reaches. The actions only enable and disable themselves here.

#include <LibUi/PopupMenu.h>

#include <QtCore/QSharedPointer>
#include <QtCore/QVector>

namespace Kestrune::Mail {
class EMail;
}
namespace Kestrune::Environment {
class XIMSSAgent;
}

class EmailMenu : public LibUi::PopupMenu
{
    Q_OBJECT

public:
    enum class EmailAction : int {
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

    using Emails = QVector<QSharedPointer<Kestrune::Mail::EMail>>;

    static EmailMenu* Create(QWidget* parent);

    QAction* action(EmailAction type) const;
    void removeAction(EmailAction type);
    void setEmails(const Emails& emails);
    Emails emails() const { return m_emails; }
    LibUi::PopupMenu* tagsMenu() const { return m_tagsMenu; }
    LibUi::PopupMenu* menuEmailMove() const { return m_moveMenu; }
    void updateMenuByAgentChanged(Kestrune::Environment::XIMSSAgent* agent);
    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }

    /// Moves (@p move) or copies the messages to the folder @p target.
    void moveOrCopyEmails(const Emails& emails, const QString& target, bool move);

    // What the stand-in was asked to do, for the page's tests.
    struct MoveOrCopy
    {
        Emails emails;
        QString target;
        bool move = false;
    };
    QVector<MoveOrCopy> moveOrCopyCalls() const { return m_moveOrCopyCalls; }
    int forwardTopButtonCalls() const { return m_forwardTopButtonCalls; }

public Q_SLOTS:
    void onEmailForwardTopBtn();
    void onSearchBySubject();

Q_SIGNALS:
    void subjectToSearch(const QString& subject);

private:
    explicit EmailMenu(QWidget* parent);
    void createActions();
    QAction* registryAction(QAction* action, EmailAction type);

    Emails m_emails;
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    LibUi::PopupMenu* m_tagsMenu = nullptr;
    LibUi::PopupMenu* m_moveMenu = nullptr;
    LibUi::PopupMenu* m_copyMenu = nullptr;
    QVector<MoveOrCopy> m_moveOrCopyCalls;
    int m_forwardTopButtonCalls = 0;
};
