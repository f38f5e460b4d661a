/*
 * Builds a window of titled cards, each filled with sample widgets in fixed states, for looking at
 * or for taking pictures. The constructor does all the work: the make functions return content
 * widgets without a parent, makeCard() frames them and takes them over, and a grid places the
 * cards. makeButtons() also stores the two buttons that the menu and the popup hang on, so it has
 * to run before buildMenu() and before either screenshot function. Colours come from the LibUi
 * palette during construction, so the theme must be current before a window is created.
 */
#include "GalleryWindow.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibItemViews/CategorizedListView.h>
#include <LibItemViews/CategorizedProxyModel.h>
#include <LibItemViews/CategoryRoles.h>
#include <LibUi/Button.h>
#include <LibUi/ButtonAcceptance.h>
#include <LibUi/ButtonDestroy.h>
#include <LibUi/ButtonGroup.h>
#include <LibUi/ButtonMain.h>
#include <LibUi/ButtonMainOnDark.h>
#include <LibUi/ButtonPrimary.h>
#include <LibUi/ButtonRejection.h>
#include <LibUi/ButtonTentative.h>
#include <LibUi/CalendarCompactWidget.h>
#include <LibUi/Checkbox.h>
#include <LibUi/ColorPalette.h>
#include <LibUi/ContextMenuIcon.h>
#include <LibUi/Font.h>
#include <LibUi/Frame.h>
#include <LibUi/Loader.h>
#include <LibUi/PlatformIntegrationPrivate.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/PopupPlacement.h>
#include <LibUi/PopupWidget.h>
#include <LibUi/Separator.h>
#include <LibUi/ToolbarButton.h>
#include <QtGui/QIcon>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QAction>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using LibFontAwesome::Glyph;

namespace {

// The label belongs to the given parent, so callers only add it to a layout. The page heading uses
// 20 pixels, the card and popup headings 13.
QLabel* makeTitle(const QString& text, int pixelSize, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(LibUi::Font().setPixelSize(pixelSize).setWeight(QFont::Medium));
    return label;
}

QLabel* makeCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(LibUi::Font().setPixelSize(11));
    return label;
}

// The new layout gets no parent of its own; addLayout() hands it to the column, which then deletes
// it. Rows appear in the order of the calls, so a call between two addWidget() calls on the column
// lands between those widgets.
QHBoxLayout* row(QVBoxLayout* column, int spacing = 8)
{
    auto* layout = new QHBoxLayout;
    layout->setSpacing(spacing);
    column->addLayout(layout);
    return layout;
}

} // namespace

// The order matters here: the cards come first because makeButtons() sets m_menuButton, which
// buildMenu() dereferences. The menu and the popup are not part of the grid; they stay unseen
// until a click or a screenshot function opens them.
GalleryWindow::GalleryWindow(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Widget gallery"));
    // The style sheet below selects by this object name, so the background applies to the window
    // alone and is not passed on to the widgets in it. Change the name and the selector together.
    setObjectName(QStringLiteral("WidgetGallery"));
    // Qt does not paint a style sheet background for a plain QWidget subclass unless this
    // attribute is set or paintEvent() draws it.
    setAttribute(Qt::WA_StyledBackground);
    // The colour goes into the sheet as text, so a palette change after this point does not reach
    // the window background.
    setStyleSheet(QStringLiteral("#WidgetGallery { background-color: %1; }").arg(LibUi::GetPalette().bgLight.name()));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(makeTitle(QStringLiteral("Widget gallery"), 20, this));

    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    // The last four numbers are row, column, row span and column span: this card fills both
    // columns of row 0, as the list card does in row 3, while the cards between them take one cell
    // each.
    grid->addWidget(makeCard(QStringLiteral("Push buttons"), makeButtons()), 0, 0, 1, 2);
    grid->addWidget(makeCard(QStringLiteral("Toolbar buttons"), makeToolbar()), 1, 0);
    grid->addWidget(makeCard(QStringLiteral("Check boxes, frames and separators"), makeChecksAndLines()), 1, 1);
    grid->addWidget(makeCard(QStringLiteral("Loaders and counter badge"), makeLoaders()), 2, 0);
    grid->addWidget(makeCard(QStringLiteral("Week strip"), makeWeekStrip()), 2, 1);
    grid->addWidget(makeCard(QStringLiteral("Categorized list"), makeList()), 3, 0, 1, 2);
    layout->addLayout(grid);
    // The stretch takes up spare window height, which keeps the cards together at the top.
    layout->addStretch(1);

    buildMenu();
    buildPopup();
}

