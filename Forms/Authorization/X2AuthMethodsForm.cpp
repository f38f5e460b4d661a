/*
 * Shows the second-factor methods of an offer as radio buttons with their addresses and reads the
 * user's choice back. init() clears the old rows and adds one for each offered method it knows;
 * each button carries its X2AuthItem as a property, and m_addressWidgets finds the address widget
 * by the item's type. selectedItem() and selectedAddressIndex() work from the checked button, so
 * there is no separate selection state to keep in step.
 */
#include "Forms/Authorization/X2AuthMethodsForm.h"

#include <QtGui/QIcon>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {

void emptyLayout(QLayout* layout)
{
    // takeAt() hands the item over to the caller, and deleting a layout item does not delete its
    // widget, so both are deleted here. An item without a widget gives null, which delete accepts.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

QString X2AuthMethodsForm::methodLabel(const QString& kind)
{
    // The server names the methods by kind; the user reads what each one does.
    if (kind == QLatin1String("push")) {
        return tr("Notification on my device");
    }
    if (kind == QLatin1String("sms")) {
        return tr("Text message");
    }
    if (kind == QLatin1String("email")) {
        return tr("E-mail");
    }
    if (kind == QLatin1String("bio")) {
        return tr("Biometric check");
    }
    if (kind == QLatin1String("call")) {
        return tr("Phone call");
    }
    if (kind == QLatin1String("totp")) {
        return tr("Authenticator app");
    }
    // A kind without a text of its own is shown by the server's name.
    return kind;
}

X2AuthMethodsForm::X2AuthMethodsForm(QWidget* parent)
    : QWidget(parent)
{
    // This order is the order of the rows on screen, whatever order the offer has. A new method
    // needs an entry here and a text in methodLabel().
    for (const char* kind : { "push", "sms", "email", "bio", "call", "totp" }) {
        m_methods.append({ QString::fromLatin1(kind), methodLabel(QString::fromLatin1(kind)) });
    }
    setObjectName(QStringLiteral("X2AuthMethodsForm"));
    resize(400, 71);
    setWindowTitle(tr("Maerlune"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    auto* horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_rbLayout = new QVBoxLayout();
    m_rbLayout->setObjectName(QStringLiteral("rbLayout"));
    m_rbLayout->setSpacing(12);
    m_cbOrLblLayout = new QVBoxLayout();
    m_cbOrLblLayout->setObjectName(QStringLiteral("cbOrLblLayout"));
    m_cbOrLblLayout->setSpacing(12);
    horizontalLayout->addLayout(m_rbLayout);
    horizontalLayout->addLayout(m_cbOrLblLayout);
}

void X2AuthMethodsForm::init(const XIMSS::X2Auth& x2auth)
{
    // The group goes before its buttons, so removing the old rows sends no buttonToggled() for a
    // choice that no longer exists.
    delete m_buttonGroup;
    m_buttonGroup = nullptr;
    emptyLayout(m_cbOrLblLayout);
    emptyLayout(m_rbLayout);
    // The widgets were just deleted with their layout, so the map's pointers must not outlive this
    // point.
    m_addressWidgets.clear();
    m_buttonGroup = new QButtonGroup(this);
    // Connected before the rows are added, so the automatic check of the first button is reported
    // as well.
    connect(m_buttonGroup, &QButtonGroup::idToggled, this, &X2AuthMethodsForm::buttonToggled);
    const QMap<QString, XIMSS::X2AuthItem> offered = x2auth.all();
    // Walking the known methods, not the offer, fixes the order and leaves out unknown kinds: an
    // offer of "totp", "sms" and "fax" gives the rows "sms" and "totp".
    for (const auto& method : qAsConst(m_methods)) {
        if (offered.contains(method.first)) {
            addAuthMethod(offered.value(method.first), method.second);
        }
    }
}

void X2AuthMethodsForm::addAuthMethod(const XIMSS::X2AuthItem& item, const QString& label)
{
    const QStringList addresses = item.addresses();
    QWidget* addressWidget = nullptr;
    if (addresses.size() > 1) {
        auto* box = new QComboBox(this);
        box->addItems(addresses);
        box->setCurrentIndex(0);
        addressWidget = box;
    } else {
        // Addresses come from the server: shown as they are, never as markup.
        auto* text = new QLabel(this);
        text->setTextFormat(Qt::PlainText);
        // A method without an address still gets an empty label, which keeps the two columns at
        // the same number of rows.
        text->setText(addresses.isEmpty() ? QString() : addresses.first());
        addressWidget = text;
    }
    addressWidget->setMinimumHeight(20);
    m_cbOrLblLayout->addWidget(addressWidget);

    auto* button = new QRadioButton(this);
    button->setObjectName(QStringLiteral("styledRadioButton"));
    // The whole item travels with its button, so selectedItem() needs no index into the offer.
    button->setProperty("X2AuthItem", QVariant::fromValue(item));
    button->setText(label);
    button->setMinimumHeight(20);
    m_rbLayout->addWidget(button);
    m_buttonGroup->addButton(button);
    // The first row added becomes the default; the group then keeps one button checked at a time.
    if (m_buttonGroup->buttons().size() == 1) {
        button->setChecked(true);
    }
    m_addressWidgets.insert(item.type(), addressWidget);
}

QAbstractButton* X2AuthMethodsForm::checkedRadioButton() const
{
    for (QRadioButton* button : findChildren<QRadioButton*>()) {
        if (button->isChecked()) {
            return button;
        }
    }
    // No button is checked while no known method has been offered.
    return nullptr;
}

XIMSS::X2AuthItem X2AuthMethodsForm::selectedItem() const
{
    QAbstractButton* button = checkedRadioButton();
    return button ? button->property("X2AuthItem").value<XIMSS::X2AuthItem>() : XIMSS::X2AuthItem();
}

int X2AuthMethodsForm::selectedAddressIndex() const
{
    const XIMSS::X2AuthItem item = selectedItem();
    if (item.isNull()) {
        // Nothing is selected, so there is no address to point at.
        return -1;
    }
    QString text;
    QWidget* widget = m_addressWidgets.value(item.type());
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        text = label->text();
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
        text = box->currentText();
    }
    // The shown text is turned back into its position in the item's address list; for a method
    // without an address the text searched for is empty.
    return item.indexBy(text);
}
