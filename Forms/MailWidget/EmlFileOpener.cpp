/*
 * Turns a saved message file into a read-only reader window. The path goes through read(), which
 * returns either the file's bytes or a refusal with its text; open() shows a refusal as a warning
 * and builds the message and its window only from bytes. The shorter open() adds the current
 * account's agent and follows the same path.
 */
#include "EmlFileOpener.h"

#include "MailReaderWidget.h"
#include "Mimetic/EMailFactory.h"

#include "Agent/AgentManager.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Mail/EMail.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QMimeDatabase>

namespace {

QString text(const char* source)
{
    // The source text is the key of the translation lookup in the "MailWidget" context, so a
    // reworded literal loses its translation until the catalogue has it.
    return QCoreApplication::translate("MailWidget", source);
}

} // namespace

QString EmlFileOpener::warningTitle()
{
    return text("Open eml file error");
}

std::variant<QByteArray, EmlFileOpener::Refusal> EmlFileOpener::read(const QString& path)
{
    if (!QFile::exists(path)) {
        return Refusal { text("Can't open file '%1'! File does't not exist!").arg(path) };
    }
    if (QMimeDatabase().mimeTypeForFile(path).name() != QLatin1String("message/rfc822")) {
        return Refusal { text("Can't open file '%1'! File is't eml!").arg(path) };
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Refusal { text("Can't open eml file!") };
    }
    QByteArray bytes = file.readAll();
    // readAll() gives an empty array both for an empty file and for a read that failed at once, so
    // this test covers both.
    if (bytes.isEmpty()) {
        return Refusal { text("Read eml file failed!") };
    }
    return bytes;
}

MailReaderWidget* EmlFileOpener::open(const QString& path, Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
{
    if (path.isEmpty()) {
        return nullptr;
    }
    const auto result = read(path);
    if (const auto* refusal = std::get_if<Refusal>(&result)) {
        StyledMessageBox::warning(parent, warningTitle(), refusal->text, QMessageBox::Ok);
        return nullptr;
    }
    auto* reader = new MailReaderWidget(agent, nullptr);
    auto email = QSharedPointer<Kestrune::Mail::EMail>::create(EMailFactory::create(std::get<QByteArray>(result)));
    reader->setEmail(email);
    reader->setReadOnly();
    reader->show();
    return reader;
}

MailReaderWidget* EmlFileOpener::open(const QString& path, QWidget* parent)
{
    return open(path, AgentManager::instance()->getCurrentAgent(), parent);
}
