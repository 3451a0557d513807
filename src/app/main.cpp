#include <QApplication>
#include <QIcon>

#ifndef _WIN32
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#endif

#include "app/main_window.h"
#include "common/paths.h"
#include "widgets/message_box_dialog.h"
#include "workspace/data_place.h"

#ifndef _WIN32
namespace {

// A session that ends (logout, shutdown, kill) sends SIGTERM; the window is
// then closed as if by its close box, so the settings are saved. The handler
// only writes a byte; the event loop does the rest.
int term_pipe[2] = {-1, -1};

void on_term(int) {
  const char byte = 1;
  [[maybe_unused]] auto written = ::write(term_pipe[0], &byte, 1);
}

// First thing in main, so a SIGTERM that comes while the windows are still
// being built waits in the pipe instead of killing the program unsaved.
void catch_term() {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, term_pipe) != 0)
    return;
  struct sigaction action {};
  action.sa_handler = on_term;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
}

void close_on_term(QWidget &window) {
  if (term_pipe[1] < 0)
    return;
  auto *notifier = new QSocketNotifier(term_pipe[1], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, notifier] {
    notifier->setEnabled(false);
    // A second SIGTERM ends the program at once, should closing hang.
    std::signal(SIGTERM, SIG_DFL);
    char byte = 0;
    [[maybe_unused]] auto got = ::read(term_pipe[1], &byte, 1);
    window.close();
    QCoreApplication::quit();
  });
}

} // namespace
#endif

int main(int argc, char **argv) {
#ifndef _WIN32
  catch_term();
#endif
  QApplication app(argc, argv);
  // Names the per-user data folder (AppDataLocation), shared with tessitor-cli.
  QApplication::setApplicationName(tessitor::data_folder_name);
  // The installed icon (hicolor theme); none when run from the build folder.
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tessitor")));
  tessitor::MessageBoxDialog messages;
  // The same decision as tessitor-cli's: next to the program when its folder
  // is writable, else the per-user data folder (Qt's AppDataLocation).
  tessitor::TFTessitoreFirmWare window(tessitor::data_place_for(tessitor::path_from_utf8(
                                           QCoreApplication::applicationDirPath().toStdString())),
                                       messages);
  messages.set_parent(&window);
#ifndef _WIN32
  close_on_term(window);
#endif
  window.show();
  return app.exec();
}