// The content must not be null and should arrive without an owner: it is reparented to the card,
// and the card belongs to the window, so deleting the window deletes everything. The title and the
// thin separator are added before the content because the vertical layout stacks its items in the
// order they are added.
QWidget* GalleryWindow::makeCard(const QString& title, QWidget* content)
{
    const LibUi::ColorPalette& palette = LibUi::GetPalette();
    auto* card = new LibUi::Frame(this);
    card->setBackgroundColor(palette.bgMedium);
    card->setBorderColor(palette.fgLine);
    card->setBorderWidth(1);
    card->setBorderStyle(Qt::SolidLine);
    card->setBorderRadius(8);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 10, 14, 12);
    layout->setSpacing(6);
    layout->addWidget(makeTitle(title, 13, card));
    layout->addWidget(new LibUi::Separator(LibUi::Separator::Thickness::Thin, card));
    content->setParent(card);
    layout->addWidget(content);
    // Extra height goes below the content, not into the separator.
    layout->addStretch(1);
    return card;
}

// Besides returning the page, this sets m_menuButton and m_popupButton, which other methods use
// later. The page has no parent until makeCard() adopts it; the widgets made here already belong
// to the page or to the dark frame inside it.
QWidget* GalleryWindow::makeButtons()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(10);

    QHBoxLayout* presets = row(column);
    auto* primary = new LibUi::ButtonPrimary(page);
    primary->setText(QStringLiteral("Send"));
    primary->setFontAwesomeIcon(Glyph::Envelope);
    presets->addWidget(primary);
    auto* main = new LibUi::ButtonMain(page);
    main->setText(QStringLiteral("Reply"));
    main->setFontAwesomeIcon(Glyph::Reply);
    presets->addWidget(main);
    auto* destroy = new LibUi::ButtonDestroy(page);
    destroy->setText(QStringLiteral("Delete"));
    destroy->setFontAwesomeIcon(Glyph::TrashCan);
    presets->addWidget(destroy);
    auto* accept = new LibUi::ButtonAcceptance(page);
    accept->setText(QStringLiteral("Accept"));
    accept->setFontAwesomeIcon(Glyph::Check);
    presets->addWidget(accept);
    auto* reject = new LibUi::ButtonRejection(page);
    reject->setText(QStringLiteral("Decline"));
    reject->setFontAwesomeIcon(Glyph::Xmark);
    presets->addWidget(reject);
    auto* tentative = new LibUi::ButtonTentative(page);
    tentative->setText(QStringLiteral("Maybe"));
    tentative->setFontAwesomeIcon(Glyph::Clock);
    presets->addWidget(tentative);
    auto* svg = new LibUi::ButtonMain(page);
    svg->setText(QStringLiteral("Archive"));
    svg->setSvgIcon(u":/WidgetGallery/archive.svg");
    presets->addWidget(svg);
    presets->addStretch(1);

    QHBoxLayout* states = row(column);
    auto* forward = new LibUi::ButtonMain(page);
    forward->setText(QStringLiteral("Forward"));
    forward->menu()->createAction(u"Inline");
    forward->menu()->createAction(u"As attachment");
    states->addWidget(forward);
    // Only the button is set up here. Its entries are added by buildMenu(), which fetches the menu
    // from this button once all cards exist.
    m_menuButton = new LibUi::ButtonPrimary(page);
    m_menuButton->setText(QStringLiteral("Actions"));
    m_menuButton->setPopupMode(LibUi::AbstractButton::PopupMode::InstantPopup);
    m_menuButton->setMenuHorizontalPosition(LibUi::AbstractButton::MenuHorizontalPosition::Left);
    states->addWidget(m_menuButton);
    auto* pending = new LibUi::ButtonMain(page);
    pending->setText(QStringLiteral("Saving"));
    // Nothing in this window ends the pending state, so the button keeps showing it, for a viewer
    // as well as for a picture.
    pending->setPending(true);
    states->addWidget(pending);
    auto* disabled = new LibUi::ButtonPrimary(page);
    disabled->setText(QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    states->addWidget(disabled);
    m_popupButton = new LibUi::ButtonMain(page);
    m_popupButton->setText(QStringLiteral("Show popup"));
    m_popupButton->setFontAwesomeIcon(Glyph::CalendarDays);
    // The lambda reads m_popup when the click comes, not when the connection is made. That is why
    // it can be connected now, while m_popup is still null; buildPopup() fills it before the
    // constructor returns, and so before a click can be handled.
    connect(m_popupButton, &LibUi::AbstractButton::clicked, this,
        [this] { LibUi::PopupOnTheLeft(*m_popup, *m_popupButton); });
    states->addWidget(m_popupButton);

    // An exclusive group: a segmented choice.
    auto* group = new LibUi::ButtonGroup(page);
    // Joining the group and being placed in the row are separate steps, so each segment needs both
    // addButton() and addWidget(). The page owns the group object, which therefore lives as long
    // as the segments it ties together.
    group->setExclusive(true);
    for (const QString& text : { QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month") }) {
        auto* segment = new LibUi::ButtonMain(page);
        segment->setText(text);
        group->addButton(segment);
        states->addWidget(segment);
    }
    states->addStretch(1);

    // The on-dark preset, on the dark background it is made for.
    auto* dark = new LibUi::Frame(page);
    dark->setBackgroundColor(LibUi::GetPalette().bgDark);
    dark->setBorderRadius(6);
    auto* darkRow = new QHBoxLayout(dark);
    darkRow->setContentsMargins(10, 6, 10, 6);
    // Both buttons in this strip are children of the dark frame and sit in its own layout, so they
    // are drawn over the dark colour and move with the frame.
    auto* onDark = new LibUi::ButtonMainOnDark(dark);
    onDark->setText(QStringLiteral("Join call"));
    onDark->setFontAwesomeIcon(Glyph::Bell);
    darkRow->addWidget(onDark);
    auto* onDarkToolbar = new LibUi::ToolbarButton(dark);
    onDarkToolbar->setStylePreset(LibUi::ToolbarButton::StylePreset::OnDark);
    onDarkToolbar->setText(QStringLiteral("Mute"));
    onDarkToolbar->setFontAwesomeIcon(Glyph::Bell);
    darkRow->addWidget(onDarkToolbar);
    darkRow->addStretch(1);
    column->addWidget(dark);
    return page;
}

// One button for each case: plain, with a menu, with a decorative menu button, checked, and
// disabled. The buttons are not connected to anything, so a click changes only their own look.
QWidget* GalleryWindow::makeToolbar()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* create = new LibUi::ToolbarButton(page);
    create->setText(QStringLiteral("New"));
    create->setFontAwesomeIcon(Glyph::PenToSquare);
    layout->addWidget(create);

    auto* reply = new LibUi::ToolbarButton(page);
    reply->setText(QStringLiteral("Reply"));
    reply->setFontAwesomeIcon(Glyph::Reply);
    reply->menu()->createAction(u"Reply to all");
    layout->addWidget(reply);

    auto* move = new LibUi::ToolbarButton(page);
    move->setText(QStringLiteral("Move"));
    move->setFontAwesomeIcon(Glyph::Folder, Glyph::FolderOpen);
    move->menu()->createAction(u"Archive");
    move->setMenuButtonDecorative(true);
    layout->addWidget(move);

    auto* flag = new LibUi::ToolbarButton(page);
    flag->setText(QStringLiteral("Flag"));
    // Checkable is switched on before checked, the order Qt's own buttons require: they ignore
    // setChecked() while they are not checkable.
    flag->setCheckable(true);
    flag->setFontAwesomeIcon(Glyph::Flag);
    flag->setChecked(true);
    layout->addWidget(flag);

    auto* print = new LibUi::ToolbarButton(page);
    print->setText(QStringLiteral("Print"));
    print->setFontAwesomeIcon(Glyph::Print);
    print->setEnabled(false);
    layout->addWidget(print);
    layout->addStretch(1);
    return page;
}

