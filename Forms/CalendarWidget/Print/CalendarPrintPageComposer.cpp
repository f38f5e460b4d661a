/*
 * Cuts one captured picture of a calendar scene into printer pages, breaking between rows where it
 * can. The root object and the object names have to be set before setContentImage, because that
 * call looks the items up and stores their row positions beside the picture. print then sends the
 * stored rows through pageCycle twice, first to learn the page count for the header and then to
 * draw. Page bounds are picture pixels, with start inside the page and end just past it.
 */
#include "Forms/CalendarWidget/Print/CalendarPrintPageComposer.h"

#include <QPainter>
#include <QPrinter>

#include <cmath>

CalendarPrintPageComposer::CalendarPrintPageComposer(QObject* parent)
    : QObject(parent)
{
}

void CalendarPrintPageComposer::setHeaderParameters(const QString& fullName, const QString& userName)
{
    m_fullName = fullName;
    m_userName = userName;
}

void CalendarPrintPageComposer::setQmlObjects(const QString& contentObjectName, const QString& headerObjectName)
{
    m_contentObjectName = contentObjectName;
    m_headerObjectName = headerObjectName;
}

void CalendarPrintPageComposer::setContentImage(const QImage& image)
{
    m_contentImage = image;
    // Rows and offset are cleared before the lookup, so a scene without the content item cannot
    // leave the rows of an earlier picture behind; print reports that case through m_contentFound.
    m_items.clear();
    m_headerOffset = 0;
    QQuickItem* content = findChild(m_rootObject, m_contentObjectName);
    m_contentFound = content != nullptr;
    if (!content) {
        return;
    }
    if (!m_headerObjectName.isEmpty()) {
        if (QQuickItem* header = findChild(m_rootObject, m_headerObjectName)) {
            m_headerOffset = int(header->height());
        }
    }
    const auto rows = content->childItems();
    for (QQuickItem* row : rows) {
        // Tops and heights are rounded up separately: a row at 10.2 with height 20.5 is stored as
        // top 11 and height 21. Rows keep the order of childItems and are not sorted by position.
        m_items.append({ int(std::ceil(row->y())), int(std::ceil(row->height())) });
    }
}

QSize CalendarPrintPageComposer::headerSize(const QPrinter* printer)
{
    return QSize(printer->pageLayout().paintRectPixels(printer->resolution()).width(), HeaderHeight);
}

