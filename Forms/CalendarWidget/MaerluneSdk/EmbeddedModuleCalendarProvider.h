#pragma once

// The calendar as a module of the side pane.

#include "EmbeddedModuleRegistry.h"

#include <QObject>
#include <QPointer>

class EmbeddedModuleCalendarWidget;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Gives the side pane the "My Calendar" column of the current account, made on first use.
class EmbeddedModuleCalendarProvider : public QObject, public EmbeddedModuleProvider
{
    Q_OBJECT

public:
    EmbeddedModuleCalendarProvider() = default;
    ~EmbeddedModuleCalendarProvider() override;

    /// The account of a widget made later; a widget made already follows it too.
    void setAgent(Kestrune::Environment::XIMSSAgent* agent);

    QString name() override { return QStringLiteral("Calendar"); }
    QString localizedName() override { return tr("Calendar"); }
    QWidget* widget() override;
    EmbeddedModule module() const override { return EmbeddedModule::Calendar; }
    LibFontAwesome::Glyph glyph() const override { return static_cast<LibFontAwesome::Glyph>(0xF073); }

private:
    /// Guarded: the provider lives for the process, an account may go before it is told.
    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    QPointer<EmbeddedModuleCalendarWidget> m_widget;
};
