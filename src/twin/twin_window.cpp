/*
 * Runs a twin on a worker thread and shows it live in a dialog: an event log model seen through a
 * kind and row filter, and a table of the data array's lines. Start builds the images through the
 * supplied builder, makes the Twin and starts a thread whose event sink only queues events into a
 * shared Channel under its mutex. A timer every 150 ms moves that queue into the log, refreshes
 * the data table from a snapshot, updates counters and, once the thread reports it has finished,
 * joins it and drains what is left. Stop only raises the channel's stop flag, while closing or
 * destroying the window raises it and waits. Set_Lang refreshes every caption and both models.
 */
#include "twin/twin_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "common/messages.h"
#include "common/text.h"
#include "map/data_map.h"
#include "widgets/window_header_widget.h"

namespace tessitor {

namespace {

constexpr int text_title = 1390, text_start = 1392, text_stop = 1393, text_as_device = 1394,
              text_as_device_warning = 1395, text_agent_port = 1396, text_trap_port = 1397,
              text_close = 1398, text_events = 1399, text_data = 1400, text_time = 1401,
              text_kind = 1402, text_row = 1403, text_position = 1404, text_data_column = 1405,
              text_detail = 1406, text_bytes = 1407, text_value = 1408, text_writer = 1409,
              text_changed = 1410, text_counters = 1411, text_all_kinds = 1412,
              text_all_rows = 1413, text_dropped = 1414, text_running = 1415, text_stopped = 1416,
              text_unreachable = 1417, text_refused = 1418;
// Shared with the core and the command line.
constexpr int text_images_fault = 1372, text_assumptions = 1370;
// How often the window takes the run's events and snapshot.
constexpr int Refresh_Ms = 150;

// Three decimals, e.g. 1.5 becomes "1.500 s".
QString seconds(double time) {
  return QString::number(time, 'f', 3) + " s";
}

// The default row (row 0) shows as an empty cell.
QString row_text(const TwinRow &row, const TextTable &texts) {
  if (!row.has_row())
    return {};
  return QString::fromStdString(row_name(MapRow{row.table, row.row}, texts));
}

// A row of the row filter: its table and row in one number.
int row_key(const TwinRow &row) {
  // For example, table 2 row 17 gives 2000017; the row filter splits the key with / and % 1000000,
  // so it only round-trips for row numbers below 1000000.
  return static_cast<int>(row.table) * 1000000 + row.row;
}

// The wait cursor while the configuration is built.
class WaitCursor {
public:
  // Set and restored as a pair by scope; copying is deleted so one set is never restored twice.
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor &) = delete;
  WaitCursor &operator=(const WaitCursor &) = delete;
};

QTableView *make_table(QWidget *parent, const char *name, QAbstractItemModel *model) {
  auto *view = new QTableView(parent);
  view->setObjectName(name);
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setWordWrap(false);
  view->setAlternatingRowColors(true);
  view->verticalHeader()->hide();
  // Thousands of lines a second: every line one text line high, measured
  // never.
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A fixed height from the font, so the view never measures rows as the log grows.
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
  view->horizontalHeader()->setStretchLastSection(true);
  view->horizontalHeader()->setHighlightSections(false);
  return view;
}

} // namespace

// --- the event log ---

TwinEventLog::TwinEventLog(const TextTable &texts, QObject *parent)
    : QAbstractTableModel(parent), texts_(texts) {
  retranslate();
}

int TwinEventLog::rowCount(const QModelIndex &parent) const {
  // Flat models: a valid parent has no children, here and in columnCount.
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int TwinEventLog::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : detail_column + 1;
}

QVariant TwinEventLog::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= rowCount())
    return {};
  const Line &l = lines_[static_cast<std::size_t>(index.row())];
  if (role == Kind_Role)
    return static_cast<int>(l.event.kind);
  if (role == Row_Role)
    return row_key(l.event.row);
  // Error, refuse and no_answer events are drawn in dark red.
  if (role == Qt::ForegroundRole &&
      (l.event.kind == TwinEventKind::error || l.event.kind == TwinEventKind::refuse ||
       l.event.kind == TwinEventKind::no_answer))
    return QColor(0xa0, 0x20, 0x20);
  // Display and tooltip show the same text.
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
    return {};
  switch (index.column()) {
  case time_column:
    return l.time;
  case kind_column:
    return kinds_[static_cast<std::size_t>(l.event.kind)];
  case row_column:
    return l.row;
  case position_column:
    // A negative position leaves the cell empty.
    return l.event.position >= 0 ? QVariant(l.event.position) : QVariant();
  case data_column:
    return l.data;
  case detail_column:
    return l.detail;
  }
  return {};
}

