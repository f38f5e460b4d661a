/*
 * Fills one model of five rows and eight columns with sample mails and shows it in three views:
 * list rows, compact rows and a table. The constructor first sets up a current account, then
 * builds the rows, then the cards, since the views read the shared model. Each item of a real mail
 * carries the mail itself under two roles, so a delegate can reach it from any column. The tag and
 * search cards stand apart from the model and only put their widgets into a chosen state.
 */
#include "GalleryMailListPage.h"

#include "GalleryPage.h"

#include "Forms/MailWidget/MailLabelWidget.h"
#include "Forms/MailWidget/MailsCompactItemDelegate.h"
#include "Forms/MailWidget/MailsListItemDelegate.h"
#include "Forms/MailWidget/MailsTableItemDateDelegate.h"
#include "Forms/MailWidget/MailsTableItemFlagsDelegate.h"
#include "Forms/MailWidget/MailsTableItemSubjectDelegate.h"
#include "Forms/MailWidget/MessageTagLabel.h"
#include "Forms/MailWidget/MessageTagsFilterWidget.h"
#include "Forms/UtilityClasses/ContextMenuFilteringEmailByDates.h"
#include "Forms/UtilityClasses/SearchWidgets.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Mail/EMail.h"
#include "Mail/MIME.h"
#include "Mail/MailManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <LibUi/ColorPalette.h>
#include <QtCore/QTemporaryDir>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Mail::Address;
using Kestrune::Mail::AddressCollection;
using Kestrune::Mail::EMail;

namespace {

/// The current account "me@example.com" with its mail manager, so that rows find the tags.
void makeGalleryAccount()
{
    // Static, so the folder stays until the program ends and is then removed with its contents. It
    // is declared before the flag below because that initialiser already needs its path.
    static QTemporaryDir folder;
    // Set up once, however many pages are created. A failure is remembered too: later calls don't
    // try again, and the page is still built without the account.
    static bool made = [] {
        if (!AgentManager::instance()->init(folder.filePath(QStringLiteral("data")), false))
            return false;
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("example.com"), QStringLiteral("me"), QStringLiteral("pw"), 1);
        info->setUserName(QStringLiteral("me@example.com"));
        Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->createNewAgent(info);
        if (!agent)
            return false;
        // Emits the agent's signal by hand, so whatever is connected to it runs as it would after
        // a login. This comes before the agent is made current.
        Q_EMIT agent->authorized();
        AgentManager::instance()->setCurrentAgentPeer(agent->peer());
        // Adds a manager only if the agent has none by now, so there is never a second one for the
        // same account.
        if (!MailManager::of(agent))
            new MailManager(agent, AgentManager::instance());
        return true;
    }();
    Q_UNUSED(made)
}

// Builds a synced INBOX mail addressed to the gallery's own account. Flags come as one
// comma-separated string in which tags such as "$label2" stand beside flags such as "Seen". Note
// the order: the name comes first here, while Address takes the address first.
QSharedPointer<EMail> galleryMail(const QString& name, const QString& address, const QString& subject,
    const QString& flags, const QDateTime& date, const QString& preview)
{
    auto mail = QSharedPointer<EMail>::create(QStringLiteral("INBOX"), Address(address, name));
    mail->setSubject(subject);
    mail->setFlagsString(flags);
    mail->setDateTime(date);
    mail->setTo(AddressCollection { Address(QStringLiteral("me@example.com"), QStringLiteral("Me")) });
    mail->setPlainText(preview);
    mail->setObjectState(Kestrune::Environment::osSynced);
    return mail;
}

} // namespace

