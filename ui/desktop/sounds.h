#pragma once

// The game's sounds (sound_files.h), played by name through Qt Multimedia's QSoundEffect. The
// multimedia library and the many it brings would cost every start of the game their loading,
// so the game does not link them: a small module beside the program (sound_player.cpp) does,
// and is loaded the first time a sound is to play with sounds on. Sounds are off by default
// (kept in QSettings under kEnabledKey); off, on a platform without a screen of its own
// (offscreen, minimal: CI and the tests), without the module or without an audio device, Play
// does nothing and prints nothing, and gives up for good after one look.

#include "sound_files.h"

#include <QLibrary>
#include <QObject>
#include <QString>

namespace pelmo {

class StoredOptions;

class Sounds : public QObject {
  public:
    static constexpr const char* kEnabledKey = "ui/sounds";

    // Reads whether sounds are on from the store, which must outlive the object.
    explicit Sounds(StoredOptions& options, QObject* parent = nullptr);
    ~Sounds() override;

    bool Enabled() const { return enabled_; }
    // What the menu item "Zvuky" calls: keeps the choice in the store.
    void SetEnabled(bool on);
    void Play(Sound sound);

    // The module is loaded and found an audio device.
    bool Ready() const { return player_ != nullptr; }
    // A look for the module has been made (and, when it failed, will not be made again).
    bool Looked() const { return looked_; }

  private:
    void Load();

    StoredOptions& options_;
    bool enabled_ = false;
    bool looked_ = false;
    QLibrary module_;
    QObject* player_ = nullptr;
    QFunctionPointer play_ = nullptr; // the module's PelmoPlaySound
};

// The folder the sounds are read from: a zvuky folder in the working folder (a game run from
// the repository, or the player's own sounds), else the one installed with the program, else
// the source tree's; empty when there is none.
QString SoundFolder();
// The player module's file beside the program.
QString SoundModulePath();

} // namespace pelmo
