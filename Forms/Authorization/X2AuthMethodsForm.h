#pragma once

#include "Types/Agent/XIMSSX2Auth.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtWidgets/QWidget>

class QAbstractButton;
class QButtonGroup;
class QVBoxLayout;

/// The list of second-factor methods of an offer: one row per known method, a radio button
/// and the method's address (a label for none or one, a drop-down list for several).
class X2AuthMethodsForm : public QWidget
{
    Q_OBJECT

public:
    explicit X2AuthMethodsForm(QWidget* parent = nullptr);

    void init(const XIMSS::X2Auth& x2auth);
    /// What the user reads for the method @p kind ("sms": "Text message"); an unknown kind
    /// reads as itself.
    static QString methodLabel(const QString& kind);
    void addAuthMethod(const XIMSS::X2AuthItem& item, const QString& label);

    QAbstractButton* checkedRadioButton() const;
    XIMSS::X2AuthItem selectedItem() const;
    int selectedAddressIndex() const;

Q_SIGNALS:
    void buttonToggled(int id, bool checked);

private:
    QVBoxLayout* m_rbLayout = nullptr;
    QVBoxLayout* m_cbOrLblLayout = nullptr;
    QButtonGroup* m_buttonGroup = nullptr;
    QList<QPair<QString, QString>> m_methods;
    QMap<QString, QWidget*> m_addressWidgets;
};