QVariant TwinEventLog::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return {};
  // Must follow the column order from time_column to detail_column.
  static constexpr int captions[] = {text_time,     text_kind,        text_row,
                                     text_position, text_data_column, text_detail};
  return section >= 0 && section <= detail_column ? qtext(texts_, captions[section]) : QVariant();
}

// All texts are worked out once when an event arrives, so data() only reads them; the detail is
// looked up only for events carrying a text number.
TwinEventLog::Line TwinEventLog::line_of(TwinEvent event) const {
  Line l;
  l.time = QString::number(event.time, 'f', 3);
  l.row = row_text(event.row, texts_);
  l.data = QString::fromStdString(twin_event_data(event));
  if (event.text != 0)
    l.detail = QString::fromStdString(twin_event_detail(event, texts_));
  l.event = std::move(event);
  return l;
}

void TwinEventLog::append(std::vector<TwinEvent> events) {
  if (events.empty())
    return;
  // More than the log holds in one batch: only the newest reach it.
  std::size_t skip = 0;
  // A batch larger than Log_Limit keeps only its newest Log_Limit events, and the older ones count
  // as dropped.
  if (events.size() > static_cast<std::size_t>(Log_Limit))
    skip = events.size() - static_cast<std::size_t>(Log_Limit);
  dropped_ += skip;
  const std::size_t incoming = events.size() - skip;
  const std::size_t total = lines_.size() + incoming;
  // Old lines are removed from the front before the insert, so views never see more than Log_Limit
  // rows; e.g. with Log_Limit lines held and a batch of Log_Limit + 5, skip is 5, over is
  // Log_Limit, and dropped grows by Log_Limit + 5.
  if (total > static_cast<std::size_t>(Log_Limit)) {
    const std::size_t over = total - static_cast<std::size_t>(Log_Limit);
    beginRemoveRows({}, 0, static_cast<int>(over) - 1);
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(over));
    endRemoveRows();
    dropped_ += over;
  }
  const int first = static_cast<int>(lines_.size());
  beginInsertRows({}, first, first + static_cast<int>(incoming) - 1);
  for (std::size_t i = skip; i < events.size(); ++i)
    lines_.push_back(line_of(std::move(events[i])));
  endInsertRows();
}

// Also resets the dropped count, which Start relies on for a new run.
void TwinEventLog::clear() {
  beginResetModel();
  lines_.clear();
  dropped_ = 0;
  endResetModel();
}

void TwinEventLog::retranslate() {
  // Kind captions are cached, and each line is rebuilt from its event because row names and
  // details are stored already translated.
  kinds_.clear();
  for (int k = 0; k < Twin_Kind_Count; ++k)
    kinds_.push_back(
        QString::fromStdString(twin_kind_caption(static_cast<TwinEventKind>(k), texts_)));
  for (Line &l : lines_)
    l = line_of(std::move(l.event));
  if (!lines_.empty())
    emit dataChanged(index(0, 0), index(rowCount() - 1, detail_column));
  emit headerDataChanged(Qt::Horizontal, 0, detail_column);
}

// --- its filter ---

void TwinEventFilter::set_kind(int kind) {
  // A negative kind, as the "all kinds" entry carries, lets every kind pass; invalidateFilter
  // reruns filterAcceptsRow over all source rows.
  kind_ = kind;
  invalidateFilter();
}

void TwinEventFilter::set_row(int table, int row) {
  table_ = table;
  row_ = row;
  invalidateFilter();
}

bool TwinEventFilter::filterAcceptsRow(int source_row, const QModelIndex &) const {
  // The source model is always the TwinEventLog set up in the window's constructor.
  const auto *log = static_cast<const TwinEventLog *>(sourceModel());
  const TwinEvent &e = log->event_at(source_row);
  if (kind_ >= 0 && static_cast<int>(e.kind) != kind_)
    return false;
  // A negative row lets every row pass; otherwise table and row must both match.
  return row_ < 0 || (static_cast<int>(e.row.table) == table_ && e.row.row == row_);
}

