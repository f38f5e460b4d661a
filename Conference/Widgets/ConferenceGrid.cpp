/*
 * Keeps one video tile per peer name and shows a window of them on one of four stacked pages.
 * Three indices into the insertion-ordered name list decide which tiles that is: the main tile,
 * the start of the grid page and the start of the strip. Paging, clicks and removals adjust those
 * indices, then place() empties the layouts, refills the current page and emits the difference
 * from the last placement as framesHidden and framesShown. Each placement also rewires the clicks
 * of the tiles it places, so the view decides what a click does.
 */
#include "Conference/Widgets/ConferenceGrid.h"

#include "AV/Display/FrameDisplayerV2.h"

#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

using AV::FrameDisplayerV2;

namespace {

/// A tile fills itself with its participant's picture, cut to its shape, while at most a third
/// of the picture's width or height is lost; a picture of a shape further apart (a shared
/// screen in a portrait tile) is shown whole between bars.
constexpr qreal LetterboxRatio = 1.5;

/// The elements of @p b that are not in @p a, in @p b's order.
QVector<QString> added(const QVector<QString>& a, const QVector<QString>& b)
{
    // Called with the old and the new shown list, this yields the newly visible names: [A, B] and
    // [B, C] give [C].
    QVector<QString> result;
    for (const QString& name : b) {
        if (!a.contains(name)) {
            result.append(name);
        }
    }
    return result;
}

// The order of the calls fixes each page's index in the stack, and setViewType() relies on that
// index.
QWidget* page(const QString& name, QStackedWidget* stack)
{
    auto* widget = new QWidget(stack);
    widget->setObjectName(name);
    stack->addWidget(widget);
    return widget;
}

// Passing the owner to the constructor installs the layout on that widget, so an owner can be
// given to this only once.
template <typename Layout>
Layout* layoutOf(QWidget* owner, const QString& name)
{
    auto* layout = new Layout(owner);
    layout->setObjectName(name);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

/// A named frame added to @p layout, with the size policy given.
QFrame* framed(QBoxLayout* layout, const QString& name, QSizePolicy::Policy horizontal = QSizePolicy::Preferred,
    QSizePolicy::Policy vertical = QSizePolicy::Preferred)
{
    // The frame's parent is the widget the layout is installed on, so the layout must already have
    // an owner when this is called.
    auto* frame = new QFrame(layout->parentWidget());
    frame->setObjectName(name);
    frame->setSizePolicy(horizontal, vertical);
    layout->addWidget(frame);
    return frame;
}

/// A strip in @p frame: the box @p innerName, packed at the start by a stretch after it.
template <typename Box>
Box* strip(QFrame* frame, const QString& outerName, const QString& innerName)
{
    // Only the inner box is returned. Tiles come and go there, while the stretch in the outer box
    // stays and keeps them packed at the left or top.
    auto* outer = layoutOf<Box>(frame, outerName);
    auto* inner = new Box;
    inner->setObjectName(innerName);
    outer->addLayout(inner);
    outer->addStretch();
    return inner;
}

} // namespace

ConferenceGrid::ConferenceGrid(QWidget* parent)
    : QWidget(parent)
{
    // Registered by name so that viewChanged can also travel through a queued connection, which
    // has to copy its argument.
    qRegisterMetaType<ConferenceGrid::ViewType>("ConferenceGrid::ViewType");
    setObjectName(QStringLiteral("ConferenceGrid"));
    setWindowTitle(QStringLiteral("Form"));
    resize(400, 300);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(16, 0, 16, 0);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    outer->addWidget(m_stack);

    // The pages are created in the order of the ViewType values (Single 0, Grid 1, MainHorizontal
    // 2, MainVertical 3), because the enum value serves directly as the stack index. A new view
    // needs its page at the matching position.
    m_single = layoutOf<QHBoxLayout>(page(QStringLiteral("pgSingle"), m_stack), QStringLiteral("loSingle"));
    m_grid = layoutOf<QGridLayout>(page(QStringLiteral("pgGrid"), m_stack), QStringLiteral("loGrid"));

    QWidget* horizontal = page(QStringLiteral("pgMainHorizontal"), m_stack);
    auto* horizontalLayout = layoutOf<QVBoxLayout>(horizontal, QStringLiteral("verticalLayout_3"));
    m_mainHorizontal = layoutOf<QVBoxLayout>(
        framed(horizontalLayout, QStringLiteral("frMainHorizontal"), QSizePolicy::Preferred, QSizePolicy::Expanding),
        QStringLiteral("loMainHorizontal"));
    m_frameNestedHorizontal = framed(horizontalLayout, QStringLiteral("frNestedHorizontal"));
    m_nestedHorizontal = strip<QHBoxLayout>(
        m_frameNestedHorizontal, QStringLiteral("horizontalLayout"), QStringLiteral("loNestedHorizontal"));

    QWidget* vertical = page(QStringLiteral("pgMainVertical"), m_stack);
    auto* verticalLayout = layoutOf<QHBoxLayout>(vertical, QStringLiteral("horizontalLayout_2"));
    m_mainVertical = layoutOf<QVBoxLayout>(
        framed(verticalLayout, QStringLiteral("frMainVertical"), QSizePolicy::Expanding, QSizePolicy::Preferred),
        QStringLiteral("loMainVertical"));
    m_frameNestedVertical = framed(verticalLayout, QStringLiteral("frNestedVertical"));
    m_nestedVertical = strip<QVBoxLayout>(
        m_frameNestedVertical, QStringLiteral("verticalLayout"), QStringLiteral("loNestedVertical"));

    // With no tiles yet this only selects the page and, through the empty placement, hides both
    // strip frames.
    setViewType(Grid);
}

ConferenceGrid::~ConferenceGrid() = default;

QVector<QString> ConferenceGrid::hiddenFrames() const
{
    // Walks m_order rather than the map, so the names come in the order in which the tiles were
    // added.
    QVector<QString> hidden;
    for (const QString& name : m_order) {
        if (!m_shownFrames.contains(name)) {
            hidden.append(name);
        }
    }
    return hidden;
}

void ConferenceGrid::place()
{
    // Every change of view, index or membership ends here. placeFrames() does the layout work and
    // the names it returns are compared with the previous ones.
    applyNewShownFrames(placeFrames());
}

void ConferenceGrid::setViewType(ViewType type)
{
    // The view being left is remembered for onPreviousViewClicked(). m_viewType must be set before
    // place(), which chooses the layout by it, and viewChanged follows any framesHidden or
    // framesShown of the switch.
    m_previousViewType = m_viewType;
    m_viewType = type;
    m_stack->setCurrentIndex(int(type));
    place();
    Q_EMIT viewChanged(type);
}

void ConferenceGrid::nextPage()
{
    setNextIndex();
    place();
}

void ConferenceGrid::previousPage()
{
    setPreviousIndex();
    place();
}

FrameDisplayerV2* ConferenceGrid::addDisplayer(const QString& peerName, QSharedPointer<Peer> peer)
{
    // A second call for a known name returns the existing tile and ignores the peer passed with
    // it.
    if (FrameDisplayerV2* known = m_displayers.value(peerName)) {
        return known;
    }
    qInfo() << "Creating display widget for" << peerName;
    // The tile starts without a parent and gets one when a layout first takes it. Label and click
    // connection are set here as well as in the presets, because a tile outside the current page
    // gets no preset from place().
    auto* tile = new FrameDisplayerV2(peer, 8, nullptr);
    tile->setButtonLabel(tr("Full screen"));
    connect(tile, &FrameDisplayerV2::buttonClicked, this, &ConferenceGrid::onOneFrameViewClicked);
    tile->setBackdrop(palette().color(QPalette::Window));
    tile->setLetterboxRatio(LetterboxRatio);
    m_displayers.insert(peerName, tile);
    m_order.append(peerName);
    place();
    // applyNewShownFrames() reports only tiles that leave or enter the shown set, so a tile that
    // was never shown would go unreported. The tenth tile in a grid that shows the first nine is
    // such a case.
    if (!m_shownFrames.contains(peerName)) {
        qInfo() << "New hidden frames" << peerName;
        Q_EMIT framesHidden({ peerName });
    }
    Q_EMIT displayersCountChanged(m_order.size());
    return tile;
}

void ConferenceGrid::removeDisplayer(const QString& peerName)
{
    FrameDisplayerV2* tile = m_displayers.value(peerName);
    if (!tile) {
        return;
    }
    qInfo() << "Removing display widget for" << peerName;
    // The name must leave both the map and m_order before place(), which looks up a tile for each
    // name in the order and uses it without a null check.
    m_displayers.remove(peerName);
    // When this was the last tile, placeFrames() returns before clearLayouts(), so this hide is
    // what takes it off the screen. Otherwise the tile is still in its layout, and deleteLater()
    // keeps it alive while clearLayouts() reaches it.
    tile->hide();
    tile->deleteLater();
    m_order.removeAll(peerName);
    const int last = m_order.size() - 1;
    // Steps back when an index now points past the end. With ten tiles on the second grid page
    // m_pageStart is 9; after a removal last is 8, and the grid returns to page 0.
    if (last < m_currentIndex || last < m_pageStart || last < m_subframeStart) {
        setPreviousIndex();
    }
    // If the removed tile was visible, its name is still in m_shownFrames, so this placement
    // reports it in framesHidden.
    place();
    Q_EMIT displayersCountChanged(m_order.size());
}

// Moves forward by what the current view shows: a whole page in the grid, one tile in the single
// view, one strip position in the two main views. m_pageStart stays a multiple of m_gridSize, and
// m_subframeStart is set to the tile after the main one where there is one.
void ConferenceGrid::setNextIndex()
{
    const int n = m_order.size();
    const int last = n - 1;
    const auto wrap = [last](int x) { return x > last ? 0 : x; };
    const auto s = [n, &wrap](int x) { return n == 1 ? 0 : wrap(x + 1); };
    if (n == 0) {
        m_currentIndex = 0;
        m_pageStart = 0;
        m_subframeStart = 1;
        return;
    }
    switch (m_viewType) {
    case Grid: {
        // Start of the last page. With 20 tiles last is 19 and 19 - 19 % 9 = 18, so the pages
        // start at 0, 9 and 18, and the next step from 18 wraps to 0.
        const int lastPage = last - last % m_gridSize;
        const int start = m_pageStart + m_gridSize <= lastPage ? m_pageStart + m_gridSize : 0;
        m_currentIndex = m_pageStart = start;
        m_subframeStart = s(start);
        break;
    }
    case Single:
        m_currentIndex = wrap(m_currentIndex + 1);
        // Keeps the grid page on the one that holds the current tile: index 10 gives 10 / 9 * 9 =
        // 9.
        m_pageStart = m_currentIndex / m_gridSize * m_gridSize;
        m_subframeStart = s(m_currentIndex);
        break;
    case MainHorizontal:
    case MainVertical:
        // The main tile stays and only the strip advances. A start that lands on the main tile
        // moves one further: with main 2, start 1 becomes 3.
        m_subframeStart = wrap(m_subframeStart + 1);
        if (m_subframeStart == m_currentIndex) {
            m_subframeStart = wrap(m_subframeStart + 1);
        }
        break;
    }
}

// The reverse of setNextIndex(). removeDisplayer() uses it too, so the indices may lie past the
// end on entry, and each branch has to bring them back into range.
void ConferenceGrid::setPreviousIndex()
{
    const int n = m_order.size();
    const int last = n - 1;
    const auto below = [last](int x) { return x < 0 ? last : x; };
    if (n == 0) {
        m_currentIndex = 0;
        m_pageStart = 0;
        m_subframeStart = 1;
        return;
    }
    switch (m_viewType) {
    case Grid: {
        const int lastPage = last - last % m_gridSize;
        // Stepping back from the first page wraps to the last one: with 20 tiles, 0 goes to 18.
        const int start = m_pageStart - m_gridSize >= 0 ? m_pageStart - m_gridSize : lastPage;
        m_currentIndex = m_pageStart = start;
        m_subframeStart = n == 1 ? 0 : (start + 1 > last ? 0 : start + 1);
        break;
    }
    case Single: {
        const int old = m_currentIndex;
        if (m_currentIndex == 0) {
            m_currentIndex = last;
            m_subframeStart = 0;
        } else {
            m_currentIndex -= 1;
            // The tile just left becomes the first strip candidate, unless a removal has put it
            // past the end. With four tiles remaining and old at 4, the current index becomes 3
            // and the strip starts at 0.
            m_subframeStart = (n == 1 || old > last) ? 0 : old;
        }
        m_pageStart = m_currentIndex / m_gridSize * m_gridSize;
        break;
    }
    case MainHorizontal:
    case MainVertical:
        // Plain paging leaves the main tile alone; it moves only when a removal has left its index
        // past the end.
        if (m_currentIndex > last) {
            m_currentIndex = below(m_currentIndex - 1);
        }
        m_subframeStart = below(m_subframeStart - 1);
        m_pageStart = m_currentIndex / m_gridSize * m_gridSize;
        // The strip start may not be the main tile, so it skips over it: with main 3, start 4 goes
        // to 3 and then to 2.
        if (m_subframeStart == m_currentIndex) {
            m_subframeStart = below(m_currentIndex - 1);
        }
        break;
    }
}

QSize ConferenceGrid::horizontalStripTile() const
{
    // Sized for a full strip of m_subframeCount tiles, however many there are. The integer
    // division comes first, so heights are multiples of 10: a width of 1000 gives 200 by 120.
    const int w = width() / m_subframeCount;
    return { w, w / 16 * 10 };
}

QSize ConferenceGrid::verticalStripTile() const
{
    // Here the height is shared out and the width follows: 720 gives 144 high and 14 * 16 = 224
    // wide.
    const int h = height() / m_subframeCount;
    return { h / 10 * 16, h };
}

// Shared by both main views. It needs at least one tile and m_currentIndex within m_order, and
// appends the main name to the result first, then the strip's names.
void ConferenceGrid::placeWithStrip(
    QBoxLayout* main, QBoxLayout* strip, QSize tileSize, bool letterboxMain, QVector<QString>& result)
{
    const int n = m_order.size();
    FrameDisplayerV2* mainTile = m_displayers.value(m_order.at(m_currentIndex));
    mainTile->setVisible(true);
    main->insertWidget(0, mainTile);
    setRegularPreset(mainTile);
    // Must follow setRegularPreset(), which sets the expanding mode that this replaces.
    if (letterboxMain) {
        mainTile->setAspectRatioMode(Qt::KeepAspectRatio);
    }
    result.append(m_order.at(m_currentIndex));
    // At most n - 1 tiles other than the main one exist, so the loop is sure to end. With four
    // tiles, main 1 and start 3, it places 3, 0 and 2, wrapping at the end and passing over 1.
    int k = qMin(n - 1, m_subframeCount);
    int i = m_subframeStart;
    while (k > 0) {
        if (i >= n) {
            i = 0;
        }
        if (i != m_currentIndex) {
            FrameDisplayerV2* tile = m_displayers.value(m_order.at(i));
            tile->setVisible(true);
            strip->addWidget(tile);
            setSubframePreset(tile);
            // Set after the preset, because resetTile() lifts the size limits.
            tile->setFixedSize(tileSize);
            result.append(m_order.at(i));
            --k;
        }
        i = i + 1 >= n ? 0 : i + 1;
    }
}

QVector<QString> ConferenceGrid::placeFrames()
{
    QVector<QString> result;
    if (m_displayers.isEmpty()) {
        return result;
    }
    // Empties all pages, not just the current one, since a tile may have been placed on another
    // page before. Every tile taken out is hidden, and those placed below are shown again.
    clearLayouts();
    const int n = m_order.size();
    switch (m_viewType) {
    case Single: {
        FrameDisplayerV2* tile = m_displayers.value(m_order.at(m_currentIndex));
        tile->setVisible(true);
        m_single->addWidget(tile);
        setExpandedPreset(tile);
        result.append(m_order.at(m_currentIndex));
        break;
    }
    case Grid: {
        const int cells = qMin(n, m_gridSize);
        // The smallest square that holds the cells sets the columns: 5 tiles give 3 columns, in
        // rows of 3 and 2. The count is of all tiles up to a page's worth, so a last page with two
        // tiles keeps the 3 columns of the full pages.
        const int columns = int(std::ceil(std::sqrt(double(cells))));
        if (m_pageStart >= n) {
            break;
        }
        int row = 0;
        int column = 0;
        for (int j = 0; j < m_gridSize && m_pageStart + j < n; ++j) {
            const QString& name = m_order.at(m_pageStart + j);
            FrameDisplayerV2* tile = m_displayers.value(name);
            tile->setVisible(true);
            m_grid->addWidget(tile, row, column);
            setRegularPreset(tile);
            result.append(name);
            if (++column == columns) {
                column = 0;
                ++row;
            }
        }
        break;
    }
    case MainHorizontal:
        placeWithStrip(m_mainHorizontal, m_nestedHorizontal, horizontalStripTile(), true, result);
        break;
    case MainVertical:
        placeWithStrip(m_mainVertical, m_nestedVertical, verticalStripTile(), false, result);
        break;
    }
    return result;
}

void ConferenceGrid::clearLayouts()
{
    for (QLayout* layout : std::initializer_list<QLayout*> { m_single, m_grid, m_nestedHorizontal, m_nestedVertical }) {
        // takeAt() passes the layout item to the caller, who deletes it. The tile itself survives
        // that, as m_displayers still refers to it.
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
                widget->hide();
            }
            delete item;
        }
    }
    for (QLayout* layout : std::initializer_list<QLayout*> { m_mainHorizontal, m_mainVertical }) {
        // A main box holds at most one tile, inserted at position 0, so one take empties it.
        if (layout->count() > 0) {
            QLayoutItem* item = layout->takeAt(0);
            if (QWidget* widget = item->widget()) {
                widget->hide();
            }
            delete item;
        }
    }
}

