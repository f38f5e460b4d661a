/*
 * Lays out, styles and fills a date cell. For each row setEmail resets both labels, picks the
 * style sheet and the state icon, and writes the date; paintEvent then draws the background which
 * that sheet asked for. One form serves many rows, so whatever a call does not set again would
 * show up in the next cell.
 */
#include "Forms/MailWidget/MailsTableItemDateDelegateForm.h"

#include "Forms/MailWidget/MailRowLook.h"

#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Mail/EMail.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QStyleOption>

using Kestrune::Mail::EMail;
using LibFontAwesome::Glyph;

class Ui_MailsTableItemDateDelegateForm
{
public:
    QHBoxLayout* horizontalLayout;
    QLabel* labelState;
    ElidedLabel* labelDateTime;

    void setupUi(QWidget* form)
    {
        form->setObjectName(QStringLiteral("MailsTableItemDateDelegateForm"));
        form->resize(120, 40);
        horizontalLayout = new QHBoxLayout(form);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(6);
        horizontalLayout->setContentsMargins(8, 8, 8, 8);
        labelState = new QLabel(form);
        labelState->setObjectName(QStringLiteral("labelState"));
        labelState->setMinimumSize(16, 16);
        // Maximum keeps the icon at its own width and leaves the rest of the cell to the date.
        labelState->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        horizontalLayout->addWidget(labelState);
        labelDateTime = new ElidedLabel(form);
        labelDateTime->setObjectName(QStringLiteral("labelDateTime"));
        labelDateTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont font(QStringLiteral("Open Sans"));
        font.setPixelSize(14);
        labelDateTime->setFont(font);
        horizontalLayout->addWidget(labelDateTime);
    }
};

// Equals the minimum size of labelState, so the icon fills the label.
const QSize MailsTableItemDateDelegateForm::DefaultSize(16, 16);

MailsTableItemDateDelegateForm::MailsTableItemDateDelegateForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_MailsTableItemDateDelegateForm)
{
    ui->setupUi(this);
}

MailsTableItemDateDelegateForm::~MailsTableItemDateDelegateForm()
{
    // Frees only the struct of pointers; the labels and the layout are children of the form and go
    // with it.
    delete ui;
}

void MailsTableItemDateDelegateForm::paintEvent(QPaintEvent* /*event*/)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A QWidget subclass must draw PE_Widget itself to get its style sheet background; without
    // this a selected cell would lose its accent fill.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

QPixmap MailsTableItemDateDelegateForm::errorPixmap(bool selected) const
{
    // On a selected row the icon changes colour, because the accent it normally has is then the
    // background of the cell.
    return LibFontAwesome::RasterizeRegular(Glyph(0xF071),
        ThemeManager::instance()->color(selected ? ColorName::FgSelected : ColorName::Accent), DefaultSize);
}

QPixmap MailsTableItemDateDelegateForm::syncPixmap(bool selected) const
{
    return LibFontAwesome::RasterizeRegular(Glyph(0xF021),
        ThemeManager::instance()->color(selected ? ColorName::FgSelected : ColorName::Accent), DefaultSize);
}

QString MailsTableItemDateDelegateForm::formStyleSheet(bool selected, bool unseen) const
{
    ThemeManager* theme = ThemeManager::instance();
    // Selection wins over the unseen state: a selected unseen message gets FgSelected, and Link is
    // used only when it is not selected.
    const ColorName text = selected ? ColorName::FgSelected : (unseen ? ColorName::Link : ColorName::TxtAltSecondary);
    return QStringLiteral("%1 { background-color: %2 }%3 { color: %4}")
        .arg(QStringLiteral("MailsTableItemDateDelegateForm"),
            selected ? theme->colorString(ColorName::Accent, false) : QStringLiteral("transparent"),
            QStringLiteral("QLabel"), theme->colorString(text, false));
}

void MailsTableItemDateDelegateForm::setEmail(QSharedPointer<EMail> mail, const QStyleOptionViewItem& option)
{
    // Done before any return, since the labels still hold the last row drawn. The default branch
    // below also relies on the icon being hidden already.
    ui->labelState->hide();
    ui->labelDateTime->setText(QString());
    if (mail.isNull()) {
        // A row still loading: nothing of the cell painted before may show through.
        setStyleSheet(formStyleSheet(false, false));
        return;
    }
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    setStyleSheet(formStyleSheet(selected, mail->isUnseen()));
    // States 0 and 8 get the error icon, 1 to 4 and 6 the sync icon. Any other, such as 5 or 7,
    // shows the date alone.
    switch (int(mail->getObjectState())) {
    case 0:
    case 8:
        ui->labelState->setPixmap(errorPixmap(selected));
        ui->labelState->show();
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
        ui->labelState->setPixmap(syncPixmap(selected));
        ui->labelState->show();
        break;
    default:
        break;
    }
    ui->labelDateTime->setText(MailRowLook::dateText(mail->dateTime()));
}