// --- the data array ---

TwinDataTable::TwinDataTable(const TextTable &texts, QObject *parent)
    : QAbstractTableModel(parent), texts_(texts) {
  // changed_at values are milliseconds on this clock, compared against it in marked().
  clock_.start();
}

int TwinDataTable::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int TwinDataTable::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : time_column + 1;
}

bool TwinDataTable::marked(int line) const {
  const qint64 at = lines_[static_cast<std::size_t>(line)].changed_at;
  // A line counts as marked for Mark_Ms after its last change; -1 means it never changed.
  return at >= 0 && clock_.elapsed() - at < Mark_Ms;
}

QVariant TwinDataTable::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= rowCount())
    return {};
  const Line &l = lines_[static_cast<std::size_t>(index.row())];
  if (role == Qt::BackgroundRole)
    return marked(index.row()) ? QVariant(QColor(0xff, 0xe8, 0x8c)) : QVariant();
  if (role == Qt::TextAlignmentRole && index.column() == position_column)
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
    return {};
  switch (index.column()) {
  case position_column:
    // A line of several bytes shows its first and last position, e.g. position 10 and length 4
    // give "10-13".
    return l.line.length > 1
               ? QString("%1-%2").arg(l.line.position).arg(l.line.position + l.line.length - 1)
               : QString::number(l.line.position);
  case row_column:
    return row_text(l.line.row, texts_);
  case bytes_column:
    return QString::fromStdString(l.state.hex);
  case value_column:
    return QString::fromStdString(l.state.value);
  case writer_column:
    return row_text(l.state.writer, texts_);
  case time_column:
    // The time stays empty while no byte of the line has been written.
    return l.state.writer.has_row() ? seconds(l.state.time) : QString();
  }
  return {};
}

QVariant TwinDataTable::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return {};
  static constexpr int captions[] = {text_position, text_row,    text_bytes,
                                     text_value,    text_writer, text_changed};
  return section >= 0 && section <= time_column ? qtext(texts_, captions[section]) : QVariant();
}

void TwinDataTable::set_fields(const std::vector<TwinField> &fields) {
  beginResetModel();
  fields_ = fields;
  // Laid out against an empty snapshot, so there are no written bytes and only field lines appear,
  // none of them marked.
  const TwinSnapshot empty;
  lines_.clear();
  for (const TwinTableLine &line : twin_table_lines(fields_, empty))
    lines_.push_back({line, twin_line_state(line, empty, fields_), -1});
  endResetModel();
}

void TwinDataTable::refresh(const TwinSnapshot &snapshot) {
  const std::vector<TwinTableLine> lines = twin_table_lines(fields_, snapshot);
  const qint64 now = clock_.elapsed();
  // A changed line count means the layout moved; an equal count is taken to mean the same lines in
  // the same order, compared index by index below.
  if (lines.size() != lines_.size()) {
    // A row wrote bytes outside every field: the lines are laid out again,
    // the marks kept by position and row.
    std::vector<Line> old = std::move(lines_);
    beginResetModel();
    lines_.clear();
    for (const TwinTableLine &line : lines) {
      Line l{line, twin_line_state(line, snapshot, fields_), -1};
      // An old line with the same position and row keeps its mark time when its bytes are
      // unchanged, and is marked now when they differ.
      for (const Line &o : old)
        if (o.line.position == line.position && o.line.row.row == line.row.row &&
            o.line.row.table == line.row.table)
          l.changed_at = o.state.bytes == l.state.bytes ? o.changed_at : now;
      // A line of unowned bytes that is new to the layout is marked now.
      if (!line.row.has_row())
        l.changed_at = l.changed_at < 0 ? now : l.changed_at;
      lines_.push_back(std::move(l));
    }
    endResetModel();
    return;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Line &l = lines_[i];
    TwinLineState state = twin_line_state(lines[i], snapshot, fields_);
    // A change of bytes or of the last change time marks the line, so a rewrite with the same
    // bytes is marked too.
    if (state.bytes != l.state.bytes || state.time != l.state.time)
      l.changed_at = now;
    l.line = lines[i];
    l.state = std::move(state);
  }
  if (!lines_.empty())
    emit dataChanged(index(0, 0), index(rowCount() - 1, time_column));
}