GalleryMailListPage::GalleryMailListPage(QWidget* parent)
    : QWidget(parent)
    , _model(new QStandardItemModel(0, 8, this))
{
    makeGalleryAccount();
    setWindowTitle(QStringLiteral("Message list"));
    setObjectName(QStringLiteral("GalleryMailListPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#GalleryMailListPage { background-color: %1; }").arg(LibUi::GetPalette().bgLight.name()));

    const QDateTime now = QDateTime::currentDateTime();
    // Today's date with a fixed time. The other mails are dated 1, 3 and 9 days earlier, so their
    // ages stay the same on whatever day the gallery runs.
    const QDateTime today(now.date(), QTime(9, 41));
    auto budget = galleryMail(QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com"),
        QStringLiteral("Budget for the second quarter, with the numbers from every team"), QStringLiteral("$label2"),
        today,
        QStringLiteral("Hello all, attached are the figures we talked about on Monday. Please have a look "
                       "before Thursday and send me your notes."));
    // Only the file names matter here; the parts behind them are empty. Four names give the row
    // several attachments to fit in.
    budget->setFiles({ qMakePair(QStringLiteral("budget-q2.xlsx"), Kestrune::Mail::MIME()),
        qMakePair(QStringLiteral("summary.pdf"), Kestrune::Mail::MIME()),
        qMakePair(QStringLiteral("notes.txt"), Kestrune::Mail::MIME()),
        qMakePair(QStringLiteral("photo.jpg"), Kestrune::Mail::MIME()) });
    budget->setContentType(QStringLiteral("multipart/mixed"));
    // Combines markup characters in the subject with three flags and two tags, the fullest state
    // among these rows. Its position, row 1, is what the views select later.
    auto trip = galleryMail(QStringLiteral("Bo Berg"), QStringLiteral("bo@example.com"),
        QStringLiteral("<b>Trip</b> plans"), QStringLiteral("Seen,Flagged,Answered,$label1,$label3"), today.addDays(-1),
        QStringLiteral("The train leaves at 8:10 from platform 4."));
    trip->setPriority(1);
    // Has neither a sender name nor a subject, so the row must cope with both gaps. The From text
    // is whatever realNameOrPeer() returns without a name.
    auto gone = galleryMail(QString(), QStringLiteral("news@example.org"), QString(), QStringLiteral("Seen,Deleted"),
        today.addDays(-3), QStringLiteral("This week's news in short."));
    auto failed
        = galleryMail(QStringLiteral("Carl Ode"), QStringLiteral("carl@elsewhere.org"), QStringLiteral("Re: Minutes"),
            QStringLiteral("Seen,Redirected"), today.addDays(-9), QStringLiteral("Thanks, forwarded to the board."));
    // Overrides the synced state from galleryMail(), so that this row shows an error.
    failed->setObjectState(Kestrune::Environment::osError);

    // The empty entry in the middle is a null pointer and becomes the row of a message that hasn't
    // been loaded.
    const QVector<QSharedPointer<EMail>> mails = { budget, trip, {}, gone, failed };
    for (const QSharedPointer<EMail>& mail : mails) {
        QList<QStandardItem*> row;
        for (int column = 0; column < 8; ++column) {
            auto* item = new QStandardItem;
            if (mail) {
                // The same shared pointer is stored under both roles and in all eight columns. For
                // the null entry neither role is set, so a delegate finds no mail there and has
                // only the text of columns 3 and 4.
                item->setData(QVariant::fromValue(mail), Qt::UserRole + 1);
                item->setData(QVariant::fromValue(mail), Qt::UserRole + 2);
                if (column == 3)
                    item->setText(mail->getFrom().realNameOrPeer());
                if (column == 4)
                    item->setText(mail->getTo().toRealNameOrPeer());
            } else if (column == 3 || column == 4) {
                item->setText(QStringLiteral("loading..."));
            }
            row << item;
        }
        _model->appendRow(row);
    }

    // The mail page gives its views the theme's background; so does the gallery.
    setStyleSheet(styleSheet()
        + QStringLiteral("QListView, QTableView { background-color: %1; color: %2; }")
              .arg(LibUi::GetPalette().bgLight.name(), LibUi::GetPalette().txtMain.name()));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 20);
    grid->setSpacing(12);
    // The list card spans rows 0 and 1, next to the compact rows and the tags. Table and search
    // each take the full width below.
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("List rows"), makeListRows(false)), 0, 0, 2, 1);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Compact rows"), makeListRows(true)), 0, 1);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Tags"), makeTags()), 1, 1);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Table"), makeTable()), 2, 0, 1, 2);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Search and date range"), makeSearch()), 3, 0, 1, 2);
    // Row 4 holds no card. It takes up the spare height, so the cards keep to the top.
    grid->setRowStretch(4, 1);
}

