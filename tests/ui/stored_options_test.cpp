// The game's choices in QSettings' file: read only from a regular file, and out-of-range
// numbers read as their defaults.

#include "ui/desktop/stored_options.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace pelmo {
namespace {

class StoredOptionsTest : public ::testing::Test {
  protected:
    void Write(const QByteArray& content) {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QTemporaryDir folder_;
    QString path_ = folder_.filePath("Pelmo.conf");
};

TEST_F(StoredOptionsTest, NumbersOutOfRangeOrNotNumbersGiveTheDefault) {
    const struct {
        const char* stored;
        int expected;
    } cases[] = {
        {"2", 2},
        {"0", 0},
        {" 1 ", 1},
        {"3", 7},
        {"-1", 7},
        {"4294967297", 7},           // 2^32 + 1: wrapped, it would read as 1
        {"4294967298", 7},           // and this as 2
        {"99999999999999999999", 7}, // beyond 64 bits
        {"dva", 7},
        {"", 7},
        {"1.5", 7},
    };
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A file of its own each time: QSettings keeps what it read of a file until the
        // file's time or size changes.
        path_ = folder_.filePath(QString("case%1.conf").arg(++file));
        Write(QByteArray("[computer]\nside=") + c.stored + "\n");
        const StoredOptions options(path_);
        EXPECT_EQ(options.Integer("computer/side", 7, 0, 2), c.expected);
    }
    const StoredOptions options(path_);
    EXPECT_EQ(options.Integer("computer/missing", 7, 0, 2), 7);
}

TEST_F(StoredOptionsTest, BooleansReadAsQSettingsWritesThem) {
    {
        StoredOptions options(path_);
        options.Set("vzhlad/a", true);
        options.Set("vzhlad/b", false);
    }
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("c=1\nd=maybe\n");
    file.close();
    const StoredOptions options(path_);
    EXPECT_TRUE(options.Boolean("vzhlad/a", false));
    EXPECT_FALSE(options.Boolean("vzhlad/b", true));
    EXPECT_TRUE(options.Boolean("vzhlad/c", false));
    EXPECT_TRUE(options.Boolean("vzhlad/d", true));
    EXPECT_FALSE(options.Boolean("vzhlad/d", false));
    EXPECT_TRUE(options.Boolean("vzhlad/missing", true));
}

// A FIFO in the file's place would block QSettings for good: it is not opened, the defaults
// hold and nothing is written. The check runs on a thread of its own so that a hang fails
// the test instead of stopping the run.
TEST_F(StoredOptionsTest, AFifoOrAFolderIsNeverRead) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path_).constData(), 0600), 0);
    auto done = std::async(std::launch::async, [&] {
        StoredOptions options(path_);
        options.Set("computer/side", 2);
        return options.Usable() ? -1 : options.Integer("computer/side", 0, 0, 2);
    });
    ASSERT_EQ(done.wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << "reading the FIFO hangs";
    EXPECT_EQ(done.get(), 0);
    EXPECT_FALSE(SettingsFileReadable(path_));

    const QString folder = folder_.filePath("folder.conf");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(StoredOptions(folder).Usable());
    EXPECT_TRUE(SettingsFileReadable(folder_.filePath("missing.conf")));
}

// The usual place follows QSettings::setPath, as the window's tests rely on.
TEST_F(StoredOptionsTest, TheUsualPlaceIsWhereQSettingsLooks) {
    // The path is the whole run's: put back where the test run keeps it (see main.cpp).
    struct PathBack {
        ~PathBack() {
            QSettings::setPath(
                QSettings::NativeFormat, QSettings::UserScope,
                QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        }
    } pathBack;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
    QSettings("pelmo-game", "Pelmo").setValue("computer/level", 4);
    EXPECT_EQ(StoredOptions().Integer("computer/level", 3, 1, 5), 4);

    QFile::remove(folder_.filePath("pelmo-game/Pelmo.conf"));
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(folder_.filePath("pelmo-game/Pelmo.conf")).constData(), 0600),
        0);
    EXPECT_FALSE(StoredOptions().Usable());
}

} // namespace
} // namespace pelmo
