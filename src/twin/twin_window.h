// The "Run on this PC" window: the configuration in use, built as a build
// does, run by the twin on a thread of its own against the broker and the
// agents it names. It shows what the converter would do: the events as a
// log that can be filtered by kind and row, the data array as a live table,
// the counters. Start builds from the files each time; Stop and closing the
// window end the run within a second.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <QAbstractTableModel>
#include <QDialog>
#include <QElapsedTimer>
#include <QSortFilterProxyModel>

#include "twin/twin.h"
#include "twin/twin_view.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;

namespace tessitor {

class Messages;

// The event log: the newest Log_Limit events, oldest first.
class TwinEventLog : public QAbstractTableModel {
  Q_OBJECT
public:
  static constexpr int Log_Limit = 10000;
  enum Column { time_column, kind_column, row_column, position_column, data_column, detail_column };
  // What a line is filtered by.
  static constexpr int Kind_Role = Qt::UserRole, Row_Role = Qt::UserRole + 1;

  explicit TwinEventLog(const TextTable &texts, QObject *parent = nullptr);
  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Appends a batch, dropping the oldest lines beyond the limit.
  void append(std::vector<TwinEvent> events);
  const TwinEvent &event_at(int line) const { return lines_[static_cast<std::size_t>(line)].event; }
  void clear();
  // Lines dropped since the last clear (here or before they reached the log).
  std::size_t dropped() const { return dropped_; }
  void add_dropped(std::size_t n) { dropped_ += n; }
  void retranslate();

private:
  struct Line {
    TwinEvent event;
    QString time, row, data, detail;
  };
  Line line_of(TwinEvent event) const;
  const TextTable &texts_;
  std::deque<Line> lines_;
  std::size_t dropped_ = 0;
  std::vector<QString> kinds_; // the kinds' captions
};

// Which lines of the log show: one kind, one row, or all.
class TwinEventFilter : public QSortFilterProxyModel {
  Q_OBJECT
public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  void set_kind(int kind); // -1: every kind
  // {table, row}; row -1: every row
  void set_row(int table, int row);

protected:
  bool filterAcceptsRow(int source_row, const QModelIndex &source_parent) const override;

private:
  int kind_ = -1, table_ = 0, row_ = -1;
};

// The data array: a line per field and per run of bytes written outside every
// field, refreshed from the twin's snapshot; a line whose bytes changed is
// marked for a moment.
class TwinDataTable : public QAbstractTableModel {
  Q_OBJECT
public:
  static constexpr int Mark_Ms = 1500;
  enum Column {
    position_column,
    row_column,
    bytes_column,
    value_column,
    writer_column,
    time_column
  };

  explicit TwinDataTable(const TextTable &texts, QObject *parent = nullptr);
  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void set_fields(const std::vector<TwinField> &fields);
  void refresh(const TwinSnapshot &snapshot);
  bool marked(int line) const;
  void retranslate();

private:
  struct Line {
    TwinTableLine line;
    TwinLineState state;
    qint64 changed_at = -1; // on clock_, -1: never changed
  };
  const TextTable &texts_;
  std::vector<TwinField> fields_;
  std::vector<Line> lines_;
  QElapsedTimer clock_;
};

class TFTwin : public QDialog {
  Q_OBJECT
public:
  using Builder = std::function<TwinBuild()>;
  // `build` builds the configuration in use, as a build does.
  TFTwin(const TextTable &texts, Messages &messages, Builder build, QWidget *parent = nullptr);
  ~TFTwin() override;
  void Set_Lang();

  // Builds and starts a run; false (reported) when the configuration cannot
  // be run.
  bool Start();
  // Asks the run to end; it ends within a second, and the window shows it.
  void Stop();
  bool running() const { return thread_.joinable() && !channel_->finished; }
  // Takes the events that came since the last time, refreshes the tables,
  // counters and state (the timer calls it).
  void take_events();

  TwinEventLog *event_log() const { return log_; }
  TwinEventFilter *event_filter() const { return filter_; }
  TwinDataTable *data_table() const { return data_; }
  TwinOptions options() const;

  void done(int result) override;

protected:
  void showEvent(QShowEvent *event) override;

private:
  // What the run's thread and the window share.
  struct Channel {
    std::mutex mutex;
    std::deque<TwinEvent> events;
    std::size_t dropped = 0;
    std::atomic<bool> stop{false}, finished{false};
    TwinRunOutcome outcome = TwinRunOutcome::clean;
  };
  void stop_and_wait();
  void show_state();
  void fill_row_filter();
  void show_dropped();

  const TextTable &texts_;
  Messages &messages_;
  Builder build_;
  std::unique_ptr<Twin> twin_;
  std::shared_ptr<Channel> channel_ = std::make_shared<Channel>();
  std::thread thread_;
  std::string client_id_, broker_;
  double last_time_ = 0;

  TwinEventLog *log_ = nullptr;
  TwinEventFilter *filter_ = nullptr;
  TwinDataTable *data_ = nullptr;
  QTimer *timer_ = nullptr;
  QPushButton *Btn_Start = nullptr;
  QPushButton *Btn_Stop = nullptr;
  QPushButton *Btn_Assumptions = nullptr;
  QPushButton *Btn_Close = nullptr;
  QCheckBox *CB_As_Device = nullptr;
  QLabel *L_As_Device = nullptr;
  QLabel *L_Agent_Port = nullptr;
  QSpinBox *SE_Agent_Port = nullptr;
  QLabel *L_Trap_Port = nullptr;
  QSpinBox *SE_Trap_Port = nullptr;
  QLabel *L_State = nullptr;
  QLabel *L_Counters = nullptr;
  QLabel *L_Events = nullptr;
  QComboBox *CB_Kind = nullptr;
  QComboBox *CB_Row = nullptr;
  QLabel *L_Dropped = nullptr;
  QTableView *TV_Events = nullptr;
  QLabel *L_Data = nullptr;
  QTableView *TV_Data = nullptr;
};

} // namespace tessitor
