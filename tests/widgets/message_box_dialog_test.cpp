// The program's prompts: the file and input dialogs behind Messages, answered
// here as a user would answer them.
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "common/paths.h"
#include "support/temp_dir.h"
#include "widgets/message_box_dialog.h"

using namespace tessitor;

namespace {

// Runs `answer` on the modal dialog of type T once it is open.
template <class T> void when_open(std::function<void(T *)> answer) {
  // The zero-delay timer fires only when the event loop runs again, which happens inside the modal
  // prompt the test opens next. So when_open must be called before that prompt, not after it.
  QTimer::singleShot(0, [answer] {
    auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
    // With no modal dialog of type T open, the test stops at once instead of leaving the prompt
    // waiting for an answer that never comes.
    if (!dialog)
      qFatal("no %s open", T::staticMetaObject.className());
    answer(dialog);
  });
}

} // namespace

class MessageBoxDialogTest : public QObject {
  Q_OBJECT

private slots:
  void file_prompts_give_the_chosen_path_or_nothing() {
    test::TempDir dir;
    // The non-ASCII name checks that the path survives the round trip through UTF-8 and QString
    // back to the same filesystem path.
    const auto file = dir / "Zähler.csv";
    test::write_file(file, "a");
    MessageBoxDialog messages;
    const FilePrompt prompt{"Import CSV", dir.path(), "CSV files (*.csv);;All files (*)"};

    QString title, folder;
    // Title and folder are copied out so they can be compared after the prompt has returned.
    when_open<QFileDialog>([&](QFileDialog *d) {
      title = d->windowTitle();
      folder = d->directory().absolutePath();
      d->selectFile(QString::fromStdString(utf8_from_path(file)));
      static_cast<QDialog *>(d)->accept(); // as the Open button does
    });
    QCOMPARE(messages.ask_open_file(prompt), std::optional(file));
    QCOMPARE(title, QString("Import CSV"));
    QCOMPARE(folder.toStdString(), utf8_from_path(dir.path()));

    // A rejection, as by Cancel, must give no path at all rather than an empty one.
    when_open<QFileDialog>([](QFileDialog *d) { d->reject(); });
    QCOMPARE(messages.ask_open_file(prompt), std::nullopt);

    // The save prompt must accept a file that does not exist yet.
    const auto target = dir / "new.csv";
    when_open<QFileDialog>([&](QFileDialog *d) {
      d->selectFile(QString::fromStdString(utf8_from_path(target)));
      static_cast<QDialog *>(d)->accept();
    });
    QCOMPARE(messages.ask_save_file(prompt), std::optional(target));
  }

  void text_prompt_tells_an_empty_answer_from_a_cancel() {
    MessageBoxDialog messages;
    QString label;
    when_open<QInputDialog>([&](QInputDialog *d) {
      label = d->labelText();
      d->setTextValue("Lab 2");
      d->accept();
    });
    QCOMPARE(messages.ask_text("Set", "Value for 1.3.6"), std::optional<std::string>("Lab 2"));
    QCOMPARE(label, QString("Value for 1.3.6"));

    // Accepting with the field untouched gives an empty string, kept apart from the nullopt of a
    // cancel.
    when_open<QInputDialog>([](QInputDialog *d) { d->accept(); });
    QCOMPARE(messages.ask_text("Set", "Value"), std::optional<std::string>(""));

    // Text typed before a cancel must be thrown away.
    when_open<QInputDialog>([](QInputDialog *d) {
      d->setTextValue("typed, then cancelled");
      d->reject();
    });
    QCOMPARE(messages.ask_text("Set", "Value"), std::nullopt);
  }
};

QTEST_MAIN(MessageBoxDialogTest)
#include "message_box_dialog_test.moc"
