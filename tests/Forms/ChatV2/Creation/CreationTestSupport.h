#pragma once

// What the chat creation tests share: the theme with the chat forms' own style sheets, pictures
// written to files, a contact book on a real SQLite file behind the completion model the forms
// use, and pressing and dragging inside widgets with the button held.

#include "../../../Management/Database/DatabaseTestSupport.h"
#include "../../../Support/ThemeTestSupport.h"

#include "Contacts/ContactsDatabase.h"
#include "Contacts/Models/ContactsPeerModelCompleter.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

namespace CreationTest {

/// The application's style sheet in the scheme @p theme (the chat forms' sheets among it).
inline void applyTheme(const QString& theme = QStringLiteral("Light"))
{
    ThemeTest::apply(theme);
}

/// A picture of @p size: left half red, right half blue, a green top quarter; every pixel of a
/// crop tells where it came from.
inline QImage quarters(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y,
                y < size.height() / 4      ? qRgb(0, 255, 0)
                    : x < size.width() / 2 ? qRgb(255, 0, 0)
                                           : qRgb(0, 0, 255));
        }
    }
    return image;
}

inline QString writeImage(const QString& path, const QImage& image)
{
    return image.save(path) ? path : QString();
}

inline QString writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        return QString();
    }
    return path;
}

/// A contacts database on a file with the given cards (address, name).
class ContactBook
{
public:
    explicit ContactBook(const QList<QPair<QString, QString>>& cards)
    {
        static int books = 0;
        m_db = DatabaseTest::openDatabase(
            m_files.filePath(QStringLiteral("book.db")), QStringLiteral("book%1").arg(++books), QString());
        ContactsDatabase::prepareAccountDatabase(m_db);
        for (const auto& card : cards) {
            auto record = QSharedPointer<AddressPeer>::create(card.first, card.second);
            record->setFolderName(QStringLiteral("Contacts"));
            AddressPeerDbProvider(m_db).insert(record);
        }
    }
    /// A new completion model over the book, as the chat forms get it (30 rows, no status line).
    ContactsPeerModelCompleter* completer(QObject* parent = nullptr) const
    {
        auto* completer = new ContactsPeerModelCompleter(parent);
        completer->setContactsModel(new DistinctContactsPeerModel(m_db, completer));
        completer->setLimit(30);
        return completer;
    }

private:
    DatabaseTest::FreshDatabase m_files;
    QSqlDatabase m_db;
};

/// Sends a mouse event with the buttons held, which QTest's mouseMove cannot do.
inline void mouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButton button = Qt::LeftButton,
    Qt::MouseButtons held = Qt::LeftButton)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace CreationTest
