/*
 * Shows the current account's calls in a table that can be filtered, searched and sorted, and
 * starts calls or saves contacts from its rows. The model comes from CurrentCallHistory and
 * reaches the table through one proxy, which holds the filter and the search text; an account
 * change swaps only the proxy's source. Rows that have been on screen are reported back to the
 * model, and its missed count returns as unreadCountChanged. Calls go to the CallsWidget that a
 * supplied function returns. Both contact paths fill in an AddressPeer and end in editAndSave.
 */
#include "CallsGui/History/HistoryWidget.h"

#include "AV/Camera/IVideoCaptureDevice.h"
#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Calls/CallHistoryModel.h"
#include "CallsGui/History/CurrentCallHistory.h"
#include "CallsGui/Sessions/CallSessionStorage.h"
#include "CallsGui/Window/CallsLook.h"
#include "CallsGui/Window/CallsWidget.h"
#include "CallsGui/Window/DialerWidget.h"
#include "Contacts/Commands/AddressBookCommands.h"
#include "Database/NotificationError.h"
#include "Forms/ModulePages/MainSidebar.h"
#include "Forms/UtilityClasses/ContactActions.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QToolTipper.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Contacts/ExtendedEMail.h"
#include "Types/Contacts/ExtendedPhone.h"
#include "Utils/DateUtils.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/MailHelpers.h"

#include <LibUi/ContextMenuIcon.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/ToolbarButton.h>

#include <QAction>
#include <QButtonGroup>
#include <QCursor>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The module hasCallsModule asks the agent for; the answer decides whether the call buttons and
// the menu's call entries are offered.
constexpr int CallsModuleFlag = 8;

/// The start time column: the model gives the moment (it sorts by it), shown as the program writes
/// dates everywhere rather than in the locale's short form ("12/30/26 10:00 AM").
class StartTimeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        // Values of another type keep Qt's own text.
        if (value.userType() == QMetaType::QDateTime)
            return AppUtils::Date::dateTimeText(value.toDateTime());
        return QStyledItemDelegate::displayText(value, locale);
    }
};

