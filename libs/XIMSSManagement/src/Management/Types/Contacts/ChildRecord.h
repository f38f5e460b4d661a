#pragma once

// A value that remembers the row id of the record it belongs to.

class ChildRecord
{
public:
    int parentID() const { return m_parentId; }
    void setParentID(int id) { m_parentId = id; }

private:
    int m_parentId = -1;
};
