#include <QApplication>

#include "app/main_window.h"
#include "common/message_box_dialog.h"
#include "common/paths.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  tessitor::MessageBoxDialog messages;
  tessitor::TFTessitoreFirmWare window(
      tessitor::path_from_utf8(QCoreApplication::applicationDirPath().toStdString()), messages);
  messages.set_parent(&window);
  window.show();
  return app.exec();
}
