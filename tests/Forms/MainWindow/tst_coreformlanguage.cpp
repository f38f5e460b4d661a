// A language switch with every page of the main window open: afterwards no widget shows a text
// of the old language. The English texts are those the translation files list with a German or
// Russian translation of their own; a text that also stands as a translation of the new
// language (a word both languages share, such as "Chat") is not counted.
//
// Against the loopback server with the demo's mailbox, a client switched English → German →
// Russian → English shows after each switch, page by page, what a client started in that
// language shows: texts made from data (counts, folder names, dates) are made again, and no
// design placeholder is left. Beyond the first rows of each page the walk opens a mail of every
// scheduling kind with its block (invitation, cancellation, counter-proposal, attendee reply and
// the four task banners), the person's and the group's chat information panels, a chat's feed
// with its files and voice messages, and the calendar's context pane; the mini month tells its
// day names and the day it marks, and the QML feeds and views their texts.

#include "../../Support/WindowWaits.h"
#include "DemoMailboxSupport.h"

#include "../../Support/ScaledTimeouts.h"

#include "Application/ShellUi/QmlRegistration.h"
#include "Application/Startup/StartupSteps.h"
#include "Forms/ChatV2/ChatViewMetaTypes.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/SharedPages.h"
#include "Forms/MainWindow/CoreForm.h"
#include "Utils/LanguageManager.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QMetaProperty>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QXmlStreamReader>

#include <QtQuick/QQuickItem>
#include <QtQuickWidgets/QQuickWidget>
#include <QtTest/QtTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTreeView>
#include <XimssTestServer/XimssTestServer.h>
#include <cstdio>
#include <functional>
#include <memory>

using namespace MainWindowTest;
using Type = MainSidebar::WidgetType;
using Kestrune::Environment::XIMSSAgent;

namespace {

struct Catalogue
{
    /// Source texts that have a translation different from themselves.
    QSet<QString> translatedSources;
    /// Every finished translation.
    QSet<QString> translations;
};

QString withoutAccelerator(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.trimmed();
}

Catalogue readCatalogue(const QString& language)
{
    Catalogue result;
    QFile file(QStringLiteral(MAERLUNE_TRANSLATIONS_DIR "/maerlune_%1.ts").arg(language));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const bool unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            const QString translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (unfinished || translation.isEmpty())
                continue;
            result.translations.insert(withoutAccelerator(translation));
            if (translation != source && !source.contains(QLatin1Char('%')))
                result.translatedSources.insert(withoutAccelerator(source));
        }
    }
    return result;
}

/// What one widget shows as text: its text, placeholder, title, tabs and column titles.
QStringList textsOf(QWidget* widget)
{
    QStringList texts;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        texts << label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        texts << button->text();
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        texts << edit->placeholderText();
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        texts << group->title();
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    } else if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model()) {
        for (int i = 0; i < header->count(); ++i) {
            if (!header->isSectionHidden(i))
                texts << header->model()->headerData(i, header->orientation()).toString();
        }
    } else if (auto* month = qobject_cast<QCalendarWidget*>(widget)) {
        // A mini month: the day names over its columns, from the week's first day on, and the
        // column and row of the day it marks.
        auto* days = month->findChild<QAbstractItemView*>();
        if (days && days->model()) {
            QStringList names;
            for (int column = 0; column < days->model()->columnCount(); ++column)
                names << days->model()->index(0, column).data().toString();
            texts << names.join(QLatin1Char(' '));
            const QModelIndex marked = days->currentIndex();
            texts << QStringLiteral("%1 at %2,%3")
                         .arg(QString::number(marked.data().toInt()), QString::number(marked.row()),
                             QString::number(marked.column()));
        }
    } else if (auto* quick = qobject_cast<QQuickWidget*>(widget)) {
        // A QML view (the chat feed): the texts its visible items show inside it.
        const QRectF shown(QPointF(0, 0), QSizeF(quick->size()));
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item || !item->isVisible() || item->opacity() <= 0)
                return;
            if (const int text = item->metaObject()->indexOfProperty("text"); text >= 0 && item->inherits("QQuickText")
                && shown.intersects(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())))) {
                const QString value = item->metaObject()->property(text).read(item).toString().trimmed();
                if (!value.isEmpty())
                    texts << value;
            }
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(quick->rootObject());
    } else if (const int text = widget->metaObject()->indexOfProperty("text"); text >= 0) {
        // The kit's own buttons and labels, which are not Qt's.
        texts << widget->metaObject()->property(text).read(widget).toString();
    }
    return texts;
}

