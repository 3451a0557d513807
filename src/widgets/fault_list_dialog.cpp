/*
 * Shows a FaultList in a modal window: a wrapped heading, a read-only three-column table of place,
 * column and message, and Copy and Close buttons. The dialog keeps its own copy of the list, which
 * fills the table and also feeds list_text when Copy puts the whole list on the clipboard. The
 * window's size is derived from the row count and the screen's free area.
 */
#include "widgets/fault_list_dialog.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tessitor {

namespace {

QString q(const std::string &s) {
  // fromStdString reads the bytes as UTF-8.
  return QString::fromStdString(s);
}

// A field of the copied text: tabs and line breaks inside it would split it.
QString flat(const std::string &s) {
  QString out = q(s);
  out.replace(QLatin1Char('\t'), QLatin1Char(' '));
  out.replace(QLatin1Char('\r'), QLatin1Char(' '));
  out.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return out;
}

} // namespace

FaultListDialog::FaultListDialog(const FaultList &list, QWidget *parent)
    : QDialog(parent), list_(list) {
  setObjectName(QStringLiteral("TFFaultList"));
  setWindowTitle(q(list.window_title));
  auto *heading = new QLabel(q(list.heading), this);
  heading->setObjectName(QStringLiteral("L_Heading"));
  heading->setWordWrap(true);

  // There is one table row per fault line, so an empty list gives an empty table.
  LV_Faults = new QTableWidget(static_cast<int>(list.lines.size()), 3, this);
  LV_Faults->setObjectName(QStringLiteral("LV_Faults"));
  LV_Faults->setHorizontalHeaderLabels(
      {q(list.place_title), q(list.column_title), q(list.message_title)});
  LV_Faults->verticalHeader()->hide();
  LV_Faults->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  LV_Faults->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LV_Faults->setSelectionBehavior(QAbstractItemView::SelectRows);
  LV_Faults->setWordWrap(false);
  LV_Faults->horizontalHeader()->setStretchLastSection(true);
  for (int r = 0; r < LV_Faults->rowCount(); ++r) {
    const FaultLine &line = list.lines[static_cast<std::size_t>(r)];
    const std::string *fields[] = {&line.place, &line.column, &line.message};
    for (int c = 0; c < 3; ++c) {
      auto *item = new QTableWidgetItem(q(*fields[c]));
      // Only the message column gets a tooltip: with word wrap off and the last column stretched,
      // a long message may be cut off in its cell.
      item->setToolTip(c == 2 ? q(line.message) : QString());
      LV_Faults->setItem(r, c, item);
    }
  }
  // Place and column take the width of their contents, and the stretched last section takes the
  // rest.
  LV_Faults->resizeColumnToContents(0);
  LV_Faults->resizeColumnToContents(1);

  Btn_Copy = new QPushButton(q(list.copy_button), this);
  Btn_Copy->setObjectName(QStringLiteral("Btn_Copy"));
  Btn_Copy->setToolTip(q(list.copy_hint));
  Btn_Close = new QPushButton(q(list.close_button), this);
  Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
  Btn_Close->setDefault(true);
  connect(Btn_Copy, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(list_text()); });
  connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Btn_Copy);
  buttons->addWidget(Btn_Close);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(LV_Faults, 1);
  layout->addLayout(buttons);

  // Room for some twenty faults, never more than most of the screen: the
  // list scrolls for the rest.
  QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  // When no screen is found, an area of 1024 by 768 is assumed.
  const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const int rows = std::min(LV_Faults->rowCount(), 20);
  const int want_height = heading->sizeHint().height() + Btn_Close->sizeHint().height() +
                          LV_Faults->horizontalHeader()->sizeHint().height() +
                          rows * LV_Faults->verticalHeader()->defaultSectionSize() + 80;
  // For example, a heading of 20, a button of 30, a header of 25 and twenty rows of 22 pixels give
  // 20+30+25+440+80 = 595. With 1040 free pixels the height cap is 780, so the window is 595 high
  // and at most 760 wide.
  resize(std::min(760, room.width() * 9 / 10), std::min(want_height, room.height() * 3 / 4));
  setMaximumHeight(room.height());
}

QString FaultListDialog::list_text() const {
  // Lines end with CR LF, and each field is flattened so that a tab or line break inside it cannot
  // shift the columns.
  QString text = flat(list_.heading) + QStringLiteral("\r\n") + flat(list_.place_title) +
                 QLatin1Char('\t') + flat(list_.column_title) + QLatin1Char('\t') +
                 flat(list_.message_title) + QStringLiteral("\r\n");
  for (const FaultLine &line : list_.lines)
    text += flat(line.place) + QLatin1Char('\t') + flat(line.column) + QLatin1Char('\t') +
            flat(line.message) + QStringLiteral("\r\n");
  return text;
}

} // namespace tessitor
