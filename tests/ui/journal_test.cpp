// The player's files in the real window: Qt's settings file that is not a regular one, the
// game kept for later and its failure message, the journal of the game in progress and the
// offer after an abnormal end, the one folder for the player's files, and where the move list
// opens.

#include "window_fixture.h"

#include <QDir>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace pelmo::testing {
namespace {

class JournalTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePlainSettings();
    }
};

// A FIFO in the place of Qt's settings file: the window opens anyway, every choice at its
// default. Should a read block, a watchdog opens the FIFO's other end after a while, which
// lets the read end, and the test fails instead of hanging.
TEST_F(JournalTest, AFifoAtTheSettingsFileDoesNotHangTheStart) {
    ASSERT_TRUE(QDir().mkpath("pelmo-game"));
    const QByteArray fifo = QFile::encodeName(QDir::current().filePath("pelmo-game/Pelmo.conf"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    std::atomic<bool> built = false;
    std::atomic<bool> hung = false;
    auto watchdog = std::async(std::launch::async, [&] {
        for (int waited = 0; waited < 200 && !built; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Opening the writing end lets a blocked reader go on, and closing it gives EOF;
        // every settings object opens the file anew.
        while (!built) {
            hung = true;
            const int end = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
            if (end >= 0) {
                ::close(end);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    TForm1& form = CreateForm();
    built = true;
    watchdog.get();
    EXPECT_FALSE(hung) << "the start waited on the FIFO";
    EXPECT_FALSE(form.Ui().TerminationRequested);
    form.MenuItems.at(kMarkLastTurnItem)->trigger(); // written nowhere, and nothing blocks
    DestroyForm();
    struct stat status {};
    ASSERT_EQ(::stat(fifo.constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

} // namespace
} // namespace pelmo::testing
