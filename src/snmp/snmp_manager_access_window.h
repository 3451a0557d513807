// The request window: the converter's SNMP requests as a grid of 512 rows,
// loaded from SNMP_Manager.xml each time it is shown and written back on OK.
#pragma once

#include <functional>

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

  Grid &grid();
  const Grid &grid() const;
  GridTableView *table() { return ACG_SNMP; }
  bool copied() const { return Do_Copy_SNMP; }

  void Btn_OKClick();
  void Btn_DelRowClick();
  void Btn_InsRowClick();
  void Btn_CopyRowClick();
  void Btn_PasteRowClick();
  void Btn_TestRequestClick();
  void Btn_ExportCSVClick();
  void Btn_ImportCSVClick();

  // Asks for the value of a SET (tests answer it without a dialog).
  std::function<QString(const QString &title, const QString &label, bool &ok)> Ask_Set_Value;

protected:
  std::string snapshot() const override;

private:
  void size_columns();

  Workspace &ws_;
  Messages &messages_;
  bool Do_Copy_SNMP = false;
  std::vector<std::string> Hint_SNMP;

  QLabel *L_SW_Desc;
  QLabel *L_SW_Code;
  GridTableView *ACG_SNMP;
  QPushButton *Btn_OK;
  QPushButton *Btn_Cancel;
  QPushButton *Btn_DelRow;
  QPushButton *Btn_InsRow;
  QPushButton *Btn_CopyRow;
  QPushButton *Btn_PasteRow;
  QPushButton *Btn_TestRequest;
  QPushButton *Btn_ExportCSV;
  QPushButton *Btn_ImportCSV;
  QLabel *L_Agent_Port;
  QSpinBox *E_Agent_Port; // the agents' UDP port for Test Request
};

} // namespace tessitor
