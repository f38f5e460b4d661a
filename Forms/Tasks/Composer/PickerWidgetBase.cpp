/*
 * Runs every search and activation of a picker over one concatenated model. A text change stores
 * the text, refilters the fixed rows and calls the subclass's startSearch(), which reports back
 * through notifySearchFinished() so that page and heights follow the new row count. Clicks and
 * Return both end in activateIndex(), which records the id when several rows may be chosen and
 * then calls handleActivatedIndex(). The arrow keys move m_currentIndex, which a click also sets.
 * A subclass should call setModel() and setDelegate() in its constructor, before the queued first
 * search runs.
 */
#include "Forms/Tasks/Composer/PickerWidgetBase.h"

#include "Forms/UtilityClasses/QStackedWidgetExt.h"

#include <LibAssertion/Assert.h>
#include <LibCore/FunctionalSortFilterProxyModel.h>
#include <LibUi/ColorPalette.h>
#include <LibUi/PlatformIntegration.h>
#include <LibUi/Separator.h>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QConcatenateTablesProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

namespace TasksUi {

namespace {

constexpr int Width = 240;
constexpr int MultipleSelectionWidth = 276;
// Rows shown in full; in a longer list the next one is shown by half, a sign that the list
// scrolls.
constexpr int VisibleRows = 6;

} // namespace

// The constructor copies these colours into m_style once, so a picker that is already built keeps
// them when the palette changes.
PickerWidgetBase::Style PickerWidgetBase::GetStyle()
{
    const LibUi::ColorPalette& palette = LibUi::GetPalette();
    return Style { palette.bgMedium, palette.fgLine, 8 };
}

PickerWidgetBase::PickerWidgetBase(DisplayType type, QWidget* parent)
    : QWidget(parent)
    , m_displayType(type)
    , m_style(GetStyle())
    , m_supportsTransparency(LibUi::PlatformIntegration::Instance()->doesSupportTransparency())
    , m_layout(new QVBoxLayout(this))
    , m_searchLineEdit(new QLineEdit(this))
    , m_stackedWidget(new QStackedWidgetExt(this))
    , m_listView(new QListView)
    , m_placeholderLabel(new QLabel)
    , m_fakeItemModel(new FakeItemModel(this))
    , m_fakeItemFilter(new LibCore::FunctionalSortFilterProxyModel(this))
    , m_combinedModel(new QConcatenateTablesProxyModel(this))
{
    m_layout->setSpacing(8);
    // The one-pixel side margins keep the children off the border that paintEvent() draws at the
    // widget's edge.
    m_layout->setContentsMargins(1, 8, 1, 8);
    m_searchLineEdit->setObjectName(QStringLiteral("searchLineEdit"));
    m_searchLineEdit->setFrame(false);
    QFont searchFont = QApplication::font();
    searchFont.setPixelSize(14);
    m_searchLineEdit->setFont(searchFont);
    m_searchLineEdit->setTextMargins(8, 0, 8, 0);
    m_searchLineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_searchLineEdit->setFixedHeight(28);
    m_layout->addWidget(m_searchLineEdit);
    m_layout->addWidget(new LibUi::Separator(LibUi::Separator::Thickness::Thin, this));
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    m_stackedWidget->layout()->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_stackedWidget);

    m_listView->setObjectName(QStringLiteral("listView"));
    m_listView->setFrameShape(QFrame::NoFrame);
    m_listView->setResizeMode(QListView::Adjust);
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_listView->setAttribute(Qt::WA_MouseTracking);
    m_listView->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    // The order of the two addWidget() calls matters: notifySearchFinished() picks the list as
    // page 0 and the placeholder as page 1.
    static_cast<QStackedWidgetExt*>(m_stackedWidget)->addWidget(m_listView);
    auto* placeholderPage = new QWidget;
    auto* placeholderLayout = new QVBoxLayout(placeholderPage);
    placeholderLayout->setSpacing(4);
    placeholderLayout->setContentsMargins(8, 0, 8, 0);
    m_placeholderLabel->setObjectName(QStringLiteral("placeholderLabel"));
    QFont placeholderFont = QApplication::font();
    placeholderFont.setPixelSize(13);
    m_placeholderLabel->setFont(placeholderFont);
    QPalette placeholderPalette = m_placeholderLabel->palette();
    placeholderPalette.setColor(QPalette::WindowText, LibUi::GetPalette().txtAlt);
    m_placeholderLabel->setPalette(placeholderPalette);
    m_placeholderLabel->setContentsMargins(4, 4, 4, 4);
    placeholderLayout->addWidget(m_placeholderLabel);
    static_cast<QStackedWidgetExt*>(m_stackedWidget)->addWidget(placeholderPage);

