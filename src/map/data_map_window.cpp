/*
 * Draws the converter's data array as a grid of coloured cells, with a legend and the data map's
 * findings below, in a dialog that changes no document and can save its picture. DataMapPicture
 * only paints the states and the highlight handed to it and reports hovered and double-clicked
 * bytes by signal. TFDataMap holds the DataMap, pushes its byte states into the picture in
 * show_map, turns a hover into the text of L_Hover and the tooltip, and a selected finding into
 * framed cells. FormShow (or exec) must fill map_ first; refresh reads the documents again after
 * Open_Row may have changed them.
 */
#include "map/data_map_window.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/messages.h"
#include "common/paths.h"
#include "common/text.h"
#include "common/xml_document.h"
#include "map/data_map_format.h"
#include "widgets/window_header_widget.h"
#include "workspace/workspace.h"

namespace tessitor {

namespace {

// Indices into the text table; text_summary is filled with the written, read and free counts and
// the array size, text_byte with a byte number, and text_writes and text_reads with a row name and
// a byte span.
constexpr int text_title = 1300, text_findings = 1316, text_save_picture = 1317, text_close = 1318,
              text_byte = 1319, text_writes = 1320, text_reads = 1321, text_untouched = 1322,
              text_png = 1323, text_svg = 1324, text_picture_not_saved = 1325,
              text_hover_hint = 1326, text_open_which = 1327, text_summary = 1309,
              text_no_findings = 1310;
// A hovered byte with more rows than this lists them below the picture only.
constexpr int Tooltip_Lines = 12;

// byte_state_colour gives a "#rrggbb" string, which QColor parses; the legend's swatches use the
// same strings in their style sheets, so cells and legend match.
QColor colour_of(ByteState state) {
  return QColor(QString::fromLatin1(byte_state_colour(state)));
}

// The wait cursor while the map is read, put back however the reading ends.
class WaitCursor {
public:
  // Each construction pairs with exactly one restore in the destructor, so the cursor comes back
  // on an early return too.
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  // Copying is forbidden because a copy would restore the cursor a second time.
  WaitCursor(const WaitCursor &) = delete;
  WaitCursor &operator=(const WaitCursor &) = delete;
};

// Both ends count: a range of bytes 200 to 203 touches 200 and 203.
bool touches(const MapRange &r, int byte) {
  return r.first <= byte && byte <= r.last;
}

} // namespace

DataMapPicture::DataMapPicture(QWidget *parent) : QWidget(parent) {
  setObjectName("PB_Data_Map");
  // Without mouse tracking mouseMoveEvent would arrive only while a button is held, and the hover
  // list would not follow the pointer.
  setMouseTracking(true);
  // The size never changes, so the cell arithmetic of byte_at and cell_rect always matches what is
  // drawn.
  setFixedSize(sizeHint());
}

QSize DataMapPicture::sizeHint() const {
  // With Cell 14, Left 40 and Top 18 this is 40 + 48 × 14 + 1 = 713 wide and 18 + 30 × 14 + 1 =
  // 439 high; the extra pixel leaves room for the last cells' edges.
  return {Left + Map_Columns * Cell + 1, Top + Map_Lines * Cell + 1};
}

void DataMapPicture::set_states(const std::array<ByteState, Data_Array_Size> &states) {
  states_ = states;
  update();
}

void DataMapPicture::set_highlight(std::optional<std::pair<std::int64_t, std::int64_t>> bytes) {
  highlight_ = bytes;
  update();
}

QRect DataMapPicture::cell_rect(int byte) const {
  return {Left + (byte % Map_Columns) * Cell, Top + (byte / Map_Columns) * Cell, Cell, Cell};
}

int DataMapPicture::byte_at(QPoint p) const {
  // Points in the number margins are turned away first because the division below rounds toward
  // zero: x 30 would otherwise give (30 − 40) / 14 = 0, column 0.
  if (p.x() < Left || p.y() < Top)
    return -1;
  const int column = (p.x() - Left) / Cell, line = (p.y() - Top) / Cell;
  // The right and bottom edges, including the extra pixel of sizeHint, also give -1; x 712 is
  // column 48.
  if (column >= Map_Columns || line >= Map_Lines)
    return -1;
  return line * Map_Columns + column;
}

// Paints in layers: background, numbers every fourth column along the top and each line's first
// byte down the left, the cells, the highlight frames, and the hover frame last so it shows over a
// highlight.
void DataMapPicture::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  QFont small = font();
  small.setPointSizeF(small.pointSizeF() * 0.8);
  painter.setFont(small);
  painter.setPen(palette().windowText().color());
  for (int column = 0; column < Map_Columns; column += 4)
    painter.drawText(QRect(Left + column * Cell, 0, 4 * Cell, Top - 2),
                     Qt::AlignLeft | Qt::AlignBottom, QString::number(column));
  for (int line = 0; line < Map_Lines; ++line)
    painter.drawText(QRect(0, Top + line * Cell, Left - 4, Cell), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(line * Map_Columns));
  painter.setPen(QColor(Qt::white));
  for (int byte = 0; byte < Data_Array_Size; ++byte) {
    const QRect r = cell_rect(byte);
    painter.fillRect(r, colour_of(states_[static_cast<std::size_t>(byte)]));
    // A one-pixel pen draws a rectangle one pixel wider and taller than it is given, hence the
    // shrink by one to keep each outline inside its cell.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
  }
  if (highlight_) {
    painter.setPen(QPen(QColor(Qt::black), 2));
    // The finding's bytes are clamped to 0 and the last byte, so a range reaching past the array
    // frames only the cells that exist, and a range whose first byte is above its last frames
    // none.
    const std::int64_t first = std::max<std::int64_t>(highlight_->first, 0);
    const std::int64_t last = std::min<std::int64_t>(highlight_->second, Data_Array_Size - 1);
    for (std::int64_t byte = first; byte <= last; ++byte)
      painter.drawRect(cell_rect(static_cast<int>(byte)).adjusted(1, 1, -1, -1));
  }
  if (hovered_ >= 0) {
    painter.setPen(QPen(palette().highlight().color(), 2));
    painter.drawRect(cell_rect(hovered_).adjusted(1, 1, -1, -1));
  }
}

