/*
 * Offers attachment limits in megabytes, with the number as item data and a readable size as text.
 * setAttachSize adds a size that is not in the list.
 */
#include "Forms/SettingsWidget/SettingsTabs/Mail/MailAttachSizeComboBox.h"

#include "Utils/TextUtils.h"

#include <LibAssertion/Assert.h>

namespace {

constexpr long long BytesPerMegabyte = 1048576;

} // namespace

MailAttachSizeComboBox::MailAttachSizeComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(false);
    addItem(tr("No limit"), NoLimit);
    for (int i = 1; i <= RangeSize; ++i)
        addItem(sizeText(i * RangeValue), i * RangeValue);
}

QString MailAttachSizeComboBox::sizeText(int megabytes) const
{
    return AppUtils::Text::bytesToHuman(megaBytesToBytes(megabytes));
}

int MailAttachSizeComboBox::selectedAttachSize() const
{
    // Without a selection the result is 0.
    return currentIndex() < 0 ? 0 : currentData().toInt();
}

void MailAttachSizeComboBox::setAttachSize(int megabytes)
{
    int index = findData(megabytes);
    // The entry for no limit is made by the constructor and is never inserted here.
    if (megabytes == NoLimit) {
        LIB_ASSERT(index != -1, "Could not find value!");
    } else if (index == -1) {
        index = insertCustomSize(megabytes);
        LIB_ASSERT(index != -1, "The item is already inserted !");
    }
    setCurrentIndex(index);
}

void MailAttachSizeComboBox::setNoLimitAttachSize()
{
    setAttachSize(NoLimit);
}

int MailAttachSizeComboBox::insertCustomSize(int megabytes)
{
    for (int i = 0; i < count(); ++i) {
        const int data = itemData(i).toInt();
        if (data == megabytes)
            return -1;
        // Inserting before the first larger value keeps the sizes ascending: 15 between 10 and 20
        // takes the place of 20. A size already present gives -1.
        if (data > megabytes) {
            insertItem(i, sizeText(megabytes), megabytes);
            return i;
        }
    }
    addItem(sizeText(megabytes), megabytes);
    return count() - 1;
}

long long MailAttachSizeComboBox::bytesToMegaBytes(long long bytes) const
{
    return bytes / BytesPerMegabyte;
}

long long MailAttachSizeComboBox::megaBytesToBytes(long long megabytes) const
{
    // Computed in 64 bits, since 3000 megabytes are 3145728000 bytes, too many for a 32-bit int.
    return megabytes * BytesPerMegabyte;
}
