#pragma once

// The editor of one full contact card. Loading copies the card's values into the fields;
// save() writes them back into the same card object, and storing it is the host's business.
// A chosen photo is stored at most 1000 x 1000 pixels, as PNG.

#include "Types/Contacts/ExtendedPeer.h"

#include <QtCore/QSharedPointer>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

namespace LibUi {
class TranslatedTexts;
}

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class CardEditForm : public QWidget
{
    Q_OBJECT

public:
    enum InputValidity { Valid = 0, Invalid = 1 };
    Q_ENUM(InputValidity)

    explicit CardEditForm(QWidget* parent = nullptr);

    void setExtendedPeer(QSharedPointer<ExtendedPeer> peer);
    /// A new card with @p peer's address and name, the address as its one e-mail.
    void setPeer(QSharedPointer<Peer> peer);
    QSharedPointer<ExtendedPeer> peer() const { return m_peer; }
    InputValidity validity() const { return m_validity; }

    /// The photo as it will be stored: @p photo scaled to fit 1000 x 1000, unchanged when it
    /// fits already.
    static QPixmap fitPhoto(const QPixmap& photo);
    /// Takes @p photo as the card's new photo, as a chosen file does.
    void choosePhoto(const QPixmap& photo);

    QLineEdit* field(const QString& objectName) const;
    /// Adds an empty row and returns its value field.
    QLineEdit* addEmailRow();
    QLineEdit* addPhoneRow();
    /// Adds a row for @p address (empty: a new row) and returns its seven part fields, from
    /// the post-office box to the country.
    QList<QLineEdit*> addAddressRow(const ExtendedAddress& address = ExtendedAddress());

Q_SIGNALS:
    void validityChanged(CardEditForm::InputValidity iv);

public Q_SLOTS:
    void save();
    void clearFields();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private Q_SLOTS:
    void onAvatarSet();
    void onAvatarRemove();
    void onDisplayNameChanged(const QString& text);
    void onNameChanged();
    void onBirthdayEdited(const QString& text);

private:
    /// A line of the form with the placeholder @p source (kept in the interface language).
    QLineEdit* addLine(QVBoxLayout* layout, const char* name, const char* source);
    QLineEdit* addRow(QVBoxLayout* layout, const QStringList& kinds, int kind, const QString& value);
    void checkValidity();
    void showAvatar();
    QString generateEmail() const;

    LibUi::TranslatedTexts* m_texts = nullptr;
    QSharedPointer<ExtendedPeer> m_peer;
    QString m_fallbackAddress;
    InputValidity m_validity = Valid;
    // 0 none shown, 1 a placeholder, 2 the card has a photo (loaded or chosen).
    int m_avatarState = 0;
    QPixmap m_photo;
    bool m_displayNameTyped = false;
    QString m_previousBirthday;
    QLabel* m_avatar = nullptr;
    QPushButton* m_avatarRemove = nullptr;
    QAction* m_dateError = nullptr;
    QVBoxLayout* m_phones = nullptr;
    QVBoxLayout* m_emails = nullptr;
    QList<QPair<QComboBox*, QLineEdit*>> m_phoneRows;
    QList<QPair<QComboBox*, QLineEdit*>> m_emailRows;
    struct AddressRow
    {
        QComboBox* kind = nullptr;
        QList<QLineEdit*> parts;
        ExtendedAddress address() const;
    };
    QVBoxLayout* m_addresses = nullptr;
    QList<AddressRow> m_addressRows;
};