void DataMapPicture::mouseMoveEvent(QMouseEvent *event) {
  const int byte = byte_at(event->position().toPoint());
  // Repaints and signals only when the byte under the pointer changes, including the change to -1
  // over the margins; moving within one cell does nothing.
  if (byte != hovered_) {
    hovered_ = byte;
    update();
    emit hovered(byte);
  }
}

void DataMapPicture::leaveEvent(QEvent *) {
  if (hovered_ != -1) {
    hovered_ = -1;
    update();
    emit hovered(-1);
  }
}

void DataMapPicture::mouseDoubleClickEvent(QMouseEvent *event) {
  const int byte = byte_at(event->position().toPoint());
  // Double-clicks on the margins are ignored.
  if (byte >= 0)
    emit double_clicked(byte);
}

TFDataMap::TFDataMap(Workspace &ws, Messages &messages, QWidget *parent)
    : QDialog(parent), ws_(ws), messages_(messages) {
  setObjectName("TFDataMap");
  auto *layout = new QVBoxLayout(this);
  // The picture and its legend, the part "Save picture..." writes as PNG.
  W_Picture = new QWidget(this);
  W_Picture->setObjectName("W_Picture");
  auto *picture_layout = new QVBoxLayout(W_Picture);
  picture_layout->setContentsMargins(0, 0, 0, 0);
  picture_ = new DataMapPicture(W_Picture);
  picture_layout->addWidget(picture_);
  layout->addWidget(W_Picture);

  auto *legend = new QHBoxLayout;
  // One swatch and name per state from value 0 through conflict; Set_Lang names legend_names_ by
  // the same index, so the colours and names stay paired.
  for (int i = 0; i <= static_cast<int>(ByteState::conflict); ++i) {
    auto *swatch = new QLabel(W_Picture);
    swatch->setFixedSize(14, 14);
    swatch->setStyleSheet(QString("background: %1; border: 1px solid #808080;")
                              .arg(byte_state_colour(static_cast<ByteState>(i))));
    auto *name = new QLabel(W_Picture);
    name->setObjectName(QString("L_Legend_%1").arg(i));
    legend->addWidget(swatch);
    legend->addWidget(name);
    legend->addSpacing(12);
    legend_names_.push_back(name);
  }
  legend->addStretch();
  picture_layout->addLayout(legend);

  // The rows of the byte last pointed at. Many rows on one byte scroll here
  // rather than stretch the window, and the list stays when the pointer
  // leaves the picture, so it can be scrolled.
  L_Hover = new QLabel(this);
  L_Hover->setObjectName("L_Hover");
  L_Hover->setWordWrap(true);
  L_Hover->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  L_Hover->setTextFormat(Qt::PlainText);
  L_Hover->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto *hover_area = new QScrollArea(this);
  hover_area->setObjectName("SB_Hover");
  hover_area->setWidget(L_Hover);
  hover_area->setWidgetResizable(true);
  hover_area->setFrameShape(QFrame::NoFrame);
  // Four lines of text plus a little room; a longer list scrolls inside SB_Hover.
  hover_area->setFixedHeight(4 * L_Hover->fontMetrics().lineSpacing() + 4);
  layout->addWidget(hover_area);

  L_Findings = make_label(this, "L_Findings", 0, 0, true);
  layout->addWidget(L_Findings);
  LB_Findings = new QListWidget(this);
  LB_Findings->setObjectName("LB_Findings");
  LB_Findings->setMinimumHeight(110);
  LB_Findings->setUniformItemSizes(true);
  layout->addWidget(LB_Findings, 1);
  L_Summary = new QLabel(this);
  L_Summary->setObjectName("L_Summary");
  layout->addWidget(L_Summary);

  auto *buttons = new QHBoxLayout;
  Btn_Save_Picture = make_layout_button(this, "Btn_Save_Picture");
  Btn_Close = make_layout_button(this, "Btn_Close");
  buttons->addWidget(Btn_Save_Picture);
  buttons->addStretch();
  buttons->addWidget(Btn_Close);
  layout->addLayout(buttons);

  connect(picture_, &DataMapPicture::hovered, this, [this](int byte) {
    // Off the cells only the tooltip is cleared; L_Hover keeps the last byte's list.
    if (byte < 0) {
      picture_->setToolTip(QString());
      return;
    }
    // The first line of hover_text is the heading and each further line a row, so with
    // Tooltip_Lines at 12 a byte touched by up to 11 rows still gets a tooltip, and one touched by
    // 12 or more is read only in L_Hover.
    const QString text = hover_text(byte);
    L_Hover->setText(text);
    // A short list also follows the pointer; a long one is read below.
    picture_->setToolTip(text.count('\n') < Tooltip_Lines ? text : QString());
  });
  connect(picture_, &DataMapPicture::double_clicked, this, &TFDataMap::open_byte);
  // Selecting a finding frames its bytes in the picture.
  connect(LB_Findings, &QListWidget::currentRowChanged, this, [this] { finding_selected(); });
  connect(LB_Findings, &QListWidget::itemDoubleClicked, this, [this] {
    const int i = LB_Findings->currentRow();
    // The finding's first row is opened, and refresh then reads the documents again since the
    // editor may have changed them; with Open_Row unset nothing happens.
    if (i >= 0 && Open_Row) {
      Open_Row(map_.findings[static_cast<std::size_t>(i)].rows.front());
      refresh();
    }
  });
  connect(Btn_Save_Picture, &QPushButton::clicked, this, &TFDataMap::Btn_Save_PictureClick);
  connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);

  // The default chooser offers the rows in a menu at the pointer, each action carrying its row's
  // index; closing the menu without a choice gives nullopt.
  Choose_Row = [this](const std::vector<MapRow> &rows) -> std::optional<MapRow> {
    QMenu menu(this);
    menu.addSection(qtext(ws_.Text_Table, text_open_which));
    for (std::size_t i = 0; i < rows.size(); ++i)
      menu.addAction(QString::fromStdString(row_name(rows[i], ws_.Text_Table)))
          ->setData(static_cast<int>(i));
    QAction *chosen = menu.exec(QCursor::pos());
    if (!chosen)
      return std::nullopt;
    return rows[static_cast<std::size_t>(chosen->data().toInt())];
  };
  Set_Lang();
}

