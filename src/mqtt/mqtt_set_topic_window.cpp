#include "mqtt/mqtt_set_topic_window.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include "common/paths.h"
#include "grid/grid_ops.h"
#include "grid/grid_table_widget.h"
#include "mqtt/topic_csv.h"
#include "mqtt/topic_template_dialog.h"
#include "mqtt/topic_validation.h"
#include "widgets/window_header_widget.h"

namespace tessitor {

namespace {

constexpr int text_delete_row_question = 723;
constexpr int search_width = 240;

QWidget *grid_page(QTabWidget *pages, const char *name, GridTableView *grid) {
  auto *page = new QWidget;
  page->setObjectName(name);
  auto *layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(grid);
  pages->addTab(page, QString());
  return page;
}

} // namespace

TFMQTT_Set_Topic::TFMQTT_Set_Topic(Workspace &ws, Messages &messages, QWidget *parent)
    : EditorDialog(ws.Text_Table, messages, parent), ws_(ws), messages_(messages) {
  FormCreate();
  Set_Lang();
}

void TFMQTT_Set_Topic::FormCreate() {
  setObjectName("TFMQTT_Set_Topic");
  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(11);
  setFont(f);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  auto *header = new QWidget(this);
  header->setObjectName("P_Header");
  header->setFixedHeight(62);
  L_SW_Code = make_code_label(header);
  L_SW_Desc = make_label(header, "L_SW_Desc", 16, 42, true);
  L_SW_Desc->setStyleSheet("color: #808080;");

  const GridOptions options{ws_.Jump_Field_Tables, ws_.Auto_Size_Columns};
  ACG_Pub = new GridTableView(make_publish_grid(), ws_.Text_Table, options);
  ACG_Pub->setObjectName("ACG_Pub");
  ACG_Pub->set_corner_title(714);
  ACG_Sub = new GridTableView(make_subscribe_grid(), ws_.Text_Table, options);
  ACG_Sub->setObjectName("ACG_Sub");
  ACG_Sub->set_corner_title(724);
  set_widths();
  for (GridTableView *grid : {ACG_Pub, ACG_Sub}) {
    grid->set_messages(messages_);
    grid->grid_model()->set_undo_stack(undo_stack());
    grid->on_cell_double_click = [this, grid](int row, int column) {
      if (grid->grid_model()->grid().column(column).name != "Template")
        return false;
      Show_Form_Topic(grid, row, column);
      return true;
    };
  }

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  TS_MQTT_Publish = grid_page(PageControl1, "TS_MQTT_Publish", ACG_Pub);
  TS_MQTT_Subscribe = grid_page(PageControl1, "TS_MQTT_Subscribe", ACG_Sub);
  // Each grid's search field, beside the tabs (where nothing else is), shown
  // with its page.
  auto *searches = new QStackedWidget;
  searches->setFixedWidth(search_width);
  for (GridTableView *grid : {ACG_Pub, ACG_Sub}) {
    QLineEdit *search = grid->make_search_field(searches);
    search->setObjectName(grid == ACG_Pub ? "E_Search_Pub" : "E_Search_Sub");
    searches->addWidget(search);
    // An undo or redo shows the page it changed.
    connect(grid->grid_model(), &GridTableModel::step_applied, this,
            [this, grid] { PageControl1->setCurrentIndex(grid == ACG_Sub ? 1 : 0); });
  }
  auto *corner = new QWidget;
  auto *corner_layout = new QHBoxLayout(corner);
  corner_layout->setContentsMargins(0, 0, 4, 2);
  corner_layout->addWidget(searches);
  PageControl1->setCornerWidget(corner, Qt::TopRightCorner);
  connect(PageControl1, &QTabWidget::currentChanged, searches, &QStackedWidget::setCurrentIndex);

  CB_Allow_CR_LF = new QCheckBox(this);
  CB_Allow_CR_LF->setObjectName("CB_Allow_CR_LF");
  auto button = [&](const char *name) { return make_layout_button(this, name); };
  Btn_DelRow = button("Btn_DelRow");
  Btn_InsRow = button("Btn_InsRow");
  Btn_CopyRow = button("Btn_CopyRow");
  Btn_PasteRow = button("Btn_PasteRow");
  Btn_ExportCSV = button("Btn_ExportCSV");
  Btn_ImportCSV = button("Btn_ImportCSV");
  Btn_OK = button("Btn_OK");
  Btn_Cancel = button("Btn_Cancel");
  connect(Btn_DelRow, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_DelRowClick);
  connect(Btn_InsRow, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_InsRowClick);
  connect(Btn_CopyRow, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_CopyRowClick);
  connect(Btn_PasteRow, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_PasteRowClick);
  connect(Btn_ExportCSV, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_ExportCSVClick);
  connect(Btn_ImportCSV, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_ImportCSVClick);
  connect(Btn_OK, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_OKClick);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  set_ok_button(Btn_OK);

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(Btn_DelRow);
  buttons->addWidget(Btn_InsRow);
  buttons->addWidget(Btn_CopyRow);
  buttons->addWidget(Btn_PasteRow);
  buttons->addSpacing(16);
  buttons->addWidget(CB_Allow_CR_LF);
  buttons->addSpacing(16);
  buttons->addWidget(Btn_ExportCSV);
  buttons->addWidget(Btn_ImportCSV);
  buttons->addStretch();
  buttons->addWidget(Btn_OK);
  buttons->addWidget(Btn_Cancel);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 0, 6, 6);
  layout->setSpacing(4);
  layout->addWidget(header);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(buttons);
  resize(1100, 337);
  // Tab goes along the buttons as they stand, the check box between them.
  QWidget *order[] = {Btn_DelRow,    Btn_InsRow,    Btn_CopyRow, Btn_PasteRow, CB_Allow_CR_LF,
                      Btn_ExportCSV, Btn_ImportCSV, Btn_OK,      Btn_Cancel};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i)
    setTabOrder(order[i], order[i + 1]);

  FTopicTemplate = new TFTopicTemplate(ws_, messages_, this);
}