void TwinDataTable::retranslate() {
  // Row names are looked up at display time, so signalling a change is enough to retranslate.
  if (!lines_.empty())
    emit dataChanged(index(0, 0), index(rowCount() - 1, time_column));
  emit headerDataChanged(Qt::Horizontal, 0, time_column);
}

// --- the window ---

TFTwin::TFTwin(const TextTable &texts, Messages &messages, Builder build, QWidget *parent)
    : QDialog(parent), texts_(texts), messages_(messages), build_(std::move(build)) {
  setObjectName("TFTwin");
  resize(980, 680);
  // The event log feeds the filter, which TV_Events shows; data_ feeds TV_Data.
  log_ = new TwinEventLog(texts_, this);
  filter_ = new TwinEventFilter(this);
  filter_->setSourceModel(log_);
  data_ = new TwinDataTable(texts_, this);

  auto *layout = new QVBoxLayout(this);
  auto *controls = new QHBoxLayout;
  Btn_Start = make_layout_button(this, "Btn_Start");
  Btn_Stop = make_layout_button(this, "Btn_Stop");
  CB_As_Device = new QCheckBox(this);
  CB_As_Device->setObjectName("CB_As_Device");
  L_Agent_Port = new QLabel(this);
  L_Agent_Port->setObjectName("L_Agent_Port");
  SE_Agent_Port = new QSpinBox(this);
  SE_Agent_Port->setObjectName("SE_Agent_Port");
  // Agent port ranges 1 to 65535 with 161 preset; the trap port also accepts 0.
  SE_Agent_Port->setRange(1, 65535);
  SE_Agent_Port->setValue(161);
  L_Agent_Port->setBuddy(SE_Agent_Port);
  L_Trap_Port = new QLabel(this);
  L_Trap_Port->setObjectName("L_Trap_Port");
  SE_Trap_Port = new QSpinBox(this);
  SE_Trap_Port->setObjectName("SE_Trap_Port");
  SE_Trap_Port->setRange(0, 65535);
  SE_Trap_Port->setValue(0);
  L_Trap_Port->setBuddy(SE_Trap_Port);
  Btn_Assumptions = new QPushButton("?", this);
  Btn_Assumptions->setObjectName("Btn_Assumptions");
  Btn_Assumptions->setAutoDefault(false);
  Btn_Assumptions->setFixedWidth(36);
  controls->addWidget(Btn_Start);
  controls->addWidget(Btn_Stop);
  controls->addSpacing(16);
  controls->addWidget(CB_As_Device);
  controls->addSpacing(16);
  controls->addWidget(L_Agent_Port);
  controls->addWidget(SE_Agent_Port);
  controls->addSpacing(12);
  controls->addWidget(L_Trap_Port);
  controls->addWidget(SE_Trap_Port);
  controls->addStretch();
  controls->addWidget(Btn_Assumptions);
  layout->addLayout(controls);

  // What connecting as the device does, in view while it is chosen.
  L_As_Device = new QLabel(this);
  L_As_Device->setObjectName("L_As_Device");
  L_As_Device->setWordWrap(true);
  L_As_Device->setStyleSheet("color: #a02020;");
  L_As_Device->hide();
  layout->addWidget(L_As_Device);

  auto *state = new QHBoxLayout;
  L_State = new QLabel(this);
  L_State->setObjectName("L_State");
  L_State->setTextFormat(Qt::PlainText);
  L_Counters = new QLabel(this);
  L_Counters->setObjectName("L_Counters");
  state->addWidget(L_State, 1);
  state->addWidget(L_Counters);
  layout->addLayout(state);

  auto *split = new QSplitter(Qt::Vertical, this);
  split->setObjectName("SP_Tables");
  split->setChildrenCollapsible(false);
  auto *events = new QWidget(split);
  auto *events_layout = new QVBoxLayout(events);
  events_layout->setContentsMargins(0, 0, 0, 0);
  auto *filter_row = new QHBoxLayout;
  L_Events = make_label(events, "L_Events", 0, 0, true);
  CB_Kind = new QComboBox(events);
  CB_Kind->setObjectName("CB_Kind");
  CB_Row = new QComboBox(events);
  CB_Row->setObjectName("CB_Row");
  CB_Row->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  L_Dropped = new QLabel(events);
  L_Dropped->setObjectName("L_Dropped");
  filter_row->addWidget(L_Events);
  filter_row->addSpacing(12);
  filter_row->addWidget(CB_Kind);
  filter_row->addWidget(CB_Row);
  filter_row->addSpacing(12);
  filter_row->addWidget(L_Dropped, 1);
  events_layout->addLayout(filter_row);
  TV_Events = make_table(events, "TV_Events", filter_);
  events_layout->addWidget(TV_Events);

  auto *array = new QWidget(split);
  auto *array_layout = new QVBoxLayout(array);
  array_layout->setContentsMargins(0, 0, 0, 0);
  L_Data = make_label(array, "L_Data", 0, 0, true);
  array_layout->addWidget(L_Data);
  TV_Data = make_table(array, "TV_Data", data_);
  array_layout->addWidget(TV_Data);
  split->addWidget(events);
  split->addWidget(array);
  layout->addWidget(split, 1);

  auto *buttons = new QHBoxLayout;
  Btn_Close = make_layout_button(this, "Btn_Close");
  buttons->addStretch();
  buttons->addWidget(Btn_Close);
  layout->addLayout(buttons);

  // Widths are given in digits of the dialog's font; the last column of each table stretches.
  const int digit = fontMetrics().horizontalAdvance('0');
  TV_Events->setColumnWidth(TwinEventLog::time_column, 10 * digit);
  TV_Events->setColumnWidth(TwinEventLog::kind_column, 16 * digit);
  TV_Events->setColumnWidth(TwinEventLog::row_column, 20 * digit);
  TV_Events->setColumnWidth(TwinEventLog::position_column, 8 * digit);
  TV_Events->setColumnWidth(TwinEventLog::data_column, 48 * digit);
  TV_Data->setColumnWidth(TwinDataTable::position_column, 11 * digit);
  TV_Data->setColumnWidth(TwinDataTable::row_column, 20 * digit);
  TV_Data->setColumnWidth(TwinDataTable::bytes_column, 28 * digit);
  TV_Data->setColumnWidth(TwinDataTable::value_column, 24 * digit);
  TV_Data->setColumnWidth(TwinDataTable::writer_column, 20 * digit);

  timer_ = new QTimer(this);
  timer_->setObjectName("Timer_Refresh");
  timer_->setInterval(Refresh_Ms);
  // The timer is started by Start and stopped once the thread has been joined.
  connect(timer_, &QTimer::timeout, this, &TFTwin::take_events);
  connect(Btn_Start, &QPushButton::clicked, this, [this] { Start(); });
  connect(Btn_Stop, &QPushButton::clicked, this, &TFTwin::Stop);
  connect(Btn_Close, &QPushButton::clicked, this, &QDialog::reject);
  connect(Btn_Assumptions, &QPushButton::clicked, this, [this] {
    std::string text = texts_[text_assumptions];
    // The introduction and each assumption are separated by blank lines in a single message.
    for (const std::string &line : twin_assumptions(texts_))
      text += "\n\n" + line;
    messages_.information(text);
  });
  connect(CB_As_Device, &QCheckBox::toggled, L_As_Device, &QLabel::setVisible);
  // Each kind entry carries its kind number, and "all kinds" carries -1.
  connect(CB_Kind, &QComboBox::currentIndexChanged, this,
          [this] { filter_->set_kind(CB_Kind->currentData().toInt()); });
  connect(CB_Row, &QComboBox::currentIndexChanged, this, [this] {
    // -1 is "all rows"; other entries carry a row_key, split back into table and row.
    const int key = CB_Row->currentData().toInt();
    if (key < 0)
      filter_->set_row(0, -1);
    else
      filter_->set_row(key / 1000000, key % 1000000);
  });
  Set_Lang();
  show_state();
}

