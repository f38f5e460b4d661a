/*
 * Shows the scheduling widgets and the storage picker on one page, fed by a single made-up
 * account. The pickers and the storage dialog obtain that account from galleryAgent(), which
 * builds it on first use, so a change to it shows in several cards. Dates are fixed, which keeps
 * the page independent of the day it is opened. Fields inside the widgets are reached by object
 * name, so renaming one there breaks the lookup here.
 */
#include "GalleryComposePartsPage.h"

#include "GalleryPage.h"

#include "Forms/MailWidget/ScheduledMailWidgets/ScheduledMailViewWidget.h"
#include "Forms/MailWidget/ScheduledMailWidgets/ScheduledMailWriterWidget.h"
#include "Forms/UtilityClasses/AttachStorageWidget.h"

#include "Agent/XIMSSAgent.h"
#include "Mail/EMail.h"
#include "Mail/MailManager.h"
#include "Storage/StorageBase.h"
#include "Storage/StorageManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <LibUi/ColorPalette.h>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QTreeView>

using Kestrune::Storage::StorageFile;
using Kestrune::Storage::StorageFileDir;

namespace {

// The day is a day of May 2026 and must lie between 1 and 31, or the date is invalid. The folder
// is passed to the file as its parent and also receives it as a child, so both directions are
// linked.
void addFile(const QSharedPointer<StorageFileDir>& dir, const QString& name, qint64 size, int day)
{
    dir->addChild(QSharedPointer<StorageFile>::create(
        dir->fullName(), name, dir, size, QDateTime(QDate(2026, 5, day), QTime(9, 30)), QDateTime()));
}

/// One account, "me@example.com", whose server allows two days of delay and whose storage
/// holds a few folders and files.
Kestrune::Environment::XIMSSAgent* galleryAgent()
{
    // A static local, so the lambda runs once and later calls return the same agent, which lives
    // until the process ends.
    static Kestrune::Environment::XIMSSAgent* agent = [] {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setUserName(QStringLiteral("me@example.com"));
        auto* made = new Kestrune::Environment::XIMSSAgent(info);
        auto* mail = new MailManager(made);
        // Given in seconds: 2 * 86400 = 172800, which is two days.
        mail->setMaxPostponeDelay(2 * 86400);
        made->attachPlugin(mail);
        auto* storage = new StorageManager(made);
        auto root = storage->getRootDir();
        auto docs = QSharedPointer<StorageFileDir>::create(QString(), QStringLiteral("Documents"));
        storage->insertNewStorageBase(root, docs);
        addFile(docs, QStringLiteral("Quarterly report.pdf"), 1843200, 4);
        addFile(docs, QStringLiteral("Budget 2026.xlsx"), 48230, 6);
        // A name with markup in it: a view that treats names as rich text would show it in bold
        // without the tags.
        addFile(docs, QStringLiteral("<b>Notes</b>.txt"), 912, 7);
        auto photos = QSharedPointer<StorageFileDir>::create(QString(), QStringLiteral("Photos"));
        storage->insertNewStorageBase(root, photos);
        addFile(photos, QStringLiteral("Team offsite.jpg"), 3355443, 12);
        addFile(root, QStringLiteral("Contract draft.docx"), 20480, 14);
        auto shared = QSharedPointer<StorageFileDir>::create(QStringLiteral("~ann"), QStringLiteral("Shared designs"));
        storage->insertNewStorageBase(root, shared);
        addFile(shared, QStringLiteral("Logo.svg"), 8200, 2);
        made->attachPlugin(storage);
        return made;
    }();
    return agent;
}

// Both pickers start at 1 June 2026, 10:15:42, so with two days allowed the limit falls on 3 June
// at 10:15:42. The refusing one is set to 3 June, 18:00, which is 7 hours, 44 minutes and 18
// seconds too late. The other changes only the time and keeps the date that startAt() left.
QWidget* makePicker(bool refusing)
{
    auto* picker = new ScheduledMailWriterWidget(MailManager::of(galleryAgent()));
    picker->startAt(QDateTime(QDate(2026, 6, 1), QTime(10, 15, 42)));
    auto* time = picker->findChild<QTimeEdit*>(QStringLiteral("timeEdit"));
    if (refusing) {
        // The field normally stops at the limit; lifted here to show the refusal.
        picker->findChild<QDateEdit*>(QStringLiteral("dateEdit"))->setDate(QDate(2026, 6, 3));
        // Has to come before setTime(), which would otherwise cut 18:00 down to the field's
        // maximum.
        time->setMaximumTime(QTime(23, 59));
        time->setTime(QTime(18, 0));
    } else {
        time->setTime(QTime(16, 30));
    }
    return picker;
}

QWidget* makeBanner()
{
    auto* banner = new ScheduledMailViewWidget;
    auto message = QSharedPointer<Kestrune::Mail::EMail>::create();
    message->setDelay(QDateTime(QDate(2026, 6, 2), QTime(9, 0)));
    banner->setEmail(message);
    banner->setMinimumWidth(520);
    return banner;
}

QWidget* makeStoragePicker()
{
    auto* dialog = new AttachStorageWidget(galleryAgent(), nullptr);
    // Turns the dialog into an ordinary child widget, so it can sit inside a card and does not
    // open as a window of its own.
    dialog->setWindowFlags(Qt::Widget);
    dialog->setMinimumSize(640, 520);
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    tree->expandAll();
    QAbstractItemModel* model = tree->model();
    for (const QString& name : { QStringLiteral("Quarterly report.pdf"), QStringLiteral("Contract draft.docx") }) {
        // Searches the whole tree from the first row and stops at the first exact match. A name
        // that is not found is skipped, and the picker then just shows fewer selected files.
        const QModelIndexList found
            = model->match(model->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive);
        if (!found.isEmpty()) {
            // Select adds to what is already selected, so both files end up marked; ClearAndSelect
            // would keep only the last.
            tree->selectionModel()->select(found.first(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    return dialog;
}

} // namespace

GalleryComposePartsPage::GalleryComposePartsPage(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Compose parts"));
    setObjectName(QStringLiteral("GalleryComposePartsPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#GalleryComposePartsPage { background-color: %1; }").arg(LibUi::GetPalette().bgLight.name()));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 20);
    grid->setSpacing(12);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Scheduled delivery"), makePicker(false)), 0, 0);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Beyond the server's limit"), makePicker(true)), 0, 1);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Scheduled mail banner"), makeBanner()), 1, 0, 1, 2);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Storage picker"), makeStoragePicker()), 2, 0, 1, 2);
    // The storage picker's row takes the spare height, as its tree can use it, while the cards
    // above keep their size.
    grid->setRowStretch(2, 1);
}

GalleryComposePartsPage::~GalleryComposePartsPage() = default;
