#include "snmp/snmp_manager_access_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include "common/messages.h"
#include "common/paths.h"
#include "common/product.h"
#include "common/text.h"
#include "grid/grid_ops.h"
#include "grid/grid_table_widget.h"
#include "live/request_probe.h"
#include "snmp/request_csv.h"
#include "snmp/request_document.h"
#include "snmp/request_validation.h"
#include "widgets/live_check_dialog.h"
#include "widgets/window_header_widget.h"
#include "workspace/workspace.h"

namespace tessitor {

namespace {

constexpr int client_width = 1230;
constexpr int client_height = 337;
constexpr int header_height = 64;
constexpr int search_width = 240;

// Widths that show a typical value of the column in full.
int column_width(int grid_column) {
  switch (grid_column) {
  case rq_ip_address:
    return 110;
  case rq_community:
    return 120;
  case rq_oid:
    return 170;
  case rq_conversion:
    return 95;
  case rq_security_level:
    return 110;
  case rq_mnemonic:
    return 200;
  case rq_user:
  case rq_auth_pass:
  case rq_priv_pass:
    return 90;
  default:
    return 0; // the title's width
  }
}

} // namespace

TFSNMPManagerAccess::TFSNMPManagerAccess(Workspace &ws, Messages &messages, QWidget *parent)
    : EditorDialog(ws.Text_Table, messages, parent), ws_(ws), messages_(messages) {
  setObjectName("TFSNMPManagerAccess");
  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(11);
  setFont(f);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);

  auto *header = new QWidget(this);
  header->setObjectName("P_Header");
  header->setFixedHeight(header_height);
  L_SW_Code = make_code_label(header);
  L_SW_Code->setText(QString::fromLatin1(Software_Code));
  L_SW_Desc = make_label(header, "L_SW_Desc", 16, 42, true);
  L_SW_Desc->setStyleSheet("color: #808080;");

  ACG_SNMP = new GridTableView(make_request_grid(), ws_.Text_Table,
                               {ws_.Jump_Field_Tables, ws_.Auto_Size_Columns}, this);
  ACG_SNMP->setObjectName("ACG_SNMP");
  ACG_SNMP->set_messages(messages_);
  ACG_SNMP->grid_model()->set_undo_stack(undo_stack());
  // The search field sits at the right of the header, over nothing.
  QLineEdit *search = ACG_SNMP->make_search_field(header);
  search->setObjectName("E_Search");
  search->setFixedWidth(search_width);
  auto *header_row = new QHBoxLayout(header);
  header_row->setContentsMargins(8, 4, 8, 6);
  header_row->addStretch(1);
  header_row->addWidget(search, 0, Qt::AlignBottom);

  auto *buttons = new QWidget(this);
  buttons->setObjectName("P_Buttons");
  auto *row = new QHBoxLayout(buttons);
  row->setContentsMargins(8, 4, 8, 4);
  auto button = [&](const char *name) { return make_layout_button(buttons, name); };
  Btn_DelRow = button("Btn_DelRow");
  Btn_InsRow = button("Btn_InsRow");
  Btn_CopyRow = button("Btn_CopyRow");
  Btn_PasteRow = button("Btn_PasteRow");
  Btn_TestRequest = button("Btn_TestRequest");
  Btn_ExportCSV = button("Btn_ExportCSV");
  Btn_ImportCSV = button("Btn_ImportCSV");
  Btn_OK = button("Btn_OK");
  Btn_Cancel = button("Btn_Cancel");
  for (QPushButton *b : {Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow, Btn_TestRequest})
    row->addWidget(b);
  row->addSpacing(16);
  row->addWidget(Btn_ExportCSV);
  row->addWidget(Btn_ImportCSV);
  row->addStretch(1);
  row->addWidget(Btn_OK);
  row->addWidget(Btn_Cancel);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(header);
  layout->addWidget(ACG_SNMP, 1);
  layout->addWidget(buttons);

