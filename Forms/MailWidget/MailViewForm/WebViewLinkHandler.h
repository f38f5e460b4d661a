#pragma once

// Stand-in of the link handler of mail views: opens web links in the browser and
// refuses everything else.

#include <QtCore/QUrl>

class QWidget;

namespace Kestrune::Environment {
class XIMSSAgent;
}

class WebViewLinkHandler
{
public:
    explicit WebViewLinkHandler(Kestrune::Environment::XIMSSAgent* agent);

    /// Whether the link was opened.
    bool handle(const QUrl& url, QWidget* parent);

private:
    Kestrune::Environment::XIMSSAgent* m_agent;
};
