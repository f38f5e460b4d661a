/*
 * Member rows live only as widgets until a save turns them back into peers. setGroup() clears the
 * form and builds one row per member, the user adds or removes rows, and trySave() collects them
 * through rows(). The layout m_contacts holds their visual order while m_rows finds the frame
 * behind a remove button, so code that adds or removes a row has to keep both in step. Each change
 * of the title also redraws the picture and emits groupNameChanged().
 */
#include "Forms/ContactsWidget/GroupEditForm.h"

#include "Forms/ContactsWidget/ContactAvatar.h"
#include "Forms/ContactsWidget/GroupContactForm.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/StringUtils.h"

#include <LibUi/TranslatedTexts.h>
#include <QtCore/QDebug>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

GroupEditForm::GroupEditForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("groupEdit"));
    auto* top = new QHBoxLayout(this);
    top->setSpacing(16);
    top->setContentsMargins(16, 16, 16, 16);
    auto* avatarColumn = new QVBoxLayout;
    m_avatar = new QLabel(this);
    m_avatar->setObjectName(QStringLiteral("lblAvatar"));
    m_avatar->setFixedSize(112, 112);
    avatarColumn->addWidget(m_avatar);
    avatarColumn->addStretch();
    top->addLayout(avatarColumn);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* contents = new QWidget(scroll);
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* column = new QVBoxLayout(contents);
    column->setSpacing(16);
    column->setContentsMargins(0, 0, 8, 0);
    m_title = new QLineEdit(contents);
    m_title->setObjectName(QStringLiteral("lineEditTitle"));
    auto* texts = new LibUi::TranslatedTexts(this, "GroupEditForm");
    texts->set(m_title, "placeholderText", QT_TR_NOOP("Title"));
    m_description = new QLineEdit(contents);
    m_description->setObjectName(QStringLiteral("lineEditDescription"));
    texts->set(m_description, "placeholderText", QT_TR_NOOP("Description"));
    auto* info = new QVBoxLayout;
    info->setSpacing(4);
    info->addWidget(m_title);
    info->addWidget(m_description);
    column->addLayout(info);
    m_contacts = new QVBoxLayout;
    m_contacts->setSpacing(8);
    auto* add = new QToolButton(contents);
    add->setObjectName(QStringLiteral("btnUserAdd"));
    texts->set(add, "text", QT_TR_NOOP("Add user"));
    // This button is the last item of m_contacts and has to stay last, because addGroupContact()
    // finds its insert position by counting back from the end.
    m_contacts->addWidget(add, 0, Qt::AlignLeft);
    column->addLayout(m_contacts);
    column->addStretch();
    scroll->setWidget(contents);
    top->addWidget(scroll, 1);
    // A new row stays in sight.
    connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, scroll,
        [scroll](int, int max) { scroll->verticalScrollBar()->setValue(max); });
    connect(add, &QToolButton::clicked, this, &GroupEditForm::addGroupContact);
    // Fires for setText() and clear() too, not just for typing, so loading a group can also emit
    // groupNameChanged(). The title stands in for the address here.
    connect(m_title, &QLineEdit::textChanged, this, [this](const QString& text) {
        showAvatar(text, text);
        Q_EMIT groupNameChanged(text.trimmed());
    });
    // The empty title has sent no textChanged yet, so the first picture is drawn by hand.
    showAvatar(QString(), QString());
}

void GroupEditForm::showAvatar(const QString& address, const QString& name)
{
    m_avatar->setPixmap(
        ContactAvatar::placeholder(address, name.isEmpty() ? QStringLiteral("#") : name, m_avatar->size()));
}

QString GroupEditForm::groupName() const
{
    return m_title->text().trimmed();
}

void GroupEditForm::clear()
{
    // Deleting a frame also deletes its remove button and inputs and takes it out of the layout.
    // The map keys dangle until the clear() below, so nothing may look at them in between.
    for (auto row = m_rows.cbegin(); row != m_rows.cend(); ++row)
        delete row.value();
    m_rows.clear();
    m_title->clear();
    m_description->clear();
}