QWidget* GalleryWindow::makeChecksAndLines()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    QHBoxLayout* checks = row(column, 12);
    checks->addWidget(new LibUi::Checkbox(QStringLiteral("Remember me"), page));
    auto* images = new LibUi::Checkbox(QStringLiteral("Show images"), page);
    images->setChecked(true);
    checks->addWidget(images);
    auto* locked = new LibUi::Checkbox(QStringLiteral("Locked"), page);
    // Checked and disabled together, so that this combination can be compared with the enabled
    // checked box next to it.
    locked->setChecked(true);
    locked->setEnabled(false);
    checks->addWidget(locked);
    checks->addStretch(1);

    column->addWidget(makeCaption(QStringLiteral("Thick separator"), page));
    column->addWidget(new LibUi::Separator(page));

    QHBoxLayout* frames = row(column, 10);
    const LibUi::ColorPalette& palette = LibUi::GetPalette();
    auto* filled = new LibUi::Frame(page);
    filled->setBackgroundColor(palette.accent10);
    filled->setBorderRadius(10);
    // An empty frame has no content to take a size from, so each sample frame is fixed at 90 by 36
    // pixels; without this the layout could squeeze it to nothing.
    filled->setFixedSize(90, 36);
    frames->addWidget(filled);
    auto* dashed = new LibUi::Frame(page);
    dashed->setBorderWidth(2);
    dashed->setBorderStyle(Qt::DashLine);
    dashed->setBorderColor(palette.txtAlt);
    dashed->setBorderRadius(4);
    dashed->setFixedSize(90, 36);
    frames->addWidget(dashed);
    frames->addWidget(
        new LibUi::Separator(LibUi::Separator::Thickness::Thick, LibUi::Separator::Orientation::Vertical, page));
    auto* warning = new LibUi::Frame(page);
    warning->setBackgroundColor(palette.warning10);
    warning->setBorderColor(palette.warning);
    warning->setBorderWidth(1);
    warning->setBorderStyle(Qt::SolidLine);
    warning->setBorderRadius(6);
    warning->setFixedSize(90, 36);
    frames->addWidget(warning);
    frames->addStretch(1);
    return page;
}

