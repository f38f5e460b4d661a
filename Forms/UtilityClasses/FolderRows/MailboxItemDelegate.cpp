/*
 * Supplies what mail folder rows show and two small widgets that go with them. The delegate leaves
 * layout and painting order to AbstractFolderDelegate::paint and answers its hooks from model
 * roles: the unseen count, and an icon chosen by glyphFor and drawn with the shared primitives.
 * The editor and the header form are independent widgets, built in code, whose owners fill them
 * through setters.
 */
#include "Forms/UtilityClasses/FolderRows/MailboxItemDelegate.h"

#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Mail/MailboxItem.h"
#include "Mail/MailboxItemModel.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/Glyph.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyleOptionViewItem>

using LibFontAwesome::Glyph;

MailboxItemDelegate::MailboxItemDelegate(QObject* parent)
    : FolderDelegate(parent)
{
}

int MailboxItemDelegate::counterValue(const QModelIndex& index) const
{
    // A row without this role yields an invalid value, which converts to 0, and the base class
    // then paints no pill.
    return index.data(MailboxItemModel::UnseenRole).toInt();
}

Glyph MailboxItemDelegate::glyphFor(const QModelIndex& index)
{
    const QVariant value = index.data(MailboxItemModel::PriorityRole);
    // Rows without a priority are told apart by their node: one with neither a mailbox nor the
    // root flag is a folder, while a root, a node with a mailbox or a missing node gets the inbox
    // glyph.
    if (!value.canConvert<MailboxPriority>()) {
        // A level of a folder path without a folder of its own is drawn as a folder.
        const auto* node = index.data(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>();
        return node && !node->mailbox() && !node->isRoot() ? Glyph::Folder : Glyph::Inbox;
    }
    switch (value.value<MailboxPriority>()) {
    case MailboxPriority::Inbox:
        return Glyph::Inbox;
    case MailboxPriority::Drafts:
        return Glyph::Pencil;
    case MailboxPriority::Sent:
        return Glyph::PaperPlane;
    case MailboxPriority::Trash:
        return Glyph::TrashCan;
    case MailboxPriority::Junk:
        return static_cast<Glyph>(0xF65F); // folder-xmark
    default:
        return Glyph::Folder;
    }
}

int MailboxItemDelegate::paintMainIcon(QPainter& painter, const QRect& rect, const QModelIndex& index) const
{
    const bool shared = index.data(BaseMailboxItemModel::SharedOrSubscribedRole).toBool();
    // The primitives already hold the selected flag of this row, because the base class sets it
    // before calling this hook. Calling the method outside of paint would use the flag of the row
    // painted last.
    return primitives().paintMainIcon(painter, rect, glyphFor(index),
        shared ? FolderPaintingPrimitives::IsShared : FolderPaintingPrimitives::NotShared);
}

MailboxItemDelegateEditor::MailboxItemDelegateEditor(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MailboxItemDelegateEditor"));
    setWindowTitle(QStringLiteral("Form"));
    resize(400, 32);
    // The fixed height equals the 32 pixel rows of the folder delegates; the width set above is
    // only a starting size.
    setFixedHeight(32);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(8);
    // The icon begins 2 pixels in, and with its 24 pixels and the spacing of 8 the input begins at
    // 34.
    layout->setContentsMargins(2, 0, 4, 0);
    // The widgets get this form as their parent and are deleted with it.
    m_icon = new QFontIconLabel(this);
    m_icon->setObjectName(QStringLiteral("lblIcon"));
    m_icon->setFixedSize(24, 24);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("boxedInput"));
    layout->addWidget(m_icon);
    layout->addWidget(m_input);
}

void MailboxItemDelegateEditor::setIcon(QPixmap pixmap)
{
    m_icon->setPixmap(pixmap);
}

void MailboxItemDelegateEditor::setText(const QString& text)
{
    m_input->setText(text);
}

QString MailboxItemDelegateEditor::text() const
{
    // The text is returned as typed, without trimming, so blank or already used names are for the
    // caller to handle.
    return m_input->text();
}

MailboxItemDelegateHeaderForm::MailboxItemDelegateHeaderForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MailboxItemDelegateHeaderForm"));
    setWindowTitle(QStringLiteral("Form"));
    resize(400, 32);
    // Only the maximum is limited, so the form may be made lower than 32 pixels; the label keeps
    // its 18.
    setMaximumHeight(32);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(4);
    layout->setContentsMargins(4, 0, 4, 0);
    m_header = new ElidedLabel(this);
    m_header->setObjectName(QStringLiteral("lblHeader"));
    m_header->setFixedHeight(18);
    // The title gives way to the row's width and elides.
    m_header->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // A placeholder that stays visible until setText is called.
    m_header->setText(QStringLiteral("< Header Name > "));
    layout->addWidget(m_header, 0, Qt::AlignVCenter);
}

void MailboxItemDelegateHeaderForm::setText(const QString& text)
{
    m_header->setText(text);
}

// The colours are written into the style sheet as text, so the method has to be called again when
// the selection or the theme changes. The label's rule finds it by class and object name; renaming
// lblHeader in the constructor alone would lose its colour and font.
void MailboxItemDelegateHeaderForm::setStyle(const QStyleOptionViewItem& option)
{
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const ThemeManager* theme = ThemeManager::instance();
    const QString background = selected ? theme->colorString(ColorName::Accent) : QStringLiteral("transparent");
    const QString text = theme->colorString(selected ? ColorName::FgSelected : ColorName::TxtAltSecondary);
    setStyleSheet(QStringLiteral("MailboxItemDelegateHeaderForm { background-color: %1; }"
                                 "ElidedLabel#lblHeader { color: %2; font-weight: 500; font-size: 12px; }")
                      .arg(background, text));
}

bool MailboxItemDelegateHeaderForm::isLabelElided() const
{
    return m_header->isElided();
}
