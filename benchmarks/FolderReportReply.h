#pragma once

// The reply the benchmarks feed through the XML layer and the incoming-message path: one
// "folderReport" of a folder view per message, as a server sends them when a view opens.

#include <cstddef>
#include <string>

inline std::string MakeFolderReportReply(int messages)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(messages) * 560 + 200);
    text += "<XIMSS respSeq=\"17\">";
    for (int i = 0; i < messages; ++i) {
        const std::string n = std::to_string(i);
        const std::string uid = std::to_string(100000 + i);
        text += "<folderReport id=\"42\" folder=\"INBOX-12345-VIEW\" mode=\"init\" index=\"" + n + "\" UID=\"" + uid
            + "\" messages=\"" + std::to_string(messages) + "\" UIDValidity=\"1700000000\">";
        text += "<Subject>Re: отчёт &amp; plan " + n + "</Subject>";
        text += "<E-From>&quot;Анна&quot; &lt;anna@ex.org&gt;</E-From><E-To>team@ex.org</E-To><E-Cc/><Bcc/>";
        text += "<E-Reply-To/><Date>20240131T121000Z</Date><INTERNALDATE>20240131T120500Z</INTERNALDATE>";
        text += "<FLAGS>Seen</FLAGS><Pty>3</Pty><Content-Type>text/plain</Content-Type>";
        text += "<SIZE>" + std::to_string(2000 + i * 7 % 90000) + "</SIZE>";
        text += "<Message-ID>&lt;" + uid + "@ex.org&gt;</Message-ID>";
        text += "<References/><In-Reply-To/><RECALL>0</RECALL><ORIGUID>" + uid + "</ORIGUID></folderReport>";
    }
    text += "<response id=\"42\"/></XIMSS>";
    return text;
}
