// The data map window: the 1440 bytes of the converter's data array as a grid
// of cells coloured by who writes and reads them, a legend, the findings
// below. It reads the saved documents and changes nothing; a double-click
// opens the topic or request window on the row (through Open_Row) and then
// draws the map again.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QDialog>
#include <QWidget>

#include "map/data_map.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace tessitor {

struct Workspace;
class Messages;

// The grid of cells with the byte numbers on its edges.
class DataMapPicture : public QWidget {
  Q_OBJECT
public:
  static constexpr int Cell = 14, Left = 40, Top = 18;

  explicit DataMapPicture(QWidget *parent = nullptr);
  void set_states(const std::array<ByteState, Data_Array_Size> &states);
  // Bytes drawn with a frame (a selected finding); nothing when empty.
  void set_highlight(std::optional<std::pair<std::int64_t, std::int64_t>> bytes);
  ByteState state(int byte) const { return states_[static_cast<std::size_t>(byte)]; }
  // The byte under a point of the widget, or -1.
  int byte_at(QPoint point) const;
  QRect cell_rect(int byte) const;
  QSize sizeHint() const override;

signals:
  void hovered(int byte); // -1 when the pointer leaves the cells
  void double_clicked(int byte);

protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
  std::array<ByteState, Data_Array_Size> states_{};
  std::optional<std::pair<std::int64_t, std::int64_t>> highlight_;
  int hovered_ = -1;
};

class TFDataMap : public QDialog {
  Q_OBJECT
public:
  TFDataMap(Workspace &ws, Messages &messages, QWidget *parent = nullptr);
  void Set_Lang();
  // Reads the map of the open configuration; false (reported) when it
  // cannot be read, and the window does not open.
  bool FormShow();
  int exec() override;
  // Reads the documents again and redraws, keeping the selected finding
  // when it is still there.
  void refresh();

  // The rows that touch a byte, one line each ("publish row 3 reads bytes
  // 200-203"), under a heading with the byte's number.
  QString hover_text(int byte) const;
  // The rows that touch a byte, writers first.
  std::vector<MapRow> rows_at(int byte) const;
  // Opens the row's editor on that row (the main window sets it).
  std::function<void(const MapRow &row)> Open_Row;
  // Which of several rows on a double-clicked byte to open; nothing when the
  // engineer chooses none. Tests answer it without a menu.
  std::function<std::optional<MapRow>(const std::vector<MapRow> &rows)> Choose_Row;

  void open_byte(int byte);
  void Btn_Save_PictureClick();
  // Writes the picture as SVG when the name ends in ".svg", else as PNG;
  // false (reported) when it cannot be written.
  bool save_picture(const QString &path);

  const DataMap &map() const { return map_; }
  DataMapPicture *picture() const { return picture_; }
  QListWidget *findings_list() const { return LB_Findings; }
  QLabel *hover_label() const { return L_Hover; }

private:
  void show_map();
  void finding_selected();

  Workspace &ws_;
  Messages &messages_;
  DataMap map_;
  QWidget *W_Picture = nullptr;
  DataMapPicture *picture_ = nullptr;
  std::vector<QLabel *> legend_names_;
  QLabel *L_Hover = nullptr;
  QLabel *L_Findings = nullptr;
  QLabel *L_Summary = nullptr;
  QListWidget *LB_Findings = nullptr;
  QPushButton *Btn_Save_Picture = nullptr;
  QPushButton *Btn_Close = nullptr;
};

} // namespace tessitor
