/*
 * Fills a two-column grid with search bars, a hint, hot-key help, combo boxes, a calendar, a
 * widget page and a media viewer. The constructor sets the page's palette first, as child widgets
 * inherit it, and then builds the cards from top to bottom. Where a card shows several widgets,
 * they are collected in a plain QWidget with a layout of its own. The calendar depends on the
 * current date, so its picture changes from day to day.
 */
#include "GalleryViewsPage.h"

#include "GalleryPage.h"

#include "Forms/UtilityClasses/FontComboBox.h"
#include "Forms/UtilityClasses/HintWidget.h"
#include "Forms/UtilityClasses/Hotkeys/HotkeysInfoWidget.h"
#include "Forms/UtilityClasses/MailImageUtils.h"
#include "Forms/UtilityClasses/MediaViewerWidget.h"
#include "Forms/UtilityClasses/QCalendarWidgetExt.h"
#include "Forms/UtilityClasses/QFontSizeModel.h"
#include "Forms/UtilityClasses/QListViewExt.h"
#include "Forms/UtilityClasses/SavingComboBox.h"
#include "Forms/UtilityClasses/SearchWidgets.h"
#include "Forms/UtilityClasses/TableSizeSelectWidget.h"
#include "Forms/UtilityClasses/WidgetPage.h"
#include "Forms/UtilityClasses/WidgetPair.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

// Draws a diagonal gradient from the top left to the bottom right corner. The fill covers the
// whole pixmap, which matters because a new QPixmap has undefined content.
QPixmap samplePicture(const QSize& size, QColor from, QColor to)
{
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(pixmap.rect(), gradient);
    return pixmap;
}

} // namespace

