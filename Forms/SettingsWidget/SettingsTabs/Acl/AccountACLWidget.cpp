#include "Forms/SettingsWidget/SettingsTabs/Acl/AccountACLWidget.h"

#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"

#include "Utils/Gui/ThemeManager.h"

#include <LibUi/ContextMenuWrappers.h>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Environment::ACLData;
using Kestrune::Environment::ACLRecord;
using Kestrune::Environment::ACLType;
using Kestrune::Environment::ACLTypes;
using Kestrune::Environment::DomainType;

namespace {

Switcher* rightSwitch(const QString& name, QWidget* parent)
{
    auto* switcher = new Switcher(parent);
    switcher->setObjectName(name);
    switcher->setMaximumWidth(80);
    return switcher;
}

} // namespace

AccountACLWidget::AccountACLWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AccountACLWidget"));
    resize(650, 52);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    row->setContentsMargins(16, 0, 16, 13);

    m_identifier = new QLineEdit(this);
    m_identifier->setObjectName(QStringLiteral("lineEditIdentifier"));
    m_identifier->setMinimumHeight(28);
    m_identifier->setPlaceholderText(tr("Email"));
    LibUi::WrapAsPopupMenu<QLineEdit>(*m_identifier);
    row->addWidget(m_identifier, 1);

    m_delegate = rightSwitch(QStringLiteral("sliderDelegate"), this);
    m_callControl = rightSwitch(QStringLiteral("sliderCallControl"), this);
    m_create = rightSwitch(QStringLiteral("sliderCreate"), this);
    // The switches sit under the column labels, which are as wide as these boxes.
    for (auto [switcher, width] :
        { std::pair { m_delegate, ColumnWidth }, { m_callControl, ColumnWidth }, { m_create, ColumnWidth } }) {
        auto* box = new QHBoxLayout;
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(switcher);
        box->addStretch(1);
        auto* holder = new QWidget(this);
        holder->setFixedWidth(width);
        holder->setLayout(box);
        row->addWidget(holder);
    }

    m_delete = new QFontIconButton(this);
    m_delete->setObjectName(QStringLiteral("btnDelete"));
    m_delete->setIconSize(QSize(28, 28));
    m_delete->setIcon(LibFontAwesome::Glyph(0xF1F8), ThemeManager::instance()->color(ColorName::TxtAlt),
        LibFontAwesome::Style::Light);
    m_delete->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_delete);
    outer->addLayout(row);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    outer->addWidget(line);

    connect(m_delete, &QAbstractButton::clicked, this, &AccountACLWidget::deleted);
}

AccountACLWidget::AccountACLWidget(const QString& peer, const ACLRecord& record, QWidget* parent)
    : AccountACLWidget(parent)
{
    m_identifier->setText(peer);
    m_delegate->setChecked(record.acl().testFlag(ACLType::Delegate));
    m_callControl->setChecked(record.acl().testFlag(ACLType::CallControl));
    m_create->setChecked(record.acl().testFlag(ACLType::Create));
}

QString AccountACLWidget::peer() const
{
    return m_identifier->text();
}

ACLData AccountACLWidget::rules() const
{
    ACLTypes rights;
    rights.setFlag(ACLType::Delegate, m_delegate->isChecked());
    rights.setFlag(ACLType::CallControl, m_callControl->isChecked());
    rights.setFlag(ACLType::Create, m_create->isChecked());
    ACLData data;
    data.addData(peer(), ACLRecord(DomainType::NoType, ACLRecord::null, rights));
    return data;
}