void TFDataMap::Set_Lang() {
  const TextTable &t = ws_.Text_Table;
  setWindowTitle(qtext(t, text_title));
  for (std::size_t i = 0; i < legend_names_.size(); ++i)
    legend_names_[i]->setText(
        QString::fromStdString(byte_state_name(static_cast<ByteState>(i), t)));
  set_label_text(L_Findings, qtext(t, text_findings));
  Btn_Save_Picture->setText(qtext(t, text_save_picture));
  Btn_Close->setText(qtext(t, text_close));
  picture_->setStatusTip(qtext(t, text_hover_hint));
  // While the window is hidden, or nothing was hovered, L_Hover shows the hint; an open window
  // keeps the byte list it shows.
  if (L_Hover->text().isEmpty() || !isVisible())
    L_Hover->setText(qtext(t, text_hover_hint));
  // The findings' texts are composed in the table's language.
  if (isVisible())
    refresh();
}

bool TFDataMap::FormShow() {
  // A table of a thousand rows on one Position gives half a million pairs
  // written twice: a second or two, shown by the wait cursor.
  const WaitCursor busy;
  // Reads the documents in ws_.Project_Dir, as saved; unsaved edits in other windows are not seen.
  DataMapOutcome m = read_data_map(ws_.Project_Dir, ws_.Text_Table);
  if (!m.ok) {
    messages_.error(m.error);
    return false;
  }
  map_ = std::move(m.map);
  L_Hover->setText(qtext(ws_.Text_Table, text_hover_hint));
  show_map();
  // Selecting the first finding fires currentRowChanged, which frames its bytes; show_map has just
  // cleared the highlight.
  if (LB_Findings->count() > 0)
    LB_Findings->setCurrentRow(0);
  return true;
}