LibUi::ToolbarButton* toolbarButton(const char* name, QWidget* parent)
{
    auto* button = new LibUi::ToolbarButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QFontIconButton* makeFilterButton(const char* name, QWidget* parent)
{
    auto* button = new QFontIconButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setCheckable(true);
    // Strong focus lets a click as well as Tab move the focus to the button.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setMinimumHeight(32);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

HistoryWidget::HistoryWidget(QWidget* parent, CurrentCallHistory* history)
    : ModuleWidget(parent)
    , m_history(history ? history : new CurrentCallHistory(this))
{
    setObjectName(QStringLiteral("HistoryWidget"));
    resize(493, 464);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    setProperty(MainSidebar::WidgetTypePropertyName, int(MainSidebar::WidgetType::CallHistory));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    m_toolbar = new QFrame(this);
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    m_toolbar->setFixedHeight(60);
    auto* bar = new QHBoxLayout(m_toolbar);
    bar->setObjectName(QStringLiteral("horizontalLayout"));
    bar->setSpacing(8);
    bar->setContentsMargins(8, 0, 8, 0);
    m_btnCollapse = toolbarButton("btnCollapseView", m_toolbar);
    m_search = new SearchWidgetBase(m_toolbar);
    m_search->setObjectName(QStringLiteral("searchWidget"));
    m_btnAudio = toolbarButton("btnAudioCall", m_toolbar);
    m_btnVideo = toolbarButton("btnVideoCall", m_toolbar);
    m_btnDial = toolbarButton("btnDial", m_toolbar);
    auto* lineBox = new QHBoxLayout;
    lineBox->setObjectName(QStringLiteral("horizontalLayout_2"));
    lineBox->setSpacing(0);
    lineBox->setContentsMargins(5, 8, 5, 8);
    auto* line = new QFrame(m_toolbar);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    lineBox->addWidget(line);
    m_btnUndock = toolbarButton("btnWidgetUndock", m_toolbar);
    bar->addWidget(m_btnCollapse);
    bar->addWidget(m_search);
    bar->addStretch(1);
    bar->addWidget(m_btnAudio);
    bar->addWidget(m_btnVideo);
    bar->addWidget(m_btnDial);
    bar->addLayout(lineBox);
    bar->addWidget(m_btnUndock);
    grid->addWidget(m_toolbar, 0, 0);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setChildrenCollapsible(false);
    m_filters = new QFrame(m_splitter);
    m_filters->setObjectName(QStringLiteral("frameFilters"));
    m_filters->setMinimumWidth(220);
    auto* filterColumn = new QVBoxLayout(m_filters);
    filterColumn->setObjectName(QStringLiteral("verticalLayout"));
    filterColumn->setSpacing(0);
    filterColumn->setContentsMargins(0, 0, 0, 0);
    m_btnAll = makeFilterButton("btnAll", m_filters);
    m_btnMissed = makeFilterButton("btnMissed", m_filters);
    m_btnOutcoming = makeFilterButton("btnOutcoming", m_filters);
    m_btnIncoming = makeFilterButton("btnIncoming", m_filters);
    m_group = new QButtonGroup(this);
    m_group->setObjectName(QStringLiteral("btnGroup"));
    m_group->setExclusive(true);
    for (QFontIconButton* button : { m_btnAll, m_btnMissed, m_btnOutcoming, m_btnIncoming }) {
        filterColumn->addWidget(button);
        m_group->addButton(button);
    }
    filterColumn->addStretch(1);
    // Checked before buttonToggled is connected, so no slot runs yet; loadSettings applies the
    // filter at the end of the constructor.
    m_btnAll->setChecked(true);
    m_stack = new QStackedWidget(m_splitter);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_table = new QTableView(m_stack);
    m_table->setObjectName(QStringLiteral("tableViewHistory"));
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setMinimumSectionSize(52);
    m_table->verticalHeader()->setDefaultSectionSize(52);
    m_notFound = new QLabel(m_stack);
    m_notFound->setObjectName(QStringLiteral("lblNotFound"));
    m_notFound->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_table);
    m_stack->addWidget(m_notFound);
    grid->addWidget(m_splitter, 1, 0);

    m_btnDial->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF00A));
    m_btnAudio->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF095));
    m_btnVideo->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF03D));
    m_btnCollapse->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF03B), LibFontAwesome::Glyph(0xF03C));
    // Nothing is selected yet; onTableViewSelectionChanged enables the two buttons once a row is.
    m_btnAudio->setEnabled(false);
    m_btnVideo->setEnabled(false);
    setUndockButton(m_btnUndock);

    m_search->getLineEdit()->installEventFilter(this);
    connect(m_search->getLineEdit(), &QLineEdit::textChanged, this, &HistoryWidget::onSearchTextChanged);
    auto* find = new QShortcut(QKeySequence(QStringLiteral("Ctrl+F")), this);
    // Ctrl+F works wherever the focus is in the page's window, not only inside the page.
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this]() { m_search->getLineEdit()->setFocus(); });

    onAgentChanged();
    // The view gets a new selection model here, so the selectionChanged connection further down
    // must come after this line. The proxy stays for the life of the page, and with it that
    // selection model.
    m_table->setModel(&m_proxy);
    m_table->setItemDelegateForColumn(3, new StartTimeDelegate(m_table));
    m_table->setShowGrid(false);
    m_table->setSortingEnabled(true);
    // Newest calls first until the user picks another column.
    m_table->sortByColumn(3, Qt::DescendingOrder);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->viewport()->installEventFilter(new QToolTipper(m_table));
    m_table->setColumnWidth(0, 380);
    m_table->setColumnWidth(1, 130);
    m_table->setColumnWidth(2, 120);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->viewport()->installEventFilter(this);
    // Connected after the starting widths are set, so those don't count as a drag. From the user's
    // first drag on, fitColumnsToWidth leaves the widths alone.
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        // The last column follows the table's width; the others move only when dragged.
        if (!m_fittingColumns && column != 3)
            m_columnsDragged = true;
    });
    // The room the name column gets depends on the width the start times need, so new or reordered
    // rows call for another fit.
    connect(&m_proxy, &QAbstractItemModel::rowsInserted, this, &HistoryWidget::fitColumnsToWidth);
    connect(&m_proxy, &QAbstractItemModel::modelReset, this, &HistoryWidget::fitColumnsToWidth);
    connect(&m_proxy, &QAbstractItemModel::layoutChanged, this, &HistoryWidget::fitColumnsToWidth);

    connect(m_group, qOverload<QAbstractButton*, bool>(&QButtonGroup::buttonToggled), this,
        &HistoryWidget::onFilterBtnToggled);
    m_dialer = new DialerWidget(this);
    connect(m_btnDial, &LibUi::AbstractButton::clicked, this, &HistoryWidget::onDialerClicked);
    connect(m_dialer, &DialerWidget::audioCallRequested, this, &HistoryWidget::onStartAudioCall);
    connect(m_dialer, &DialerWidget::videoCallRequested, this, &HistoryWidget::onStartVideoCall);
    connect(m_btnAudio, &LibUi::AbstractButton::clicked, this, &HistoryWidget::onAudioCallClicked);
    connect(m_btnVideo, &LibUi::AbstractButton::clicked, this, &HistoryWidget::onVideoCallClicked);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &HistoryWidget::onTableViewSelectionChanged);
    connect(m_table, &QWidget::customContextMenuRequested, this, &HistoryWidget::onHistoryContextMenu);
    connect(m_history, &CurrentCallHistory::modelChanged, this, &HistoryWidget::onAgentChanged);
    connect(m_history, &CurrentCallHistory::missedCallsChanged, this, &HistoryWidget::setMissed);
    // Read directly, because a history made before this page sent its count before the connection
    // above existed.
    m_missed = m_history->missedCalls();

    LibUi::ToolbarButton::Style collapseStyle = m_btnCollapse->style();
    // The checked state only tells that the filter column is closed, so the button keeps its
    // normal colour.
    collapseStyle.foregroundChecked = collapseStyle.foregroundNormal;
    m_btnCollapse->setStyle(collapseStyle);
    m_btnCollapse->setCheckable(true);
    connect(m_btnCollapse, &LibUi::AbstractButton::toggled, this, &HistoryWidget::onCollapseView);
    connect(m_splitter, &QSplitter::splitterMoved, this, &HistoryWidget::onViewSplitterMoved);

    // A missed call counts as seen once its row has been on screen.
    auto* shown = new QTimer(this);
    m_shownTimer = shown;
    shown->setSingleShot(true);
    // With an interval of zero the pass runs from the event loop, after the handlers in progress.
    // Starting a running timer restarts it, so ten signals in a row give one pass.
    shown->setInterval(0);
    connect(shown, &QTimer::timeout, this, [this]() {
        CallHistoryModel* model = m_history->model();
        // Rows of a hidden page have not been seen. The empty check also matters below, where the
        // last row is taken as rowCount minus one.
        if (!model || !m_table->isVisible() || m_proxy.rowCount() == 0)
            return;
        const int first = qMax(0, m_table->rowAt(0));
        // rowAt gives -1 where the rows end above the bottom edge. With 52-pixel rows and an
        // unscrolled viewport 400 high, the pixel at 399 lies in row 7, so rows 0 to 7 are
        // reported; with three rows it gives -1 and the last becomes row 2. A row only partly in
        // view counts too.
        int last = m_table->rowAt(m_table->viewport()->height() - 1);
        if (last < 0)
            last = m_proxy.rowCount() - 1;
        for (int row = first; row <= last; ++row) {
            // Rows are mapped and reported one by one, since sorting and filtering mean that
            // neighbours on screen need not be neighbours in the model: rows 0, 1 and 2 may be
            // source rows 9, 4 and 7.
            const int source = m_proxy.mapToSource(m_proxy.index(row, 0)).row();
            model->rowsShown(source, source);
        }
    });
    const auto reportShown = [shown]() { shown->start(); };
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, reportShown);
    connect(&m_proxy, &QAbstractItemModel::layoutChanged, this, reportShown);
    connect(&m_proxy, &QAbstractItemModel::rowsInserted, this, reportShown);
    connect(&m_proxy, &QAbstractItemModel::modelReset, this, reportShown);
    connect(this, &HistoryWidget::unreadCountChanged, this, reportShown);

    retranslate();
    setStyleSheet(CallsLook::historyStyleSheet());
    connect(ThemeManager::instance(), &ThemeManager::currentThemeChanged, this,
        [this]() { setStyleSheet(CallsLook::historyStyleSheet()); });
    // Last, because it runs onFilterBtnToggled, which needs the stack, the table and the proxy in
    // place.
    loadSettings();
}