QString pathOf(const QWidget* widget)
{
    QStringList names;
    for (const QWidget* w = widget; w; w = w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return names.join(QLatin1Char('/'));
}

/// The widgets under @p window that still show a text of the old language, one line each.
QStringList leftovers(QWidget* window, const Catalogue& english, const Catalogue& shown)
{
    QStringList found;
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // Qt's own dialogs speak Qt's translations (some words, such as "OK", are the same there).
        bool qtDialog = false;
        for (QWidget* w = widget; w && !qtDialog; w = w->parentWidget())
            qtDialog = w->inherits("QColorDialog") || w->inherits("QFileDialog") || w->inherits("QFontDialog");
        if (qtDialog)
            continue;
        for (const QString& raw : textsOf(widget)) {
            const QString text = withoutAccelerator(raw);
            if (text.isEmpty() || !english.translatedSources.contains(text) || shown.translations.contains(text))
                continue;
            found << QStringLiteral("%1: \"%2\"").arg(pathOf(widget), text);
        }
    }
    found.removeDuplicates();
    return found;
}

/// The pages in the order the user opens them.
const Type Pages[] = { Type::Mails, Type::Chats, Type::ChatsV2, Type::CallHistory, Type::Contacts, Type::Calendars,
    Type::Files, Type::Tasks, Type::Settings, Type::Home };

/// The first row of @p view the user can choose (a tree's headings are not), depth first.
QModelIndex firstChoosable(const QAbstractItemModel& model, const QModelIndex& parent, int depth = 0)
{
    for (int row = 0; row < model.rowCount(parent) && depth < 4; ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (index.flags() & Qt::ItemIsSelectable)
            return index;
        if (const QModelIndex below = firstChoosable(model, index, depth + 1); below.isValid())
            return below;
    }
    return {};
}

/// The cell of @p row that @p view draws: a list shows one column of its model (the mail list
/// the subject), whose other cells it has no place for.
QModelIndex shownCell(const QAbstractItemView* view, const QModelIndex& row)
{
    if (const auto* list = qobject_cast<const QListView*>(view))
        return row.siblingAtColumn(list->modelColumn());
    return row;
}

/// The texts a chosen row shows of itself in its view (its cells' own words, not single letters
/// or numbers), which the panes that describe it show too: a message's subject, a contact's name,
/// a task's title.
QStringList ownTexts(const QAbstractItemModel& model, const QModelIndex& row)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(row.parent()); ++column) {
        const QString text = model.index(row.row(), column, row.parent()).data(Qt::DisplayRole).toString().trimmed();
        if (text.size() >= 3 && !texts.contains(text))
            texts << text;
    }
    return texts;
}

/// Whether a widget visible on @p page outside @p view shows one of @p texts.
bool describedOutside(QWidget* page, QAbstractItemView* view, const QStringList& texts)
{
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (widget == view || view->isAncestorOf(widget) || !widget->isVisible())
            continue;
        for (const QString& raw : textsOf(widget)) {
            const QString text = withoutAccelerator(raw);
            for (const QString& own : texts) {
                if (text.contains(own))
                    return true;
            }
        }
    }
    return false;
}

/// The views (by path) whose chosen row no pane describes (a folder tree, whose choice shows a
/// list): learnt on the first walk, so that the walks after it do not wait for what never comes.
QSet<QString>& undescribedViews()
{
    static QSet<QString> views;
    return views;
}

/// The lines of what the widgets under @p root visible in @p window show: "head: path: text".
void addShown(QStringList& lines, const QString& head, QWidget* window, QWidget* root)
{
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window))
            continue;
        for (const QString& raw : textsOf(widget)) {
            const QString text = withoutAccelerator(raw);
            if (!text.isEmpty())
                lines << QStringLiteral("%1: %2: %3").arg(head, pathOf(widget), text);
        }
    }
}