QQuickItem* CalendarPrintPageComposer::findChild(QQuickItem* item, const QString& name)
{
    if (!item) {
        return nullptr;
    }
    if (item->objectName() == name) {
        return item;
    }
    const auto children = item->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findChild(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Rows are gathered until the next one would overrun the page. With a page height of 100, an
// offset of 10 and three rows of 40, the bottoms are 50, 90 and 130; the third does not fit, so
// the pages are 0 to 90 and 90 to 130. The list is taken by value because rows are shortened and
// removed on the way.
void CalendarPrintPageComposer::pageCycle(
    QList<PrintItem> items, int headerOffset, int pageHeight, const PageCallback& callback)
{
    // A page body of no height could never take anything.
    pageHeight = std::max(pageHeight, 1);
    int start = 0;
    int end = 0;
    int pages = 0;
    while (!items.isEmpty()) {
        PrintItem& item = items.first();
        const int bottom = item.top + item.height + headerOffset;
        // A row that does not fit on a page of its own (taller than a page, or than the
        // first page below the header) is cut at one page height.
        if (item.height > pageHeight || (end <= start && bottom - start > pageHeight)) {
            // A row of 250 at top 0 with offset 10 and page height 100 is cut at 100 and 200, and
            // its last 60 pixels go on as an ordinary row ending at 260.
            const int cut = start + pageHeight;
            callback(cut, start);
            ++pages;
            const int cutInItem = cut - headerOffset;
            // When the cut falls above the row, as with a header taller than the page, the row
            // stays whole and just the start moves on.
            if (cutInItem > item.top) {
                item.height -= cutInItem - item.top;
                item.top = cutInItem;
            }
            start = end = cut;
            if (item.height <= 0) {
                items.removeFirst();
            }
            continue;
        }
        if (bottom - start > pageHeight) {
            // The test above has taken the case of an empty page, so end lies past start here. The
            // row stays in the list and is tried again on the new page.
            callback(end, start);
            ++pages;
            start = end;
            continue;
        }
        // The maximum keeps a row that ends higher, such as one beside a taller row, from pulling
        // the page's end back up.
        end = std::max(end, bottom);
        items.removeFirst();
    }
    // An empty list still gives one page, from 0 to 0. After a cut that used up the last row, end
    // equals start and no blank page follows.
    if (end > start || pages == 0) {
        callback(end, start);
    }
}

int CalendarPrintPageComposer::countPages(const QList<PrintItem>& items, int headerOffset, int pageHeight)
{
    int count = 0;
    // Counting runs the same walk as drawing, so the total in the header agrees with the pages
    // print goes through.
    pageCycle(items, headerOffset, pageHeight, [&count](int, int) { ++count; });
    return count;
}

QPixmap CalendarPrintPageComposer::printHeaderText(const QPrinter* printer, int pageNumber, int pageCount) const
{
    const QSize size = headerSize(printer);
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    QFont font(QStringLiteral("Open Sans"));
    font.setStyle(QFont::StyleNormal);
    const auto line = [&](int y, int height, const QString& text, int weight, const QColor& colour) {
        font.setWeight(weight);
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRect(0, y, size.width(), height), Qt::AlignRight | Qt::AlignVCenter, text);
    };
    // The three lines are 25, 17 and 17 pixels high and together fill the 59 of HeaderHeight;
    // changing one means changing the constant.
    line(0, 25, m_userName, 57, Qt::black);
    line(25, 17, m_fullName, 50, QColor(0, 0, 0, 127));
    line(42, 17, tr("Page %1/%2").arg(pageNumber).arg(pageCount), 50, Qt::black);
    return pixmap;
}

void CalendarPrintPageComposer::print(QPrinter* printer)
{
    if (m_contentImage.isNull() || !printer) {
        return;
    }
    QPainter painter;
    if (!painter.begin(printer)) {
        return;
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRect paintRect = printer->pageLayout().paintRectPixels(printer->resolution());
    const int width = paintRect.width();
    const int bodyHeight = paintRect.height() - HeaderHeight;
    if (!m_contentFound) {
        Q_EMIT error(m_contentObjectName + tr(" not found!"));
        painter.end();
        return;
    }
    const QList<PrintItem>& items = m_items;
    const int headerOffset = m_headerOffset;
    const int pageCount = countPages(items, headerOffset, bodyHeight);
    int pageNumber = 0;
    bool firstDrawn = true;
    const bool timeLine = m_contentObjectName == QLatin1String("TimeLine");
    pageCycle(items, headerOffset, bodyHeight, [&](int end, int start) {
        // Pages outside the chosen range are counted too, so printing pages 2 to 3 of 5 still
        // labels them 2/5 and 3/5.
        ++pageNumber;
        if (printer->printRange() == QPrinter::PageRange
            && (pageNumber < printer->fromPage() || pageNumber > printer->toPage())) {
            return;
        }
        // A page break comes before each drawn page but the first, so skipped pages leave no blank
        // sheets.
        if (!firstDrawn) {
            printer->newPage();
        }
        firstDrawn = false;
        painter.drawPixmap(0, 0, printHeaderText(printer, pageNumber, pageCount));
        // The extra pixel row gives the closing line at y = bodyHeight a place inside the pixmap.
        QPixmap body(width, bodyHeight + 1);
        body.fill(Qt::white);
        {
            QPainter bodyPainter(&body);
            bodyPainter.drawImage(QPoint(0, 0), m_contentImage, QRect(0, start, width, end - start));
            bodyPainter.drawLine(0, 0, width, 0);
            bodyPainter.drawLine(0, bodyHeight, width, bodyHeight);
            if (timeLine) {
                // Hour labels cut in half at the page's edges are hidden.
                bodyPainter.setPen(Qt::white);
                bodyPainter.setBrush(Qt::white);
                // For a body of 900 and a slice of 800 this whitens the left 40 pixels from 760
                // down to 900: the last 40 of the slice and the unused space below it.
                bodyPainter.drawRect(0, (end - start) - 40, 40, bodyHeight - ((end - start) - 40));
                bodyPainter.drawRect(0, 0, 40, 40);
            }
        }
        painter.drawPixmap(0, HeaderHeight, body);
    });
    painter.end();
}
