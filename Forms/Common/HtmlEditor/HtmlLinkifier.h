#pragma once

#include <QtCore/QString>

/// Wraps the bare links of the text between tags in anchors; tags, their attribute
/// values and the text of existing anchors are left as they are. The tags are found
/// by a textual scan, not by a parser: on hostile markup an anchor may end up inside
/// an attribute, so the result is only safe once it has been through the sanitiser
/// (sanitizePastedHtml), never before.
QString linkifyHtmlText(const QString& html);
