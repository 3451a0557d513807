/*
 * Builds the SNMP request window: a header with the code label, description and search field, then
 * the request grid, then a button row with the panel's row and CSV buttons, Test Request, the
 * agent port, OK and Cancel. FormShow fills the grid through the panel from the loaded document.
 * OK commits any open cell editor and runs Controllo_dati; only when that passes does it turn the
 * panel's grids back into a document and save it, and it closes the dialog only after the save
 * succeeds. Test Request runs the row check on one row and then sends that row from a
 * LiveCheckDialog.
 */
#include "snmp/snmp_manager_access_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUndoStack>
#include <QVBoxLayout>

#include "common/messages.h"
#include "common/paths.h"
#include "common/product.h"
#include "common/text.h"
#include "grid/grid_table_widget.h"
#include "live/request_probe.h"
#include "snmp/request_csv.h"
#include "snmp/request_document.h"
#include "snmp/request_validation.h"
#include "widgets/grid_editor_panel_widget.h"
#include "widgets/live_check_dialog.h"
#include "widgets/window_header_widget.h"
#include "workspace/workspace.h"

namespace tessitor {

namespace {

// The size the window takes at construction; the layout stretches the grid to fill whatever height
// is left after the header and button row.
constexpr int client_width = 1230;
constexpr int client_height = 337;
constexpr int header_height = 64;
// The text number of the question asked before a row is deleted; it is handed to the panel
// together with the caption and tooltip pairs of its row buttons.
constexpr int text_delete_row_question = 4047;

// Widths that show a typical value of the column in full.
int column_width(int grid_column) {
  // Gives the least width size_columns allows for a grid column. For example, an OID column whose
  // title hint is 100 gets max(100 + 8, 50, 170) = 170. A 0 here leaves the title width or the
  // 50-pixel floor to decide.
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

// The order matters: the grid exists before the panel registers it, the panel's buttons exist
// before they are laid out and chained for Tab, and Set_Lang runs last because it touches every
// widget and sizes the columns from their translated titles.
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
  // Edits in the grid's model go onto the dialog's undo stack.
  ACG_SNMP->grid_model()->set_undo_stack(undo_stack());
  // New requests start enabled.
  panel_ = new GridEditorPanel(
      *this, ws_, messages_,
      {text_delete_row_question, {{{4004, 4050}, {4005, 4051}, {4006, 4052}, {4007, 4053}}}}, true,
      this);
  // Registers the grid with the panel, with the exporter that writes the whole grid as CSV and the
  // importer that appends to or replaces the given cells, reporting through the text table.
  panel_->add_table({ACG_SNMP, [this] { return export_request_csv(grid()); },
                     [this](std::string_view csv, bool append, Grid &cells) {
                       return import_request_csv(csv, append, cells, ws_.Text_Table);
                     },
                     "requests"});
  // The search field sits at the right of the header, over nothing.
  QLineEdit *search = panel_->make_search_field(ACG_SNMP, header, "E_Search");
  auto *header_row = new QHBoxLayout(header);
  header_row->setContentsMargins(8, 4, 8, 6);
  // The stretch ahead of the search field pushes it to the right edge of the header.
  header_row->addStretch(1);
  header_row->addWidget(search, 0, Qt::AlignBottom);

  auto *buttons = new QWidget(this);
  buttons->setObjectName("P_Buttons");
  auto *row = new QHBoxLayout(buttons);
  row->setContentsMargins(8, 4, 8, 4);
  panel_->make_buttons(buttons);
  // A short name for the panel, used only to reach the buttons that make_buttons just created.
  const GridEditorPanel &p = *panel_;
  Btn_TestRequest = make_layout_button(buttons, "Btn_TestRequest");
  Btn_OK = make_layout_button(buttons, "Btn_OK");
  Btn_Cancel = make_layout_button(buttons, "Btn_Cancel");
  for (QPushButton *b :
       {p.Btn_DelRow, p.Btn_InsRow, p.Btn_CopyRow, p.Btn_PasteRow, Btn_TestRequest})
    row->addWidget(b);
  row->addSpacing(16);
  row->addWidget(p.Btn_ExportCSV);
  row->addWidget(p.Btn_ImportCSV);
  // The agent's port for Test Request (lab agents rarely listen on 161); it
  // is no part of the document.
  L_Agent_Port = new QLabel(buttons);
  L_Agent_Port->setObjectName("L_Agent_Port");
  E_Agent_Port = new QSpinBox(buttons);
  E_Agent_Port->setObjectName("E_Agent_Port");
  // Restricted to the valid UDP port numbers; it starts at snmp_agent_port on every construction,
  // since the value is not stored in the document.
  E_Agent_Port->setRange(1, 65535);
  E_Agent_Port->setValue(snmp_agent_port);
  L_Agent_Port->setBuddy(E_Agent_Port);
  row->addSpacing(16);
  row->addWidget(L_Agent_Port);
  row->addWidget(E_Agent_Port);
  row->addStretch(1);
  row->addWidget(Btn_OK);
  row->addWidget(Btn_Cancel);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(header);
  layout->addWidget(ACG_SNMP, 1);
  layout->addWidget(buttons);
  // Tab goes along the buttons as they stand.
  QWidget *order[] = {p.Btn_DelRow,    p.Btn_InsRow,    p.Btn_CopyRow,
                      p.Btn_PasteRow,  Btn_TestRequest, p.Btn_ExportCSV,
                      p.Btn_ImportCSV, Btn_OK,          Btn_Cancel};
  // Chains each widget to the next one, so the loop stops one short of the end; the last button
  // then has no successor set here.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i)
    setTabOrder(order[i], order[i + 1]);

  connect(Btn_OK, &QPushButton::clicked, this, &TFSNMPManagerAccess::Btn_OKClick);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  set_ok_button(Btn_OK);
  connect(Btn_TestRequest, &QPushButton::clicked, this, &TFSNMPManagerAccess::Btn_TestRequestClick);

  // Resize comes before Set_Lang, so the first column sizing already sees the window at its full
  // size.
  resize(client_width, client_height);
  Set_Lang();
}

const Grid &TFSNMPManagerAccess::grid() const {
  return ACG_SNMP->grid_model()->grid();
}

// Asks the panel whether a row of this grid was copied during the current showing.
bool TFSNMPManagerAccess::Do_Copy_SNMP() const {
  return panel_->copied(ACG_SNMP);
}

void TFSNMPManagerAccess::Set_Lang() {
  const TextTable &t = ws_.Text_Table;
  setWindowTitle(qtext(t, 4000));
  set_label_text(L_SW_Desc, qtext(t, 4001));
  // Each button gets a caption and a tooltip text number; the Test Request numbers are the ones
  // the command-line request check also uses.
  const std::pair<QPushButton *, std::pair<int, int>> captions[] = {
      {Btn_OK, {4002, 4048}}, {Btn_Cancel, {4003, 4049}}, {Btn_TestRequest, {1203, 1204}}};
  for (const auto &[b, texts] : captions) {
    b->setText(qtext(t, texts.first));
    b->setToolTip(qtext(t, texts.second));
  }
  panel_->retranslate();
  L_Agent_Port->setText(qtext(t, 1463));
  L_Agent_Port->setToolTip(qtext(t, 1464));
  E_Agent_Port->setToolTip(qtext(t, 1464));
  // Cleared first so that calling Set_Lang again on a language change does not append a second set
  // of hints; the hints stay in grid column order.
  Hint_SNMP.clear();
  for (const GridColumn &c : grid().columns())
    Hint_SNMP.push_back(t[c.hint_text]);
  ACG_SNMP->set_corner_title(4008);
  ACG_SNMP->retranslate();
  // Column widths depend on the translated titles, so the columns are sized after every
  // retranslation.
  size_columns();
}

void TFSNMPManagerAccess::size_columns() {
  QHeaderView *h = ACG_SNMP->horizontalHeader();
  GridTableModel *m = ACG_SNMP->grid_model();
  // Counts only the shown columns; grid_column maps each view column back to its grid column, so
  // column_width is looked up for the right field even when columns are hidden.
  for (int j = 0; j < m->shown_columns(); ++j) {
    int title = h->sectionSizeHint(j) + 8;
    ACG_SNMP->setColumnWidth(j, std::max({title, 50, column_width(m->grid_column(j))}));
  }
}

// The grids are replaced and the columns sized before the malformed check, so the rows read before
// the fault are in place when open_broken_document decides. Warnings are shown only once the
// showing is going ahead, and the cursor lands in row 1 of the Enable column.
bool TFSNMPManagerAccess::FormShow() {
  DocumentLoad<RequestDocument> load = load_request_document(ws_.SNMP_Manager_File);
  panel_->set_grids(to_grids(std::move(load.document)));
  // Widths set by a double click on a title last for one showing.
  size_columns();
  if (load.status == LoadStatus::malformed &&
      !open_broken_document(ws_.SNMP_Manager_File, load.error))
    return false;
  for (const Message &w : load.warnings)
    messages_.warning(compose(w, ws_.Text_Table));
  ACG_SNMP->set_current_cell(1, rq_enable);
  ACG_SNMP->scrollToTop();
  ACG_SNMP->setFocus();
  return true;
}

std::string TFSNMPManagerAccess::snapshot() const {
  return grid().snapshot();
}

// The open editor is committed first; otherwise text still being typed in a cell would be neither
// checked nor saved. On a fault with a row, the cell is revealed and focused, with the IP Address
// column standing in when the fault names no column. A failed save leaves the dialog open with its
// edits.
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
  RequestDocument document;
  // The document is built from every grid the panel holds, not only the one shown.
  from_grids(panel_->grids(), document);
  if (auto error = save_request_document(document, ws_.SNMP_Manager_File)) {
    messages_.error(compose(*error, ws_.Text_Table));
    return;
  }
  accept();
}

// Sends the selected row's request as the converter would, on a thread of its
// own; a SET goes out only with a typed value and after a confirmation.
void TFSNMPManagerAccess::Btn_TestRequestClick() {
  // Commits the open editor so that the row that is sent is the one on screen.
  ACG_SNMP->commit_open_editor();
  const TextTable &t = ws_.Text_Table;
  const int row = ACG_SNMP->current_row();
  Message error;
  std::optional<SnmpRequestSpec> target = request_spec(grid(), row, &error);
  // A row with no spec, a blank IP Address or an empty OID is refused. Without a specific error
  // from request_spec, text 1215 is shown, filled with the row number.
  if (!target || trim(grid().cell(row, rq_ip_address)).empty() || target->oid.empty()) {
    messages_.error(error.empty() ? fill_text(t[1215], {std::to_string(row)}) : compose(error, t));
    return;
  }
  // Nothing is sent that OK would refuse for this row.
  if (auto fault = request_row_check(grid(), row, t)) {
    messages_.error(fault->message);
    ACG_SNMP->reveal_cell(row, fault->column.value_or(rq_ip_address));
    back_to_grid(ACG_SNMP, row, fault->column.value_or(rq_ip_address));
    return;
  }
  std::optional<std::string> value;
  // Mode 1 is a SET. Cancelling either the value prompt or the yes/no confirmation returns without
  // sending anything.
  if (target->record.Mode == 1) {
    std::optional<std::string> typed =
        messages_.ask_text(t[1217], fill_text(t[1205], {target->oid, target->agent()}));
    if (!typed || !messages_.ask_yes_no(fill_text(t[1206], {target->agent()})))
      return;
    value = std::move(typed);
  }
  // The port is read here on the GUI thread, before the worker starts, so the worker never touches
  // the spin box.
  const int port = E_Agent_Port->value();
  LiveCheckDialog wait(
      t,
      [&](const std::atomic<bool> &cancel) {
        // The dialog's cancel flag is passed into check_request, so a wait can be cut short before
        // request_check_timeout_seconds runs out.
        RequestCheck c =
            check_request(*target, value, port, request_check_timeout_seconds, &cancel);
        return LiveCheckResult{c.ok(), request_check_text(c, *target, t)};
      },
      this);
  wait.run_and_tell(messages_);
}

} // namespace tessitor
