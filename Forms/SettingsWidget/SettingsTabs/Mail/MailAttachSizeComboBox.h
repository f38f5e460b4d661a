#pragma once

#include <QtWidgets/QComboBox>

/// The attachment size limit: "No limit" and the sizes 5, 10, ... 50 MB, each item carrying
/// its size in megabytes (Qt::UserRole; -1 for no limit). A size from elsewhere is inserted
/// as an extra item in ascending order.
class MailAttachSizeComboBox : public QComboBox
{
    Q_OBJECT

public:
    static constexpr int NoLimit = -1;
    static constexpr int RangeValue = 5;
    static constexpr int RangeSize = 10;

    explicit MailAttachSizeComboBox(QWidget* parent = nullptr);

    /// The current item's megabytes; -1 for "No limit", 0 without a current item.
    int selectedAttachSize() const;
    /// Selects the item of @p megabytes, inserting it first when it is missing.
    void setAttachSize(int megabytes);
    void setNoLimitAttachSize();
    /// The index of a new item of @p megabytes, placed before the first larger one; -1 when
    /// an item of that size exists.
    int insertCustomSize(int megabytes);

    long long bytesToMegaBytes(long long bytes) const;
    long long megaBytesToBytes(long long megabytes) const;

private:
    QString sizeText(int megabytes) const;
};
