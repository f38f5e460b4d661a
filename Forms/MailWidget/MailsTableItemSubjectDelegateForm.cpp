/*
 * Composes a subject cell from two labels: one picture joined from state icons and tags, and the
 * subject text beside it. For each row setEmail first styles the form. Without a message it then
 * draws a loading bar into the subject label and stops; otherwise it styles and sets the text and
 * builds the picture piece by piece. The small pixmap methods differ in glyph and normal colour
 * and share the same colour for a selected row.
 */
#include "Forms/MailWidget/MailsTableItemSubjectDelegateForm.h"

#include "Forms/MailWidget/MailRowLook.h"

#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Mail/EMail.h"
#include "Mail/MessageTag.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/MessageTagPixmap.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QStyleOption>

using Kestrune::Mail::EMail;
using Kestrune::Mail::MessageTag;
using LibFontAwesome::Glyph;

class Ui_MailsTableItemSubjectDelegateForm
{
public:
    QHBoxLayout* horizontalLayout;
    QLabel* labelSubjectFlags;
    ElidedLabel* labelSubject;

    void setupUi(QWidget* form)
    {
        form->setObjectName(QStringLiteral("MailsTableItemSubjectDelegateForm"));
        form->resize(300, 40);
        horizontalLayout = new QHBoxLayout(form);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setContentsMargins(8, 8, 8, 8);
        labelSubjectFlags = new QLabel(form);
        labelSubjectFlags->setObjectName(QStringLiteral("labelSubjectFlags"));
        labelSubjectFlags->setFixedHeight(18);
        // Maximum stops the picture from growing past its own width, so the spare room goes to the
        // subject, which is set to expand.
        labelSubjectFlags->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        labelSubjectFlags->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        horizontalLayout->addWidget(labelSubjectFlags);
        labelSubject = new ElidedLabel(form);
        labelSubject->setObjectName(QStringLiteral("labelSubject"));
        labelSubject->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        horizontalLayout->addWidget(labelSubject);
    }
};

const QSize MailsTableItemSubjectDelegateForm::DefaultSize(13, 13);

namespace {
// Serves icons whose normal colour comes from the theme. calendarPixmap has a fixed colour and
// therefore rasterizes its glyph itself.
QPixmap solidIcon(uint code, ColorName normal, bool selected, const QSize& size)
{
    const QColor color = ThemeManager::instance()->color(selected ? ColorName::FgSelected : normal);
    return LibFontAwesome::RasterizeSolid(Glyph(code), color, size);
}
} // namespace

MailsTableItemSubjectDelegateForm::MailsTableItemSubjectDelegateForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_MailsTableItemSubjectDelegateForm)
{
    ui->setupUi(this);
    ui->labelSubject->setLineLimiter(1);
}

MailsTableItemSubjectDelegateForm::~MailsTableItemSubjectDelegateForm()
{
    // Frees only the struct of pointers; the labels belong to the form.
    delete ui;
}

void MailsTableItemSubjectDelegateForm::paintEvent(QPaintEvent* /*event*/)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // Needed for the background from formStyleSheet to appear, as a QWidget subclass does not draw
    // it by itself.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

QPixmap MailsTableItemSubjectDelegateForm::replyPixmap(bool selected) const
{
    return solidIcon(0xF3E5, ColorName::TxtAltTretiary, selected, DefaultSize);
}

QPixmap MailsTableItemSubjectDelegateForm::forwardedPixmap(bool selected) const
{
    return solidIcon(MailRowLook::ForwardedGlyph, ColorName::TxtAltTretiary, selected, DefaultSize);
}

QPixmap MailsTableItemSubjectDelegateForm::sheduledPixmap(bool selected) const
{
    return solidIcon(0xF017, ColorName::Accent, selected, DefaultSize);
}

QPixmap MailsTableItemSubjectDelegateForm::calendarPixmap(bool selected) const
{
    const QColor color
        = selected ? ThemeManager::instance()->color(ColorName::FgSelected) : QColor(QStringLiteral("#42B874"));
    return LibFontAwesome::RasterizeSolid(Glyph(0xF274), color, DefaultSize);
}