// The loaders run from the smallest preset to the largest, and each is centred vertically, so the
// layout keeps their own heights instead of stretching them to that of the tallest.
QWidget* GalleryWindow::makeLoaders()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(14);
    for (auto preset : { LibUi::Loader::SizePreset::Size16, LibUi::Loader::SizePreset::Size20,
             LibUi::Loader::SizePreset::Size32, LibUi::Loader::SizePreset::Size44, LibUi::Loader::SizePreset::Size64 })
        layout->addWidget(new LibUi::Loader(preset, page), 0, Qt::AlignVCenter);

    // The unread badge, as the window icon shows it.
    const QPixmap logo = QIcon(QStringLiteral(":/WidgetGallery/logo.svg")).pixmap(64, 64);
    // One short and one long number, to show how the badge copes with one digit and with three.
    // Both badges are made from the same 64 by 64 logo, which is also the picture they are drawn
    // on.
    for (int count : { 3, 128 }) {
        auto* label = new QLabel(page);
        label->setPixmap(LibUi::PlatformIntegrationPrivate::drawInBottomRightCorner(
            logo, LibUi::PlatformIntegrationPrivate::makeCounterBadge(count, logo)));
        layout->addWidget(label, 0, Qt::AlignVCenter);
    }
    layout->addStretch(1);
    return page;
}

