#include "UtilityClasses/DebugInfoWidget.h"

#include "Contacts/Peer.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

#include <fmt/format.h>

namespace {

std::string utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace

void Ui_DebugInfoWidget::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("DebugInfoWidget"));
    widget->resize(645, 540);
    widget->setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(4);
    verticalLayout->setContentsMargins(4, 4, 4, 4);
    plainTextEdit = new QPlainTextEdit(widget);
    plainTextEdit->setObjectName(QStringLiteral("plainTextEdit"));
    QFont font;
    font.setFamily(QStringLiteral("Source Code Pro"));
    plainTextEdit->setFont(font);
    plainTextEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    plainTextEdit->setReadOnly(true);
    verticalLayout->addWidget(plainTextEdit);
    retranslateUi(widget);
}

void Ui_DebugInfoWidget::retranslateUi(QWidget* widget)
{
    widget->setWindowTitle(QCoreApplication::translate("DebugInfoWidget", "Form"));
}

DebugInfoWidget::Section::Section(const QString& title)
{
    m_text = fmt::format("{:=^80}\n", utf8(title));
}

DebugInfoWidget::Section& DebugInfoWidget::Section::line(const QString& label, const QString& value)
{
    m_text += fmt::format("{:<25} -> {}\n", utf8(label), utf8(value));
    return *this;
}

DebugInfoWidget::Section& DebugInfoWidget::Section::line(const QString& label, qint64 value)
{
    m_text += fmt::format("{:<25} -> {}\n", utf8(label), value);
    return *this;
}

DebugInfoWidget::Section& DebugInfoWidget::Section::line(const QString& label, bool value)
{
    m_text += fmt::format("{:<25} -> {}\n", utf8(label), value);
    return *this;
}

DebugInfoWidget::Section& DebugInfoWidget::Section::address(const QString& label, const void* pointer)
{
    m_text += fmt::format("{:<25} -> {}\n", utf8(label), fmt::ptr(pointer));
    return *this;
}

DebugInfoWidget::Section& DebugInfoWidget::Section::subTitle(const QString& title)
{
    m_text += fmt::format("{:-^80}\n", utf8(title));
    return *this;
}

DebugInfoWidget::DebugInfoWidget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_DebugInfoWidget>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Debug Info Display"));
    QFont font;
    font.setFamily(QString());
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    ui->plainTextEdit->setFont(font);
}

DebugInfoWidget::~DebugInfoWidget() = default;

QString DebugInfoWidget::format(QSharedPointer<Peer> peer)
{
    return Section(QStringLiteral("[ Peer ]"))
        .address(QStringLiteral("This"), peer.data())
        .line(QStringLiteral("Peer"), peer ? peer->getPeer() : QString())
        .line(QStringLiteral("Display Name"), peer ? peer->getDisplayName() : QString())
        .text();
}

void DebugInfoWidget::setObject(QSharedPointer<Peer> peer)
{
    appendSection(format(peer));
}

void DebugInfoWidget::appendSection(const QString& text)
{
    ui->plainTextEdit->appendPlainText(text);
}

QString DebugInfoWidget::text() const
{
    return ui->plainTextEdit->toPlainText();
}

void DebugInfoWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    QWidget::keyPressEvent(event);
}