void HistoryWidget::showEvent(QShowEvent* event)
{
    ModuleWidget::showEvent(event);
    // Rows that came while the page was hidden are on screen now (the badge stayed otherwise).
    m_shownTimer->start();
}

HistoryWidget::~HistoryWidget()
{
    // Saved while the child widgets that m_persisted points to still exist; the base class deletes
    // them after this body.
    GuiApplicationSettings::instance()->saveSettings(m_persisted);
    // The proxy is a member and is destroyed before the base class deletes the table, so the view
    // lets go of it first.
    m_table->setModel(nullptr);
}

// Sets every text of the page. It runs once from the constructor and again on each language
// change, and ends by refitting the search field because the new placeholder may be longer or
// shorter.
void HistoryWidget::retranslate()
{
    setWindowTitle(tr("History of calls"));
    m_btnAudio->setText(tr("AudioCall"));
    m_btnVideo->setText(tr("VideoCall"));
    m_btnDial->setText(tr("Dial"));
    m_btnUndock->setText(tr("Undock"));
    m_btnAll->setText(tr("All calls"));
    m_btnMissed->setText(tr("Missed calls"));
    m_btnOutcoming->setText(tr("Outgoing"));
    m_btnIncoming->setText(tr("Incoming"));
    m_notFound->setText(tr("No results found"));
    m_search->setPlaceholderText(tr("Search Call History"));
    fitSearchToPlaceholder();
}

