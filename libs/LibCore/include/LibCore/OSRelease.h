#pragma once

#include <QString>

#include <atomic>

namespace LibCore {

/// The operating system's identification from its os-release file
/// ("/etc/os-release", else "/usr/lib/os-release"), read once per process.
/// Values are taken as they stand (quotation marks are kept); a missing or
/// unreadable file leaves the defaults "Linux", "linux" and "Linux".
class OSRelease
{
public:
    static OSRelease* Instance();

    /// Reads the given file instead of the system's; an empty path reads nothing.
    explicit OSRelease(const QString& filePath);

    QString name() const { return _name; }
    QString id() const { return _id; }
    QString prettyName() const { return _prettyName; }

    /// Whether the id is exactly "astra"; the desktop then has no window transparency.
    bool isAstra() const;

    /// The os-release file of this system, or an empty text when there is none.
    static QString systemFilePath();

private:
    void read(const QString& filePath);

    QString _name;
    QString _id;
    QString _prettyName;
    // -1 not yet asked, else 0 or 1.
    mutable std::atomic<int> _isAstra { -1 };
};

} // namespace LibCore
