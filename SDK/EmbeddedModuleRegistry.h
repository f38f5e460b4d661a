#pragma once

#include "LibFontAwesome/Glyph.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVector>

class QWidget;

/// A module that another module can show in its side pane.
enum class EmbeddedModule { Calendar = 0, Mail = 1, Tasks = 2 };

class EmbeddedModuleProvider
{
public:
    virtual ~EmbeddedModuleProvider() = default;
    virtual QString name() = 0;
    virtual QString localizedName() = 0;
    /// The module's widget, created on first request; null when it cannot be made yet.
    virtual QWidget* widget() = 0;
    virtual EmbeddedModule module() const = 0;
    virtual LibFontAwesome::Glyph glyph() const = 0;
};

/// The modules that can be embedded, in registration order.
class EmbeddedModuleRegistry : public QObject
{
    Q_OBJECT

public:
    static EmbeddedModuleRegistry* Instance();

    void add(QSharedPointer<EmbeddedModuleProvider> provider);
    /// Removes the first entry holding @p provider; announces the removal in any case.
    void remove(QSharedPointer<EmbeddedModuleProvider> provider);
    QVector<QSharedPointer<EmbeddedModuleProvider>> providers() const;
    bool hasProviders() const;

Q_SIGNALS:
    void added(QSharedPointer<EmbeddedModuleProvider> provider);
    void removed(QSharedPointer<EmbeddedModuleProvider> provider);

private:
    EmbeddedModuleRegistry() = default;

    QVector<QSharedPointer<EmbeddedModuleProvider>> m_providers;
};
