#pragma once

namespace Kestrune::Mail {
class EMail;
}

#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

/// The element ids of one composer window, the selectors that find those elements in
/// the edited body again, and the block of a message forwarded inline. Each helper
/// draws an id of 12 random letters; copies share it, so a window and its editor make
/// and find the same ids.
class ComposerHelper
{
public:
    ComposerHelper();

    /// @p prefix, "-" and the instance id.
    QString uniqueId(const QString& prefix) const;
    /// A CSS id selector: @p tag + "#" + @p id.
    static QString tagSelector(const QString& tag, const QString& id);
    QStringList signatureSelectors() const;
    QStringList citeSelectors() const;
    /// The HTML block of @p email forwarded inline: a title, its header rows (values
    /// escaped) and its calendar, HTML or plain-text body. The HTML body is taken as it
    /// is: the composer's editor sanitises what it is given.
    QString forwardInline(QSharedPointer<Kestrune::Mail::EMail> email) const;

    QString instanceId() const { return m_id; }

private:
    QString m_id;
};