void HistoryWidget::fitSearchToPlaceholder()
{
    // The toolbar gives the search field only its size hint (the stretch beside it takes the rest),
    // and a line edit's hint is about 17 characters wide: too narrow for the placeholder.
    QLineEdit* edit = m_search->getLineEdit();
    QStyleOptionFrame option;
    option.initFrom(edit);
    // The width of 1000 is only a probe: what the style takes off it for frame and padding is the
    // same for the real field. If 990 is left for the contents, chrome is 10; with a placeholder
    // 150 wide and no text margins, the minimum becomes 150 + 10 + 4 + 1 = 165.
    option.rect = QRect(0, 0, 1000, edit->sizeHint().height());
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const int chrome
        = option.rect.width() - edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width();
    const QMargins text = edit->textMargins();
    // QLineEdit keeps two pixels of its own on each side of the text.
    const int needed = edit->fontMetrics().horizontalAdvance(edit->placeholderText()) + chrome + text.left()
        + text.right() + 2 * 2 + 1;
    edit->setMinimumWidth(needed);
}

// Watches the search field for changes of font or style, which alter the width its placeholder
// needs, and the table's viewport for resizes. It only looks: the event goes on to the base class
// in each case.
bool HistoryWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search->getLineEdit()
        && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange
            || event->type() == QEvent::Polish))
        fitSearchToPlaceholder();
    if (m_table && watched == m_table->viewport() && event->type() == QEvent::Resize)
        fitColumnsToWidth();
    return ModuleWidget::eventFilter(watched, event);
}

