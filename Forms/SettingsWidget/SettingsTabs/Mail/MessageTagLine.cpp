/*
 * Shows one message tag as a row of title field, colour button and remove button, and turns the
 * row back into a tag on request. A tag handed in fills the controls and is also kept whole;
 * reading it back lays the edited title and colour over that copy, so the name passes through
 * unedited. The colour lives on the button itself, and the row's type decides which controls can
 * be used. Removal is only signalled: the owner of the row has to act on it.
 */
#include "Forms/SettingsWidget/SettingsTabs/Mail/MessageTagLine.h"

#include "Forms/UtilityClasses/QFontIconButton.h"

#include <LibUi/ContextMenuWrappers.h>
#include <LibUi/TranslatedTexts.h>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

namespace {

const char* const ColorProperty = "MessageTagColor";

} // namespace

MessageTagLine::MessageTagLine(QWidget* parent)
    : MessageTagLine(QString(), parent)
{
}

MessageTagLine::MessageTagLine(const QString& imapName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MessageTagLine"));
    setWindowTitle(tr("Form"));
    resize(687, 46);
    setMaximumHeight(46);
    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("boxedInput"));
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_title->setFixedHeight(28);
    (new LibUi::TranslatedTexts(this, "MessageTagLine"))->set(m_title, "placeholderText", QT_TR_NOOP("Title"));
    m_color = new QToolButton(this);
    m_color->setObjectName(QStringLiteral("buttonColor"));
    m_color->setFixedSize(28, 28);
    m_remove = new QFontIconButton(this);
    m_remove->setObjectName(QStringLiteral("buttonRemove"));
    m_remove->setFixedSize(28, 28);
    m_remove->setIcon(LibFontAwesome::Glyph(0xF2ED));
    m_remove->setToolTip(tr("Remove"));
    m_offset = new QLabel(this);
    m_offset->setObjectName(QStringLiteral("labelOffset"));
    m_offset->setFixedSize(28, 28);
    m_offset->setContextMenuPolicy(Qt::NoContextMenu);
    m_offset->setTextInteractionFlags(Qt::NoTextInteraction);
    row->addWidget(m_title);
    row->addWidget(m_color);
    row->addWidget(m_remove);
    row->addWidget(m_offset);

    connect(m_color, &QToolButton::clicked, this, &MessageTagLine::execColorDialog);
    connect(m_remove, &QAbstractButton::clicked, this, &MessageTagLine::removeButtonClicked);
    // Gives a fresh row a valid colour; messageTag() would otherwise return an empty tag until one
    // is picked.
    setButtonColor(Qt::black);
    m_tag.setName(imapName);
    LibUi::WrapAsPopupMenu(*m_title);
}

void MessageTagLine::setMessageTagType(Type type)
{
    m_type = type;
    m_title->setEnabled(type == Custom);
    m_color->setEnabled(type == Custom);
    m_remove->setVisible(type == Custom);
    // Takes the place of the hidden remove button at the same 28 by 28 size, so the colour buttons
    // of both kinds of row line up.
    m_offset->setVisible(type == Default);
}

void MessageTagLine::setButtonColor(const QColor& color)
{
    // A cancelled colour dialog returns an invalid colour; the button then keeps the one it has.
    if (!color.isValid())
        return;
    m_color->setStyleSheet(QStringLiteral("background-color: \"%1\";").arg(color.name()));
    // Kept as a property so that buttonColor() need not parse the style sheet.
    m_color->setProperty(ColorProperty, color);
}

QColor MessageTagLine::buttonColor() const
{
    const QVariant value = m_color->property(ColorProperty);
    return value.canConvert<QColor>() ? value.value<QColor>() : QColor();
}

void MessageTagLine::setMesssageTag(const Kestrune::Mail::MessageTag& tag)
{
    m_title->setText(tag.localeTitle());
    setButtonColor(tag.color());
    m_tag = tag;
}

Kestrune::Mail::MessageTag MessageTagLine::messageTag() const
{
    const QColor color = buttonColor();
    if (!color.isValid())
        return Kestrune::Mail::MessageTag();
    // The held tag is updated in place, which is why m_tag is mutable in this const method.
    m_tag.setColor(color);
    m_tag.setTitle(m_title->text());
    return m_tag;
}

void MessageTagLine::execColorDialog()
{
    setButtonColor(QColorDialog::getColor(buttonColor(), this, tr("Select tag color")));
}
