/*
 * Edits the MQTT topic document as two grids, publish and subscribe, on tabs, with a check box for
 * allow_cr_lf, and saves it only after Controllo_dati accepts it. The constructor builds the
 * widgets in FormCreate and names them in Set_Lang; FormShow loads the file into the grids through
 * GridEditorPanel, which also runs the row, search and CSV actions on whichever grid active_grid
 * returns. document() builds a fresh TopicDocument from the panel's grids and the check box on
 * each call, and both CSV import and Btn_OKClick work on that copy. Double-clicking a Template
 * cell opens TFTopicTemplate and writes its text back through the grid model.
 */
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
#include "grid/grid_table_widget.h"
#include "mqtt/topic_csv.h"
#include "mqtt/topic_template_dialog.h"
#include "mqtt/topic_validation.h"
#include "widgets/grid_editor_panel_widget.h"
#include "widgets/window_header_widget.h"

namespace tessitor {

namespace {

// The question GridEditorPanel asks before deleting a row.
constexpr int text_delete_row_question = 723;

// The tab text is left empty for Set_Lang; tab order matters, since active_grid, show_row and the
// undo handler take index 0 as publish and 1 as subscribe.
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
  // FormCreate must come first: Set_Lang writes into widgets it creates.
  FormCreate();
  Set_Lang();
}

void TFMQTT_Set_Topic::FormCreate() {
  setObjectName("TFMQTT_Set_Topic");
  // Set on the dialog, so every child widget inherits Verdana at 11 pixels.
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
  // Needs both grids to exist, and runs again on each FormShow.
  set_widths();
  // The row, search and CSV controls act on the grid of the page shown.
  panel_ = new GridEditorPanel(
      *this, ws_, messages_,
      {text_delete_row_question, {{{704, 710}, {705, 711}, {706, 712}, {707, 713}}}}, false, this);
  // The panel asks on every action, so buttons and CSV work on the page shown at that moment.
  panel_->active_grid = [this] { return active_grid(); };
  for (GridTableView *grid : {ACG_Pub, ACG_Sub}) {
    const TopicTable table = grid == ACG_Sub ? TopicTable::subscribe : TopicTable::publish;
    // The file's rows are checked with the other table, as OK checks them.
    panel_->add_table(
        {grid, [this, table] { return export_topic_csv(document(), table); },
         [this, table](std::string_view csv, bool append, Grid &cells) {
           // The import fills a copy of the whole document so import_topic_csv can check new rows
           // against the other table; only the target table comes back through cells, and the copy
           // is then dropped.
           TopicDocument work = document();
           TableImport result = import_topic_csv(csv, append, work, table, ws_.Text_Table);
           cells = std::move(table == TopicTable::subscribe ? work.subscribe : work.publish);
           return result;
         },
         table == TopicTable::subscribe ? "subscribe" : "publish"});
    grid->set_messages(messages_);
    // Both grids record on the dialog's one undo stack, so an undo can land on the hidden page;
    // step_applied below brings that page forward.
    grid->grid_model()->set_undo_stack(undo_stack());
    grid->on_cell_double_click = [this, grid](int row, int column) {
      // Only a column named "Template" opens the dialog and returns true; any other column returns
      // false.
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
  // Search fields are added in the same order as the tabs, so the stacked index follows the tab
  // index through the currentChanged connection.
  searches->setFixedWidth(GridEditorPanel::search_width);
  for (GridTableView *grid : {ACG_Pub, ACG_Sub}) {
    searches->addWidget(panel_->make_search_field(
        grid, searches, grid == ACG_Pub ? "E_Search_Pub" : "E_Search_Sub"));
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
  // Creates the panel's row and CSV buttons, which the button row below places.
  panel_->make_buttons(this);
  Btn_OK = make_layout_button(this, "Btn_OK");
  Btn_Cancel = make_layout_button(this, "Btn_Cancel");
  connect(Btn_OK, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_OKClick);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  set_ok_button(Btn_OK);

  GridEditorPanel &p = *panel_;
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(p.Btn_DelRow);
  buttons->addWidget(p.Btn_InsRow);
  buttons->addWidget(p.Btn_CopyRow);
  buttons->addWidget(p.Btn_PasteRow);
  buttons->addSpacing(16);
  buttons->addWidget(CB_Allow_CR_LF);
  buttons->addSpacing(16);
  buttons->addWidget(p.Btn_ExportCSV);
  buttons->addWidget(p.Btn_ImportCSV);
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
  QWidget *order[] = {p.Btn_DelRow,    p.Btn_InsRow,   p.Btn_CopyRow,
                      p.Btn_PasteRow,  CB_Allow_CR_LF, p.Btn_ExportCSV,
                      p.Btn_ImportCSV, Btn_OK,         Btn_Cancel};
  // Nine widgets give eight setTabOrder calls, each linking a widget to the next.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i)
    setTabOrder(order[i], order[i + 1]);

  // Created once and reused by each template edit.
  FTopicTemplate = new TFTopicTemplate(ws_, messages_, this);
}

void TFMQTT_Set_Topic::set_widths() {
  // Publish: Topic, Retained, QoS, Data Type, Dimension, Position, Template,
  // OnChange, OnCMD, OnTimer, Time(ms); Mnemonic takes the rest.
  // Subscribe: Topic, QoS, Data Type, Dimension, Position, Template, Mnemonic.
  const std::pair<GridTableView *, std::vector<int>> grids[] = {
      {ACG_Pub, {190, 60, 40, 70, 70, 60, 150, 70, 60, 60, 70}},
      {ACG_Sub, {280, 40, 70, 70, 60, 280}}};
  // Widths go to columns counted from 0, one per listed value; later columns keep their width.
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
  for (const auto &[b, n] : {std::pair{Btn_OK, 702}, std::pair{Btn_Cancel, 703}}) {
    b->setText(qtext(t, n));
    // Each tooltip sits six texts after its caption: 702 gives 708, 703 gives 709.
    b->setToolTip(qtext(t, n + 6));
  }
  // Panel, grids and template dialog each rename their own widgets.
  panel_->retranslate();
  ACG_Pub->retranslate();
  ACG_Sub->retranslate();
  FTopicTemplate->Set_Lang();
}

bool TFMQTT_Set_Topic::FormShow() {
  Working_Mode = 1;
  // Both bounds go to Controllo_dati on OK.
  Byte_IN = topic_position_bound;
  Byte_OUT = topic_position_bound;
  PageControl1->setCurrentIndex(0);
  DocumentLoad<TopicDocument> load = load_topic_document(ws_.MQTT_Set_Topic_File);
  CB_Allow_CR_LF->setChecked(load.document.allow_cr_lf);
  // The grids are filled before the malformed check, so the window shows whatever rows the loader
  // produced.
  panel_->set_grids(to_grids(std::move(load.document)));
  // Widths set by a double click on a title last for one showing.
  set_widths();
  // When open_broken_document returns false, the window does not open.
  if (load.status == LoadStatus::malformed &&
      !open_broken_document(ws_.MQTT_Set_Topic_File, load.error))
    return false;
  // Errors, then warnings, each prefixed with the file's path.
  for (const auto &m : load.errors)
    messages_.error(utf8_from_path(ws_.MQTT_Set_Topic_File) + ": " + compose(m, ws_.Text_Table));
  for (const auto &w : load.warnings)
    messages_.warning(utf8_from_path(ws_.MQTT_Set_Topic_File) + ": " + compose(w, ws_.Text_Table));
  for (GridTableView *grid : {ACG_Pub, ACG_Sub}) {
    // Each grid starts at cell (1, 1), scrolled to its top.
    grid->set_current_cell(1, 1);
    grid->scrollToTop();
  }
  return true;
}

TopicDocument TFMQTT_Set_Topic::document() const {
  TopicDocument document;
  from_grids(panel_->grids(), document);
  // Read at call time, so CSV export and import see the box as it stands.
  document.allow_cr_lf = CB_Allow_CR_LF->isChecked();
  return document;
}

std::string TFMQTT_Set_Topic::snapshot() const {
  // The check box adds a final "Y" or "N", so ticking it alone changes the snapshot.
  return ACG_Pub->grid_model()->grid().snapshot() + ACG_Sub->grid_model()->grid().snapshot() +
         (CB_Allow_CR_LF->isChecked() ? "Y" : "N");
}

void TFMQTT_Set_Topic::show_row(bool subscribe, int row) {
  GridTableView *grid = subscribe ? ACG_Sub : ACG_Pub;
  PageControl1->setCurrentIndex(subscribe ? 1 : 0);
  // The row is revealed at its Position column, whose index differs between the two tables.
  grid->reveal_cell(row, subscribe ? int{sub_position} : int{pub_position});
  grid->setFocus();
}

void TFMQTT_Set_Topic::Btn_OKClick() {
  // An editor still open holds text the grid does not have yet; committing it first puts that text
  // into document().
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
  // A failed save is reported and the dialog stays open with the edits.
  if (auto error = save_topic_document(doc, ws_.MQTT_Set_Topic_File)) {
    messages_.error(compose(*error, ws_.Text_Table));
    return;
  }
  accept();
}

GridTableView *TFMQTT_Set_Topic::active_grid() const {
  return PageControl1->currentIndex() == 1 ? ACG_Sub : ACG_Pub;
}

bool TFMQTT_Set_Topic::Do_Copy_Pub() const {
  return panel_->copied(ACG_Pub);
}

bool TFMQTT_Set_Topic::Do_Copy_Sub() const {
  return panel_->copied(ACG_Sub);
}

bool TFMQTT_Set_Topic::Show_Form_Topic(GridTableView *grid, int row, int column) {
  const Grid &g = grid->grid_model()->grid();
  FTopicTemplate->TopicTemplate = g.column(column).name == "Template";
  FTopicTemplate->set_text(g.cell(row, column));
  // A cancelled template leaves the cell unchanged and returns false.
  if (FTopicTemplate->exec() != QDialog::Accepted)
    return false;
  const std::string text = FTopicTemplate->text();
  grid->grid_model()->change([&](Grid &cells) { cells.cell(row, column) = text; });
  return true;
}

} // namespace tessitor