GalleryViewsPage::GalleryViewsPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GalleryViewsPage"));
    // The palette the program's start-up sets from the theme.
    ThemeManager* theme = ThemeManager::instance();
    // Works on a copy of the current palette, so the roles not set below keep their values.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme->color(ColorName::BgLight));
    palette.setColor(QPalette::Base, theme->color(ColorName::BgLight));
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::ButtonText, QPalette::Text })
        palette.setColor(role, theme->color(ColorName::TxtAlt));
    palette.setColor(QPalette::Highlight, theme->color(ColorName::Accent));
    palette.setColor(QPalette::HighlightedText, theme->color(ColorName::FgSelected));
    setPalette(palette);
    // A child widget does not fill its own background by default; with this on, the Window colour
    // set above is painted behind the cards.
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(12);

    auto* bars = new QWidget;
    auto* barsLayout = new QVBoxLayout(bars);
    auto* mail = new MailSearchWidget;
    // Set for the mail and calendar bars; the contacts bar between them keeps its default
    // behaviour.
    mail->setAlwaysActive(true);
    mail->getLineEdit()->setText(QStringLiteral("invoice"));
    barsLayout->addWidget(mail);
    auto* contacts = new ContactsSearchWidget;
    barsLayout->addWidget(contacts);
    auto* calendarBar = new CalendarSearchWidget;
    calendarBar->setAlwaysActive(true);
    barsLayout->addWidget(calendarBar);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Search bars"), bars), 0, 0, 1, 2);

    auto* hint = new HintSettingsWidget;
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Hint"), hint), 1, 0);

    auto* hotkeys = new HotkeysInfoWidget;
    hotkeys->setText(QStringLiteral("No E-mail selected"), QStringLiteral("Choose a message to read it"));
    // The help widget is the parent of both actions, so they live as long as the widget that lists
    // them.
    auto* reply = new QAction(QStringLiteral("Reply"), hotkeys);
    reply->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    auto* forward = new QAction(QStringLiteral("Forward"), hotkeys);
    forward->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    hotkeys->addHotkeys(QStringLiteral("E-mail Management"), QVector<QObject*> { reply, forward });
    // This group is given as a map instead of actions. A QMap is ordered by key, so "Save as
    // Draft" comes before "Send" whatever the order written here.
    hotkeys->addHotkeys(QStringLiteral("Writing E-mail"),
        QMap<QString, QKeySequence> { { QStringLiteral("Send"), QKeySequence(QStringLiteral("Ctrl+Return")) },
            { QStringLiteral("Save as Draft"), QKeySequence(QStringLiteral("Ctrl+S")) } });
    hotkeys->setMinimumSize(460, 270);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Hot-key help"), hotkeys), 1, 1);

    auto* combos = new QWidget;
    auto* combosLayout = new QVBoxLayout(combos);
    auto* saving = new SavingComboBox;
    saving->setEditable(true);
    saving->setSettingsKey(QStringLiteral("WidgetGallery/Hosts"));
    saving->setPlaceholderText(QStringLiteral("Server"));
    combosLayout->addWidget(saving);
    combosLayout->addWidget(new FontComboBox);
    auto* sizes = new QComboBox;
    // setModel() does not take ownership, so the combo box is made the model's parent and deletes
    // it along with itself. The empty list further down does the same.
    sizes->setModel(new QFontSizeModel(sizes));
    combosLayout->addWidget(sizes);
    auto* pair = new WidgetPair(LibFontAwesome::Glyph(0xF0E0), new QLabel(QStringLiteral("mail@example.com")));
    combosLayout->addWidget(pair);
    auto* drags = new QWidget;
    auto* dragsLayout = new QHBoxLayout(drags);
    // One drag picture for each count, covering numbers of one, two and three digits.
    for (int count : { 1, 5, 42, 150 }) {
        auto* label = new QLabel;
        label->setPixmap(MailImageUtils::createDragEmailImage(count));
        dragsLayout->addWidget(label);
    }
    dragsLayout->addStretch();
    combosLayout->addWidget(drags);
    auto* empty = new QListViewExt;
    // The model has no rows, so the view has nothing to list but its placeholder text.
    empty->setModel(new QStandardItemModel(empty));
    empty->setPlaceholder(QStringLiteral("No contacts yet"));
    combosLayout->addWidget(empty);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Combo boxes, drag pictures, placeholder"), combos), 2, 0);

    auto* calendars = new QWidget;
    auto* calendarsLayout = new QHBoxLayout(calendars);
    auto* calendar = new QCalendarWidgetExt;
    // Selecting a day other than today keeps the two marks on separate cells. addDays() carries
    // over month ends: on 30 April the selected day is 2 May, which lies in the next month.
    calendar->setSelectedDate(QDate::currentDate().addDays(2));
    calendarsLayout->addWidget(calendar);
    calendarsLayout->addWidget(new TableSizeSelectWidget);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Calendar and table size"), calendars), 2, 1);

    auto* page = new WidgetPage;
    page->setTitle(QStringLiteral("New group"));
    page->setNextButtonText(QStringLiteral("Next"));
    page->setProgressIndicatorVisible(true);
    page->setWidget(new QLabel(QStringLiteral("Page content")));
    page->setMinimumHeight(120);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Widget page"), page), 3, 0);

    auto* viewer = new MediaViewerWidget;
    // Closing the viewer hides it instead of deleting it while the card still holds it.
    viewer->setAttribute(Qt::WA_DeleteOnClose, false);
    viewer->resize(460, 260);
    // The card's layout sets the actual size later, so it is this minimum, not the resize() above,
    // that guarantees 460 x 260.
    viewer->setMinimumSize(460, 260);
    viewer->createImagePage(samplePicture(QSize(320, 180), QColor(0x2b, 0x6c, 0xb0), QColor(0xf6, 0xad, 0x55)));
    viewer->createImagePage(samplePicture(QSize(300, 100), QColor(0x38, 0xa1, 0x69), QColor(0x31, 0x82, 0xce)));
    // The third page is created without a picture, unlike the two before it.
    viewer->createImagePage();
    // Selects the first picture explicitly, so the card does not depend on which page is current
    // after three have been added.
    viewer->setCurrentPage(0);
    // The time is passed as finished text, so the viewer gets no date value to format.
    viewer->setUserInfo({ samplePicture(QSize(32, 32), Qt::darkCyan, Qt::cyan), QStringLiteral("Alice Example"),
        QStringLiteral("12.05.2024 10:31") });
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Media viewer"), viewer), 3, 1);
}
