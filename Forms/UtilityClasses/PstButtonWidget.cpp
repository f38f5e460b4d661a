#include "Forms/UtilityClasses/PstButtonWidget.h"

#include "Forms/UtilityClasses/LoadingWidget.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"

#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

using LibFontAwesome::Glyph;

void Ui_PstButtonWidget::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty()) {
        widget->setObjectName(QStringLiteral("PstButtonWidget"));
    }
    widget->resize(451, 114);
    widget->setMinimumSize(352, 112);
    widget->setMaximumHeight(114);
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(12);
    verticalLayout->setContentsMargins(0, 24, 0, 24);
    stackedWidget = new QStackedWidget(widget);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->setFixedSize(32, 32);
    lblIcon = new QFontIconLabel();
    lblIcon->setObjectName(QStringLiteral("lblIcon"));
    lblIcon->setFixedSize(32, 32);
    stackedWidget->addWidget(lblIcon);
    lblAnimation = new LoadingWidget();
    lblAnimation->setObjectName(QStringLiteral("lblAnimation"));
    lblAnimation->setFixedSize(32, 32);
    lblAnimation->setSize(32);
    stackedWidget->addWidget(lblAnimation);
    stackedWidget->setCurrentWidget(lblIcon);
    verticalLayout->addWidget(stackedWidget, 0, Qt::AlignBottom | Qt::AlignHCenter);
    lblText = new QLabel(widget);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setTextFormat(Qt::PlainText);
    verticalLayout->addWidget(lblText, 0, Qt::AlignTop | Qt::AlignHCenter);
    retranslateUi(widget);
}

void Ui_PstButtonWidget::retranslateUi(QWidget* widget)
{
    Q_UNUSED(widget)
}

PstButtonWidget::PstButtonWidget(QWidget* parent)
    : QWidget(parent)
{
    ui.setupUi(this);
    setAcceptDrops(true);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

PstButtonWidget::~PstButtonWidget() = default;

void PstButtonWidget::setArchiveName(const QString& name)
{
    m_archiveName = name;
    ui.lblText->setText(name);
}

void PstButtonWidget::setFlag(const char* name, bool on)
{
    setProperty(name, on);
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void PstButtonWidget::setState(Pst::State state)
{
    ThemeManager* theme = ThemeManager::instance();
    switch (state) {
    case Pst::Initial:
    case Pst::Stopped:
        ui.stackedWidget->setCurrentWidget(ui.lblIcon);
        ui.lblIcon->setIcon(Glyph(0xF56F), theme->color(ColorName::Link), LibFontAwesome::Style::Light);
        setProperty("hover", false);
        setProperty("successful", false);
        setFlag("fail", false);
        setArchiveName(QString());
        ui.lblText->setText(tr("Choose file (.pst)"));
        ui.lblText->setProperty("selected", false);
        style()->unpolish(ui.lblText);
        style()->polish(ui.lblText);
        break;
    case Pst::FileSelected:
        ui.stackedWidget->setCurrentWidget(ui.lblIcon);
        ui.lblText->setText(m_archiveName);
        ui.lblIcon->setIcon(Glyph(0xF56F), theme->color(ColorName::TxtMain), LibFontAwesome::Style::Light);
        ui.lblText->setProperty("selected", true);
        style()->unpolish(ui.lblText);
        style()->polish(ui.lblText);
        break;
    case Pst::Processing:
        ui.stackedWidget->setCurrentWidget(ui.lblAnimation);
        ui.lblText->setText(m_archiveName);
        setFlag("fail", false);
        break;
    case Pst::Finished:
        ui.stackedWidget->setCurrentWidget(ui.lblIcon);
        ui.lblText->setText(m_archiveName);
        // The free icon font has no glyph U+F316; the finished import shows a circled check.
        ui.lblIcon->setIcon(Glyph(0xF058), theme->color(ColorName::TxtMain), LibFontAwesome::Style::Solid);
        setFlag("successful", true);
        break;
    case Pst::WrongPassword:
        ui.stackedWidget->setCurrentWidget(ui.lblIcon);
        ui.lblText->setText(m_archiveName);
        ui.lblIcon->setIcon(Glyph(0xF56F), theme->color(ColorName::TxtMain), LibFontAwesome::Style::Solid);
        setFlag("fail", true);
        break;
    case Pst::Failed:
        ui.stackedWidget->setCurrentWidget(ui.lblIcon);
        ui.lblText->setText(m_archiveName);
        ui.lblIcon->setIcon(Glyph(0xF188), theme->color(ColorName::Error), LibFontAwesome::Style::Solid);
        setFlag("fail", true);
        break;
    }
}

void PstButtonWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    Q_EMIT clicked();
}

void PstButtonWidget::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    setFlag("hover", true);
}

void PstButtonWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setFlag("hover", false);
}

void PstButtonWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void PstButtonWidget::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.first().isLocalFile()
        && AppUtils::FileSystem::fileSuffix(urls.first().toLocalFile())
                .compare(QLatin1String(".pst"), Qt::CaseInsensitive)
            == 0) {
        event->acceptProposedAction();
    }
}

void PstButtonWidget::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty()) {
        Q_EMIT dropped(urls.first().toLocalFile());
    }
}

void PstButtonWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui.retranslateUi(this);
    }
}