/// The first visible widget under @p root that inherits @p className.
QWidget* shownOf(QWidget* root, const char* className)
{
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (widget->inherits(className) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

/// Whether a chat feed shown under @p page still loads a hole of its history (its loading
/// line turns: it goes once the hole's messages are in, or says that they could not be had).
bool feedLoading(QWidget* page)
{
    for (auto* quick : page->findChildren<QQuickWidget*>()) {
        if (!quick->isVisible() || !quick->rootObject())
            continue;
        for (QQuickItem* busy : quick->rootObject()->findChildren<QQuickItem*>(QStringLiteral("gapBusyIndicator"))) {
            if (busy->isVisible())
                return true;
        }
    }
    return false;
}

/// Whether every section shown in an information panel @p info has read its items: it shows
/// them, or its placeholder that it has none.
bool sectionsRead(QWidget* info)
{
    // A shared page still reading its first rows shows neither rows nor its placeholder yet.
    for (const SharedPage* shared : info->findChildren<SharedPage*>()) {
        if (shared->isVisible() && shared->isLoading())
            return false;
    }
    for (auto* stack : info->findChildren<QStackedWidget*>()) {
        if (!stack->isVisible()
            || !stack->findChild<QWidget*>(QStringLiteral("framePlaceholder"), Qt::FindDirectChildrenOnly))
            continue;
        QWidget* current = stack->currentWidget();
        if (!current || current->objectName() == QLatin1String("framePlaceholder"))
            continue;
        bool rows = false;
        for (QWidget* row : current->findChildren<QWidget*>())
            rows = rows || row->isVisible();
        if (!rows)
            return false;
    }
    return true;
}

/// The top row of @p view whose own texts hold @p text.
QModelIndex rowIn(QAbstractItemView* view, const QString& text)
{
    const QAbstractItemModel& model = *view->model();
    for (int row = 0; row < model.rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = model.index(row, 0, view->rootIndex());
        for (const QString& own : ownTexts(model, index)) {
            if (own.contains(text))
                return index;
        }
    }
    return {};
}

/// The list on @p page that has a row showing @p text, and the row.
std::pair<QAbstractItemView*, QModelIndex> rowShowing(QWidget* page, const QString& text)
{
    for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>()) {
        if (qobject_cast<QHeaderView*>(view) || !view->isVisible() || !view->model())
            continue;
        if (const QModelIndex row = rowIn(view, text); row.isValid())
            return { view, row };
    }
    return { nullptr, {} };
}

/// Clicks @p row of @p view as the user does; @p open: a double click, which opens the row
/// (the view's own double click comes on a row pressed before).
bool clickRow(QAbstractItemView* view, const QModelIndex& row, bool open = false)
{
    const QModelIndex cell = shownCell(view, row);
    view->scrollTo(cell);
    const QRect rect = view->visualRect(cell);
    if (rect.isEmpty())
        return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    if (open)
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    return true;
}

/// The mail reader windows open.
QList<QWidget*> readerWindows()
{
    QList<QWidget*> readers;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("MailReaderWidget"))
            readers << widget;
    }
    return readers;
}

/// The mail reader window shown that shows @p subject.
QWidget* readerShowing(const QString& subject)
{
    for (QWidget* reader : readerWindows()) {
        if (!reader->isVisible())
            continue;
        for (QWidget* widget : reader->findChildren<QWidget*>()) {
            if (!widget->isVisible())
                continue;
            for (const QString& text : textsOf(widget)) {
                if (text.contains(subject))
                    return reader;
            }
        }
    }
    return nullptr;
}

/// The states shownScenes() could not reach, one line each (a walk that cannot reach a state
/// would compare nothing there).
QStringList& sceneFaults()
{
    static QStringList faults;
    return faults;
}

/// Waits until @p shown, as the user waits to see a state; a state that did not come is named
/// by @p fault and not waited for again (every later walk would wait as long for it, and a run
/// that fails would take hours instead of telling at once). A state that a later walk finds
/// shown was late once, not missing: its fault goes (the walks compare it from then on).
bool reached(const std::function<bool()>& shown, const QString& fault)
{
    if (sceneFaults().contains(fault)) {
        if (!shown())
            return false;
        std::fprintf(stderr, "came late in an earlier walk: %s\n", qPrintable(fault));
        sceneFaults().removeAll(fault);
        return true;
    }
    if (MaerluneTest::waitFor(shown, 10000))
        return true;
    sceneFaults() << fault;
    return false;
}