// Only stops and joins the thread; no event is taken and no widget is touched.
TFTwin::~TFTwin() {
  // Nothing of the window is touched here: the run only ends.
  if (thread_.joinable()) {
    channel_->stop = true;
    thread_.join();
  }
}

void TFTwin::Set_Lang() {
  setWindowTitle(qtext(texts_, text_title));
  Btn_Start->setText(qtext(texts_, text_start));
  Btn_Stop->setText(qtext(texts_, text_stop));
  Btn_Close->setText(qtext(texts_, text_close));
  CB_As_Device->setText(qtext(texts_, text_as_device));
  CB_As_Device->setToolTip(qtext(texts_, text_as_device_warning));
  L_As_Device->setText(qtext(texts_, text_as_device_warning));
  L_Agent_Port->setText(qtext(texts_, text_agent_port));
  L_Trap_Port->setText(qtext(texts_, text_trap_port));
  Btn_Assumptions->setToolTip(qtext(texts_, text_assumptions));
  L_Events->setText(qtext(texts_, text_events));
  L_Data->setText(qtext(texts_, text_data));
  {
    // Signals are blocked so refilling does not move the filter; kinds keep their order, so the
    // old index selects the same kind.
    const QSignalBlocker block(CB_Kind);
    const int kind = CB_Kind->currentIndex();
    CB_Kind->clear();
    CB_Kind->addItem(qtext(texts_, text_all_kinds), -1);
    for (int k = 0; k < Twin_Kind_Count; ++k)
      CB_Kind->addItem(
          QString::fromStdString(twin_kind_caption(static_cast<TwinEventKind>(k), texts_)), k);
    CB_Kind->setCurrentIndex(std::max(kind, 0));
  }
  fill_row_filter();
  log_->retranslate();
  data_->retranslate();
  show_state();
}