int TFDataMap::exec() {
  // An unreadable map has already been reported by FormShow, and the dialog is never shown.
  if (!FormShow())
    return QDialog::Rejected;
  return QDialog::exec();
}

void TFDataMap::refresh() {
  // The selected finding is remembered by its message rather than its index, because the list can
  // change order or length after the documents change.
  const int selected = LB_Findings->currentRow();
  const std::string message =
      selected >= 0 ? map_.findings[static_cast<std::size_t>(selected)].message : std::string();
  const WaitCursor busy;
  DataMapOutcome m = read_data_map(ws_.Project_Dir, ws_.Text_Table);
  if (!m.ok) {
    // The documents changed under the window into something unreadable:
    // say so and show an empty map rather than a stale one.
    messages_.error(m.error);
    map_ = DataMap{};
  } else {
    map_ = std::move(m.map);
  }
  show_map();
  // Each finding with the remembered message is selected in turn, so the last match wins; with no
  // match nothing is selected and no bytes are framed.
  for (std::size_t i = 0; i < map_.findings.size(); ++i)
    if (map_.findings[i].message == message)
      LB_Findings->setCurrentRow(static_cast<int>(i));
}

void TFDataMap::show_map() {
  const TextTable &t = ws_.Text_Table;
  picture_->set_states(byte_states(map_));
  picture_->set_highlight(std::nullopt);
  {
    // Signals are held while the list is rebuilt so finding_selected does not run on a half-filled
    // list.
    const QSignalBlocker block(LB_Findings);
    LB_Findings->clear();
    for (const MapFinding &f : map_.findings) {
      auto *item = new QListWidgetItem(QString::fromStdString(f.message), LB_Findings);
      // Every kind of finding but written_not_read is shown in dark red.
      if (f.kind != FindingKind::written_not_read)
        item->setForeground(QColor(0xa0, 0x20, 0x20));
    }
  }
  const ByteCounts c = byte_counts(map_);
  QString summary = QString::fromStdString(
      fill_text(t[text_summary], {std::to_string(c.written), std::to_string(c.read),
                                  std::to_string(c.free), std::to_string(Data_Array_Size)}));
  // With no findings the no-findings text goes before the counts, two spaces apart.
  if (map_.findings.empty())
    summary = qtext(t, text_no_findings) + "  " + summary;
  L_Summary->setText(summary);
}

