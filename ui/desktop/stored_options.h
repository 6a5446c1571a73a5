#pragma once

// The game's own choices kept with QSettings (organisation "pelmo-game", application "Pelmo",
// usually ~/.config/pelmo-game/Pelmo.conf), apart from nastavenia.kpr. QSettings reads its
// file the moment it is made, and a FIFO or a device there would hang the start for good;
// so the file is read only when it is a regular one (or missing, to be made by the first
// write). Otherwise every choice keeps its default, nothing is written, and one line on
// standard error says why. A stored value out of its range, or not a number at all, reads
// as its default, never as a number wrapped into range.

#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

namespace pelmo {

class StoredOptions {
  public:
    // The store in its usual place (or where QSettings::setPath has put it).
    StoredOptions();
    // The store in the given file, for tests.
    explicit StoredOptions(const QString& fileName);
    ~StoredOptions();
    StoredOptions(const StoredOptions&) = delete;
    StoredOptions& operator=(const StoredOptions&) = delete;

    // False when the file is not a regular one: nothing is read or written.
    bool Usable() const { return settings_ != nullptr; }

    // The integer under the key when it is one in low..high, else `fallback`.
    int Integer(const QString& key, int fallback, int low, int high) const;
    // "true" or "false" (any letter case, as QSettings writes them) or 1 or 0, else `fallback`.
    bool Boolean(const QString& key, bool fallback) const;
    // The text under the key; empty when there is none.
    QString Text(const QString& key) const;
    void Set(const QString& key, const QVariant& value);

  private:
    std::unique_ptr<QSettings> settings_;
};

// Whether the file may be handed to QSettings: a regular file, through links, or none yet.
// Says why not on standard error.
bool SettingsFileReadable(const QString& fileName);

} // namespace pelmo