// Lists each row that owns a field once, sorted by key, since a row may own several fields.
void TFTwin::fill_row_filter() {
  const QSignalBlocker block(CB_Row);
  const QVariant chosen = CB_Row->currentData();
  CB_Row->clear();
  CB_Row->addItem(qtext(texts_, text_all_rows), -1);
  if (twin_) {
    std::vector<TwinRow> rows;
    for (const TwinField &f : twin_->fields())
      rows.push_back(f.row);
    std::sort(rows.begin(), rows.end(),
              [](const TwinRow &a, const TwinRow &b) { return row_key(a) < row_key(b); });
    for (const TwinRow &r : rows)
      if (CB_Row->findData(row_key(r)) < 0)
        CB_Row->addItem(row_text(r, texts_), row_key(r));
  }
  // With nothing chosen before (first fill), "all rows" is taken; a chosen row no longer listed
  // also falls back to it, and the filter is reset here because the signal is blocked.
  const int at = chosen.isValid() ? CB_Row->findData(chosen) : 0;
  CB_Row->setCurrentIndex(std::max(at, 0));
  if (at < 0)
    filter_->set_row(0, -1);
}

TwinOptions TFTwin::options() const {
  TwinOptions o;
  o.as_device = CB_As_Device->isChecked();
  o.agent_port = SE_Agent_Port->value();
  o.trap_port = SE_Trap_Port->value();
  return o;
}

bool TFTwin::Start() {
  // Refused while a run is on, when the builder gives no images, or when the images have a fault;
  // in every refused case the previous run's twin, log and table stay as they were.
  if (thread_.joinable())
    return false;
  TwinBuild built;
  {
    const WaitCursor busy;
    built = build_();
  }
  if (!built.images) {
    messages_.error(fill_text(texts_[text_refused], {built.refusal}));
    return false;
  }
  const TwinOptions opts = options();
  // Read before the images are moved into the Twin.
  const std::string broker = twin_broker(*built.images);
  auto twin = std::make_unique<Twin>(std::move(*built.images), opts);
  if (auto fault = twin->image_fault()) {
    messages_.error(fill_text(texts_[text_images_fault], {*fault}));
    return false;
  }
  twin_ = std::move(twin);
  client_id_ = twin_->client_id();
  broker_ = broker;
  log_->clear();
  data_->set_fields(twin_->fields());
  fill_row_filter();
  last_time_ = 0;
  // A fresh channel for each run, so the stop, finished and outcome of the last run do not carry
  // over.
  channel_ = std::make_shared<Channel>();
  // The sink runs on the run's thread: it only queues.
  thread_ = std::thread([channel = channel_, twin = twin_.get()] {
    TwinRunOutcome outcome = TwinRunOutcome::clean;
    try {
      outcome = twin->run(channel->stop, std::nullopt, [&channel](const TwinEvent &e) {
        const std::lock_guard lock(channel->mutex);
        // The queue holds at most Log_Limit events, dropping and counting the oldest when the
        // timer falls behind.
        if (channel->events.size() >= static_cast<std::size_t>(TwinEventLog::Log_Limit)) {
          channel->events.pop_front();
          ++channel->dropped;
        }
        channel->events.push_back(e);
      });
    } catch (const std::exception &) {
      // An exception thrown out of the run ends it as unreachable.
      outcome = TwinRunOutcome::unreachable;
    }
    // The outcome is written before finished, which take_events reads before show_state reports
    // it.
    channel->outcome = outcome;
    channel->finished = true;
  });
  timer_->start();
  show_state();
  return true;
}

