/*
 * Collects the name, description, photo and members of a new group. Each edit of a text field
 * updates its length counter and emits formChanged with the result of canSave(), so the owner can
 * switch its button. The photo comes from GroupPhotoPicker as a pixmap and a temporary file; the
 * form owns that file until takeAvatarPath() hands it on, and removes it otherwise. Members live
 * in a model that setUsers() creates and onMemberKicked() shrinks, and users() reads them back
 * from there.
 */
#include "Forms/ChatV2/Widgets/CreateChatWidget/GroupChatCreateWidget.h"

#include "ChatV2/Member.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatMemberItemModel.h"
#include "Forms/ChatV2/Widgets/CreateChatWidget/GroupPhotoPicker.h"
#include "Forms/ChatV2/Widgets/Utils/ImageHelpers.h"
#include "Forms/ChatV2/Widgets/Utils/ScrollbarPositionController.h"
#include "Forms/ChatV2/Widgets/Utils/UserMemberDelegate.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Forms/UtilityClasses/QListViewExt.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/Gui/PixmapManipulator.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibUi/ContextMenuWrappers.h>
#include <QtCore/QFile>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

// Plain pointers, unset until setupUi() has run; the form owns the widgets through Qt's parent
// chain.
class Ui_GroupChatCreateWidget
{
public:
    QVBoxLayout* verticalLayout;
    QFrame* mainFrame;
    QVBoxLayout* verticalLayout_2;
    QFrame* frame;
    QGridLayout* gridLayout;
    QLabelClickable* lblAvatar;
    QVBoxLayout* headerLayout;
    QLabel* lblHeader;
    QLineEdit* leSubject;
    QLabel* lblLimitSubject;
    QFrame* descFrame;
    QVBoxLayout* descLayout;
    QLabel* lblDescription;
    QPlainTextEdit* textEditDescription;
    QLabel* lblLimitDescription;
    QFrame* frameList;
    QVBoxLayout* verticalLayout_3;
    QListViewExt* listView;

    void setupUi(QWidget* form)
    {
        form->setObjectName(QStringLiteral("GroupChatCreateWidget"));
        form->resize(630, 452);
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(6, 20, 6, 0);
        mainFrame = new QFrame(form);
        mainFrame->setObjectName(QStringLiteral("mainFrame"));
        verticalLayout_2 = new QVBoxLayout(mainFrame);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(16);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);

        frame = new QFrame(mainFrame);
        frame->setObjectName(QStringLiteral("frame"));
        gridLayout = new QGridLayout(frame);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setHorizontalSpacing(16);
        gridLayout->setVerticalSpacing(4);
        gridLayout->setContentsMargins(8, 0, 8, 0);
        lblAvatar = new QLabelClickable(frame);
        lblAvatar->setObjectName(QStringLiteral("lblAvatar"));
        lblAvatar->setFixedSize(96, 96);
        lblAvatar->setAlignment(Qt::AlignCenter);
        lblAvatar->setText(QStringLiteral("[ avatar ]"));
        gridLayout->addWidget(lblAvatar, 0, 0, 2, 1);
        headerLayout = new QVBoxLayout();
        headerLayout->setObjectName(QStringLiteral("headerLayout"));
        headerLayout->setSpacing(4);
        // This expanding spacer and its twin below the counter share the spare height, which keeps
        // the name field centred beside the photo.
        headerLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        lblHeader = new QLabel(frame);
        lblHeader->setObjectName(QStringLiteral("lblHeader"));
        headerLayout->addWidget(lblHeader);
        leSubject = new QLineEdit(frame);
        leSubject->setObjectName(QStringLiteral("leSubject"));
        headerLayout->addWidget(leSubject);
        lblLimitSubject = new QLabel(frame);
        lblLimitSubject->setObjectName(QStringLiteral("lblLimitSubject"));
        lblLimitSubject->setText(QStringLiteral("[ limit ]"));
        headerLayout->addWidget(lblLimitSubject);
        headerLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        gridLayout->addLayout(headerLayout, 0, 1, 2, 1);
        verticalLayout_2->addWidget(frame);