// Gives the name column what the other three leave, between 160 and 380 pixels, and does nothing
// once the user has dragged a column. With 130 and 120 for the middle columns and 140 for the
// time, a viewport of 800 leaves 410 and the name gets 380; at 600 it gets 210; at 450 only 60 is
// left, so it gets 160 and the table scrolls sideways.
void HistoryWidget::fitColumnsToWidth()
{
    if (m_columnsDragged || !m_table)
        return;
    QHeaderView* header = m_table->horizontalHeader();
    // The cast is needed because QTableView makes sizeHintForColumn protected while its base keeps
    // it public; the call is virtual, so the table's own version still runs.
    const int time = qMax(header->sectionSizeHint(3), static_cast<QAbstractItemView*>(m_table)->sizeHintForColumn(3));
    const int room = m_table->viewport()->width() - header->sectionSize(1) - header->sectionSize(2) - time;
    constexpr int NameWidth = 380;
    constexpr int LeastNameWidth = 160;
    const int name = qBound(LeastNameWidth, room, NameWidth);
    if (header->sectionSize(0) == name)
        return;
    // setColumnWidth emits sectionResized before it returns; the flag keeps the handler from
    // taking this change for a drag.
    m_fittingColumns = true;
    m_table->setColumnWidth(0, name);
    m_fittingColumns = false;
}

// Keeps a function instead of the widget itself, and asks it anew for each call. With no function
// set, or when it returns null, a request for a call does nothing.
void HistoryWidget::setCallsWidget(std::function<CallsWidget*()> calls)
{
    m_calls = std::move(calls);
}

QFontIconButton* HistoryWidget::filterButton(int mode) const
{
    switch (mode) {
    case CallHistoryProxyModel::MissedCalls:
        return m_btnMissed;
    case CallHistoryProxyModel::OutgoingCalls:
        return m_btnOutcoming;
    case CallHistoryProxyModel::IncomingCalls:
        return m_btnIncoming;
    // AllCalls and any mode not listed give the first button, so the result is never null.
    default:
        return m_btnAll;
    }
}

// Besides telling the page's listeners, the signal starts the timer that reports visible rows, so
// a call missed while the table is on screen is soon marked as seen.
void HistoryWidget::setMissed(int count)
{
    m_missed = count;
    Q_EMIT unreadCountChanged(count);
}

CallHistoryModel* HistoryWidget::historyModel() const
{
    return m_history->model();
}

void HistoryWidget::onAgentChanged()
{
    // Only the source changes. The table keeps the same proxy, so the connections made to the
    // proxy in the constructor stay valid for the next account.
    m_proxy.setSourceModel(m_history->model());
}

// The group is exclusive, so one switch brings two calls: first for the button going off, then for
// the one going on. The state is not looked at, as the second call settles the filter: going from
// Missed to Incoming sets MissedCalls again and then IncomingCalls.
void HistoryWidget::onFilterBtnToggled(QAbstractButton* button, bool)
{
    m_stack->setCurrentWidget(m_table);
    if (button == m_btnAll)
        m_proxy.setFilter(CallHistoryProxyModel::AllCalls);
    else if (button == m_btnMissed)
        m_proxy.setFilter(CallHistoryProxyModel::MissedCalls);
    else if (button == m_btnOutcoming)
        m_proxy.setFilter(CallHistoryProxyModel::OutgoingCalls);
    else if (button == m_btnIncoming)
        m_proxy.setFilter(CallHistoryProxyModel::IncomingCalls);
    m_table->clearSelection();
}

void HistoryWidget::onSearchTextChanged(const QString& text)
{
    m_proxy.setFilterValue(text);
    // Counted after the new text is set, so the label shows as soon as no row matches, and the
    // table returns when one does. The cast gives both branches a common type.
    m_stack->setCurrentWidget(m_proxy.rowCount() == 0 ? static_cast<QWidget*>(m_notFound) : m_table);
}

// Makes a new peer from the current row at each call, so the caller may change it freely; null
// when there is no current row. The address and the name are read from column 0, whichever cell
// was clicked.
QSharedPointer<AddressPeer> HistoryWidget::selectedPeer() const
{
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid()) {
        qWarning() << "Current index in history table view is not valid!";
        return {};
    }
    const QModelIndex row = current.siblingAtColumn(0);
    return QSharedPointer<AddressPeer>::create(
        row.data(CallHistoryModel::ToRole).toString(), row.data(CallHistoryModel::RealNameRole).toString());
}

