/*
 * Builds a fixed-size dialog for naming a new configuration, placing every control at fixed pixel
 * positions and taking every caption from the workspace text table. On OK or Enter, the typed name
 * goes to create_configuration. A nonzero result is shown as an error and keeps the dialog open,
 * while zero accepts it.
 */
#include "app/new_project_dialog.h"

#include "app/configurations.h"
#include "widgets/window_header_widget.h"

namespace tessitor {

TFNew_Project::TFNew_Project(Workspace &ws, Messages &messages, QWidget *parent)
    : QDialog(parent), ws_(ws), messages_(messages) {
  setObjectName("TFNew_Project");
  setFixedSize(331, 162);
  L_SW_Code = make_code_label(this);
  L_SW_Desc = make_label(this, "L_SW_Desc", 16, 42, true);
  Label1 = make_label(this, "Label1", 16, 74, false);
  E_New_Proj = new QLineEdit(this);
  E_New_Proj->setObjectName("E_New_Proj");
  E_New_Proj->setGeometry(16, 92, 299, 24);
  // Limits typing to max_configuration_name characters, so over-long names never reach
  // create_configuration.
  E_New_Proj->setMaxLength(max_configuration_name);
  Btn_OK = make_button(this, "Btn_OK", 144, 124, 80, 28);
  Btn_Cancel = make_button(this, "Btn_Cancel", 235, 124, 80, 28);
  // Enter in the name field confirms, exactly like the OK button.
  connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);
  connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  Set_Lang();
}

void TFNew_Project::Set_Lang() {
  const TextTable &t = ws_.Text_Table;
  setWindowTitle(qtext(t, 100));
  set_label_text(L_SW_Desc, qtext(t, 101));
  set_label_text(Label1, qtext(t, 102));
  E_New_Proj->setToolTip(qtext(t, 108));
  Btn_OK->setText(qtext(t, 103));
  Btn_OK->setToolTip(qtext(t, 109));
  Btn_Cancel->setText(qtext(t, 104));
  Btn_Cancel->setToolTip(qtext(t, 110));
}

void TFNew_Project::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  centre_on_screen(this);
  // Cleared at every showing, so a name typed in an earlier showing does not come back.
  E_New_Proj->clear();
  E_New_Proj->setFocus();
}

void TFNew_Project::Btn_OKClick() {
  // The result serves both as the failure flag and as the index of the error text in Text_Table.
  int refused = create_configuration(ws_, E_New_Proj->text().toStdString());
  if (refused != 0) {
    messages_.error(ws_.Text_Table[refused]);
    return;
  }
  accept();
}

} // namespace tessitor