GalleryMailListPage::~GalleryMailListPage() = default;

// Both variants show column 0 of the shared model, the default column of a QListView, and differ
// in delegate and minimum size.
QWidget* GalleryMailListPage::makeListRows(bool compact)
{
    auto* view = new QListView;
    view->setModel(_model);
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (compact)
        view->setItemDelegate(new MailsCompactItemDelegate(view));
    else
        view->setItemDelegate(new MailsListItemDelegate(view));
    // Selects the "Trip" row without making it current. The selection belongs to this view, so the
    // other views keep their own.
    view->selectionModel()->select(_model->index(1, 0), QItemSelectionModel::Select);
    view->setMinimumSize(compact ? 420 : 380, compact ? 290 : 610);
    return view;
}

QWidget* GalleryMailListPage::makeTable()
{
    auto* view = new QTableView;
    view->setModel(_model);
    view->setFrameShape(QFrame::NoFrame);
    view->setShowGrid(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(40);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The headings are stored in the shared model, but only the table has a header to show them.
    // The four empty ones belong to the narrow columns set up below.
    _model->setHorizontalHeaderLabels({ QString(), QString(), QString(), QStringLiteral("From"), QStringLiteral("To"),
        QStringLiteral("Subject"), QString(), QStringLiteral("Date") });
    for (int column : { 0, 1, 2, 6 }) {
        view->setItemDelegateForColumn(column, new MailsTableItemFlagsDelegate(view));
        view->setColumnWidth(column, 32);
    }
    // Columns 3 and 4 get no delegate of their own, so they show the plain text the constructor
    // gave their items.
    view->setItemDelegateForColumn(5, new MailsTableItemSubjectDelegate(view));
    view->setItemDelegateForColumn(7, new MailsTableItemDateDelegate(view));
    view->setColumnWidth(3, 130);
    view->setColumnWidth(4, 90);
    view->setColumnWidth(5, 420);
    // The date column has no fixed width because it takes whatever the others leave.
    view->horizontalHeader()->setStretchLastSection(true);
    view->selectRow(1);
    view->setMinimumHeight(240);
    return view;
}

QWidget* GalleryMailListPage::makeTags()
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* filter = new MessageTagsFilterWidget(box);
    filter->setObjectName(QStringLiteral("messageTagsWidget"));
    const auto chips = filter->findChildren<MessageTagLabel*>();
    // Clicks the first and third chip, leaving one between them unclicked. With two chips or fewer
    // none is touched, which also keeps the indexes in range.
    if (chips.size() > 2) {
        chips.at(0)->setClicked(true);
        chips.at(2)->setClicked(true);
    }
    // Looks the button up by its object name and presses it as a user would. If there is no such
    // button, the filter stays as it is.
    if (auto* button = filter->findChild<QAbstractButton*>(QStringLiteral("toolButtonTags")))
        button->click();
    layout->addWidget(filter);
    auto* work = new MailLabelWidget(QColor(0xfb, 0x8c, 0x00), QStringLiteral("Work"), box);
    work->setChecked(true);
    layout->addWidget(work);
    // Stays unchecked, in contrast to the entry above, and its text holds markup characters to
    // show how the label treats them.
    layout->addWidget(new MailLabelWidget(QColor(0x8e, 0x24, 0xaa), QStringLiteral("<b>Later</b>"), box));
    return box;
}

QWidget* GalleryMailListPage::makeSearch()
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* search = new MailSearchWidget(box);
    search->setMinimumWidth(520);
    search->getLineEdit()->setText(QStringLiteral("budget"));
    search->setAlwaysActive(true);
    layout->addWidget(search, 0, Qt::AlignTop);
    // Starts from a default-constructed range, so no dates are passed in. The plain widget flags
    // on the next line keep the menu in the row instead of opening it as a popup.
    auto* menu = new ContextMenuFilteringEmailByDates(QDateTimeRange(), box);
    menu->setWindowFlags(Qt::Widget);
    layout->addWidget(menu, 0, Qt::AlignTop);
    layout->addStretch();
    return box;
}