        descFrame = new QFrame(mainFrame);
        descFrame->setObjectName(QStringLiteral("descFrame"));
        descLayout = new QVBoxLayout(descFrame);
        descLayout->setObjectName(QStringLiteral("descLayout"));
        descLayout->setSpacing(4);
        descLayout->setContentsMargins(20, 16, 16, 16);
        lblDescription = new QLabel(descFrame);
        lblDescription->setObjectName(QStringLiteral("lblDescription"));
        descLayout->addWidget(lblDescription);
        textEditDescription = new QPlainTextEdit(descFrame);
        textEditDescription->setObjectName(QStringLiteral("textEditDescription"));
        textEditDescription->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        descLayout->addWidget(textEditDescription);
        lblLimitDescription = new QLabel(descFrame);
        lblLimitDescription->setObjectName(QStringLiteral("lblLimitDescription"));
        lblLimitDescription->setText(QStringLiteral("[ limit ]"));
        descLayout->addWidget(lblLimitDescription);
        verticalLayout_2->addWidget(descFrame);

        frameList = new QFrame(mainFrame);
        frameList->setObjectName(QStringLiteral("frameList"));
        verticalLayout_3 = new QVBoxLayout(frameList);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setSpacing(0);
        verticalLayout_3->setContentsMargins(12, 8, 6, 8);
        listView = new QListViewExt(frameList);
        listView->setObjectName(QStringLiteral("listView"));
        listView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        listView->setFrameShape(QFrame::NoFrame);
        verticalLayout_3->addWidget(listView);
        verticalLayout_2->addWidget(frameList);
        // Takes up the height left over, so the three frames stay together at the top.
        verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        verticalLayout->addWidget(mainFrame);

        lblHeader->setText(GroupChatCreateWidget::tr("Group name"));
        lblDescription->setText(GroupChatCreateWidget::tr("Description"));
    }
};

namespace {
constexpr quint64 SubjectCap = 150;
constexpr quint64 DescriptionCap = 250;

// The smaller value applies: a server limit of 100 with a cap of 150 gives 100, 1000 gives 150,
// and no server limit gives 150. A present 0 is a limit too, not a sign for unlimited.
quint64 limitOf(const std::optional<quint64>& server, quint64 cap)
{
    return server ? std::min(*server, cap) : cap;
}
} // namespace

GroupChatCreateWidget::GroupChatCreateWidget(const ChatGlobalContext* context, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_GroupChatCreateWidget)
    , m_errorColor(ThemeManager::instance()->color(ColorName::Error))
    , m_context(context)
{
    ui->setupUi(this);
    ui->leSubject->setObjectName(QStringLiteral("lineEditUnderlined"));
    ui->leSubject->setPlaceholderText(tr("Group name"));

    QListView* list = ui->listView;
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QScrollBar* bar = list->verticalScrollBar();
    // The bar still scrolls the list, but as a child of the form it is no longer clipped to the
    // list's area and can be placed anywhere in the form.
    bar->setParent(this);
    bar->hide();
    // Equal ends mean there is nothing to scroll: a range of 0 to 0 hides the bar, 0 to 40 shows
    // it.
    connect(
        bar, &QScrollBar::rangeChanged, this, [bar](int minimum, int maximum) { bar->setVisible(minimum != maximum); });
    new ScrollbarPositionController(bar, this, this);
    new WheelEventRedirect(this, list->viewport(), this);

    // Without a context the limits keep their defaults, 150 and 250. This must precede the first
    // onSubjectChanged() and onDescriptionChanged() below, which print and test them.
    if (m_context) {
        const ChatV2::SessionSettings settings = m_context->session().settings();
        m_subjectLimit = limitOf(settings.maxGroupSubjectSize, SubjectCap);
        m_descriptionLimit = limitOf(settings.maxGroupDescrSize, DescriptionCap);
    }

    QPlainTextEdit* description = ui->textEditDescription;
    description->setFrameShape(QFrame::NoFrame);
    description->setContentsMargins(0, 0, 0, 0);
    description->setPlaceholderText(tr("Chat description"));
    // updateDescriptionInputGeometry() adds only the widget's margins to the line heights, so a
    // document margin would make the field too low for its text.
    description->document()->setDocumentMargin(0);
    description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(description, &QPlainTextEdit::textChanged, this, &GroupChatCreateWidget::onDescriptionChanged);
    // Fires also when wrapping at a new width changes the number of lines, which textChanged would
    // miss.
    connect(description->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        &GroupChatCreateWidget::updateDescriptionInputGeometry);

    const QSize avatarSize = ui->lblAvatar->size();
    // m_avatar stays null here, so the hover handlers leave this picture alone until a photo is
    // chosen.
    ui->lblAvatar->setPixmap(
        PixmapManipulation::CropGroupAvatar(ImageHelpers::CreateAvatarPickerImage(avatarSize), avatarSize));
    ui->lblAvatar->setCursor(Qt::PointingHandCursor);
    connect(ui->lblAvatar, &QLabelClickable::enter, this, &GroupChatCreateWidget::onAvatarHoverIn);
    connect(ui->lblAvatar, &QLabelClickable::leave, this, &GroupChatCreateWidget::onAvatarHoverOut);
    connect(ui->lblAvatar, &QLabelClickable::clicked, this, &GroupChatCreateWidget::onAvatarClicked);

    m_delegate = new UserMemberDelegate(this);
    m_delegate->setEditMode(UserMemberDelegate::EditMode());
    m_delegate->setViewMode(UserMemberDelegate::ShowAddress);
    connect(m_delegate, &UserMemberDelegate::kicked, this, &GroupChatCreateWidget::onMemberKicked);
    list->setItemDelegate(m_delegate);
    list->setResizeMode(QListView::Adjust);
    list->setUniformItemSizes(true);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    connect(ui->leSubject, &QLineEdit::textChanged, this, &GroupChatCreateWidget::onSubjectChanged);
    ui->verticalLayout->setAlignment(ui->mainFrame, Qt::AlignHCenter);
    // The fields are still empty and have reported no change, so the counters are filled by hand,
    // as 0/150 and 0/250 with the default limits.
    onSubjectChanged();
    onDescriptionChanged();
    LibUi::WrapAsPopupMenu(*ui->leSubject);
    LibUi::WrapAsPopupMenu(*ui->textEditDescription);

    m_photoPicker = new GroupPhotoPicker(this, this);
    connect(m_photoPicker, &GroupPhotoPicker::photoChosen, this, &GroupChatCreateWidget::onPhotoChosen);
}