/// What @p view lists, for a fault that did not find its row: the rows' own texts.
void tellRows(const QString& head, QAbstractItemView* view)
{
    const QAbstractItemModel& model = *view->model();
    QStringList rows;
    for (int row = 0; row < model.rowCount(view->rootIndex()); ++row)
        rows << ownTexts(model, model.index(row, 0, view->rootIndex())).join(QLatin1Char('|'));
    // Standard error: the program's logger, installed for the walk, takes qWarning() to its file.
    std::fprintf(stderr, "%s: the list holds %d rows: %s\n", qPrintable(head), int(rows.size()),
        qPrintable(rows.join(QStringLiteral("; "))));
}

/// A mail of each scheduling kind, by its subject, and the block the reader shows above it.
const std::pair<const char*, const char*> SchedulingMails[] = {
    { "Invitation: Quarterly planning", "CalendarEventNotifyBlock" },
    { "Cancelled: Release review", "CanceledEventNotifyBlock" },
    { "New time proposed: Stand-up", "CalendarCounterNotifyBlock" },
    { "Accepted: Stand-up", "UpdateAttendeePartstatNotifyBlock" },
    { "Task: Prepare the release notes", "TasksUi::RequestBannerWidget" },
    { "New time proposed: Review the style guide", "TasksUi::CounterBannerWidget" },
    { "Accepted: Review the style guide", "TasksUi::ReplyBannerWidget" },
    { "Cancelled: Prepare the release notes", "TasksUi::CancellationBannerWidget" },
};

/// The chats opened beyond the first one, by the name the list shows, and the information
/// panel opened over each (none: the feed alone, with its pictures, files and voice messages).
/// The last one stays open: the group's panel is open when the language changes.
const std::pair<const char*, const char*> OpenedChats[] = {
    { "Load test", nullptr },
    { "Bob Example", "P2PChatInfoWidget" },
    { "Team", "GroupChatViewWidget" },
};

/// What @p page of @p type shows in the states the user reaches beyond the first rows: each
/// scheduling mail with its block (in a reader window of its own), the chats' information
/// panels, the calendar's context pane. Each state waits for its own result. What is opened
/// stays open, so that a walk after a switch of the language finds it open: a client started in
/// the language is walked once to open the same before it is compared.
QStringList shownScenes(
    CoreForm& window, Type type, QWidget* page, const QString& head, const std::function<void()>& answered)
{
    QStringList lines;
    const auto shot = [&](const QString& scene) {
        if (answered)
            answered();
        QCoreApplication::processEvents();
        addShown(lines, QStringLiteral("%1/%2").arg(head, scene), &window, page);
    };
    if (type == Type::Mails) {
        // Each scheduling mail in a reader window of its own, as a double click opens it: the
        // windows stay open across a switch of the language, their blocks with them.
        for (const auto& [subject, block] : SchedulingMails) {
            const QString title = QString::fromUtf8(subject);
            QWidget* reader = readerShowing(title);
            if (!reader) {
                // The list may still be filling (a slow machine, a sanitizer's build): its row
                // is waited for, as the user waits to see it.
                std::pair<QAbstractItemView*, QModelIndex> found;
                const QString noMail = QStringLiteral("%1: no mail \"%2\"").arg(head, title);
                if (!reached([&] { return (found = rowShowing(page, title)).first != nullptr; }, noMail))
                    continue;
                if (!clickRow(found.first, found.second, true)) {
                    sceneFaults() << noMail;
                    continue;
                }
                // The window shows the message with its own block above it.
                if (!reached([&] { return (reader = readerShowing(title)) != nullptr; },
                        QStringLiteral("%1: no reader window for \"%2\"").arg(head, title)))
                    continue;
            }
            reached([&, kind = block] { return shownOf(reader, kind) != nullptr; },
                QStringLiteral("%1: no %2 above \"%3\"").arg(head, QString::fromUtf8(block), title));
            if (answered)
                answered();
            QCoreApplication::processEvents();
            addShown(lines, QStringLiteral("%1/%2").arg(head, title), reader, reader);
        }
    } else if (type == Type::ChatsV2) {
        auto* chats = page->findChild<QAbstractItemView*>(QStringLiteral("listViewChats"));
        QWidget* header = page->findChild<QWidget*>(QStringLiteral("chatHeaderWidget"));
        if (!chats || !header) {
            sceneFaults() << QStringLiteral("%1: no chat list or header").arg(head);
            return lines;
        }
        auto* name = header->findChild<QLabel*>(QStringLiteral("lblChatName"));
        for (const auto& [chat, panel] : OpenedChats) {
            // The list may still be filling: the chat's row is waited for, as the user waits.
            QModelIndex row;
            const QString noChat = QStringLiteral("%1: no chat \"%2\"").arg(head, QString::fromUtf8(chat));
            if (!reached([&] { return (row = rowIn(chats, QString::fromUtf8(chat))).isValid(); }, noChat)) {
                tellRows(head, chats);
                continue;
            }
            if (!clickRow(chats, row)) {
                sceneFaults() << noChat;
                continue;
            }
            // The feed shows the chat, its header naming it.
            const QString shown = row.data().toString();
            reached([&] { return name && name->isVisible() && name->text().contains(shown); },
                QStringLiteral("%1: the feed does not show \"%2\"").arg(head, shown));
            // The messages it is loading are in (a slow machine shows the loading line longer).
            reached([&] { return !feedLoading(page); },
                QStringLiteral("%1: the feed of \"%2\" still loads").arg(head, shown));
            if (panel) {
                if (answered)
                    answered();
                QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(header->width() / 4, header->height() / 2));
                // The panel is shown with its shared items read: each section shown holds its
                // rows or says that it has none.
                QWidget* info = nullptr;
                reached([&, kind = panel] { return (info = shownOf(page, kind)) != nullptr && sectionsRead(info); },
                    QStringLiteral("%1: no %2 for \"%3\"").arg(head, QString::fromUtf8(panel), shown));
            }
            shot(QString::fromUtf8(chat));
        }
    } else if (type == Type::Calendars) {
        auto* context = page->findChild<QWidget*>(QStringLiteral("toolButtonContext"));
        QWidget* pane = page->findChild<QWidget*>(QStringLiteral("embeddedModule"));
        if (!context || !pane) {
            sceneFaults() << QStringLiteral("%1: no context pane").arg(head);
            return lines;
        }
        // The pane opens and stays open: it is open when the language changes.
        if (!context->property("checked").toBool())
            QTest::mouseClick(context, Qt::LeftButton);
        // The pane shows the day's tasks.
        reached([&] { return shownOf(pane, "TasksUi::EmbeddedModuleTaskWidget") != nullptr; },
            QStringLiteral("%1: the context pane shows no tasks").arg(head));
        shot(QStringLiteral("context"));
    }
    return lines;
}