    setFixedWidth(Width);
    m_listView->setStyleSheet(QStringLiteral("background-color: %1").arg(m_style.background.name()));
    if (m_displayType == Embedded) {
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_searchLineEdit->setContentsMargins(8, 0, 0, 0);
    }
    m_fakeItemFilter->setSourceModel(m_fakeItemModel);
    // The callback reads m_searchText, a change the filter cannot notice by itself, so whoever
    // changes the text must call invalidateFilter() afterwards.
    m_fakeItemFilter->setFilterAcceptsRowCallback(
        [this](const QAbstractItemModel*, int, const QModelIndex&) { return m_searchText.isEmpty(); });
    // Sources appear in the order they are added. Adding the fixed rows here, before a subclass
    // can call setModel(), puts them on top.
    m_combinedModel->addSourceModel(m_fakeItemFilter);
    m_listView->setModel(m_combinedModel);

    connect(m_searchLineEdit, &QLineEdit::textChanged, this, &PickerWidgetBase::onTextChanged);
    connect(m_listView, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // Separators lack this flag, so a click on one does nothing.
        if (!index.flags().testFlag(Qt::ItemIsSelectable)) {
            return;
        }
        // The view gives up its current row, while m_currentIndex keeps the clicked one so that Up
        // and Down go on from there. Return reads the view's current row, so after a click it
        // activates nothing until an arrow key has set one again.
        m_listView->setCurrentIndex(QModelIndex());
        m_currentIndex = index;
        activateIndex(index);
    });
    auto* up = new QShortcut(QKeySequence(Qt::Key_Up), this);
    // The search line normally has the focus, so the arrows must work from a child widget too.
    // This context allows that and still leaves the keys alone when the focus is elsewhere in the
    // window.
    up->setContext(Qt::WidgetWithChildrenShortcut);
    connect(up, &QShortcut::activated, this, [this] { moveListViewSelection(Up, 1); });
    auto* down = new QShortcut(QKeySequence(Qt::Key_Down), this);
    down->setContext(Qt::WidgetWithChildrenShortcut);
    connect(down, &QShortcut::activated, this, [this] { moveListViewSelection(Down, 1); });
    // The first search starts once the concrete picker is whole.
    QMetaObject::invokeMethod(this, "onTextChanged", Qt::QueuedConnection, Q_ARG(QString, QString()));
}

// Deleting a child by hand is fine here: it leaves its parent's child list, so QWidget's
// destructor does not delete it a second time.
PickerWidgetBase::~PickerWidgetBase()
{
    // The list goes before the models it shows.
    delete m_stackedWidget;
}

QAbstractItemModel* PickerWidgetBase::combinedModel() const
{
    return m_combinedModel;
}

// Appends the model below the rows already there; it does not replace one set earlier.
void PickerWidgetBase::setModel(QAbstractItemModel* model)
{
    LibAssertion::Assert(model != nullptr, "model", LIBASSERTION_LOCATION);
    if (model) {
        m_combinedModel->addSourceModel(model);
    }
}

void PickerWidgetBase::setDelegate(QAbstractItemDelegate* delegate)
{
    LibAssertion::Assert(delegate != nullptr, "delegate", LIBASSERTION_LOCATION);
    if (delegate) {
        m_listView->setItemDelegate(delegate);
    }
}

void PickerWidgetBase::setLineEditPlaceholderText(const QString& text)
{
    m_searchLineEdit->setPlaceholderText(text);
}

void PickerWidgetBase::setWidgetPlaceholderText(const QString& text)
{
    m_placeholderLabel->setText(text);
}

void PickerWidgetBase::addFakeItem(const QString& name, const QString& id)
{
    m_fakeItemModel->addPseudoUser(name, id);
    m_fakeItemFilter->invalidateFilter();
}

void PickerWidgetBase::addSeparator()
{
    m_fakeItemModel->addSeparator();
    m_fakeItemFilter->invalidateFilter();
}