  connect(Btn_OK, &QPushButton::clicked, this, &TFSNMPManagerAccess::Btn_OKClick);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  set_ok_button(Btn_OK);
  connect(Btn_DelRow, &QPushButton::clicked, this, &TFSNMPManagerAccess::Btn_DelRowClick);
  connect(Btn_InsRow, &QPushButton::clicked, this, &TFSNMPManagerAccess::Btn_InsRowClick);
  connect(Btn_CopyRow, &QPushButton::clicked, this, &TFSNMPManagerAccess::Btn_CopyRowClick);
  connect(Btn_PasteRow, &QPushButton::clicked, this, &TFSNMPManagerAccess::Btn_PasteRowClick);
  connect(Btn_TestRequest, &QPushButton::clicked, this, &TFSNMPManagerAccess::Btn_TestRequestClick);
  connect(Btn_ExportCSV, &QPushButton::clicked, this, &TFSNMPManagerAccess::Btn_ExportCSVClick);
  connect(Btn_ImportCSV, &QPushButton::clicked, this, &TFSNMPManagerAccess::Btn_ImportCSVClick);
  Ask_Set_Value = [this](const QString &title, const QString &label, bool &ok) {
    return QInputDialog::getText(this, title, label, QLineEdit::Normal, QString(), &ok);
  };

  resize(client_width, client_height);
  Set_Lang();
}

Grid &TFSNMPManagerAccess::grid() {
  return ACG_SNMP->grid_model()->grid();
}

const Grid &TFSNMPManagerAccess::grid() const {
  return ACG_SNMP->grid_model()->grid();
}

void TFSNMPManagerAccess::Set_Lang() {
  const TextTable &t = ws_.Text_Table;
  setWindowTitle(qtext(t, 4000));
  set_label_text(L_SW_Desc, qtext(t, 4001));
  const std::pair<QPushButton *, std::pair<int, int>> captions[] = {
      {Btn_OK, {4002, 4048}},          {Btn_Cancel, {4003, 4049}},    {Btn_DelRow, {4004, 4050}},
      {Btn_InsRow, {4005, 4051}},      {Btn_CopyRow, {4006, 4052}},   {Btn_PasteRow, {4007, 4053}},
      {Btn_TestRequest, {1203, 1204}}, {Btn_ExportCSV, {1153, 1154}}, {Btn_ImportCSV, {1155, 1156}},
  };
  for (const auto &[b, texts] : captions) {
    b->setText(qtext(t, texts.first));
    b->setToolTip(qtext(t, texts.second));
  }
  Hint_SNMP.clear();
  for (const GridColumn &c : grid().columns())
    Hint_SNMP.push_back(t[c.hint_text]);
  ACG_SNMP->set_corner_title(4008);
  ACG_SNMP->retranslate();
  size_columns();
}

void TFSNMPManagerAccess::size_columns() {
  QHeaderView *h = ACG_SNMP->horizontalHeader();
  GridTableModel *m = ACG_SNMP->grid_model();
  for (int j = 0; j < m->shown_columns(); ++j) {
    int title = h->sectionSizeHint(j) + 8;
    ACG_SNMP->setColumnWidth(j, std::max({title, 50, column_width(m->grid_column(j))}));
  }
}

bool TFSNMPManagerAccess::FormShow() {
  ACG_SNMP->clear_filter();
  RequestLoad load = load_request_document(ws_.SNMP_Manager_File, grid());
  ACG_SNMP->grid_model()->reload();
  undo_stack()->clear();
  // Widths set by a double click on a title last for one showing.
  size_columns();
  Do_Copy_SNMP = false;
  if (load.status == LoadStatus::malformed &&
      !open_broken_document(ws_.SNMP_Manager_File, load.error))
    return false;
  for (const std::string &w : load.warnings)
    messages_.warning(w);
  ACG_SNMP->set_current_cell(1, rq_enable);
  ACG_SNMP->scrollToTop();
  ACG_SNMP->setFocus();
  return true;
}

std::string TFSNMPManagerAccess::snapshot() const {
  return grid().snapshot();
}

void TFSNMPManagerAccess::Btn_OKClick() {
  ACG_SNMP->commit_open_editor();
  if (auto fault = Controllo_dati(grid(), ws_.Text_Table)) {
    messages_.error(fault->message);
    // Show the cell at fault, even where the search hides it.
    if (fault->row) {
      ACG_SNMP->reveal_cell(*fault->row, fault->column.value_or(rq_ip_address));
      back_to_grid(ACG_SNMP, *fault->row, fault->column.value_or(rq_ip_address));
    }
    return;
  }
  if (auto error = save_request_document(grid(), ws_.SNMP_Manager_File)) {
    messages_.error(*error);
    return;
  }
  accept();
}