void HistoryWidget::onAudioCallClicked()
{
    if (const auto peer = selectedPeer())
        onStartAudioCall(peer);
}

void HistoryWidget::onVideoCallClicked()
{
    if (const auto peer = selectedPeer())
        onStartVideoCall(peer);
}

void HistoryWidget::onStartAudioCall(const QSharedPointer<Peer>& peer)
{
    if (CallsWidget* calls = m_calls ? m_calls() : nullptr)
        calls->startCallWithAudio(peer);
}

void HistoryWidget::onStartVideoCall(const QSharedPointer<Peer>& peer)
{
    if (CallsWidget* calls = m_calls ? m_calls() : nullptr)
        calls->startCallWithVideo(peer);
}

void HistoryWidget::onDialerClicked()
{
    // The popover's right edge meets the button's left edge, just below it: for a button at 900,
    // 100 on the screen, 40 high, and a dialer 260 wide, it opens at 640, 140.
    const QPoint at = mapToGlobal(m_btnDial->mapTo(this, QPoint(0, 0)));
    m_dialer->showPopover(QPoint(at.x() - m_dialer->width(), at.y() + m_btnDial->height()));
}

// False without a current account, so the callers need no check of their own.
bool HistoryWidget::hasCallsModule() const
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    return agent && agent->hasModule(AgentModules::Module(CallsModuleFlag));
}

void HistoryWidget::onTableViewSelectionChanged()
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    // Without exactly one selected row there is nobody to call. Only the enabled state changes
    // here; visibility is left as the last selected row set it.
    if (rows.size() != 1 || !rows.first().isValid()) {
        m_btnAudio->setEnabled(false);
        m_btnVideo->setEnabled(false);
        return;
    }
    const bool calls = hasCallsModule();
    const bool audio = CallSessionStorage::instance()->hasAvailableAudioDevice();
    const bool camera = AV::IVideoCaptureDevice::hasCameras();
    // The account's module decides whether the buttons are shown, the devices whether they can be
    // pressed. Video needs a camera and an audio device. Both are asked for at each selection, so
    // a device plugged in later counts from the next one.
    m_btnAudio->setVisible(calls);
    m_btnAudio->setEnabled(audio);
    m_btnVideo->setVisible(calls);
    m_btnVideo->setEnabled(audio && camera);
    m_btnDial->setVisible(calls && audio);
    m_dialer->setVideoCallVisible(camera);
}

// The order is a contract with onHistoryContextMenu, which picks entries by position: the two
// contact entries are always there, and the two call entries follow together or not at all. The
// bool tells whether an entry is enabled.
QList<QPair<QString, bool>> HistoryWidget::contextActions() const
{
    QList<QPair<QString, bool>> actions { { tr("Create contact"), true }, { tr("Add contact"), true } };
    if (hasCallsModule()) {
        actions.append({ tr("Audio call"), CallSessionStorage::instance()->hasAvailableAudioDevice() });
        actions.append({ tr("Video call"), AV::IVideoCaptureDevice::hasCameras() });
    }
    return actions;
}

void HistoryWidget::onHistoryContextMenu(const QPoint&)
{
    LibUi::PopupMenu menu(this);
    const auto actions = contextActions();
    QAction* create = menu.createAction(actions.at(0).first, LibUi::MakeContextMenuIcon(LibFontAwesome::Glyph(0xF234)));
    connect(create, &QAction::triggered, this, &HistoryWidget::onCreateContact);
    QAction* add = menu.createAction(actions.at(1).first, LibUi::MakeContextMenuIcon(LibFontAwesome::Glyph(0xF4FF)));
    connect(add, &QAction::triggered, this, &HistoryWidget::onAddContact);
    // More than two entries means all four, so positions 2 and 3 both exist.
    if (actions.size() > 2) {
        QAction* audio
            = menu.createAction(actions.at(2).first, LibUi::MakeContextMenuIcon(LibFontAwesome::Glyph(0xF095)));
        audio->setEnabled(actions.at(2).second);
        connect(audio, &QAction::triggered, this, &HistoryWidget::onAudioCallClicked);
        QAction* video
            = menu.createAction(actions.at(3).first, LibUi::MakeContextMenuIcon(LibFontAwesome::Glyph(0xF03D)));
        video->setEnabled(actions.at(3).second);
        connect(video, &QAction::triggered, this, &HistoryWidget::onVideoCallClicked);
    }
    menu.exec();
}