void TFMQTT_Set_Topic::set_widths() {
  // Publish: Topic, Retained, QoS, Data Type, Dimension, Position, Template,
  // OnChange, OnCMD, OnTimer, Time(ms); Mnemonic takes the rest.
  // Subscribe: Topic, QoS, Data Type, Dimension, Position, Template, Mnemonic.
  const std::pair<GridTableView *, std::vector<int>> grids[] = {
      {ACG_Pub, {190, 60, 40, 70, 70, 60, 150, 70, 60, 60, 70}},
      {ACG_Sub, {280, 40, 70, 70, 60, 280}}};
  for (const auto &[grid, widths] : grids)
    for (std::size_t i = 0; i < widths.size(); ++i)
      grid->setColumnWidth(static_cast<int>(i), widths[i]);
}

void TFMQTT_Set_Topic::Set_Lang() {
  const TextTable &t = ws_.Text_Table;
  setWindowTitle(qtext(t, 700));
  set_label_text(L_SW_Desc, qtext(t, 701));
  PageControl1->setTabText(0, qtext(t, 733));
  PageControl1->setTabText(1, qtext(t, 734));
  CB_Allow_CR_LF->setText(qtext(t, 799));
  const std::pair<QPushButton *, int> buttons[] = {{Btn_OK, 702},      {Btn_Cancel, 703},
                                                   {Btn_DelRow, 704},  {Btn_InsRow, 705},
                                                   {Btn_CopyRow, 706}, {Btn_PasteRow, 707}};
  for (const auto &[b, n] : buttons) {
    b->setText(qtext(t, n));
    b->setToolTip(qtext(t, n + 6));
  }
  // Caption and hint of the CSV buttons follow each other.
  for (const auto &[b, n] : {std::pair{Btn_ExportCSV, 1153}, std::pair{Btn_ImportCSV, 1155}}) {
    b->setText(qtext(t, n));
    b->setToolTip(qtext(t, n + 1));
  }
  ACG_Pub->retranslate();
  ACG_Sub->retranslate();
  FTopicTemplate->Set_Lang();
}

bool TFMQTT_Set_Topic::FormShow() {
  Working_Mode = 1;
  Byte_IN = topic_position_bound;
  Byte_OUT = topic_position_bound;
  PageControl1->setCurrentIndex(0);
  ACG_Pub->clear_filter();
  ACG_Sub->clear_filter();
  TopicDocument loaded;
  TopicLoad load = load_topic_document(ws_.MQTT_Set_Topic_File, loaded);
  ACG_Pub->grid_model()->set_grid(std::move(loaded.publish));
  ACG_Sub->grid_model()->set_grid(std::move(loaded.subscribe));
  undo_stack()->clear();
  // Widths set by a double click on a title last for one showing.
  set_widths();
  Do_Copy_Pub = false;
  Do_Copy_Sub = false;
  CB_Allow_CR_LF->setChecked(loaded.allow_cr_lf);
  if (load.status == LoadStatus::malformed &&
      !open_broken_document(ws_.MQTT_Set_Topic_File, load.error))
    return false;
  for (const auto &m : load.missing_elements)
    messages_.error(utf8_from_path(ws_.MQTT_Set_Topic_File) + ": " + m);
  for (const auto &w : load.warnings)
    messages_.warning(utf8_from_path(ws_.MQTT_Set_Topic_File) + ": " + w);
  for (GridTableView *grid : {ACG_Pub, ACG_Sub}) {
    grid->set_current_cell(1, 1);
    grid->scrollToTop();
  }
  return true;
}

TopicDocument TFMQTT_Set_Topic::document() const {
  TopicDocument document;
  document.publish = ACG_Pub->grid_model()->grid();
  document.subscribe = ACG_Sub->grid_model()->grid();
  document.allow_cr_lf = CB_Allow_CR_LF->isChecked();
  return document;
}

