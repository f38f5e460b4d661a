#pragma once

#include <QMetaType>
#include <QXmlStreamWriter>

/// A session description of a call in the server's XML form (the element "sdp").
///
/// This form carries no session header and no media descriptions yet, so every
/// description is null and not valid, and nothing is written for it.
class SDPObject
{
public:
    SDPObject() = default;
    virtual ~SDPObject();

    SDPObject(const SDPObject&) = default;
    SDPObject& operator=(const SDPObject&) = default;

    /// True when the description carries nothing.
    bool isNull() const;
    /// True when the header is valid and there is at least one media
    /// description, every one of them valid.
    bool isValid() const;

    /// Writes the "sdp" element into the element that @p writer has open; a
    /// description that is not valid is refused with a warning and nothing is written.
    void toXml(QXmlStreamWriter& writer) const;
};

Q_DECLARE_METATYPE(SDPObject)