void PickerWidgetBase::setAllowMultipeSelectionEnabled(bool enabled)
{
    // The flag starts as false, so a first call with false returns here and leaves the view in its
    // default single selection mode.
    if (m_allowMultipleSelection == enabled) {
        return;
    }
    m_allowMultipleSelection = enabled;
    m_listView->setSelectionMode(enabled ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

void PickerWidgetBase::onTextChanged(const QString& text)
{
    // The text has to be stored before the filter runs, and the filter has to run before the
    // search, because the search ends by counting the combined rows. Typing "a" thus removes the
    // fixed rows first, and emptying the line brings them back.
    m_searchText = text;
    m_fakeItemFilter->invalidateFilter();
    startSearch(m_searchText);
}

void PickerWidgetBase::notifySearchFinished()
{
    if (!m_listView->model() || !m_listView->itemDelegate()) {
        LibAssertion::Assert(false, "_ui->listView->model() && _ui->listView->itemDelegate()", LIBASSERTION_LOCATION);
        return;
    }
    const int rows = m_combinedModel->rowCount();
    m_stackedWidget->setCurrentIndex(rows >= 1 ? 0 : 1);
    int height = 0;
    if (rows > 0) {
        // bottom() is the last pixel inside the row, hence the + 1. Three rows of 32 pixels end at
        // pixel 95 and give a height of 96.
        height = m_listView->visualRect(m_combinedModel->index(qMin(rows - 1, VisibleRows - 1), 0)).bottom() + 1;
        if (rows > VisibleRows - 1) {
            // With ten rows of 32 pixels, the first six give 192 and half of the seventh adds 16,
            // so the list is 208 high.
            const QSize row
                = m_listView->itemDelegate()->sizeHint(QStyleOptionViewItem(), m_combinedModel->index(VisibleRows, 0));
            height += row.height() / 2;
        }
    }
    // Heights are fixed from the inside out: the stack's minimum depends on the list, and
    // sizeHint() depends on the stack through m_layout. Another order would size the picker from
    // the previous search.
    m_listView->setFixedHeight(height);
    m_stackedWidget->setFixedHeight(m_stackedWidget->layout()->minimumSize().height());
    setFixedHeight(sizeHint().height());
    updateGeometry();
}

QSize PickerWidgetBase::sizeHint() const
{
    return minimumSizeHint();
}

QSize PickerWidgetBase::minimumSizeHint() const
{
    return { m_allowMultipleSelection ? MultipleSelectionWidth : Width, m_layout->minimumSize().height() };
}

void PickerWidgetBase::moveListViewSelection(MoveDirection direction, int step)
{
    // With no current row the start is -1, so Down by one lands on row 0 and Up has nowhere to go.
    const int start = m_currentIndex.isValid() ? m_currentIndex.row() : -1;
    if (start < 0 && direction == Up) {
        return;
    }
    const int target = direction == Up ? start - step : start + step;
    // Running past either end leaves the current row where it was; there is no wrapping. This also
    // ends the recursion below when nothing selectable follows.
    if (target < 0 || target >= m_combinedModel->rowCount()) {
        return;
    }
    const QModelIndex index = m_combinedModel->index(target, 0);
    if (!index.isValid()) {
        return;
    }
    if (!index.flags().testFlag(Qt::ItemIsSelectable)) {
        // The step grows while the start stays the same. From row 1 with a separator in row 2,
        // Down tries 1 + 1 = 2, then 1 + 2 = 3.
        moveListViewSelection(direction, qAbs(step) + 1);
        return;
    }
    m_currentIndex = index;
    // Only the current row moves; selecting it is left to Return.
    m_listView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Current);
}

// The view's selection must already be up to date, because the state read here is recorded as the
// new one. An invalid index, such as Return with no current row, is ignored.
void PickerWidgetBase::activateIndex(const QModelIndex& index)
{
    if (!index.isValid()) {
        return;
    }
    toggleSelectedIndexValue(index, m_listView->selectionModel()->isSelected(index));
    handleActivatedIndex(index);
}

void PickerWidgetBase::toggleSelectedIndexValue(const QModelIndex& index, bool selected)
{
    if (!m_allowMultipleSelection || !index.isValid()) {
        return;
    }
    // Ids are kept rather than indexes, so a choice outlives a search that filters its row away.
    const QString id = index.data(uniqueIdRole()).toString();
    if (selected) {
        m_selectedIds.insert(id);
    } else {
        m_selectedIds.remove(id);
    }
}

// Rebuilds the view's selection from m_selectedIds after the rows have changed. Ids without a row
// at the moment stay in the set and can be selected again later.
void PickerWidgetBase::restoreSelection()
{
    m_listView->clearSelection();
    for (const QString& id : qAsConst(m_selectedIds)) {
        selectIndex(id);
    }
}

void PickerWidgetBase::selectIndex(const QString& id)
{
    if (m_combinedModel->rowCount() == 0) {
        return;
    }
    const QModelIndexList hits = m_combinedModel->match(m_combinedModel->index(0, 0), uniqueIdRole(), id, 1);
    if (!hits.isEmpty()) {
        m_listView->selectionModel()->select(hits.first(), QItemSelectionModel::Select);
    }
}

// Return and Escape get here from the focused search line, which does not consume them.
void PickerWidgetBase::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QModelIndex index = m_listView->currentIndex();
        // Selecting comes before activateIndex(), which reads the result: toggling a chosen row
        // off in multiple selection removes its id.
        m_listView->selectionModel()->select(
            index, m_allowMultipleSelection ? QItemSelectionModel::Toggle : QItemSelectionModel::ClearAndSelect);
        event->accept();
        activateIndex(index);
        return;
    }
    // Other keys are accepted as well, so they do not travel on to the parent widget.
    event->accept();
}

void PickerWidgetBase::paintEvent(QPaintEvent*)
{
    if (m_displayType != Popup) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_style.border);
    painter.setBrush(m_style.background);
    if (m_supportsTransparency) {
        // The half-pixel offset centres the one-pixel pen on whole pixels: at width 240 the
        // outline runs from 0.5 to 239.5 and covers columns 0 to 239 sharply.
        painter.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), m_style.radius, m_style.radius);
    } else {
        painter.drawRect(rect());
    }
}

void PickerWidgetBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_searchLineEdit->setFocus(Qt::OtherFocusReason);
}

} // namespace TasksUi
