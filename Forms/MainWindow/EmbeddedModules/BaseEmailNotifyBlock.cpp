/*
 * Builds a small panel of icon, title, text and buttons, and keeps track of the commands whose
 * outcome it still awaits. The constructor runs the form's setup first, because the setters write
 * straight to the child widgets it creates. The order of the button row matters for the size too,
 * since the height hint measures the row's first entry.
 */
#include "BaseEmailNotifyBlock.h"

#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/Style.h>
#include <LibUi/AbstractButton.h>

#include <algorithm>

#include <QtCore/QCoreApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

void Ui_BaseEmailNotifyBlock::setupUi(QWidget* block)
{
    if (block->objectName().isEmpty())
        block->setObjectName(QStringLiteral("BaseEmailNotifyBlock"));
    block->resize(506, 101);
    // Maximum makes the height from sizeHint() an upper limit, so a surrounding layout does not
    // stretch the block.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    policy.setHeightForWidth(block->sizePolicy().hasHeightForWidth());
    block->setSizePolicy(policy);

    gridLayout = new QGridLayout(block);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(20);
    gridLayout->setVerticalSpacing(8);
    gridLayout->setContentsMargins(32, 12, 16, 12);

    labelIcon = new QFontIconLabel(block);
    labelIcon->setObjectName(QStringLiteral("labelIcon"));
    labelIcon->setMinimumSize(QSize(40, 40));
    labelIcon->setMaximumSize(QSize(40, 40));
    labelIcon->setText(QCoreApplication::translate("BaseEmailNotifyBlock", "<icon>"));
    gridLayout->addWidget(labelIcon, 0, 0, 2, 1);

    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    labelTitle = new ElidedLabel(block);
    labelTitle->setObjectName(QStringLiteral("labelTitle"));
    verticalLayout->addWidget(labelTitle);
    labelText = new ElidedLabel(block);
    labelText->setObjectName(QStringLiteral("labelText"));
    verticalLayout->addWidget(labelText);
    gridLayout->addLayout(verticalLayout, 0, 1, 1, 2);

    layoutButtons = new QHBoxLayout();
    layoutButtons->setObjectName(QStringLiteral("layoutButtons"));
    layoutButtons->setSpacing(12);
    gridLayout->addLayout(layoutButtons, 1, 1, 1, 2);
}

BaseEmailNotifyBlock::BaseEmailNotifyBlock(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_BaseEmailNotifyBlock)
{
    ui->setupUi(this);
    ui->labelText->setLineLimiter(1);
    ui->labelTitle->setLineLimiter(1);
    connect(this, &BaseEmailNotifyBlock::notifyFinished, this, [this] {
        hide();
        // deleteLater keeps the object alive until control is back in the event loop, so code that
        // emitted the signal from a member can still finish.
        deleteLater();
    });
}

BaseEmailNotifyBlock::~BaseEmailNotifyBlock()
{
    delete ui;
}

bool BaseEmailNotifyBlock::isAnswering() const
{
    // A destroyed command leaves a null QPointer behind, which reads as false; one live entry
    // among null ones is enough for true.
    return std::any_of(m_waiting.cbegin(), m_waiting.cend(), [](const QPointer<QObject>& command) { return command; });
}

void BaseEmailNotifyBlock::waitFor(QObject* command)
{
    if (command) {
        m_waiting.append(command);
    }
}

void BaseEmailNotifyBlock::stopWaiting(QObject* command)
{
    // removeAll drops repeated entries as well, so one call ends the wait for a command registered
    // twice.
    m_waiting.removeAll(command);
}

void BaseEmailNotifyBlock::setText(const QString& title, const QString& text)
{
    m_title = title;
    m_text = text;
    ui->labelTitle->setText(title);
    ui->labelTitle->setVisible(!title.isEmpty());
    ui->labelText->setText(text);
    ui->labelText->setVisible(!text.isEmpty());
}

void BaseEmailNotifyBlock::setIcon(std::optional<LibFontAwesome::Glyph> glyph, const QColor& colour)
{
    if (!glyph)
        return;
    m_glyph = glyph;
    ui->labelIcon->setIcon(*glyph, colour, LibFontAwesome::Style::Solid);
}

void BaseEmailNotifyBlock::setIcon(std::optional<LibFontAwesome::Glyph> glyph)
{
    setIcon(glyph, ThemeManager::instance()->color(ColorName::Accent));
}

void BaseEmailNotifyBlock::addButton(LibUi::AbstractButton* button)
{
    if (!button)
        return;
    // The spacer goes last once, so the buttons stay left-aligned.
    if (ui->layoutButtons->count() == 0)
        ui->layoutButtons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // With the spacer last, count() - 1 is the slot just before it: the first button goes to index
    // 0 (count 1), the second to index 1 (count 2).
    ui->layoutButtons->insertWidget(ui->layoutButtons->count() - 1, button);
    button->show();
}

QSize BaseEmailNotifyBlock::sizeHint() const
{
    const QMargins margins = ui->gridLayout->contentsMargins();
    // With the form's margins of 12 + 12 and spacing of 8, texts 36 high and a first button 32
    // high give 24 + 36 + 8 + 32 = 100. Without buttons the spacing still counts.
    int height = margins.top() + margins.bottom() + ui->verticalLayout->sizeHint().height()
        + ui->gridLayout->verticalSpacing();
    if (ui->layoutButtons->count() > 0) {
        if (QWidget* first = ui->layoutButtons->itemAt(0)->widget())
            height += first->height();
    }
    return QSize(width(), height);
}

void BaseEmailNotifyBlock::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A QWidget subclass does not paint a style sheet background by itself; drawing PE_Widget lets
    // the style do it.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