/// What @p window shows, page by page: each page is made current and every widget visible on it
/// (and on the sidebar) gives one line "page: path: text", sorted. @p answered runs once a page's
/// rows are chosen: it waits until what the choices asked for has been answered. Each choice
/// waits for its own result first: the pane that describes the chosen row (the message, the
/// card, the task) shows it. Then the states beyond the first rows are shown in turn
/// (shownScenes()).
QStringList shownPageByPage(CoreForm& window, const std::function<void()>& answered = {})
{
    QStringList lines;
    for (Type type : Pages) {
        QAbstractButton* button = window.sidebar()->buttonBy(type);
        if (!button || !button->isVisible())
            continue;
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        QWidget* page = window.stackedWidget()->currentWidget();
        // Something is chosen in every list, as the user does: a folder, a message, a chat, a
        // task, so that the panes that describe it are shown too. A choice can undo one made
        // before it (a folder chosen reads its list again, which drops the contact chosen in
        // it), so the lists are looked at again, once the choices are answered, until none
        // needs a choice.
        for (int pass = 0; pass < 3; ++pass) {
            bool chose = false;
            for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>()) {
                if (qobject_cast<QHeaderView*>(view) || !view->isVisibleTo(&window) || !view->model()
                    || !view->selectionModel() || view->selectionModel()->hasSelection())
                    continue;
                const QModelIndex first = firstChoosable(*view->model(), view->rootIndex());
                if (!first.isValid())
                    continue;
                if (auto* tree = qobject_cast<QTreeView*>(view)) {
                    for (QModelIndex above = first.parent(); above.isValid(); above = above.parent())
                        tree->expand(above);
                }
                view->scrollTo(shownCell(view, first));
                const QRect rect = view->visualRect(shownCell(view, first));
                if (rect.isEmpty())
                    continue;
                // The click's result: the row is chosen, and the panes that describe it show it.
                const QStringList own = ownTexts(*view->model(), first);
                QSignalSpy chosen(view->selectionModel(), &QItemSelectionModel::selectionChanged);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
                chose = true;
                if (chosen.isEmpty() && !chosen.wait(MaerluneTest::scaledTimeout(2000)))
                    qWarning("choosing the first row of %s changed no selection", qPrintable(pathOf(view)));
                const QString path = pathOf(view);
                if (own.isEmpty() || undescribedViews().contains(path))
                    continue;
                if (!MaerluneTest::waitFor([&] { return describedOutside(page, view, own); }, 5000)) {
                    undescribedViews().insert(path);
                    qWarning("%s: the row chosen (%s) is shown nowhere else on its page; the view now holds "
                             "%d rows, %d of them selected",
                        qPrintable(path), qPrintable(own.join(QLatin1Char('|'))),
                        view->model()->rowCount(view->rootIndex()), int(view->selectionModel()->selectedRows().size()));
                }
            }
            if (answered)
                answered();
            QCoreApplication::processEvents();
            if (!chose)
                break;
        }
        for (QWidget* root : { page, static_cast<QWidget*>(window.sidebar()) })
            addShown(lines, button->objectName(), &window, root);
        lines << shownScenes(window, type, page, button->objectName(), answered);
    }
    lines.sort();
    return lines;
}

