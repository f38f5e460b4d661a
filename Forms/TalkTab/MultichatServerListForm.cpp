/*
 * Fills a tree with the conference servers and rooms of the agent current at construction, and
 * lets the current row decide which of two input rows stands above it. A room row brings up the
 * join row with the user's name; a server row brings up the server row with that server's name.
 * The slots look up the managers again through the current agent, so the form stores no pointer to
 * them. Adding and removing work on the text of the server field, joining on the tree's current
 * index. Joining closes the pop-up, and closing deletes it, so a holder of a plain pointer must
 * not use it afterwards.
 */
#include "Forms/TalkTab/MultichatServerListForm.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/DialogsManager.h"
#include "Chat/Multichat.h"
#include "Chat/MultichatItemModel.h"
#include "Chat/MultichatsManager.h"
#include "Forms/TalkTab/FeedText.h"
#include "Forms/TalkTab/TalkWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"

#include "Utils/Gui/ThemeManager.h"

#include <LibUi/ContextMenuWrappers.h>

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOption>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Asked for at the moment of use, so an action reaches the agent that is current then. Null
// without an agent, which callers must test.
DialogsManager* currentDialogs()
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    return agent ? agent->getPlugin<DialogsManager>() : nullptr;
}

// A missing agent or plugin passes through as null, so callers need to test just this one result.
MultichatsManager* currentRooms()
{
    DialogsManager* dialogs = currentDialogs();
    return dialogs ? dialogs->multichatManager() : nullptr;
}

// Hands the new layout back through the reference. The frame belongs to the parent and the layout
// to the frame, so nothing here needs deleting by hand. Zero margins let stacked rows line up at
// the same edges.
QFrame* row(QWidget* parent, const char* name, QHBoxLayout*& layout)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    layout = new QHBoxLayout(frame);
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 0, 0);
    return frame;
}

} // namespace