void ConferenceGrid::applyNewShownFrames(const QVector<QString>& newShown)
{
    QVector<QString> hidden;
    for (const QString& name : qAsConst(m_shownFrames)) {
        if (!newShown.contains(name)) {
            hidden.append(name);
        }
    }
    // Hidden names are reported before shown ones. m_shownFrames changes only after both signals,
    // so a slot that calls shownFrames() or hiddenFrames() meanwhile still sees the old placement.
    const QVector<QString> shown = added(m_shownFrames, newShown);
    if (!hidden.isEmpty()) {
        qInfo() << "New hidden frames" << hidden;
        Q_EMIT framesHidden(hidden);
    }
    if (!shown.isEmpty()) {
        qInfo() << "New shown frames" << shown;
        Q_EMIT framesShown(shown);
    }
    m_shownFrames = newShown;
    // With a lone tile the strip has nothing to show, so its frame is hidden and leaves the room
    // to the main tile.
    m_frameNestedHorizontal->setVisible(newShown.size() > 1);
    m_frameNestedVertical->setVisible(newShown.size() > 1);
}

namespace {

/// What every preset does first: no connection from the tile's clicks is left, the mode and
/// label are set, and a strip tile's fixed size is cleared.
void resetTile(FrameDisplayerV2* tile, Qt::AspectRatioMode mode, const QString& label)
{
    // Only the tile's own signals: a bare disconnect() also cuts destroyed(), through which the
    // style sheet's caches forget a deleted tile (the next theme change then used a freed one).
    QObject::disconnect(tile, &FrameDisplayerV2::clicked, nullptr, nullptr);
    // Placements repeat, and without this each would add another connection, so one click would
    // run the slot several times. Receivers outside the grid are cut off from these two signals as
    // well.
    QObject::disconnect(tile, &FrameDisplayerV2::buttonClicked, nullptr, nullptr);
    tile->setAspectRatioMode(mode);
    tile->setButtonLabel(label);
    tile->setMinimumSize(0, 0);
    tile->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

} // namespace

void ConferenceGrid::setRegularPreset(FrameDisplayerV2* tile)
{
    // Fills the tile with the picture; the button leads to the single view.
    resetTile(tile, Qt::KeepAspectRatioByExpanding, tr("Show only one"));
    connect(tile, &FrameDisplayerV2::buttonClicked, this, &ConferenceGrid::onOneFrameViewClicked);
}

void ConferenceGrid::setExpandedPreset(FrameDisplayerV2* tile)
{
    resetTile(tile, Qt::KeepAspectRatio, tr("Previous view"));
    connect(tile, &FrameDisplayerV2::buttonClicked, this, &ConferenceGrid::onPreviousViewClicked);
}

void ConferenceGrid::setSubframePreset(FrameDisplayerV2* tile)
{
    // The regular preset has to run first, because it drops all connections of clicked, including
    // the one made next.
    setRegularPreset(tile);
    connect(tile, &FrameDisplayerV2::clicked, this, &ConferenceGrid::onSubframeClicked);
}

QString ConferenceGrid::nameOf(QObject* tile) const
{
    // Compares pointers only, so a null or foreign object is allowed and gives a null string.
    for (auto it = m_displayers.cbegin(); it != m_displayers.cend(); ++it) {
        if (it.value() == tile) {
            return it.key();
        }
    }
    return QString();
}

void ConferenceGrid::onOneFrameViewClicked()
{
    auto* tile = qobject_cast<FrameDisplayerV2*>(sender());
    const int index = m_order.indexOf(nameOf(tile));
    if (!tile || index < 0) {
        return;
    }
    setExpandedPreset(tile);
    // Set before setViewType(), whose placement reads it. m_pageStart is left as it was, so going
    // back to the grid without paging in between shows the same page.
    m_currentIndex = index;
    setViewType(Single);
}

void ConferenceGrid::onPreviousViewClicked()
{
    auto* tile = qobject_cast<FrameDisplayerV2*>(sender());
    if (!tile || nameOf(tile).isEmpty()) {
        return;
    }
    setRegularPreset(tile);
    setViewType(m_previousViewType);
}

void ConferenceGrid::onSubframeClicked()
{
    const int index = m_order.indexOf(nameOf(sender()));
    if (index < 0) {
        return;
    }
    const int n = m_order.size();
    m_currentIndex = index;
    // The strip continues after the new main tile, or from 0 when that is the last one: with six
    // tiles, index 2 gives 3 and index 5 gives 0.
    m_subframeStart = m_currentIndex == qMax(n - 1, 0) ? 0 : m_currentIndex + 1;
    place();
}

bool ConferenceGrid::event(QEvent* event)
{
    // The base class handles the event first, and the palette is read afterwards. Tiles hold the
    // colour they were last given, so a change has to be handed to them again.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Polish || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::StyleChange) {
        updateBackdrops();
    }
    return handled;
}

void ConferenceGrid::updateBackdrops()
{
    // The grid's pages and frames paint its background (the window's style sheet gives them
    // all one colour); unstyled, nothing between the tiles and the splitter's fill of the
    // same palette colour paints.
    const QColor colour = palette().color(QPalette::Window);
    for (FrameDisplayerV2* tile : qAsConst(m_displayers)) {
        tile->setBackdrop(colour);
    }
}

void ConferenceGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QBoxLayout* layout :
        { static_cast<QBoxLayout*>(m_nestedHorizontal), static_cast<QBoxLayout*>(m_nestedVertical) }) {
        // Strip tiles have a fixed size, which the layouts cannot change, so they are resized here
        // whenever the grid is.
        const QSize size = layout == m_nestedHorizontal ? horizontalStripTile() : verticalStripTile();
        for (int i = 0; i < layout->count(); ++i) {
            if (QWidget* widget = layout->itemAt(i)->widget()) {
                widget->setFixedSize(size);
            }
        }
    }
}