GroupChatCreateWidget::~GroupChatCreateWidget()
{
    // A photo that was never handed on is of no use to anybody.
    if (!m_avatarPath.isEmpty()) {
        QFile::remove(m_avatarPath);
    }
    // The list is still alive, since Qt deletes child widgets only after this body; it lets go of
    // the delegate before that is deleted.
    ui->listView->setItemDelegate(nullptr);
    delete m_delegate;
    delete ui;
}

// Gives up the file as well as the path: the member is left empty, so the destructor and a later
// onPhotoChosen() no longer remove the file. A second call returns an empty string.
QString GroupChatCreateWidget::takeAvatarPath()
{
    return std::exchange(m_avatarPath, QString());
}

void GroupChatCreateWidget::setUsers(const QList<Peer>& peers)
{
    // The return below covers a build in which the assertion does not stop the program, since the
    // context is dereferenced for the model.
    LIB_ASSERT(m_context, "Context must be valid!");
    if (!m_context) {
        return;
    }
    if (peers.isEmpty()) {
        // No model is made in this case, and users() copes with a missing one by returning an
        // empty list.
        ui->frameList->hide();
        return;
    }
    QList<ChatV2::Member> members;
    for (const Peer& peer : peers) {
        ChatV2::Member member(peer.getPeer(), ChatV2::MemberRole::Member);
        member.setRealName(peer.getDisplayName());
        members.append(member);
    }
    auto* model = new ChatMemberItemModel(*m_context, this);
    model->setMembers(members);
    ui->listView->setModel(model);
    m_members = model;
    ui->listView->updateGeometry();
}

QString GroupChatCreateWidget::subject() const
{
    return ui->leSubject->text().trimmed();
}

QString GroupChatCreateWidget::description() const
{
    return ui->textEditDescription->toPlainText().trimmed();
}

// Reads the model, not the peers passed in, so members removed from the list are missing from the
// result.
QList<QString> GroupChatCreateWidget::users() const
{
    return m_members ? m_members->members(true) : QList<QString>();
}

// Both lengths are taken from the untrimmed text, as in the counters, while subject() and
// description() return it trimmed: a name of 150 letters and a trailing blank counts 151 and is
// refused at a limit of 150. QString counts UTF-16 units, so many emoji count as two or more. The
// members are not considered.
bool GroupChatCreateWidget::canSave() const
{
    const QString name = ui->leSubject->text();
    const auto length = quint64(name.size());
    // A name of blanks only would be refused by the server (and trimmed to nothing on sending).
    return length >= 1 && length <= m_subjectLimit && !name.trimmed().isEmpty()
        && quint64(ui->textEditDescription->toPlainText().size()) <= m_descriptionLimit;
}