QWidget* GalleryWindow::makeWeekStrip()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* strip = new LibUi::CalendarCompactWidget(page);
    // Tomorrow is selected so that the selection and the current day fall on different days and
    // can be told apart.
    strip->setSelectedDate(QDate::currentDate().addDays(1));
    column->addWidget(strip);
    QHBoxLayout* paging = row(column, 6);
    auto* previous = new LibUi::ButtonMain(page);
    previous->setFontAwesomeIcon(Glyph::ArrowRight);
    previous->setText(QStringLiteral("Next week"));
    // This button pages forward, and each click runs showNextWeek() on the strip. The connection
    // needs no clean-up, as button and strip are children of the same page and Qt drops it when
    // either is destroyed.
    connect(previous, &LibUi::AbstractButton::clicked, strip, &LibUi::CalendarCompactWidget::showNextWeek);
    paging->addWidget(previous);
    auto* today = new LibUi::ButtonMain(page);
    today->setText(QStringLiteral("Today"));
    connect(today, &LibUi::AbstractButton::clicked, strip, &LibUi::CalendarCompactWidget::showToday);
    paging->addWidget(today);
    paging->addStretch(1);
    return page;
}

// The data passes from the item model through the categorizing proxy to the view. A view does not
// own its model, so both models are given the window as parent, while the view itself is returned
// without one for makeCard() to adopt.
QWidget* GalleryWindow::makeList()
{
    auto* source = new QStandardItemModel(this);
    struct Task
    {
        const char* text;
        const char* category;
        qint64 key;
    };
    const Task tasks[] = {
        { "Send the quarterly report", "Overdue", 1 },
        { "Book the meeting room", "Overdue", 1 },
        { "Review the budget draft", "Today", 2 },
        { "Call the printer service", "Today", 2 },
        { "Prepare the slides", "Today", 2 },
        { "Plan the team lunch", "Next week", 3 },
        { "Renew the certificates", "Later", 4 },
    };
    for (const Task& task : tasks) {
        auto* item = new QStandardItem(QString::fromUtf8(task.text));
        item->setData(QString::fromUtf8(task.category), LibItemViews::CategoryRole);
        // The number gives the order of the categories, which their names could not: sorted as
        // text, "Later" would come before "Overdue". Tasks of one category must share the same
        // key, as the two "Overdue" tasks share 1.
        item->setData(task.key, LibItemViews::CategorySortRole);
        item->setData(QSize(200, 26), Qt::SizeHintRole);
        source->appendRow(item);
    }
    auto* proxy = new LibItemViews::CategorizedProxyModel(this);
    proxy->setSourceModel(source);

    auto* view = new LibItemViews::CategorizedListView;
    view->setModel(proxy);
    view->setFrameShape(QFrame::NoFrame);
    view->setUniformItemSizes(true);
    // At 26 pixels a row the seven tasks need 7 * 26 = 182 pixels, which leaves 108 of the 290 for
    // the headings of the four categories. Adjust this when tasks or categories are added.
    view->setMinimumHeight(290);
    view->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // The selection model exists only once setModel() has run, and it accepts indexes of the
    // view's own model, so the index must come from the proxy and not from the source. Row 2 is
    // the third row, counted from zero.
    view->selectionModel()->select(proxy->index(2, 0), QItemSelectionModel::Select);
    return view;
}

