#pragma once

// Cuts the picture of a printed calendar view into pages.

#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QQuickItem>

#include <functional>

class QPrinter;

/// Prints a captured calendar scene: the picture is cut into pages along the rows of the
/// scene's content item (a row is cut only when it does not fit on an empty page), and each
/// page gets a header with the user's names and "Page n/m". Every print ends: each page
/// takes at least one row or one page height of the picture.
class CalendarPrintPageComposer : public QObject
{
    Q_OBJECT

public:
    /// One row of the content item, in the item's coordinates.
    struct PrintItem
    {
        int top = 0;
        int height = 0;
    };
    using PageCallback = std::function<void(int end, int start)>;

    static constexpr int HeaderHeight = 59;

    explicit CalendarPrintPageComposer(QObject* parent = nullptr);

    /// The captured scene; the rows of the content item are taken with it, so that the
    /// pages follow the picture even when the scene changes afterwards.
    void setContentImage(const QImage& image);
    void setRootObject(QQuickItem* root) { m_rootObject = root; }
    void setHeaderParameters(const QString& fullName, const QString& userName);
    void setQmlObjects(const QString& contentObjectName, const QString& headerObjectName);

    static QSize headerSize(const QPrinter* printer);
    /// The first item named @p name, depth first from @p item itself; null when none.
    static QQuickItem* findChild(QQuickItem* item, const QString& name);
    /// Calls @p callback(end, start) once per page, in picture coordinates; the rows start
    /// @p headerOffset below the picture's top and a page body is @p pageHeight high.
    static void pageCycle(QList<PrintItem> items, int headerOffset, int pageHeight, const PageCallback& callback);
    static int countPages(const QList<PrintItem>& items, int headerOffset, int pageHeight);
    QPixmap printHeaderText(const QPrinter* printer, int pageNumber, int pageCount) const;

public Q_SLOTS:
    void print(QPrinter* printer);

Q_SIGNALS:
    void error(const QString& message);

private:
    QString m_fullName;
    QString m_userName;
    QString m_contentObjectName;
    QString m_headerObjectName;
    QImage m_contentImage;
    QPointer<QQuickItem> m_rootObject;
    bool m_contentFound = false;
    QList<PrintItem> m_items;
    int m_headerOffset = 0;
};