QString MailsTableItemSubjectDelegateForm::formStyleSheet(bool selected) const
{
    return QStringLiteral("%1 { background-color: %2; }")
        .arg(QStringLiteral("MailsTableItemSubjectDelegateForm"),
            selected ? ThemeManager::instance()->colorString(ColorName::Accent, false) : QStringLiteral("transparent"));
}

// Needs a non-null message. The rule names the object of the subject label, so the label with the
// icons is not affected. An empty subject turns the text italic, which marks the substitute text
// set in setEmail.
QString MailsTableItemSubjectDelegateForm::subjectStyleSheet(QSharedPointer<EMail> mail, bool selected) const
{
    return QStringLiteral("%1 QLabel#%2 { color: %3; font-family: Open Sans; font-weight: %4; font-size: 14px; "
                          "font-style: %5; text-decoration: %6 }")
        .arg(QStringLiteral("MailsTableItemSubjectDelegateForm"), ui->labelSubject->objectName(),
            MailRowLook::textColor(mail, selected), MailRowLook::weight(mail),
            QLatin1String(mail->getSubject().isEmpty() ? MailRowLook::FontStyleItalic : MailRowLook::FontStyleNormal),
            MailRowLook::decoration(mail));
}

void MailsTableItemSubjectDelegateForm::setEmail(QSharedPointer<EMail> mail, const QStyleOptionViewItem& option)
{
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    setStyleSheet(formStyleSheet(selected));
    // Brings the layout up to date now instead of at the next event, because the width of
    // labelSubject is read just below.
    layout()->activate();
    if (mail.isNull()) {
        // A pixmap of width 0 is null and cannot be painted on, hence at least 1.
        const int width = qMax(ui->labelSubject->width(), 1);
        QPixmap bar(width, 16);
        bar.fill(Qt::transparent);
        QPainter painter(&bar);
        painter.setPen(Qt::NoPen);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(ThemeManager::instance()->color(ColorName::TxtAlt10));
        // The bar takes 40 percent of the label: at a width of 200 it is 80 pixels long and 6
        // high, starting 4 pixels from the top.
        painter.drawRoundedRect(QRect(0, 4, int(width * 0.4), 6), 4, 4);
        // Ends painting before the pixmap is handed to the label, as the painter would otherwise
        // still be active on it.
        painter.end();
        ui->labelSubjectFlags->hide();
        ui->labelSubject->setPixmap(bar);
        return;
    }
    ui->labelSubject->setStyleSheet(subjectStyleSheet(mail, selected));
    const QString subject = mail->getSubject();
    ui->labelSubject->setText(subject.isEmpty() ? tr("Subject not specified") : subject);

    // The label may still show the icons of the row drawn before, so it stays hidden until a new
    // picture is ready.
    ui->labelSubjectFlags->hide();
    QPixmap flags;
    // The first picture is taken as it is and later ones are joined to it. For an answered and
    // redirected message flags is first the reply icon, then that icon joined with the forward
    // icon. The order of the calls below is thus the order of joining.
    const auto append = [&flags](const QPixmap& pixmap) {
        flags = flags.isNull() ? pixmap : AppUtils::Image::joinPixmaps(flags, pixmap);
    };
    if (mail->isAnswered())
        append(replyPixmap(selected));
    if (mail->isRedirected())
        append(forwardedPixmap(selected));
    if (mail->hasDelay())
        append(sheduledPixmap(selected));
    if (mail->isCalendarMessage())
        append(calendarPixmap(selected));
    AppUtils::Image::MessageTagPixmap tagPainter;
    // For a selected row this is the same accent that formStyleSheet puts behind the whole cell.
    tagPainter.setBackground(ThemeManager::instance()->color(selected ? ColorName::Accent : ColorName::BgLight));
    const QPixmap tags = tagPainter.pixmap(MessageTag::messageTagsFrom(mail));
    if (!tags.isNull())
        append(tags);
    // With no icons and no tags the label stays hidden and takes no room in the layout, so the
    // subject begins at the left margin.
    if (!flags.isNull()) {
        ui->labelSubjectFlags->setPixmap(flags);
        ui->labelSubjectFlags->show();
    }
}
