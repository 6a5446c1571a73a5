#include "sounds.h"

#include "stored_options.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace pelmo {

namespace {

// What the module gives: the player of the sounds in `folder`, a child of `parent`, or nullptr
// when there is no audio device to play them on; and the call that plays one of them.
using CreatePlayer = QObject* (*)(QObject* parent, const QString& folder);
using PlaySound = void (*)(QObject* player, const QString& file);

bool PlatformMayHaveAudio() {
    const QString platform = QGuiApplication::platformName();
    return !platform.isEmpty() && platform != QLatin1String("offscreen") &&
           platform != QLatin1String("minimal");
}

} // namespace

QString SoundFolder() {
    const QString here = QDir::current().filePath(QString::fromLatin1(kSoundFolder));
    const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/" +
                                              QString::fromUtf8(PELMO_SOUNDS_FROM_PROGRAM));
    for (const QString& candidate : {here, installed, QString::fromUtf8(PELMO_SOUNDS_IN_SOURCE)}) {
        if (QFileInfo(candidate).isDir()) {
            return candidate;
        }
    }
    return {};
}

QString SoundModulePath() {
    return QCoreApplication::applicationDirPath() + "/libpelmo_sound_player.so";
}

Sounds::Sounds(StoredOptions& options, QObject* parent)
    : QObject(parent), options_(options), enabled_(options.Boolean(kEnabledKey, false)) {}

Sounds::~Sounds() {
    // The player's code lives in the module: it goes before the module may be unloaded.
    delete player_;
}

void Sounds::SetEnabled(bool on) {
    enabled_ = on;
    options_.Set(kEnabledKey, on);
}

void Sounds::Load() {
    looked_ = true;
    const QString folder = SoundFolder();
    if (!PlatformMayHaveAudio() || folder.isEmpty() || !QFileInfo(SoundModulePath()).isFile()) {
        return;
    }
    module_.setFileName(SoundModulePath());
    const auto create = reinterpret_cast<CreatePlayer>(module_.resolve("PelmoCreateSoundPlayer"));
    play_ = module_.resolve("PelmoPlaySound");
    if (create != nullptr && play_ != nullptr) {
        player_ = create(nullptr, folder);
    }
}

void Sounds::Play(Sound sound) {
    if (!enabled_) {
        return;
    }
    if (!looked_) {
        Load();
    }
    if (player_ != nullptr) {
        reinterpret_cast<PlaySound>(play_)(player_, QString::fromLatin1(SoundFile(sound)));
    }
}

} // namespace pelmo
