// Small helpers that give every window of the program the same header and
// control look.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QString>

#include "common/product.h"
#include "i18n/text_table.h"

namespace tessitor {

inline QString qtext(const TextTable &t, int n) {
  return QString::fromStdString(t[n]);
}

// Sets a label's text and fits the label to it. A label placed by hand keeps
// the size it was given otherwise; a label in a layout is sized by the layout
// anyway. Most windows place their controls by hand at fixed positions: the
// main window, TFNew_Project, TFOpenConf, TFSoftOptions, TFAbout,
// TFTopicTemplate, TFBoot, TFWaitUpdater, and TFParGen inside its panels
// (its panels themselves stand in a vertical layout). Layouts place
// everything in the two table editors (TFMQTT_Set_Topic,
// TFSNMPManagerAccess), TFUpdateReview and the live-check dialog.
inline void set_label_text(QLabel *label, const QString &text) {
  label->setText(text);
  label->adjustSize();
}

// The large grey software-code label at the top left of every window.
inline QLabel *make_code_label(QWidget *parent) {
  auto *l = new QLabel(QString::fromLatin1(Software_Code), parent);
  l->setObjectName("L_SW_Code");
  QFont f = l->font();
  f.setPointSize(20);
  f.setBold(true);
  l->setFont(f);
  l->setStyleSheet("color: #808080;");
  l->move(16, 8);
  l->adjustSize();
  return l;
}

inline QLabel *make_label(QWidget *parent, const char *name, int left, int top, bool bold) {
  auto *l = new QLabel(parent);
  l->setObjectName(name);
  if (bold) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  l->move(left, top);
  return l;
}

inline QPushButton *make_button(QWidget *parent, const char *name, int left, int top, int width,
                                int height) {
  auto *b = new QPushButton(parent);
  b->setObjectName(name);
  b->setGeometry(left, top, width, height);
  b->setAutoDefault(false);
  return b;
}

// A button placed by a layout: never the dialog's default button (Enter
// belongs to the grids), and never smaller than its caption needs.
inline QPushButton *make_layout_button(QWidget *parent, const char *name) {
  auto *b = new QPushButton(parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  b->setMinimumSize(100, 28);
  return b;
}

// Puts a window in the middle of its screen's free area (not over its owner,
// where a dialog goes by default).
inline void centre_on_screen(QWidget *window) {
  // The frame counts: the window as the user sees it is what is centred.
  if (const QScreen *screen = window->screen()) {
    QSize outer = window->frameGeometry().size();
    window->move(screen->availableGeometry().center() -
                 QPoint((outer.width() - 1) / 2, (outer.height() - 1) / 2));
  }
}

} // namespace tessitor
