#pragma once

#include "Agent/XIMSSAgent.h"
#include "Types/Mail/Address.h"

#include <QtCore/QMap>
#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>
#include <memory>

class AddressButtonBase;
class ContactsModelCompleter;
class FlowLayout;
class QHBoxLayout;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
namespace Kestrune::Environment {
class XIMSSAgent;
}
namespace LibUi {
class PopupMenu;
}

/// The form of PeerListSelectorWidget.
class Ui_PeerListSelectorWidget
{
public:
    void setupUi(QWidget* widget);

    QVBoxLayout* vboxLayout = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QHBoxLayout* lineEditLayout = nullptr;
    QLineEdit* lineEdit = nullptr;
};

/// The address field: typed, pasted or dropped addresses become chips above a one-line
/// input. A chip's look tells a domain contact, a trusted address, an address outside the
/// user's domain and text that is no address apart; contact groups become their members.
class PeerListSelectorWidget : public QWidget
{
    Q_OBJECT

public:
    enum Trust { TrustAddress = 0, TrustDomain = 1 };

    explicit PeerListSelectorWidget(QWidget* parent = nullptr);
    ~PeerListSelectorWidget() override;

    /// The account whose contacts the field completes from and looks addresses up in.
    void setAgent(Kestrune::Environment::XIMSSAgent* agent);
    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }
    void setLineEditObjectName(const QString& name);
    void setMaxVisibleLines(int lines) { m_maxVisibleLines = lines; }
    void addWidget(QWidget* widget);

    bool hasAddresses() const { return !m_chips.isEmpty(); }
    QVector<Kestrune::Mail::Address> getAddresses() const;
    void setAddress(const Kestrune::Mail::Address& address);
    void setAddress(const QString& text);
    void setAddresses(const QVector<Kestrune::Mail::Address>& addresses);
    void setAddresses(const QStringList& texts);
    void addAddress(const Kestrune::Mail::Address& address);
    void addAddresses(const QList<Kestrune::Mail::Address>& addresses);
    void clear();

    /// The chips in the order they are shown.
    QList<AddressButtonBase*> chips() const;
    /// The entries that are neither a mail address nor a contact of the domain (the red
    /// chips), in the order they are shown: nothing can be delivered to them.
    QVector<Kestrune::Mail::Address> invalidAddresses() const;
    /// Turns text still typed in the input into chips, as leaving the field does.
    void commitTypedText();
    const Ui_PeerListSelectorWidget& form() const { return *ui; }
    ContactsModelCompleter* completer() const { return m_completer; }
    FlowLayout* flowLayout() const { return m_flowLayout; }
    /// The chip menu for @p address (owned by this widget; the caller deletes it).
    LibUi::PopupMenu* createMenu(const Kestrune::Mail::Address& address);
    /// Starts a chat with the pressed chip's address, from the field's account.
    void onChatActionClicked();
    void trustAddressOrDomain(Trust kind);
    bool isFinishedChars(const QString& text) const;

Q_SIGNALS:
    void addressRemoved(Kestrune::Mail::Address address);
    void addressAdded(Kestrune::Mail::Address address);
    void outsideDomainAddressAdded(Kestrune::Mail::Address address);
    void focusIn();
    void focusOut();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private Q_SLOTS:
    void onCompleterActivated();
    void onEditingFinished();
    void onTextChanged(const QString& text);
    void onParticipantPressed();
    void onParticipantRightClicked();
    void onDeleteActionClicked();
    void onCopyActionClicked();
    void onCopyNameEmailActionClicked();
    AddressButtonBase* addAddressPrivate(const Kestrune::Mail::Address& address);
    AddressButtonBase* addAddressPrivate(const QString& address, const QString& realName);
    QList<AddressButtonBase*> addTextAddressPrivate(const QString& text);
    QList<AddressButtonBase*> addAddressesPrivate(const QStringList& addresses);
    void removeAddress(const Kestrune::Mail::Address& address);
    void resizeScrollAreaAndScrollToBottom();

private:
    AddressButtonBase* createChip(const QString& peer, const QString& realName);
    void connectChip(AddressButtonBase* chip);
    void removeButton(QToolButton* chip);
    void deleteAllButtons();
    void clearFlowLayout();
    void uncheckAll();
    void startDrag();
    /// Removes @p chip and gives the input the focus, as the keys Delete and Backspace do on a
    /// chip that has the focus.
    void removeFocusedChip(QToolButton* chip);

    std::unique_ptr<Ui_PeerListSelectorWidget> ui;
    FlowLayout* m_flowLayout = nullptr;
    QMap<QToolButton*, Kestrune::Mail::Address> m_chips;
    QPointer<QWidget> m_pressedChip;
    QPoint m_pressPosition;
    QPixmap m_dragPixmap;
    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    ContactsModelCompleter* m_completer = nullptr;
    int m_maxVisibleLines = 2;
};

// The address travels in this widget's signals; the mail data model does not declare it yet.
Q_DECLARE_METATYPE(Kestrune::Mail::Address)
