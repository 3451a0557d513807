// The request window: the converter's SNMP requests as a grid of 512 rows,
// loaded from SNMP_Manager.xml each time it is shown and written back on OK.
#pragma once

#include <string>
#include <vector>

#include "grid/grid.h"
#include "widgets/editor_dialog.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace tessitor {

struct Workspace;
class Messages;
class GridEditorPanel;
class GridTableView;

class TFSNMPManagerAccess : public EditorDialog {
  Q_OBJECT
public:
  TFSNMPManagerAccess(Workspace &ws, Messages &messages, QWidget *parent = nullptr);

  void Set_Lang();

  // Rebuilds the grid from the document. Of a malformed document the rows
  // before the fault are shown once the document has been copied aside;
  // false (reported) when no copy could be kept, so that OK can never
  // replace the only copy of it.
  bool FormShow() override;

  // The table as the grid holds it; changes go through the grid's model.
  const Grid &grid() const;
  GridTableView *table() { return ACG_SNMP; }
  // The row buttons, search field and CSV buttons.
  GridEditorPanel *panel() const { return panel_; }
  // A row of the grid has been copied during this showing.
  bool Do_Copy_SNMP() const;

  void Btn_OKClick();
  // Sends the current row's request; the value of a SET is asked through
  // Messages::ask_text.
  void Btn_TestRequestClick();

protected:
  std::string snapshot() const override;

private:
  void size_columns();

  Workspace &ws_;
  Messages &messages_;
  std::vector<std::string> Hint_SNMP;

  QLabel *L_SW_Desc;
  QLabel *L_SW_Code;
  GridTableView *ACG_SNMP;
  QPushButton *Btn_OK;
  QPushButton *Btn_Cancel;
  QPushButton *Btn_TestRequest;
  GridEditorPanel *panel_;
  QLabel *L_Agent_Port;
  QSpinBox *E_Agent_Port; // the agents' UDP port for Test Request
};

} // namespace tessitor