MultichatServerListForm::MultichatServerListForm(QWidget* parent)
    : QWidget(parent)
{
    // Must be set before the style sheet is built below, which takes its "#name" selector from
    // objectName().
    setObjectName(QStringLiteral("MultichatServerListForm"));
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(4);
    QHBoxLayout* layout = nullptr;
    // The one layout variable serves both rows in turn: the join row's widgets must be added
    // before the next call of row() points it at the server row.
    m_connection = row(this, "frameMultichatConnection", layout);
    auto* connectAs = new QFontIconLabel(LibFontAwesome::Glyph(0xF2F6), m_connection);
    connectAs->setObjectName(QStringLiteral("labelConnectAs"));
    connectAs->setFixedSize(24, 24);
    m_nickname = new QLineEdit(m_connection);
    m_nickname->setMinimumHeight(25);
    m_nickname->setPlaceholderText(tr("User display name"));
    m_join = new AppButton(m_connection);
    m_join->setObjectName(QStringLiteral("btnMultichatJoin"));
    m_join->setMinimumHeight(25);
    m_join->setText(tr("Join"));
    layout->addWidget(connectAs);
    layout->addWidget(m_nickname, 1);
    layout->addWidget(m_join);
    m_serverFrame = row(this, "frameMultichatServer", layout);
    auto* newServer = new QFontIconLabel(LibFontAwesome::Glyph(0xF233), m_serverFrame);
    newServer->setObjectName(QStringLiteral("labelNewServer"));
    newServer->setFixedSize(24, 24);
    m_server = new QLineEdit(m_serverFrame);
    m_server->setMinimumHeight(25);
    m_server->setPlaceholderText(tr("Server name"));
    m_create = new AppButton(m_serverFrame);
    m_create->setObjectName(QStringLiteral("btnMultichatCreate"));
    m_create->setMinimumHeight(25);
    m_create->setText(tr("New"));
    m_delete = new AppButton(m_serverFrame);
    m_delete->setObjectName(QStringLiteral("btnMultichatDelete"));
    m_delete->setMinimumHeight(25);
    m_delete->setText(tr("Remove"));
    layout->addWidget(newServer);
    layout->addWidget(m_server, 1);
    layout->addWidget(m_create);
    layout->addWidget(m_delete);
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("treeViewMultichats"));
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setHeaderHidden(true);
    column->addWidget(m_connection);
    column->addWidget(m_serverFrame);
    column->addWidget(m_tree, 1);

    // A Qt::Popup window closes by itself on a click outside it, and with WA_DeleteOnClose that
    // also destroys the form.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    // Both fields carry the same object name, so one style rule can match both, but a search by
    // name cannot tell them apart.
    m_nickname->setObjectName(QStringLiteral("lineEditUnderlined"));
    m_server->setObjectName(QStringLiteral("lineEditUnderlined"));
    LibUi::WrapAsPopupMenu(*m_nickname);
    LibUi::WrapAsPopupMenu(*m_server);
    connect(m_delete, &QAbstractButton::clicked, this, &MultichatServerListForm::onMultichatDelete);
    connect(m_create, &QAbstractButton::clicked, this, &MultichatServerListForm::onMultichatCreate);
    connect(m_join, &QAbstractButton::clicked, this, &MultichatServerListForm::onMultichatJoin);
    // The server row comes first because no tree row is current yet and a server can be typed in
    // without selecting anything.
    m_connection->hide();
    m_serverFrame->show();
    m_tree->viewport()->setAttribute(Qt::WA_Hover);
    // setModel() gives the tree a new selection model, so the connection has to come after it.
    // Without a manager the tree stays without a model and the form still opens.
    if (MultichatsManager* rooms = currentRooms()) {
        m_tree->setModel(rooms->multichatModel());
        if (m_tree->selectionModel()) {
            connect(m_tree->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                &MultichatServerListForm::onCurrentRowChanged);
        }
    }
    // The slot takes no index and reads the tree's current one, which the press has already set.
    // On a server row it finds no room address and does nothing.
    connect(m_tree, &QTreeView::doubleClicked, this, &MultichatServerListForm::onMultichatJoin);
    resize(360, 300);
    // The pop-up's own surface in the theme's colours (it is drawn on a translucent window).
    // The selected server or room is marked across its row: the client's style paints no
    // selection under a tree's items, and the selected text colour alone was white on the
    // light panel.
    ThemeManager* themes = ThemeManager::instance();
    // The six values go into one arg() call, which replaces all markers in one pass, so a "%" in a
    // value could not be taken for a later marker. The colours are read once, here.
    setStyleSheet(
        QStringLiteral("QWidget#%1 { background-color: %2; border: 1px solid %3; }\n"
                       "QTreeView, QListView { background-color: %2; color: %4; border: none; }\n"
                       "QTreeView::item:selected { background-color: %5; color: %6; }")
            .arg(objectName(), themes->colorString(ColorName::BgMedium, false),
                themes->colorString(ColorName::FgLine, false), themes->colorString(ColorName::TxtMain, false),
                themes->colorString(ColorName::Accent, false), themes->colorString(ColorName::FgSelected, false)));
}

// Dropping the current index reaches onCurrentRowChanged() with an invalid index, which returns at
// once, so the cleared fields are not filled again.
void MultichatServerListForm::showEvent(QShowEvent* event)
{
    m_nickname->clear();
    m_server->clear();
    m_tree->setCurrentIndex(QModelIndex());
    QWidget::showEvent(event);
}

// A QWidget subclass does not draw its style sheet background by itself. Without this primitive
// the surface and border would be missing and the translucent window would show what lies behind
// it.
void MultichatServerListForm::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Gives an empty string whenever the index does not lead to a room, which the join slot takes as
// "nothing to do".
QString MultichatServerListForm::roomAddress(const QModelIndex& index) const
{
    // A room row is a child of its server's row, in the order of the server's rooms.
    MultichatsManager* rooms = currentRooms();
    // A row without a valid parent is a server, not a room.
    if (!rooms || !index.isValid() || !index.parent().isValid()) {
        return QString();
    }
    // The server is found by the text its row displays, so server rows must go on showing the name
    // that getServerByName() knows.
    Kestrune::Messenger::MultichatServer* server
        = rooms->multichatModel()->getServerByName(index.parent().data().toString());
    // The row number comes from the model and the list from the server, so the bound is checked
    // before at(): row 2 with two rooms gives an empty address.
    if (!server || index.row() >= server->chats().size()) {
        return QString();
    }
    const auto room = server->chats().at(index.row());
    return room ? room->getPeerName() : QString();
}