QSharedPointer<Kestrune::Mail::Mailbox> HistoryWidget::defaultAddressBook() const
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    ContactsManager* contacts = agent ? agent->getPlugin<ContactsManager>() : nullptr;
    const auto book = contacts ? contacts->defaultAddressBook() : QSharedPointer<Kestrune::Mail::Mailbox>();
    // The missing book is reported through the agent's own error signal. Without an account there
    // is no one to report through, and the caller just gets null.
    if (!book && agent) {
        Q_EMIT agent->error(NotificationError(tr("Failed to preview contact"),
            tr("Default contact box doesn't exist. Please, check your Contacts settings.")));
    }
    return book;
}

// Lets the user edit the card, then stores it locally and queues the save to the server. Nothing
// is kept when no editor is set or the edit returns false.
void HistoryWidget::editAndSave(const QSharedPointer<AddressPeer>& contact)
{
    const auto& edit = ContactActions::instance().editContact;
    if (!edit || !edit(contact))
        return;
    // Looked up after the edit, not before, so the account and the book are those current when the
    // card is saved. A missing book ends it silently here; both callers have already reported that
    // case through defaultAddressBook.
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    ContactsManager* contacts = agent ? agent->getPlugin<ContactsManager>() : nullptr;
    const auto book = contacts ? contacts->defaultAddressBook() : QSharedPointer<Kestrune::Mail::Mailbox>();
    if (!book)
        return;
    // The card's row and its queued save are kept together.
    auto* command = contacts->createPeerCommand<AddressBookSave>(contact);
    // The command runs only when the local store succeeded, so a card that couldn't be kept
    // locally is not sent either.
    if (command && contacts->tryStoreLocalFor(contact, book, command))
        command->exec();
}

void HistoryWidget::onCreateContact()
{
    const QSharedPointer<AddressPeer> contact = selectedPeer();
    if (!contact)
        return;
    const QString address = contact->getPeer();
    // A call can come from a mail-like address or a number: one that passes isEMailAddress becomes
    // the card's home e-mail, while 1001, say, becomes its home phone.
    if (AppUtils::MailHelpers::isEMailAddress(address))
        contact->addEmail(ExtendedEMail(ExtendedEMail::Home, address));
    else
        contact->addPhone(ExtendedPhone(ExtendedPhone::Home, address));
    const auto book = defaultAddressBook();
    if (!book)
        return;
    contact->setFolderName(book->fullName());
    editAndSave(contact);
}

void HistoryWidget::onAddContact()
{
    // The choice comes back later through peersSelected; which call it belongs to is read then,
    // from the table's current row.
    auto* picker = new PeerTreeSelectorWidget(this);
    picker->setSingleSelectionMode(true);
    connect(picker, &PeerTreeSelectorWidget::peersSelected, this, &HistoryWidget::onPeersSelected);
    picker->showAt(QCursor::pos());
    picker->setFocusAtEdit();
}

