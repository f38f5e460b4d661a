#pragma once

// Turns the style sheet that spreadsheet programs put into copied HTML into
// inline styles, so that the cells keep their formatting when pasted.

#include <QtCore/QString>

/// @p html with the rules of its first style element written into the style
/// attributes of the elements they select: class rules win over the element's own
/// style, which wins over element rules. The style element itself stays. The HTML
/// is parsed without a web engine (nothing runs or loads) and written back without its
/// comments, its scripts left as text for the sanitiser to remove; without a style
/// element it is returned as it is. Any thread.
QString moveStyleTagInsideClasses(const QString& html);

/// The declarations of @p base without those that @p overriding sets, followed by
/// @p overriding. An empty base gives @p overriding unchanged.
QString mergeStyles(QString base, QString overriding);