// Switches between the two input rows, hiding one before showing the other.
void MultichatServerListForm::onCurrentRowChanged(const QModelIndex& current, const QModelIndex&)
{
    if (!current.isValid()) {
        return;
    }
    if (current.parent().isValid()) {
        m_serverFrame->hide();
        m_connection->show();
        Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
        auto* contacts = agent ? agent->getPlugin<ContactsManager>() : nullptr;
        const auto profile = contacts ? contacts->getProfile() : nullptr;
        QString name = profile ? profile->getDisplayName() : QString();
        // A profile without a display name is shown by its peer address; without a profile the
        // field is left empty.
        if (name.isEmpty() && profile) {
            name = profile->getPeer();
        }
        m_nickname->setText(name);
    } else {
        m_connection->hide();
        m_serverFrame->show();
        // The remove button reads this field and not the selection, so this line is what makes it
        // act on the selected server.
        m_server->setText(current.data().toString());
    }
}

void MultichatServerListForm::onMultichatJoin()
{
    // A row showing "lobby" for the address lobby@host starts the chat under the name "lobby"; a
    // row showing the address itself passes an empty name.
    const QString room = roomAddress(m_tree->currentIndex());
    DialogsManager* dialogs = currentDialogs();
    if (room.isEmpty() || !dialogs) {
        return;
    }
    // The dialog takes the room's own name (the part of its address before "@" when it has
    // none): given the user's name, as the join row holds it, the room was listed and headed
    // with the user's own name. The core joins with the account's client id either way.
    dialogs->startMultiChat(
        room, m_tree->currentIndex().data().toString() == room ? QString() : m_tree->currentIndex().data().toString());
    // The chat is started first, so that the page is asked for a dialog that has been requested.
    // The guarded pointer is null once the page is gone, and the join then still goes through.
    if (m_page) {
        m_page->ActivateDialog(room);
    }
    close();
}

// The text is rich text, so callers must escape whatever the user typed before passing it in. An
// unset error function leads to the message box.
void MultichatServerListForm::showError(const QString& title, const QString& text)
{
    if (m_error) {
        m_error(this, title, text);
    } else {
        StyledMessageBox::critical(this, title, text);
    }
}

void MultichatServerListForm::onMultichatCreate()
{
    // Blanks around the name are dropped, so a field holding nothing else counts as empty.
    const QString name = m_server->text().trimmed();
    MultichatsManager* rooms = currentRooms();
    if (name.isEmpty() || !rooms) {
        return;
    }
    // A known name is refused before add(), and the field keeps its text for correction.
    if (rooms->server(name)) {
        // The typed name is text, never markup.
        showError(tr("Error"),
            tr("Server <span style=\"font-family: monospace\">%1</span> already exists.").arg(FeedText::escape(name)));
        return;
    }
    // What add() returns goes straight to refresh(), which looks up the new server's rooms.
    rooms->refresh(rooms->add(name));
    m_server->clear();
}

void MultichatServerListForm::onMultichatDelete()
{
    const QString name = m_server->text().trimmed();
    MultichatsManager* rooms = currentRooms();
    if (name.isEmpty() || !rooms) {
        return;
    }
    // Removal uses the name stored in the found server, not the typed text. The server pointer is
    // not touched after removeServer().
    if (Kestrune::Messenger::MultichatServer* server = rooms->server(name)) {
        rooms->removeServer(server->name());
        m_server->clear();
        return;
    }
    showError(tr("Connection Error"),
        tr("Failed to connect to the server <span style=\"font-family: monospace\">%1</span>.")
            .arg(FeedText::escape(name)));
}