void GroupEditForm::setGroup(QSharedPointer<AddressGroupPeer> group)
{
    // Runs before the null check, so a null group leaves an empty form instead of the previous
    // group's rows.
    clear();
    m_group = std::move(group);
    if (!m_group)
        return;
    m_title->setText(m_group->getDisplayName());
    m_description->setText(m_group->note());
    // Has to come after the title is set: the textChanged handler has just drawn a picture from
    // the title alone, and this one uses the group's real address.
    showAvatar(m_group->getPeer(), m_group->getDisplayName());
    for (const QSharedPointer<Peer>& member : m_group->members()) {
        if (!member)
            continue;
        GroupContactForm* row = addGroupContact();
        row->setUser(member->getDisplayName());
        row->setEmail(member->getPeer());
    }
}

GroupContactForm* GroupEditForm::addGroupContact()
{
    // The parent is the widget inside the scroll area, which owns the frame; m_rows only refers to
    // it.
    auto* frame = new QFrame(m_contacts->parentWidget());
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* remove = new QToolButton(frame);
    remove->setObjectName(QStringLiteral("btnRowRemove"));
    remove->setText(QStringLiteral("\u2212"));
    remove->setToolTip(tr("Remove"));
    auto* inputs = new GroupContactForm(frame);
    layout->addWidget(remove);
    layout->addWidget(inputs, 1);
    m_rows.insert(remove, frame);
    // Inserts just above "Add user". With two rows the count is 3, so the new frame goes in at
    // index 2 and the button moves to 3.
    m_contacts->insertWidget(m_contacts->count() - 1, frame);
    connect(remove, &QToolButton::clicked, this, &GroupEditForm::removeContact);
    return inputs;
}

void GroupEditForm::removeContact()
{
    // Works only as a slot of a row's remove button. In a direct call sender() is null, take()
    // finds no frame and the method returns.
    auto* button = qobject_cast<QToolButton*>(sender());
    QFrame* frame = m_rows.take(button);
    if (!frame)
        return;
    // Leaving the layout at once keeps the row out of rows() before it is destroyed. The deletion
    // itself is deferred because the clicked button is a child of this frame and is still
    // delivering its signal.
    m_contacts->removeWidget(frame);
    frame->hide();
    frame->deleteLater();
}

QList<GroupContactForm*> GroupEditForm::rows() const
{
    // The layout is walked instead of m_rows, whose order follows pointer values. "Add user" drops
    // out because it has no GroupContactForm child.
    QList<GroupContactForm*> forms;
    // Rows in the order they stand in the editor.
    for (int i = 0; i < m_contacts->count(); ++i)
        if (QWidget* frame = m_contacts->itemAt(i)->widget())
            if (auto* form = frame->findChild<GroupContactForm*>())
                forms << form;
    return forms;
}

bool GroupEditForm::trySave()
{
    const QString name = groupName();
    if (!m_group)
        return false;
    // Both refusals come before the first write to the record, so a failed save leaves it as it
    // was.
    if (!StringUtils::isValidContactsGroupName(name)) {
        qWarning().noquote() << QStringLiteral("Current group name '%1' is not valid!").arg(name);
        return false;
    }
    QString user;
    if (auto* agent = AgentManager::instance()->getCurrentAgent())
        if (auto info = agent->getConnectionInfo())
            user = info->getUserName();
    m_group->setDisplayName(name);
    // The name "Team" gives "Team.", four random digits, "@" and the server part of the account's
    // user name. All three values are substituted in one pass, so a "%2" inside the name would not
    // be expanded.
    m_group->setPeer(QStringLiteral("%1.%2@%3")
                         .arg(name, StringUtils::generateRandomDigitString(4), StringUtils::parseServerFromPeer(user)));
    m_group->setNote(m_description->text());
    QList<QSharedPointer<Peer>> members;
    // A row without an address is skipped even if it has a name. Members are built as new Peer
    // objects, and the ones the group held before are not edited.
    for (GroupContactForm* row : rows())
        if (!row->email().isEmpty()) {
            auto member = QSharedPointer<Peer>::create(row->email());
            member->setDisplayName(row->user());
            members << member;
        }
    m_group->setMembers(members);
    return true;
}

void GroupEditForm::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A QWidget subclass does not paint a style sheet background by itself; this call lets the
    // style draw it.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
