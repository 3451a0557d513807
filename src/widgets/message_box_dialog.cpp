/*
 * Implements the Messages interface with Qt's modal dialogs. Each call picks an owner window,
 * shows the matching standard message box, file dialog or input dialog, and turns Qt's answer into
 * the interface's types. owner() prefers the active modal window, then the active window, and only
 * then the fallback parent given at construction or through set_parent, so a box opened from a
 * dialog stacks above that dialog. use_qt_translation keeps at most one translator for Qt's own
 * texts installed, and replaces it on each call.
 */
#include "widgets/message_box_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTranslator>

#include "common/paths.h"
#include "i18n/text_table.h"
#include "widgets/fault_list_dialog.h"

namespace tessitor {

namespace {
// QString::fromStdString reads the bytes as UTF-8, so non-ASCII texts and paths keep their
// characters.
QString q(const std::string &s) {
  return QString::fromStdString(s);
}

// The boxes carry the program's name. It is not the application's display
// name: the window system would append that to every window caption.
const QString title = QStringLiteral("Tessitor");

// A file dialog's answer; an empty name is a cancel.
std::optional<std::filesystem::path> chosen(const QString &file) {
  // Qt's file dialogs return an empty string when the user cancels, so emptiness is the only
  // cancel signal; a chosen name goes back through UTF-8 so non-ASCII paths are kept.
  if (file.isEmpty())
    return std::nullopt;
  return path_from_utf8(file.toStdString());
}
} // namespace

QWidget *MessageBoxDialog::owner() const {
  // The box belongs to the window the user is working in, so it is centred
  // on it and blocks it.
  if (QWidget *w = QApplication::activeModalWidget())
    return w;
  if (QWidget *w = QApplication::activeWindow())
    return w;
  // parent_ may itself be null, in which case Qt shows the box with no owner.
  return parent_;
}

void MessageBoxDialog::error(const std::string &text) {
  QMessageBox::critical(owner(), title, q(text));
}

void MessageBoxDialog::warning(const std::string &text) {
  QMessageBox::warning(owner(), title, q(text));
}

void MessageBoxDialog::information(const std::string &text) {
  QMessageBox::information(owner(), title, q(text));
}

bool MessageBoxDialog::ask_yes_no(const std::string &text) {
  // No is the default button, and any answer other than Yes counts as no.
  return QMessageBox::question(owner(), title, q(text), QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

Answer MessageBoxDialog::ask_yes_no_cancel(const std::string &text) {
  auto r = QMessageBox::question(owner(), title, q(text),
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                 QMessageBox::Cancel);
  // Cancel is the default button, and any result other than Yes or No maps to Answer::cancel.
  return r == QMessageBox::Yes ? Answer::yes : r == QMessageBox::No ? Answer::no : Answer::cancel;
}

std::optional<std::filesystem::path> MessageBoxDialog::ask_open_file(const FilePrompt &prompt) {
  return chosen(QFileDialog::getOpenFileName(owner(), q(prompt.title),
                                             q(utf8_from_path(prompt.folder)), q(prompt.filter)));
}

std::optional<std::filesystem::path> MessageBoxDialog::ask_save_file(const FilePrompt &prompt) {
  return chosen(QFileDialog::getSaveFileName(owner(), q(prompt.title),
                                             q(utf8_from_path(prompt.folder)), q(prompt.filter)));
}

std::optional<std::string> MessageBoxDialog::ask_text(const std::string &title,
                                                      const std::string &label) {
  // ok is what separates a cancel from an empty entry: an accepted empty field returns an empty
  // string, not nullopt.
  bool ok = false;
  QString typed =
      QInputDialog::getText(owner(), q(title), q(label), QLineEdit::Normal, QString(), &ok);
  if (!ok)
    return std::nullopt;
  return typed.toStdString();
}

void MessageBoxDialog::fault_list(const FaultList &list) {
  // The dialog lives on the stack and exec blocks until it closes, so the list only has to outlive
  // this call.
  FaultListDialog dialog(list, owner());
  dialog.exec();
}

void use_qt_translation(const std::string &language) {
  // Remembers across calls the translator this function installed, so the next call can remove and
  // free it before installing another.
  static QTranslator *installed = nullptr;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
    installed = nullptr;
  }
  // An empty locale leaves Qt on its built-in texts, because the previous translator has already
  // been removed.
  const std::string locale = qt_locale_of_language(language);
  if (locale.empty())
    return;
  auto *translator = new QTranslator;
  // For a locale "de" this loads qtbase_de from Qt's translations folder; if that fails, the
  // translator is freed and nothing is installed, so Qt keeps its built-in texts.
  if (translator->load(QString("qtbase_") + QString::fromStdString(locale),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
    installed = translator;
  } else {
    delete translator;
  }
}

} // namespace tessitor
