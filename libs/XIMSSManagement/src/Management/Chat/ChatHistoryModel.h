#pragma once

// The list model of one dialog's notes for the chat view: oldest at row 0, newest last. It
// counts the notes and fetches them from the HistoryHotes table in small windows as the view
// asks for rows, and follows the dialog as notes are added or change state.

#include "Chat/Dialog.h"
#include "Database/ErrorInfo.h"

#include <QAbstractListModel>
#include <QMap>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QVariantMap>
#include <QVector>
#include <memory>

class HistoryNotesDbProvider;

/// Used on the GUI thread only.
class ChatHistoryModel : public QAbstractListModel
{
    Q_OBJECT
    /// The row above which the feed draws its unread line: rowCount() - unreadMessages(), or
    /// -1 while nothing is unread (or more is counted unread than the model holds). It follows
    /// the rows and the dialog's count as each changes, in whichever order they come: a note
    /// may come before its count rises, an own note after the count went to zero, a read
    /// marking with no row at all.
    Q_PROPERTY(int unreadRow READ unreadRow NOTIFY unreadRowChanged)

public:
    /// ShownTextRole ("shownText") is the part of the text a row lays out
    /// (Chat::Helpers::shownPart), CutRole ("cut") whether it leaves anything out; the whole
    /// text stays in TextRole for the actions that need it (copy, reply, the whole-text view).
    /// DayRole ("day"), TimeLabelRole ("timeLabel", "H:mm") and DateLabelRole ("dateLabel",
    /// "dd.MM.yyyy") tell the note's time in the user's zone, read from the note as it is: a
    /// row that made a script date of "datetime" converted it through the system's zone, asking
    /// the system's time zone files each time.
    enum Roles {
        TextRole = Qt::UserRole + 1,
        DateTimeRole,
        FromMeRole,
        SenderRole,
        ObjectStateRole,
        ShownTextRole,
        CutRole,
        DayRole,
        TimeLabelRole,
        DateLabelRole
    };

    explicit ChatHistoryModel(QObject* parent = nullptr);
    ~ChatHistoryModel() override;

    void updateDbProvider(const QSqlDatabase& database);
    void select();
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    QSharedPointer<Kestrune::Messenger::Dialog> dialog() const { return _dialog; }

    Q_INVOKABLE QVariantMap get(int row) const;
    /// What a row starts, as RowStart flags: a day (row 0, or the row before it is of another
    /// day) and a run of one sender's notes (row 0, or the row before it has another sender).
    /// One call a row of the view, with nothing copied into script but the flags.
    enum RowStart { StartsDay = 1, StartsRun = 2 };
    Q_ENUM(RowStart)
    Q_INVOKABLE int rowStarts(int row) const;
    Q_INVOKABLE unsigned int unreadMessages() const;
    int unreadRow() const { return _unreadRow; }
    Q_INVOKABLE void setUnreadMessages(unsigned int count);
    Q_INVOKABLE void copyToClipboard(int row) const;
    Q_INVOKABLE void setDialog(QSharedPointer<Kestrune::Messenger::Dialog> dialog);

Q_SIGNALS:
    void unreadMessagesCountChanged(QSharedPointer<Kestrune::Messenger::Dialog> dialog, unsigned int count);
    void unreadRowChanged();
    void beforeResetData();
    void resetData();
    void dbError(const DBErrorInfo& error);

public Q_SLOTS:
    void addNotes(QSharedPointer<Kestrune::Messenger::Dialog> dialog,
        QVector<QSharedPointer<Kestrune::Messenger::DialogHistoryNote>> notes);
    void updateNote(QSharedPointer<Kestrune::Messenger::DialogHistoryNote> note);
    /// @p dialog changed (its unread count among what may have): the unread row is read again
    /// when it is the model's dialog.
    void dialogUpdated(QSharedPointer<Kestrune::Messenger::Dialog> dialog);

private:
    QSharedPointer<Kestrune::Messenger::DialogHistoryNote> m_fetchNote(int row) const;
    /// Reads the window of rows [@p first, @p first + @p length) and stores what it read.
    /// A fetched neighbour of the window is the key of the read (an index seek, the same
    /// cost at any row); without one the read counts from the nearer end of the history.
    bool fetchWindow(int first, int length) const;
    void storeFetched(int first, const QVector<QSharedPointer<Kestrune::Messenger::DialogHistoryNote>>& notes) const;
    void followUnreadRow();

    QSharedPointer<Kestrune::Messenger::Dialog> _dialog;
    std::unique_ptr<HistoryNotesDbProvider> _provider;
    mutable QVector<QSharedPointer<Kestrune::Messenger::DialogHistoryNote>> _rows;
    mutable QMap<int, int> _rowByIid;
    int _unreadRow = -1;
};
