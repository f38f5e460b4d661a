#pragma once

#include "ACL/ACLData.h"
#include "ACL/ACLRecord.h"

#include <QtWidgets/QWidget>

class QFontIconButton;
class QLineEdit;
class Switcher;

/// One grantee row of the access-rights tab: the grantee as typed and the switches of the
/// three account rights the tab offers (delegate, call control, create). The row keeps no
/// state besides its widgets; other rights of a loaded record are neither shown nor kept.
class AccountACLWidget : public QWidget
{
    Q_OBJECT

public:
    /// The width of each switch column (the tab's column titles are as wide): room for the
    /// longest title word of every interface language ("Anrufsteuerung", "Представитель").
    static constexpr int ColumnWidth = 112;

    explicit AccountACLWidget(QWidget* parent = nullptr);
    AccountACLWidget(const QString& peer, const Kestrune::Environment::ACLRecord& record, QWidget* parent = nullptr);

    /// The identifier exactly as typed, not trimmed.
    QString peer() const;
    /// One entry: peer() to a record of the three switched rights (no type, mode null).
    Kestrune::Environment::ACLData rules() const;

    QLineEdit* identifierEdit() const { return m_identifier; }
    Switcher* delegateSwitch() const { return m_delegate; }
    Switcher* callControlSwitch() const { return m_callControl; }
    Switcher* createSwitch() const { return m_create; }
    QFontIconButton* deleteButton() const { return m_delete; }

Q_SIGNALS:
    void deleted();

private:
    QLineEdit* m_identifier = nullptr;
    Switcher* m_delegate = nullptr;
    Switcher* m_callControl = nullptr;
    Switcher* m_create = nullptr;
    QFontIconButton* m_delete = nullptr;
};