void TFSNMPManagerAccess::Btn_DelRowClick() {
  ACG_SNMP->commit_open_editor();
  int row = ACG_SNMP->current_row(), column = ACG_SNMP->current_grid_column();
  if (messages_.ask_yes_no(ws_.Text_Table[4047] + std::to_string(row))) {
    ACG_SNMP->grid_model()->change([row](Grid &g) { Delete_Grid_Row(row, g); });
  }
  back_to_grid(ACG_SNMP, row, column);
}

// Sends the selected row's request as the converter would, on a thread of its
// own; a SET goes out only with a typed value and after a confirmation.
void TFSNMPManagerAccess::Btn_TestRequestClick() {
  ACG_SNMP->commit_open_editor();
  const TextTable &t = ws_.Text_Table;
  const int row = ACG_SNMP->current_row();
  std::string error;
  std::optional<SnmpRequestSpec> target = request_spec(grid(), row, &error);
  if (!target || trim(grid().cell(row, rq_ip_address)).empty() || target->oid.empty()) {
    messages_.error(error.empty() ? fill_text(t[1215], {std::to_string(row)}) : error);
    return;
  }
  std::optional<std::string> value;
  if (target->record.Mode == 1) {
    bool ok = false;
    QString typed = Ask_Set_Value(
        qtext(t, 1217), QString::fromStdString(fill_text(t[1205], {target->oid, target->agent()})),
        ok);
    if (!ok || !messages_.ask_yes_no(fill_text(t[1206], {target->agent()})))
      return;
    value = typed.toStdString();
  }
  const int port = Agent_Port;
  LiveCheckDialog wait(
      t,
      [&](const std::atomic<bool> &cancel) {
        RequestCheck c =
            check_request(*target, value, port, request_check_timeout_seconds, &cancel);
        return LiveCheckResult{c.ok(), request_check_text(c, *target, t)};
      },
      this);
  LiveCheckResult r = wait.run();
  if (r.ok)
    messages_.information(r.text);
  else
    messages_.warning(r.text);
}

void TFSNMPManagerAccess::Btn_InsRowClick() {
  ACG_SNMP->commit_open_editor();
  int row = ACG_SNMP->current_row(), column = ACG_SNMP->current_grid_column();
  // New requests start enabled.
  ACG_SNMP->grid_model()->change([row](Grid &g) { Insert_Grid_Row(row, g, true); });
  back_to_grid(ACG_SNMP, row, column);
}

void TFSNMPManagerAccess::Btn_CopyRowClick() {
  ACG_SNMP->commit_open_editor();
  int row = ACG_SNMP->current_row(), column = ACG_SNMP->current_grid_column();
  Copy_Grid_Row(grid(), row, ws_.Row_Clipboard);
  Do_Copy_SNMP = true;
  back_to_grid(ACG_SNMP, row, column);
}

void TFSNMPManagerAccess::Btn_PasteRowClick() {
  ACG_SNMP->commit_open_editor();
  int row = ACG_SNMP->current_row(), column = ACG_SNMP->current_grid_column();
  ACG_SNMP->grid_model()->change([&](Grid &g) {
    Paste_Grid_Row(g, row, Do_Copy_SNMP, ws_.Row_Clipboard, messages_, ws_.Text_Table);
  });
  back_to_grid(ACG_SNMP, row, column);
}

void TFSNMPManagerAccess::Btn_ExportCSVClick() {
  ACG_SNMP->commit_open_editor();
  export_csv(export_request_csv(grid()), csv_file_suggestion(ws_.Project_Dir, "requests"));
}

// The file's rows go into the grid as one undoable step; the document is
// written on OK, as always.
void TFSNMPManagerAccess::Btn_ImportCSVClick() {
  ACG_SNMP->commit_open_editor();
  import_csv([this](std::string_view csv, bool append) {
    Grid work = grid();
    TableImport result = import_request_csv(csv, append, work, ws_.Text_Table);
    if (result.faults.empty())
      ACG_SNMP->grid_model()->change([&work](Grid &g) { g = std::move(work); });
    return result;
  });
  ACG_SNMP->setFocus();
}

} // namespace tessitor
