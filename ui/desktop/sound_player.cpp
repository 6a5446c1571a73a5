// The module that plays the game's sounds (see sounds.h): the one part of the game that links
// Qt Multimedia, loaded only once a sound is to play.

#include <QAudioDevice>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QObject>
#include <QSoundEffect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <map>

namespace pelmo {

namespace {

// One QSoundEffect a sound, made the first time it plays: each reads its file once.
class SoundPlayer : public QObject {
  public:
    SoundPlayer(QObject* parent, const QString& folder) : QObject(parent), folder_(folder) {}

    void Play(const QString& file) {
        auto found = effects_.find(file);
        if (found == effects_.end()) {
            const QString path = QDir(folder_).filePath(file);
            // A sound taken away from the folder is not played, rather than complained of.
            if (!QFileInfo(path).isFile()) {
                return;
            }
            auto* effect = new QSoundEffect(this);
            effect->setSource(QUrl::fromLocalFile(path));
            effect->setVolume(0.6F);
            found = effects_.emplace(file, effect).first;
        }
        // A sound still playing starts again: a quick series of captures is heard as such.
        found->second->stop();
        found->second->play();
    }

  private:
    QString folder_;
    std::map<QString, QSoundEffect*> effects_;
};

// Qt Multimedia plays through a PulseAudio server (PipeWire's stands in for it), and without
// one it says so on standard error the moment it looks for a device. The places a client finds
// its server are looked at first, so that a machine without one stays silent.
bool AudioServerMayBeThere() {
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        return true;
    }
    QStringList sockets{QStringLiteral("/run/pulse/native"),
                        QStringLiteral("/var/run/pulse/native")};
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        sockets.prepend(runtime + QStringLiteral("/pulse/native"));
    }
    for (const QString& socket : sockets) {
        if (QFileInfo::exists(socket)) {
            return true;
        }
    }
    return false;
}

} // namespace

} // namespace pelmo

extern "C" Q_DECL_EXPORT QObject* PelmoCreateSoundPlayer(QObject* parent, const QString& folder) {
    if (!pelmo::AudioServerMayBeThere() || QMediaDevices::defaultAudioOutput().isNull()) {
        return nullptr;
    }
    return new pelmo::SoundPlayer(parent, folder);
}

// Plays the sound's file (a name in the folder) on a player PelmoCreateSoundPlayer gave.
extern "C" Q_DECL_EXPORT void PelmoPlaySound(QObject* player, const QString& file) {
    static_cast<pelmo::SoundPlayer*>(player)->Play(file);
}
