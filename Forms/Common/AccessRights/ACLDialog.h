#pragma once

#include "ACL/ACLData.h"
#include "ACL/DomainType.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtWidgets/QDialog>

class AclUserWidget;
class ContactsModelCompleter;
class CustomAclMenu;
class MainButton;
class Peer;
class PrimaryButton;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
namespace LibUi {
class Checkbox;
}

/// The widgets of the access-rights dialog.
struct Ui_ACLDialog
{
    QFrame* frameHeader = nullptr;
    QLabel* lblFolderIcon = nullptr;
    QLabel* lblFilename = nullptr;
    QLabel* lblShareIcon = nullptr;
    QLabel* lblShareCount = nullptr;
    QFrame* frameInput = nullptr;
    QLabel* lblAddUserIcon = nullptr;
    QLineEdit* lePeer = nullptr;
    CustomAclMenu* defaultAcl = nullptr;
    PrimaryButton* btnAdd = nullptr;
    QScrollArea* saAcl = nullptr;
    QWidget* saContents = nullptr;
    LibUi::Checkbox* cbSubfolders = nullptr;
    QVBoxLayout* layoutRightsWidgets = nullptr;
    QFrame* frameControls = nullptr;
    PrimaryButton* btnSave = nullptr;
    MainButton* btnCancel = nullptr;

    void setupUi(QDialog* dialog);
};

/// The dialog in which the user shares one server object (a mail folder, an
/// address book, a calendar, a stored file or a storage folder): it lists the
/// grantees of the object's access-control list with their rights, adds grantees
/// by name or address, changes and removes them. The caller reads result(),
/// difference() and subfoldersChecked() after an accepted run and hands them on;
/// the dialog itself sends nothing.
///
/// A grantee of the account's own server is keyed by its bare user name, anybody
/// else by the full address.
class ACLDialog : public QDialog
{
    Q_OBJECT

public:
    ACLDialog(Kestrune::Environment::DomainType type, const QString& objectName,
        const Kestrune::Environment::ACLData& data, QWidget* parent = nullptr);
    ~ACLDialog() override;

    Kestrune::Environment::ACLData result() const { return m_result; }
    Kestrune::Environment::ACLData difference() const;
    bool subfoldersChecked() const;
    void setSubfoldersChecked(bool checked);

    /// The form, for the pages' tests and the gallery.
    const Ui_ACLDialog& form() const { return *m_ui; }
    /// The grantee rows by key, in key order.
    QList<AclUserWidget*> rows() const;

    /// The key of @p peer as the access-control list writes it.
    static QString peerNameOrPeer(const QSharedPointer<Peer>& peer);
    /// The peer of a typed name or address; a bare name gets the account's domain.
    static QSharedPointer<Peer> createPeer(const QString& text);
    /// The domain of the current account's own address, which a bare grantee name belongs to;
    /// the server's name while the account has no address with a domain. The server an account
    /// reaches need not be named as its domain (an address, another host name).
    static QString accountDomain();
    /// @p address, or a bare name completed with the account's domain.
    static QString withAccountDomain(const QString& address);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private Q_SLOTS:
    void save();
    void addUser();
    void onACLUserWidgetDelete();

private:
    void initialize(const QString& objectName);
    void addRightsWidget(const QString& key, const Kestrune::Environment::ACLRecord& record);
    void addRightsWidget(const QSharedPointer<Peer>& peer, const Kestrune::Environment::ACLRecord& record);
    static bool isPeerInDomain(const QSharedPointer<Peer>& peer);
    static QString getOnlyPeerName(const QSharedPointer<Peer>& peer);

    Ui_ACLDialog* m_ui = nullptr;
    Kestrune::Environment::DomainType m_type;
    Kestrune::Environment::ACLData m_data;
    Kestrune::Environment::ACLData m_result;
    Kestrune::Environment::ACLData m_source;
    QMap<QString, QPointer<AclUserWidget>> m_rows;
    ContactsModelCompleter* m_completer = nullptr;
};