// Fills the menu that the "Actions" button already has instead of making another, so a click on
// the button and openMenuForScreenshot() show the same entries. Needs m_menuButton to be set.
void GalleryWindow::buildMenu()
{
    m_menu = m_menuButton->menu();
    m_menu->addSection(u"Message");
    m_menu->createActionWithKeySequence(
        u"Reply", QKeySequence(Qt::CTRL + Qt::Key_R), LibUi::MakeContextMenuIcon(Glyph::Reply));
    m_menu->createActionWithHint(u"Forward", u"as attachment", LibUi::MakeContextMenuIcon(Glyph::Share));
    QAction* read = m_menu->createAction(u"Mark as read", LibUi::MakeContextMenuIcon(Glyph::EnvelopeOpen));
    // Must come before setChecked(), because a Qt 5 action ignores that call while it is not
    // checkable.
    read->setCheckable(true);
    read->setChecked(true);
    m_menu->addSeparator();
    // This is the one entry with a sub-menu, and openMenuForScreenshot() finds it by that
    // property, not by its text or position.
    LibUi::PopupMenu* move = m_menu->createMenu(u"Move to", LibUi::MakeContextMenuIcon(Glyph::Folder));
    move->createAction(u"Inbox", LibUi::MakeContextMenuIcon(Glyph::Inbox));
    move->createAction(u"Archive", LibUi::MakeContextMenuIconFromSvg(QStringLiteral(":/WidgetGallery/archive.svg")));
    move->createAction(u"Trash", LibUi::MakeContextMenuIcon(Glyph::TrashCan));
    QAction* print = m_menu->createAction(u"Print", LibUi::MakeContextMenuIcon(Glyph::Print));
    print->setEnabled(false);
}

// Builds the content first, without a parent, and then hands it to the popup widget, which has the
// window as its parent. The popup is made once and used again for every click on "Show popup".
void GalleryWindow::buildPopup()
{
    const LibUi::ColorPalette& palette = LibUi::GetPalette();
    auto* content = new LibUi::Frame;
    content->setBackgroundColor(palette.bgLight);
    content->setBorderColor(palette.fgLine);
    content->setBorderWidth(1);
    content->setBorderStyle(Qt::SolidLine);
    content->setBorderRadius(8);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->addWidget(makeTitle(QStringLiteral("Pick a day"), 13, content));
    layout->addWidget(new LibUi::CalendarCompactWidget(content));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* done = new LibUi::ButtonPrimary(content);
    done->setText(QStringLiteral("Done"));
    buttons->addWidget(done);
    layout->addLayout(buttons);
    m_popup = new LibUi::PopupWidget(content, this);
    // Can be connected only now, since m_popup does not exist until the line above. Choosing a day
    // does not close the popup here; the button does.
    connect(done, &LibUi::AbstractButton::clicked, m_popup, &QWidget::close);
}

void GalleryWindow::openMenuForScreenshot()
{
    // As popupMenu() would place it, but without its modal loop.
    const QPoint anchor = m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height() - 1 + 8));
    // The button must already be at its final place on screen, as the anchor is computed from its
    // global position. A button 32 pixels high gives y = 32 - 1 + 8 = 39, measured from its top
    // edge. The call returns at once, so the loop below can work on the open menu.
    m_menu->popup(anchor);
    const QList<QAction*> actions = m_menu->actions();
    // Marks the entry that has a sub-menu as hovered, using its position in the action list as
    // index. The loop does not stop at the first match, so with several sub-menus the last would
    // stay hovered.
    for (int i = 0; i < actions.size(); ++i) {
        if (actions[i]->menu())
            m_menu->menuWidget().setHoveredActionIndex(static_cast<unsigned long>(i));
    }
}

// Uses the same placement call as a click on the button, so a picture shows the popup where a user
// would see it.
void GalleryWindow::openPopupForScreenshot()
{
    LibUi::PopupOnTheLeft(*m_popup, *m_popupButton);
}
