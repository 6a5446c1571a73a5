#include "stored_options.h"

#include <QFileInfo>
#include <QSettings>
#include <iostream>
#include <sys/stat.h>

namespace pelmo {

namespace {

constexpr const char* kOrganisation = "pelmo-game";
constexpr const char* kApplication = "Pelmo";

// The folder QSettings keeps the organisation's files in. Made for a name no file has, the
// probe reads nothing that could block, and it honours QSettings::setPath as the real store
// does.
QString OrganisationFolder() {
    const QSettings probe(QSettings::NativeFormat, QSettings::UserScope, kOrganisation,
                          "pelmo-path-probe");
    return QFileInfo(probe.fileName()).absolutePath();
}

} // namespace

bool SettingsFileReadable(const QString& fileName) {
    struct stat status {};
    const QByteArray path = QFile::encodeName(fileName);
    if (::stat(path.constData(), &status) != 0 || S_ISREG(status.st_mode)) {
        return true; // missing (or not reachable at all): QSettings reads nothing
    }
    std::cerr << "pelmo: " << path.constData()
              << " is not a regular file; the game's choices keep their defaults\n";
    return false;
}

StoredOptions::StoredOptions() {
    // The application's file, and the organisation-wide one QSettings reads as a fallback.
    const QString folder = OrganisationFolder();
    if (SettingsFileReadable(folder + "/" + kApplication + ".conf") &&
        SettingsFileReadable(folder + ".conf")) {
        settings_ = std::make_unique<QSettings>(kOrganisation, kApplication);
    }
}

StoredOptions::StoredOptions(const QString& fileName) {
    if (SettingsFileReadable(fileName)) {
        settings_ = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
    }
}

StoredOptions::~StoredOptions() = default;

int StoredOptions::Integer(const QString& key, int fallback, int low, int high) const {
    if (!settings_) {
        return fallback;
    }
    // Read in 64 bits: QVariant::toInt keeps the low 32 bits of a larger number.
    bool ok = false;
    const qlonglong value = settings_->value(key).toString().trimmed().toLongLong(&ok);
    return ok && value >= low && value <= high ? static_cast<int>(value) : fallback;
}

bool StoredOptions::Boolean(const QString& key, bool fallback) const {
    if (!settings_) {
        return fallback;
    }
    const QString text = settings_->value(key).toString().trimmed().toLower();
    if (text == "true" || text == "1") {
        return true;
    }
    if (text == "false" || text == "0") {
        return false;
    }
    return fallback;
}

QString StoredOptions::Text(const QString& key) const {
    return settings_ ? settings_->value(key).toString() : QString();
}

void StoredOptions::Set(const QString& key, const QVariant& value) {
    if (settings_) {
        settings_->setValue(key, value);
    }
}

} // namespace pelmo
