/*
 * Builds a small chip from one contact and passes the close button's click on as its own signal.
 * The chip does not remove itself; whoever receives clicked has to do that. The contact is read in
 * the constructor and no pointer to it is stored in the chip, which later shows what it was built
 * with.
 */
#include "Forms/ChatV2/Widgets/ContactPickerWidget/UserChipWidget.h"

#include "Contacts/Avatars/AvatarStorage.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtCore/QDebug>
#include <QtCore/QLoggingCategory>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyleOption>

// Holds plain pointers only: the layout and the widgets are children of the chip, and Qt deletes
// them with it.
class Ui_UserChipWidget
{
public:
    QHBoxLayout* horizontalLayout;
    QLabel* lblAvatar;
    QLabel* lblUserName;
    QFontIconButton* btnClose;

    void setupUi(QWidget* chip)
    {
        chip->setObjectName(QStringLiteral("UserChipWidget"));
        chip->resize(379, 28);
        chip->setMaximumHeight(28);
        horizontalLayout = new QHBoxLayout(chip);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(4);
        horizontalLayout->setContentsMargins(2, 2, 8, 2);
        lblAvatar = new QLabel(chip);
        lblAvatar->setObjectName(QStringLiteral("lblAvatar"));
        // The 24 px avatar and the 2 px margins above and below it fill the chip's 28 px maximum
        // height.
        lblAvatar->setFixedSize(24, 24);
        lblAvatar->setText(QStringLiteral("[ ava ]"));
        horizontalLayout->addWidget(lblAvatar);
        lblUserName = new QLabel(chip);
        lblUserName->setObjectName(QStringLiteral("lblUserName"));
        // The label's default format would guess from the text whether it is rich text, so a name
        // that looks like HTML would be rendered as such.
        lblUserName->setTextFormat(Qt::PlainText);
        lblUserName->setText(QStringLiteral("[ user name ]"));
        horizontalLayout->addWidget(lblUserName);
        btnClose = new QFontIconButton(chip);
        btnClose->setObjectName(QStringLiteral("btnClose"));
        btnClose->setMinimumSize(20, 20);
        btnClose->setIconSize(QSize(20, 20));
        horizontalLayout->addWidget(btnClose);
    }
};

namespace {
Q_LOGGING_CATEGORY(chipLog, "default")
}

UserChipWidget::UserChipWidget(const Peer& contact, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_UserChipWidget)
{
    // This has to come first: the ui pointers are not set until it has run.
    ui->setupUi(this);
    ui->lblAvatar->setPixmap(AvatarStorage::instance()->avatarOf(&contact, ui->lblAvatar->size()));
    // Names from address books and typed addresses are text, never markup.
    const QString name = contact.getDisplayName();
    // "Bob Example" has its blank at 3 and is shown as "Bob"; a name without a blank gives -1 and
    // is shown whole.
    const int blank = name.indexOf(QLatin1Char(' '));
    ui->lblUserName->setText(blank < 0 ? name : name.left(blank));
    ui->btnClose->setIcon(LibFontAwesome::Glyph(0xF00D));
    ui->btnClose->setIconColor(ThemeManager::instance()->color(ColorName::TxtMain));
    connect(ui->btnClose, &QToolButton::clicked, this, &UserChipWidget::clicked);
}

UserChipWidget::~UserChipWidget()
{
    // The label can still be read here, as ~QWidget deletes the children only after this body has
    // run.
    qCDebug(chipLog) << "Chip removed:" << ui->lblUserName->text() << this;
    delete ui;
}

void UserChipWidget::paintEvent(QPaintEvent*)
{
    // A QWidget subclass does not draw the background and border of a style sheet by itself;
    // painting PE_Widget makes them appear.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