std::string TFMQTT_Set_Topic::snapshot() const {
  return ACG_Pub->grid_model()->grid().snapshot() + ACG_Sub->grid_model()->grid().snapshot() +
         (CB_Allow_CR_LF->isChecked() ? "Y" : "N");
}

void TFMQTT_Set_Topic::Btn_OKClick() {
  ACG_Pub->commit_open_editor();
  ACG_Sub->commit_open_editor();
  const TopicDocument doc = document();
  if (auto fault = Controllo_dati(doc, ws_.Text_Table, Byte_IN, Byte_OUT)) {
    messages_.error(fault->message);
    // Show the cell at fault, even where the search hides it.
    bool subscribe = fault->table == topic_subscribe_table;
    GridTableView *grid = subscribe ? ACG_Sub : ACG_Pub;
    PageControl1->setCurrentIndex(subscribe ? 1 : 0);
    grid->reveal_cell(fault->row.value_or(1), fault->column.value_or(1));
    back_to_grid(grid, fault->row.value_or(1), fault->column.value_or(1));
    return;
  }
  if (auto error = save_topic_document(doc, ws_.MQTT_Set_Topic_File)) {
    messages_.error(*error);
    return;
  }
  accept();
}

GridTableView *TFMQTT_Set_Topic::active_grid() const {
  return PageControl1->currentIndex() == 1 ? ACG_Sub : ACG_Pub;
}

bool &TFMQTT_Set_Topic::copy_flag(GridTableView *grid) {
  return grid == ACG_Sub ? Do_Copy_Sub : Do_Copy_Pub;
}

void TFMQTT_Set_Topic::Btn_DelRowClick() {
  GridTableView *grid = active_grid();
  grid->commit_open_editor();
  int row = grid->current_row(), column = grid->current_grid_column();
  if (messages_.ask_yes_no(ws_.Text_Table[text_delete_row_question] + std::to_string(row))) {
    grid->grid_model()->change([row](Grid &g) { Delete_Grid_Row(row, g); });
  }
  back_to_grid(grid, row, column);
}

void TFMQTT_Set_Topic::Btn_InsRowClick() {
  GridTableView *grid = active_grid();
  grid->commit_open_editor();
  int row = grid->current_row(), column = grid->current_grid_column();
  grid->grid_model()->change([row](Grid &g) { Insert_Grid_Row(row, g, false); });
  back_to_grid(grid, row, column);
}

void TFMQTT_Set_Topic::Btn_CopyRowClick() {
  GridTableView *grid = active_grid();
  grid->commit_open_editor();
  int row = grid->current_row(), column = grid->current_grid_column();
  Copy_Grid_Row(grid->grid_model()->grid(), row, ws_.Row_Clipboard);
  Do_Copy_Pub = grid == ACG_Pub;
  Do_Copy_Sub = grid == ACG_Sub;
  back_to_grid(grid, row, column);
}

void TFMQTT_Set_Topic::Btn_PasteRowClick() {
  GridTableView *grid = active_grid();
  grid->commit_open_editor();
  int row = grid->current_row(), column = grid->current_grid_column();
  const bool copied = copy_flag(grid);
  grid->grid_model()->change([&](Grid &g) {
    Paste_Grid_Row(g, row, copied, ws_.Row_Clipboard, messages_, ws_.Text_Table);
  });
  back_to_grid(grid, row, column);
}

void TFMQTT_Set_Topic::Btn_ExportCSVClick() {
  GridTableView *grid = active_grid();
  grid->commit_open_editor();
  const bool sub = grid == ACG_Sub;
  export_csv(export_topic_csv(document(), sub ? TopicTable::subscribe : TopicTable::publish),
             csv_file_suggestion(ws_.Project_Dir, sub ? "subscribe" : "publish"));
}

// The file's rows go into the grid as one undoable step, checked with the
// other table as OK checks them; the document is written on OK, as always.
void TFMQTT_Set_Topic::Btn_ImportCSVClick() {
  GridTableView *grid = active_grid();
  ACG_Pub->commit_open_editor();
  ACG_Sub->commit_open_editor();
  const TopicTable table = grid == ACG_Sub ? TopicTable::subscribe : TopicTable::publish;
  import_csv([&](std::string_view csv, bool append) {
    TopicDocument work = document();
    TableImport result = import_topic_csv(csv, append, work, table, ws_.Text_Table);
    if (result.faults.empty())
      grid->grid_model()->change([&](Grid &g) {
        g = std::move(table == TopicTable::subscribe ? work.subscribe : work.publish);
      });
    return result;
  });
  grid->setFocus();
}

bool TFMQTT_Set_Topic::Show_Form_Topic(GridTableView *grid, int row, int column) {
  Grid &g = grid->grid_model()->grid();
  FTopicTemplate->TopicTemplate = g.column(column).name == "Template";
  FTopicTemplate->set_text(g.cell(row, column));
  if (FTopicTemplate->exec() != QDialog::Accepted)
    return false;
  const std::string text = FTopicTemplate->text();
  grid->grid_model()->change([&](Grid &cells) { cells.cell(row, column) = text; });
  return true;
}

} // namespace tessitor