/// The lines of @p shown that a fresh start does not show, and those it shows that are missing.
QString difference(const QStringList& shown, const QStringList& fresh)
{
    QStringList report;
    QStringList rest = fresh;
    for (const QString& line : shown) {
        if (!rest.removeOne(line))
            report << QStringLiteral("+ %1").arg(line);
    }
    for (const QString& line : qAsConst(rest))
        report << QStringLiteral("- %1").arg(line);
    return report.join(QLatin1Char('\n'));
}

/// The design placeholders of the forms ("< File Count >"), which code replaces with data.
QStringList placeholders(const QStringList& lines)
{
    static const QRegularExpression placeholder(QStringLiteral(": < [^<>]+ >$"));
    QStringList found;
    for (const QString& line : lines)
        if (placeholder.match(line).hasMatch())
            found << line;
    return found;
}

} // namespace

class CoreFormLanguageTest : public QObject
{
    Q_OBJECT

    Environment* m_env = nullptr;
    QString m_english;

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        qRegisterMetaType<Type>("MainSidebar::WidgetType");
        // Every module of an account, as the program registers them: their pages show their data.
        StartupSteps::registerAccountModules();
        ChatViewModels::registerMetaTypes();
        // The QML types, as the program makes them known before its first view: the chat feeds
        // load and show their texts.
        qmlRegistration();
        m_english = QLocale::languageToString(QLocale::English);
    }
    void cleanupTestCase() { delete m_env; }
    void cleanup()
    {
        qDeleteAll(readerWindows());
        LanguageManager::instance().setCurrentLanguage(m_english);
    }

    void aSwitchWithEveryPageOpenLeavesNoTextOfTheOldLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("catalogue");
        QTest::newRow("German") << QStringLiteral("German") << QStringLiteral("de");
        QTest::newRow("Russian") << QStringLiteral("Russian") << QStringLiteral("ru");
    }

    void aSwitchWithEveryPageOpenLeavesNoTextOfTheOldLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, catalogue);
        const Catalogue english = readCatalogue(catalogue);
        QVERIFY(!english.translatedSources.isEmpty());

        m_env->reset();
        m_env->addAccount(QStringLiteral("alice"), QStringLiteral("Alice Example"), allModules());
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        window.resize(1280, 800);
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        // Given every page made and shown once in English,
        for (Type type : { Type::Mails, Type::Chats, Type::ChatsV2, Type::CallHistory, Type::Contacts, Type::Calendars,
                 Type::Files, Type::Tasks, Type::Settings, Type::Home }) {
            if (QAbstractButton* button = window.sidebar()->buttonBy(type); button && button->isVisible())
                QTest::mouseClick(button, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        // when the language changes,
        LanguageManager::instance().setCurrentLanguage(language);
        QCOMPARE(LanguageManager::instance().currentLanguage(), language);
        // then every page, shown or not, speaks it (some set their texts a turn of the event loop
        // later, once the others have theirs).
        const auto collect = [&] {
            QStringList found;
            for (int i = 0; i < window.stackedWidget()->count(); ++i)
                found << leftovers(window.stackedWidget()->widget(i), english, english);
            found << leftovers(window.sidebar(), english, english);
            found.removeDuplicates();
            return found;
        };
        QStringList found = collect();
        for (QDeadlineTimer deadline(MaerluneTest::scaledTimeout(3000)); !found.isEmpty() && !deadline.hasExpired();
             found = collect())
            QTest::qWait(20);
        for (const QString& line : qAsConst(found))
            qWarning("left in the old language: %s", qPrintable(line));
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 texts left in the old language").arg(found.size())));
    }

    void aSwitchedClientShowsWhatAClientStartedInTheLanguageShows()
    {
        XimssTest::XimssTestServer server;
        QString error;
        XIMSSAgent* alice = startDemo(server, *m_env, &error);
        QVERIFY2(alice, qPrintable(error));
        LanguageManager::instance().setCurrentLanguage(m_english);

        // What a page's chosen rows ask of the server has been answered once the server has
        // nothing in flight for the session, and the answers are shown once this thread has
        // handled what they posted.
        const auto answered = [&server] {
            QVERIFY(server.waitSettled(MaerluneTest::scaledTimeout(20000)));
            QCoreApplication::sendPostedEvents();
        };
        // Each page of a client has shown its data once a walk has chosen its rows, each choice
        // has shown its own result (the message, the card, the task) and what the choices asked
        // of the server has been answered.
        const auto settled = [&answered](CoreForm& window) { return shownPageByPage(window, answered); };
        const auto start = [&](std::unique_ptr<CoreForm>& window) {
            // The reader windows of the client before go with it.
            qDeleteAll(readerWindows());
            window = std::make_unique<CoreForm>();
            window->resize(1280, 800);
            window->show();
            QVERIFY(MaerluneTest::waitForWindowExposed(window.get()));
            QTRY_COMPARE_WITH_TIMEOUT(alice->state(), XIMSSAgent::Authorized, 20000);
        };

        std::unique_ptr<CoreForm> window;
        start(window);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!settled(*window).isEmpty());
        // The walk begins with a start that finds the first one's data stored, as every start
        // after it does (the first one learns some of it while its pages are open).
        window.reset();
        start(window);
        if (QTest::currentTestFailed())
            return;
        settled(*window);
        // Every language is walked before the verdict, so that one run names every leftover.
        QStringList mismatches;
        for (const QString& language : { QStringLiteral("German"), QStringLiteral("Russian"), m_english }) {
            // Given every page open, when the language changes,
            LanguageManager::instance().setCurrentLanguage(language);
            QCOMPARE(LanguageManager::instance().currentLanguage(), language);
            const QStringList switched = settled(*window);
            if (!placeholders(switched).isEmpty())
                mismatches << QStringLiteral("%1, design placeholders:\n%2")
                                  .arg(language, placeholders(switched).join(QLatin1Char('\n')));
            // then each page shows what it shows when the client starts in that language.
            window.reset();
            start(window);
            if (QTest::currentTestFailed())
                return;
            // The fresh client opens what the switched one had open, then shows it.
            settled(*window);
            QStringList fresh = settled(*window);
            for (QDeadlineTimer deadline(MaerluneTest::scaledTimeout(10000));
                 fresh != switched && !deadline.hasExpired(); fresh = shownPageByPage(*window, answered)) { }
            if (fresh != switched)
                mismatches << QStringLiteral("%1 (+ switched only, - started only):\n%2")
                                  .arg(language, difference(switched, fresh));
        }
        // The report is long; the test log's message is cut, standard error is not.
        for (const QString& mismatch : qAsConst(mismatches))
            std::fprintf(stderr, "%s\n", qPrintable(mismatch));
        sceneFaults().removeDuplicates();
        QVERIFY2(sceneFaults().isEmpty(), qPrintable(sceneFaults().join(QLatin1Char('\n'))));
        QVERIFY2(mismatches.isEmpty(), "the switched client differs from a fresh start (listed above)");
        qDeleteAll(readerWindows());
        window.reset();
        AgentManager::instance()->init(AgentManager::instance()->databaseFolder() + QStringLiteral("-after"), false);
    }
};

QTEST_MAIN(CoreFormLanguageTest)
#include "tst_coreformlanguage.moc"