void TFTwin::Stop() {
  // Does not wait: the timer sees finished, joins the thread and drains the rest.
  if (!thread_.joinable())
    return;
  channel_->stop = true;
  show_state();
}

void TFTwin::take_events() {
  std::deque<TwinEvent> batch;
  std::size_t dropped = 0;
  {
    const std::lock_guard lock(channel_->mutex);
    // Swapping holds the lock only briefly, so the run's thread is not blocked while the log is
    // filled.
    batch.swap(channel_->events);
    dropped = std::exchange(channel_->dropped, 0);
  }
  const bool finished = channel_->finished;
  log_->add_dropped(dropped);
  if (!batch.empty()) {
    QScrollBar *bar = TV_Events->verticalScrollBar();
    // The view follows new events only when it was already scrolled to the end.
    const bool at_end = bar->value() == bar->maximum();
    log_->append(std::vector<TwinEvent>(std::make_move_iterator(batch.begin()),
                                        std::make_move_iterator(batch.end())));
    if (at_end)
      TV_Events->scrollToBottom();
  }
  if (twin_) {
    const TwinSnapshot snap = twin_->snapshot();
    data_->refresh(snap);
    last_time_ = snap.time;
    const TwinCounters &c = snap.counters;
    L_Counters->setText(QString::fromStdString(
        fill_text(texts_[text_counters],
                  {std::to_string(c.polls), std::to_string(c.answers), std::to_string(c.publishes),
                   std::to_string(c.receives), std::to_string(c.errors)})));
  }
  show_dropped();
  // After the join nothing more can arrive; the recursive call drains the last events and cannot
  // recurse again because the thread is no longer joinable.
  if (finished && thread_.joinable()) {
    thread_.join();
    timer_->stop();
    // What came between the last look and the end.
    take_events();
  }
  show_state();
}

void TFTwin::show_dropped() {
  if (log_->dropped() == 0) {
    L_Dropped->clear();
    return;
  }
  L_Dropped->setText(QString::fromStdString(
      fill_text(texts_[text_dropped],
                {std::to_string(TwinEventLog::Log_Limit), std::to_string(log_->dropped())})));
}

void TFTwin::show_state() {
  // Stop is disabled once a stop has been asked for; the options are locked while a run is on.
  const bool busy = thread_.joinable();
  Btn_Start->setEnabled(!busy);
  Btn_Stop->setEnabled(busy && !channel_->stop);
  for (QWidget *w : std::initializer_list<QWidget *>{CB_As_Device, SE_Agent_Port, SE_Trap_Port})
    w->setEnabled(!busy);
  // Whole seconds of the last snapshot's time.
  const std::string time = QString::number(last_time_, 'f', 0).toStdString();
  if (busy)
    L_State->setText(QString::fromStdString(
        fill_text(texts_[text_running], {time, client_id_, broker_.empty() ? "-" : broker_})));
  else if (!twin_)
    L_State->clear();
  else
    L_State->setText(QString::fromStdString(fill_text(
        texts_[channel_->outcome == TwinRunOutcome::unreachable ? text_unreachable : text_stopped],
        {time})));
  // Zeros are shown until the first snapshot arrives.
  if (L_Counters->text().isEmpty())
    L_Counters->setText(
        QString::fromStdString(fill_text(texts_[text_counters], {"0", "0", "0", "0", "0"})));
}

// Blocks until the run's thread ends, then takes what it left behind.
void TFTwin::stop_and_wait() {
  if (!thread_.joinable())
    return;
  channel_->stop = true;
  thread_.join();
  timer_->stop();
  take_events();
}

void TFTwin::done(int result) {
  // Closing the window ends the run.
  stop_and_wait();
  QDialog::done(result);
}

void TFTwin::showEvent(QShowEvent *event) {
  // Connecting as the device is chosen for each run anew, never left on.
  if (!thread_.joinable())
    CB_As_Device->setChecked(false);
  QDialog::showEvent(event);
}

} // namespace tessitor
