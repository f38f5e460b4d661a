#include "Tasks/TaskPageWidgets.h"

#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace TasksUi {

namespace {

QColor Theme(ColorName name)
{
    return ThemeManager::instance()->color(name);
}

} // namespace

SmartFilterButton::SmartFilterButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_color(Theme(ColorName::BgMedium))
    , m_hoverColor(Theme(ColorName::Accent20))
    , m_checkedColor(Theme(ColorName::Accent))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(32);
}

void SmartFilterButton::setIconCode(LibFontAwesome::Glyph glyph)
{
    m_iconCode = glyph;
    m_hasIcon = true;
    update();
}

void SmartFilterButton::enterEvent(QEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SmartFilterButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SmartFilterButton::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QColor background = isChecked() ? m_checkedColor : m_hovered ? m_hoverColor : m_color;
    painter.fillRect(rect(), background);
    const QColor foreground = isChecked() ? Theme(ColorName::FgSelected) : Theme(ColorName::TxtMain);
    if (m_hasIcon) {
        LibFontAwesome::Paint(
            painter, foreground, QRectF(16, (height() - 20) / 2, 20, 20), LibFontAwesome::Style::Light, m_iconCode, 14);
    }
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(foreground);
    painter.drawText(rect().adjusted(44, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

ItemViewSelectionController::ItemViewSelectionController(QAbstractItemView* view)
    : QObject(view)
    , m_view(view)
{
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

bool ItemViewSelectionController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == m_view->viewport()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_view->indexAt(mouse->pos()).isValid()) {
            if (m_view->selectionModel()) {
                m_view->selectionModel()->clearSelection();
            }
            return true;
        }
    }
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (m_view->selectionModel()) {
            m_view->selectionModel()->clearSelection();
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

LinkedItemSelectionModel::LinkedItemSelectionModel(
    QAbstractItemModel* model, QItemSelectionModel* linked, QAbstractProxyModel* proxy)
    : QItemSelectionModel(model)
    , m_linked(linked)
    , m_proxy(proxy)
{
    connect(this, &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_syncing || !m_linked || !m_proxy) {
            return;
        }
        m_syncing = true;
        m_linked->select(m_proxy->mapSelectionFromSource(selection()), ClearAndSelect | Rows);
        m_syncing = false;
    });
    connect(linked, &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_syncing || !m_linked || !m_proxy) {
            return;
        }
        m_syncing = true;
        select(m_proxy->mapSelectionToSource(m_linked->selection()), ClearAndSelect | Rows);
        m_syncing = false;
    });
}

TaskBadge::TaskBadge(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_icon(new QLabel(this))
    , m_title(new QLabel(title, this))
{
    m_title->setTextFormat(Qt::PlainText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 10, 4);
    layout->setSpacing(6);
    layout->addWidget(m_icon);
    layout->addWidget(m_title);
    m_icon->hide();
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("taskBadge"));
    setStyleSheet(QStringLiteral("#taskBadge { border: 1px solid %1; border-radius: 12px; }")
                      .arg(Theme(ColorName::FgLine).name()));
    setFixedHeight(28);
}

void TaskBadge::setIcon(LibFontAwesome::Style style, LibFontAwesome::Glyph glyph, const QColor& color)
{
    m_icon->setPixmap(LibFontAwesome::Rasterize(style, glyph, color, 12));
    m_icon->show();
}

void TaskBadge::setTitle(const QString& title)
{
    m_title->setText(title);
}

QString TaskBadge::title() const
{
    return m_title->text();
}

void TaskBadge::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->pos())) {
        Q_EMIT clicked();
    }
    QWidget::mouseReleaseEvent(event);
}

void TaskBadge::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    QWidget::changeEvent(event);
}

} // namespace TasksUi
