#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

/// The body of @p html made safe to insert into the editor: no scripts, frames,
/// plug-ins, forms' actions, style sheets, links to style sheets or meta elements;
/// no event-handler attributes ("on…"); no "javascript:" or other script addresses;
/// and nothing that would load from outside: sources and backgrounds other than
/// "data:" and "cid:" addresses are dropped, and style declarations that load an
/// address other than "data:". Links (a href) stay. Parsed without a web engine
/// (nothing runs or loads) and written back with every text and value escaped, so a
/// browser reads exactly the elements and attributes kept. Any thread.
QString sanitizePastedHtml(const QString& html);
/// The same, keeping also the sources that start with one of @p ownAddressPrefixes (the
/// account's own session on its server, whose pictures are the message's own parts).
QString sanitizePastedHtml(const QString& html, const QStringList& ownAddressPrefixes);
