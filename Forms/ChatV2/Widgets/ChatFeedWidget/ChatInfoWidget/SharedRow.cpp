#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/SharedRow.h"

#include <QtGui/QAccessible>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayoutItem>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

/// A line's place in a row's layout: the size hints of the label it stands for, and the
/// rectangle the layout gives it.
class SharedRowSlot : public QLayoutItem
{
public:
    QSize sizeHint() const override { return hint; }
    QSize minimumSize() const override { return minimum; }
    QSize maximumSize() const override { return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); }
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect& rect) override { place = rect; }
    QRect geometry() const override { return place; }
    bool isEmpty() const override { return false; }

    QSize hint;
    QSize minimum;
    QRect place;
};

/// What the rows of a container are drawn and laid out like: a hidden row with a real title
/// and subtitle label, so that the container's style sheet gives them the fonts and colours its
/// rules give a row's labels ("QFrame#sharedRow QLabel#lblTitle" and "...#lblSubtitle"), and
/// the row's layout (margins 0, 8, 0, 8, spacing 2) over two slots that stand for the labels.
/// One for all rows of a container: a page holds thousands of rows, and their labels and
/// layouts were most of a row's making.
class SharedRowModel : public QFrame
{
public:
    explicit SharedRowModel(QWidget* parent)
        : QFrame(parent)
        , title(new QLabel(this))
        , subtitle(new QLabel(this))
    {
        setObjectName(QStringLiteral("sharedRow"));
        title->setObjectName(QStringLiteral("lblTitle"));
        subtitle->setObjectName(QStringLiteral("lblSubtitle"));
        title->setTextFormat(Qt::PlainText);
        subtitle->setTextFormat(Qt::PlainText);
        hide();
        // Not the model's own layout: a free one, used to place the lines of any row.
        m_layout.setContentsMargins(0, 8, 0, 8);
        m_layout.setSpacing(2);
        m_layout.addItem(m_top);
        m_layout.addItem(m_bottom);
    }

    /// The container's model row, made on first use.
    static SharedRowModel* of(QWidget* container)
    {
        // Rows come in pages for one container: the last one asked for is kept at hand.
        static QPointer<QWidget> lastContainer;
        static QPointer<SharedRowModel> lastModel;
        if (lastModel && lastContainer == container) {
            return lastModel;
        }
        auto* model = static_cast<SharedRowModel*>(container->property(Key).value<QObject*>());
        if (!model) {
            model = new SharedRowModel(container);
            container->setProperty(Key, QVariant::fromValue(static_cast<QObject*>(model)));
        }
        lastContainer = container;
        lastModel = model;
        return model;
    }

    /// The size hints of @p label showing @p line's text, stored in the line.
    static void measure(QLabel* label, SharedRowLine& line)
    {
        label->setText(line.text);
        line.hint = label->sizeHint();
        line.minimum = label->minimumSizeHint();
    }

    /// The layout's size hint and minimum size for two lines (the row's own margins not included).
    QPair<QSize, QSize> sizes(const SharedRowLine& top, const SharedRowLine& bottom)
    {
        load(top, bottom);
        return { m_layout.sizeHint(), m_layout.minimumSize() };
    }

    /// Places the two lines in @p contents, the row's contents rectangle.
    void place(const QRect& contents, SharedRowLine& top, SharedRowLine& bottom)
    {
        load(top, bottom);
        m_layout.setGeometry(contents);
        top.place = m_top->place;
        bottom.place = m_bottom->place;
    }

    /// Draws @p line as QLabel::paintEvent draws plain text with @p label's font and palette.
    static void draw(QPainter& painter, const QLabel* label, const SharedRowLine& line)
    {
        if (line.text.isEmpty()) {
            return;
        }
        const Qt::LayoutDirection direction = line.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        const int flags = int(QStyle::visualAlignment(direction, label->alignment()))
            | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
        QStyleOption option;
        option.initFrom(label);
        const int margin = label->margin();
        const QRect text
            = line.place.marginsRemoved(label->contentsMargins()).adjusted(margin, margin, -margin, -margin);
        painter.save();
        painter.setClipRect(line.place, Qt::IntersectClip);
        painter.setFont(label->font());
        label->style()->drawItemText(&painter, text, flags, option.palette, true, line.text, label->foregroundRole());
        painter.restore();
    }

    QLabel* const title;
    QLabel* const subtitle;

private:
    void load(const SharedRowLine& top, const SharedRowLine& bottom)
    {
        m_top->hint = top.hint;
        m_top->minimum = top.minimum;
        m_bottom->hint = bottom.hint;
        m_bottom->minimum = bottom.minimum;
        m_layout.invalidate();
    }

    static constexpr const char* Key = "sharedRowModel";
    SharedRowSlot* m_top = new SharedRowSlot;
    SharedRowSlot* m_bottom = new SharedRowSlot;
    QVBoxLayout m_layout;
};

SharedRow::SharedRow(const QString& title, const QString& subtitle, std::function<void()> clicked,
    std::function<void()> menu, QWidget* parent)
    : QFrame(parent)
    , m_clicked(std::move(clicked))
    , m_menu(std::move(menu))
    , m_model(SharedRowModel::of(parent))
{
    static const QString name = QStringLiteral("sharedRow");
    setObjectName(name);
    m_title.text = title;
    m_subtitle.text = subtitle;
    // What the two labels read out before, for an assistive tool that is listening.
    if (QAccessible::isActive()) {
        setAccessibleName(title);
        setAccessibleDescription(subtitle);
    }
}

SharedRow::~SharedRow() = default;

QSize SharedRow::sizeHint() const
{
    return withMargins(sizes().first);
}

QSize SharedRow::minimumSizeHint() const
{
    return withMargins(sizes().second);
}

void SharedRow::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!m_model) {
        return;
    }
    sizes();
    if (m_placedIn != contentsRect()) {
        m_placedIn = contentsRect();
        m_model->place(m_placedIn, m_title, m_subtitle);
    }
    QPainter painter(this);
    SharedRowModel::draw(painter, m_model->title, m_title);
    SharedRowModel::draw(painter, m_model->subtitle, m_subtitle);
}

void SharedRow::changeEvent(QEvent* event)
{
    // A new style sheet or theme gives the model's labels new fonts: the lines measure again.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        m_measured = false;
        m_placedIn = QRect();
        updateGeometry();
    }
    QFrame::changeEvent(event);
}

void SharedRow::enterEvent(QEvent* event)
{
    // The hand is set when the pointer first comes over the row, in time for the cursor the
    // window shows then: a cursor of its own costs a row a block of extra data, and a page has
    // thousands of rows that the pointer never reaches.
    if (!testAttribute(Qt::WA_SetCursor)) {
        setCursor(Qt::PointingHandCursor);
    }
    QFrame::enterEvent(event);
}

void SharedRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!rect().contains(event->pos())) {
        return;
    }
    if (event->button() == Qt::LeftButton && m_clicked) {
        m_clicked();
    } else if (event->button() == Qt::RightButton && m_menu) {
        m_menu();
    }
}

const QPair<QSize, QSize>& SharedRow::sizes() const
{
    if (!m_measured && m_model) {
        m_model->title->ensurePolished();
        m_model->subtitle->ensurePolished();
        SharedRowModel::measure(m_model->title, m_title);
        SharedRowModel::measure(m_model->subtitle, m_subtitle);
        m_sizes = m_model->sizes(m_title, m_subtitle);
        m_measured = true;
        m_placedIn = QRect();
    }
    return m_sizes;
}

QSize SharedRow::withMargins(const QSize& size) const
{
    ensurePolished();
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}