void TFDataMap::finding_selected() {
  const int i = LB_Findings->currentRow();
  // Also catches a row beyond map_.findings, so the list and the map can differ for a moment
  // without an out-of-range read.
  if (i < 0 || static_cast<std::size_t>(i) >= map_.findings.size()) {
    picture_->set_highlight(std::nullopt);
    return;
  }
  const MapFinding &f = map_.findings[static_cast<std::size_t>(i)];
  picture_->set_highlight(std::make_pair(f.first, f.last));
}

std::vector<MapRow> TFDataMap::rows_at(int byte) const {
  std::vector<MapRow> rows;
  // Writers first, then readers, each in the map's order; a row with several ranges on the byte is
  // listed once for each.
  for (const auto *list : {&map_.writers, &map_.readers})
    for (const MapRange &r : *list)
      if (touches(r, byte))
        rows.push_back(r.row);
  return rows;
}

QString TFDataMap::hover_text(int byte) const {
  const TextTable &t = ws_.Text_Table;
  if (byte < 0)
    return qtext(t, text_hover_hint);
  // Byte 200 read by one row gives two lines, the heading and one reads line; a byte no range
  // touches gives the heading and the untouched text.
  QStringList lines;
  lines << QString::fromStdString(fill_text(t[text_byte], {std::to_string(byte)}));
  for (const auto *list : {&map_.writers, &map_.readers})
    for (const MapRange &r : *list)
      if (touches(r, byte))
        lines << QString::fromStdString(
            fill_text(t[list == &map_.writers ? text_writes : text_reads],
                      {row_name(r.row, t), byte_span(r.first, r.last)}));
  if (lines.size() == 1)
    lines << qtext(t, text_untouched);
  return lines.join('\n');
}

void TFDataMap::open_byte(int byte) {
  const std::vector<MapRow> rows = rows_at(byte);
  if (rows.empty() || !Open_Row)
    return;
  // One row opens directly; several ask Choose_Row, and a cancelled choice opens nothing.
  std::optional<MapRow> row = rows.size() == 1 ? rows.front() : Choose_Row(rows);
  if (!row)
    return;
  Open_Row(*row);
  refresh();
}

void TFDataMap::Btn_Save_PictureClick() {
  const TextTable &t = ws_.Text_Table;
  std::optional<std::filesystem::path> file = messages_.ask_save_file(
      {t[text_save_picture], ws_.Project_Dir / "data-map.png", t[text_png] + ";;" + t[text_svg]});
  if (!file || file->empty())
    return;
  // A name without an extension is saved as a PNG picture.
  if (!file->has_extension())
    *file += ".png";
  // The path goes through UTF-8 both ways so names outside the local code page survive.
  save_picture(QString::fromStdString(utf8_from_path(*file)));
}

bool TFDataMap::save_picture(const QString &path) {
  std::string bytes;
  // The test ignores case, so "Map.SVG" is written as SVG too.
  if (path.endsWith(".svg", Qt::CaseInsensitive)) {
    bytes = data_map_svg(map_, ws_.Text_Table);
  } else {
    // The picture with its legend, as the window shows it.
    QImage image(W_Picture->size() * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    // Filled first so any part the widgets leave unpainted takes the window's colour.
    image.fill(palette().window().color());
    W_Picture->render(&image);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    bytes = buffer.data().toStdString();
  }
  // Written through write_file_atomic; on failure the not-saved text comes first, followed by the
  // composed error.
  if (auto error = write_file_atomic(path_from_utf8(path.toStdString()), bytes)) {
    messages_.error(ws_.Text_Table[text_picture_not_saved] + compose(*error, ws_.Text_Table));
    return false;
  }
  return true;
}

} // namespace tessitor
