#pragma once

#include "Calls/CallHistoryProxyModel.h"
#include "Forms/ModulePages/ModuleWidget.h"
#include "Types/Contacts/AddressPeer.h"

#include <QList>
#include <QSharedPointer>

#include <functional>

class CallHistoryModel;
class ContactsManager;
class CallsWidget;
class CurrentCallHistory;
class DialerWidget;
class QAbstractButton;
class QButtonGroup;
class QFontIconButton;
class QFrame;
class QLabel;
class QShowEvent;
class QSplitter;
class QTimer;
class QStackedWidget;
class QTableView;
class SearchWidgetBase;

namespace Kestrune::Mail {
class Mailbox;
}
namespace LibUi {
class ToolbarButton;
}

/// The call history page: the current account's calls as a sortable table with filters
/// (all, missed, outgoing, incoming), a search, call buttons for the selected entry, a dial
/// pad and a context menu that makes a contact of an entry. Its unread count is the number
/// of unseen missed calls, the sidebar's badge. The current account's history and its count
/// come from a CurrentCallHistory, which the main window keeps from the start.
class HistoryWidget : public ModuleWidget
{
    Q_OBJECT

public:
    /// Given no @p history, the page makes its own.
    explicit HistoryWidget(QWidget* parent = nullptr, CurrentCallHistory* history = nullptr);
    ~HistoryWidget() override;

    /// Where the page's calls start: the main window gives its calls window, made when the first
    /// call starts.
    void setCallsWidget(std::function<CallsWidget*()> calls);
    int unreadCount() const override { return m_missed; }
    QSharedPointer<AddressPeer> selectedPeer() const;

    QTableView* table() const { return m_table; }
    CallHistoryProxyModel* proxyModel() { return &m_proxy; }
    CallHistoryModel* historyModel() const;
    QFontIconButton* filterButton(int mode) const;
    LibUi::ToolbarButton* audioCallButton() const { return m_btnAudio; }
    LibUi::ToolbarButton* videoCallButton() const { return m_btnVideo; }
    LibUi::ToolbarButton* dialButton() const { return m_btnDial; }
    LibUi::ToolbarButton* collapseButton() const { return m_btnCollapse; }
    SearchWidgetBase* searchWidget() const { return m_search; }
    QStackedWidget* stack() const { return m_stack; }
    QLabel* notFoundLabel() const { return m_notFound; }
    QSplitter* splitter() const { return m_splitter; }
    DialerWidget* dialer() const { return m_dialer; }
    /// The card that "Add contact" opens: a copy of @p picked's address-book card, or, when it
    /// has none and @p createAsked agrees, a new card with @p picked's address as its Work
    /// e-mail; in @p book, with @p callAddress added as a Work e-mail or, when it is no mail
    /// address, a Work phone. Null when the user declined.
    static QSharedPointer<AddressPeer> contactForAddition(ContactsManager* contacts,
        const QSharedPointer<Kestrune::Mail::Mailbox>& book, const QSharedPointer<Peer>& picked,
        const QString& callAddress, const std::function<bool()>& createAsked);
    /// The actions the context menu offers now (texts and enabled states), for inspection.
    QList<QPair<QString, bool>> contextActions() const;

public Q_SLOTS:
    /// Shows the history's model (the current account's).
    void onAgentChanged();
    void onFilterBtnToggled(QAbstractButton* button, bool checked);
    void onSearchTextChanged(const QString& text);
    void onAudioCallClicked();
    void onVideoCallClicked();
    void onStartAudioCall(const QSharedPointer<Peer>& peer);
    void onStartVideoCall(const QSharedPointer<Peer>& peer);
    void onDialerClicked();
    void onTableViewSelectionChanged();
    void onHistoryContextMenu(const QPoint& position);
    void onCreateContact();
    /// "Add contact": a picker of the account's contacts, whose pick gets the call's address.
    void onAddContact();
    /// Adds the selected call's number or address to the first of @p peers (a new card when
    /// it is no address-book contact, after asking) and opens the card editor on it.
    void onPeersSelected(const QList<QSharedPointer<Peer>>& peers);
    void onCollapseView(bool checked);
    void onViewSplitterMoved(int position, int index);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    /// The search field at least as wide as its placeholder, in the field's current font and style.
    void fitSearchToPlaceholder();
    /// The name column narrower than its 380 pixels where the table is too narrow to show the
    /// time whole beside it; left alone once the user has dragged a column.
    void fitColumnsToWidth();
    void loadSettings();
    void setMissed(int count);
    bool hasCallsModule() const;
    /// The current account's default address book; null (the account told) when there is none.
    QSharedPointer<Kestrune::Mail::Mailbox> defaultAddressBook() const;
    /// The card editor on @p contact; an accepted card is stored and saved in the default book.
    void editAndSave(const QSharedPointer<AddressPeer>& contact);

    CurrentCallHistory* m_history = nullptr;
    CallHistoryProxyModel m_proxy;
    DialerWidget* m_dialer = nullptr;
    std::function<CallsWidget*()> m_calls;
    QList<QObject*> m_persisted;
    int m_missed = 0;
    /// Reports the rows on screen to the model (a missed call shown counts as seen).
    QTimer* m_shownTimer = nullptr;
    bool m_fittingColumns = false;
    bool m_columnsDragged = false;

    QFrame* m_toolbar = nullptr;
    LibUi::ToolbarButton* m_btnCollapse = nullptr;
    SearchWidgetBase* m_search = nullptr;
    LibUi::ToolbarButton* m_btnAudio = nullptr;
    LibUi::ToolbarButton* m_btnVideo = nullptr;
    LibUi::ToolbarButton* m_btnDial = nullptr;
    LibUi::ToolbarButton* m_btnUndock = nullptr;
    QSplitter* m_splitter = nullptr;
    QFrame* m_filters = nullptr;
    QButtonGroup* m_group = nullptr;
    QFontIconButton* m_btnAll = nullptr;
    QFontIconButton* m_btnMissed = nullptr;
    QFontIconButton* m_btnOutcoming = nullptr;
    QFontIconButton* m_btnIncoming = nullptr;
    QStackedWidget* m_stack = nullptr;
    QTableView* m_table = nullptr;
    QLabel* m_notFound = nullptr;
};