// Builds the card that takes a call's address, for the person picked. It uses no member of the
// page: the book, the contacts and the question to the user all come in as arguments. The result
// is null without a book or a picked peer, or when the user declines a new card; the question is
// asked only if no card is found.
QSharedPointer<AddressPeer> HistoryWidget::contactForAddition(ContactsManager* contacts,
    const QSharedPointer<Kestrune::Mail::Mailbox>& book, const QSharedPointer<Peer>& picked, const QString& callAddress,
    const std::function<bool()>& createAsked)
{
    if (!book || !picked)
        return {};
    const QString address = picked->getPeer();
    // A peer found that isn't an AddressPeer casts to null and is treated as not found; so is
    // everyone when there is no contacts manager.
    const auto found = contacts
        ? contacts->findPeer(address, ContactPeerItem::PeerType::AddressBook).dynamicCast<AddressPeer>()
        : QSharedPointer<AddressPeer>();
    QSharedPointer<AddressPeer> contact;
    if (found) {
        // A copy: the card changes only once the user saves it.
        contact = QSharedPointer<AddressPeer>::create(*found);
    } else {
        if (!createAsked || !createAsked())
            return {};
        contact = QSharedPointer<AddressPeer>::create(address, QString());
        // A new card starts with the picked address as its work e-mail and no name; the call's own
        // address is added below, as for a found card. Picking a new person for a call from 1001
        // thus gives one e-mail and one phone.
        contact->addEmail(ExtendedEMail(ExtendedEMail::Work, address));
    }
    // Applies to the copy of a found card too: it carries the default book's name from here on.
    contact->setFolderName(book->fullName());
    if (AppUtils::MailHelpers::isEMailAddress(callAddress))
        contact->addEmail(ExtendedEMail(ExtendedEMail::Work, callAddress));
    else
        contact->addPhone(ExtendedPhone(ExtendedPhone::Work, callAddress));
    return contact;
}

void HistoryWidget::onPeersSelected(const QList<QSharedPointer<Peer>>& peers)
{
    const auto book = defaultAddressBook();
    const QSharedPointer<AddressPeer> entry = selectedPeer();
    // A missing book has been reported by defaultAddressBook by now; no current row or an empty
    // choice ends it quietly.
    if (!book || !entry || peers.isEmpty())
        return;
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    const auto contact = contactForAddition(
        agent ? agent->getPlugin<ContactsManager>() : nullptr, book, peers.first(), entry->getPeer(), [this] {
            // Button 0 is Create; every other result counts as a refusal.
            return StyledMessageBox::question(this, tr("Create new contact"),
                       tr("This user is not in your contact list. Create new contact?"), tr("Create"), tr("Cancel"),
                       QString(), 0, 1)
                == 0;
        });
    if (contact)
        editAndSave(contact);
}

void HistoryWidget::onCollapseView(bool checked)
{
    if (checked) {
        if (m_filters->width() != 0)
            m_splitter->setSizes({ 0, m_splitter->width() });
    } else if (m_filters->width() == 0) {
        // Opens the column at its minimum width and leaves the rest to the table: 220 and 580 in a
        // splitter 800 wide.
        m_splitter->setSizes({ m_filters->minimumWidth(), m_splitter->width() - m_filters->minimumWidth() });
    }
}

void HistoryWidget::onViewSplitterMoved(int position, int)
{
    // Position 0 means the filter column was dragged shut. QSplitter sends this signal for moves
    // of the handle and not for setSizes, so onCollapseView doesn't lead back here.
    m_btnCollapse->setChecked(position == 0);
}

void HistoryWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ModuleWidget::changeEvent(event);
}

void HistoryWidget::loadSettings()
{
    m_splitter->setStretchFactor(0, 0);
    // Extra width goes to the table when the page grows; the filter column keeps its size.
    m_splitter->setStretchFactor(1, 100);
    // Overrides the constructor's setting for the whole splitter: the filter column may close to
    // nothing, the table never.
    m_splitter->setCollapsible(0, true);
    m_splitter->setCollapsible(1, false);
    // Kept as a member because the destructor saves the same set of widgets.
    m_persisted = { this, m_splitter, m_btnCollapse, m_btnAll, m_btnIncoming, m_btnMissed, m_btnOutcoming };
    GuiApplicationSettings::instance()->loadSettings(m_persisted, QStringLiteral("HistoryWidget"));
    // Loading may leave the checked button as it was, and then no toggle is sent; applying the
    // filter here covers both cases. The group is exclusive, so one button matches.
    for (QAbstractButton* button : m_group->buttons()) {
        if (button->isChecked())
            onFilterBtnToggled(button, true);
    }
}
