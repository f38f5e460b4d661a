#pragma once

// The common base of the entries of the contact lists: a contact or group row, or a child
// row under it (one e-mail address of a contact, one member of a group).

class BasePeerItem
{
public:
    virtual ~BasePeerItem();
    virtual bool isChildEntry() const = 0;
    virtual bool isEmailAddressEntry() const = 0;
    virtual bool isGroupEntry() const = 0;
};