// Needed for a style sheet background, which a QWidget subclass does not draw by itself.
void GroupChatCreateWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// The content takes a share of the form's width that falls in steps as the form widens, less the
// side margins. A form of 1000 pixels gives 1000 × 0.85 − 6 − 6 = 838. The frame narrows at a
// step: 860 gives 805, 861 gives 719. Up to 532 only the margins are taken off.
void GroupChatCreateWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int width = this->width();
    float factor = 1.0f;
    if (width > 1599) {
        factor = 0.75f;
    } else if (width > 860) {
        factor = 0.85f;
    } else if (width > 532) {
        factor = 0.95f;
    }
    const QMargins margins = ui->verticalLayout->contentsMargins();
    ui->mainFrame->setFixedWidth(int(float(width) * factor - float(margins.left()) - float(margins.right())));
}

void GroupChatCreateWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ui->leSubject->setFocus();
}

// Child widgets pass Tab and Shift+Tab up to here; true reports them as handled without moving the
// focus, which stays in its field.
bool GroupChatCreateWidget::focusNextPrevChild(bool)
{
    return true;
}

// Draws from m_avatar, not from the label's current pixmap, so the effect does not pile up over
// repeated hovering. A null m_avatar means no photo has been chosen yet.
void GroupChatCreateWidget::onAvatarHoverIn()
{
    if (!m_avatar.isNull()) {
        ui->lblAvatar->setPixmap(ImageHelpers::AvatarPickerImage(m_avatar, 0.65f));
    }
}

void GroupChatCreateWidget::onAvatarHoverOut()
{
    if (!m_avatar.isNull()) {
        ui->lblAvatar->setPixmap(ImageHelpers::AvatarPickerImage(m_avatar, 0.5f));
    }
}

void GroupChatCreateWidget::onAvatarClicked()
{
    m_photoPicker->start();
}

GroupPhotoPicker* GroupChatCreateWidget::photoPicker() const
{
    return m_photoPicker;
}

void GroupChatCreateWidget::onPhotoChosen(const QPixmap& cropped, const QString& path)
{
    // The form owns the earlier file, and a new choice replaces it. The comparison keeps a file
    // just written from being deleted if it has the same path.
    if (!m_avatarPath.isEmpty() && m_avatarPath != path) {
        QFile::remove(m_avatarPath);
    }
    m_avatarPath = path;
    m_avatar = PixmapManipulator(cropped).Scale(ui->lblAvatar->size()).CropCenter().RoundGroupCorners().finish();
    onAvatarHoverOut();
}

void GroupChatCreateWidget::onMemberKicked(const QString& userName)
{
    if (m_members) {
        // No formChanged is needed here, as canSave() does not look at the members.
        m_members->removeMember(userName);
    }
}

namespace {
// Colours only the count, and only once it is past the limit: 150 of 150 stays plain, while in
// 151/150 the 151 gets the error colour. Each arg() fills the lowest numbered marker left, so the
// order colour, count, limit matters.
QString counterText(quint64 count, quint64 limit, const QColor& error)
{
    if (count > limit) {
        return QStringLiteral("<span style='color: %1'>%2</span>/%3")
            .arg(error.name(QColor::HexArgb))
            .arg(count)
            .arg(limit);
    }
    return QStringLiteral("%1/%2").arg(count).arg(limit);
}
} // namespace

void GroupChatCreateWidget::onSubjectChanged()
{
    ui->lblLimitSubject->setText(counterText(quint64(ui->leSubject->text().size()), m_subjectLimit, m_errorColor));
    Q_EMIT formChanged(canSave());
}

void GroupChatCreateWidget::onDescriptionChanged()
{
    ui->lblLimitDescription->setText(
        counterText(quint64(ui->textEditDescription->toPlainText().size()), m_descriptionLimit, m_errorColor));
    Q_EMIT formChanged(canSave());
}

// The layout of a QPlainTextEdit reports its document height in lines, not pixels, hence the
// factor of the font height. Three lines at 17 pixels with zero margins give 3 × 17 + 2 = 53.
void GroupChatCreateWidget::updateDescriptionInputGeometry()
{
    QPlainTextEdit* edit = ui->textEditDescription;
    const qreal lines = edit->document()->documentLayout()->documentSize().height();
    const QMargins margins = edit->contentsMargins();
    edit->setFixedHeight(int(std::trunc(lines * edit->fontMetrics().height() + margins.top() + margins.bottom())) + 2);
}
