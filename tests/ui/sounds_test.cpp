// The sounds: off by default and kept in the store, and silent and harmless where there is no
// audio (the offscreen platform these tests run on): nothing printed, and the multimedia
// library never loaded into the game.

#include "ui/desktop/sound_files.h"
#include "ui/desktop/sounds.h"
#include "ui/desktop/stored_options.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLibrary>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace pelmo {
namespace {

// Whether a library whose name holds `name` is mapped into this process.
bool Mapped(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// Everything Qt's messages and standard error receive while the body runs.
template <typename Body> std::string Printed(Body body) {
    ::testing::internal::CaptureStderr();
    static std::string* messages = nullptr;
    std::string qt;
    messages = &qt;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            *messages += text.toStdString() + "\n";
        });
    body();
    qInstallMessageHandler(previous);
    messages = nullptr;
    return qt + ::testing::internal::GetCapturedStderr();
}

class SoundsTest : public ::testing::Test {
  protected:
    QTemporaryDir folder_;
    QString store_ = folder_.filePath("Pelmo.conf");
};

TEST_F(SoundsTest, AreOffByDefaultAndTheChoiceIsKept) {
    StoredOptions options(store_);
    Sounds sounds(options);
    EXPECT_FALSE(sounds.Enabled());
    sounds.Play(Sound::Step);
    EXPECT_FALSE(sounds.Looked()); // off: not even a look for the module

    sounds.SetEnabled(true);
    EXPECT_TRUE(Sounds(options).Enabled());
    StoredOptions reread(store_);
    EXPECT_TRUE(Sounds(reread).Enabled());
    sounds.SetEnabled(false);
    EXPECT_FALSE(Sounds(options).Enabled());
}

TEST_F(SoundsTest, AreSilentAndLoadNothingWithoutAScreenOfTheirOwn) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    StoredOptions options(store_);
    Sounds sounds(options);
    sounds.SetEnabled(true);
    const std::string printed = Printed([&] {
        for (std::size_t k = 0; k < kSoundCount; ++k) {
            sounds.Play(static_cast<Sound>(k));
            sounds.Play(static_cast<Sound>(k));
        }
    });
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(sounds.Looked());
    EXPECT_FALSE(sounds.Ready());
    EXPECT_FALSE(Mapped("libQt6Multimedia"));
}

// The module itself, where the build has it: without an audio device it gives no player and
// says nothing; with one, its player plays every sound without a word.
TEST_F(SoundsTest, TheModuleGivesAPlayerOnlyWhereThereIsAnAudioDevice) {
    const QString built = QString::fromUtf8(PELMO_SOUND_MODULE);
    if (built.isEmpty()) {
        GTEST_SKIP() << "built without Qt Multimedia";
    }
    QLibrary module(built);
    using CreatePlayer = QObject* (*)(QObject*, const QString&);
    using PlaySound = void (*)(QObject*, const QString&);
    const auto create = reinterpret_cast<CreatePlayer>(module.resolve("PelmoCreateSoundPlayer"));
    const auto play = reinterpret_cast<PlaySound>(module.resolve("PelmoPlaySound"));
    ASSERT_NE(create, nullptr) << module.errorString().toStdString();
    ASSERT_NE(play, nullptr);
    QObject parent;
    const QString folder = QString::fromUtf8(PELMO_SOURCE_DIR "/zvuky");
    const std::string printed = Printed([&] {
        if (QObject* player = create(&parent, folder)) {
            for (const char* file : kSoundFiles) {
                play(player, QString::fromLatin1(file));
            }
        }
    });
    EXPECT_EQ(printed, "");
}

// The working folder's own zvuky first; a build tree has nothing installed beside the program,
// so the repository's follows.
TEST_F(SoundsTest, AreReadFromTheWorkingFolderElseWhereTheGameHasThem) {
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));
    const QString repository = QDir::cleanPath(QString::fromUtf8(PELMO_SOURCE_DIR "/zvuky"));
    EXPECT_EQ(QDir::cleanPath(SoundFolder()), repository);
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("zvuky")));
    EXPECT_EQ(SoundFolder(), QDir(folder_.path()).filePath(QStringLiteral("zvuky")));
    QDir::setCurrent(previous);
    for (const char* file : kSoundFiles) {
        EXPECT_TRUE(QFile::exists(repository + "/" + file)) << file;
    }
}

} // namespace
} // namespace pelmo
