// The communication window (step 2): the parameters of ParGen.xml in nine
// collapsible panels that adapt to the choices made in them.
#pragma once

#include <functional>
#include <vector>

#include <QHash>
#include <QString>

#include "common/messages.h"
#include "params/par_gen_document.h"
#include "params/par_gen_layout.h"
#include "widgets/editor_dialog.h"
#include "workspace/workspace.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace tessitor {

class CollapsiblePanelWidget;

class TFParGen : public EditorDialog {
  Q_OBJECT
public:
  TFParGen(Workspace &ws, Messages &messages, QWidget *parent = nullptr);

  void Set_Lang();

  // Loading and re-layout as done when the window is shown; false (reported)
  // when the document is malformed, leaving the controls untouched, so the
  // window does not open (exec gives Rejected).
  bool FormShow() override;
  void Move_GroupBoxs();
  void Btn_OKClick();
  void Btn_MQTT_TestClick();

  // The values of the controls, and filling the controls from values.
  ParGenDocument document() const;
  void load(const ParGenDocument &document);

  CollapsiblePanelWidget *panel(int order) const { return panels_.at(order).panel; }

protected:
  std::string snapshot() const override;
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // The controls built for one row of a panel table.
  struct RowControls {
    QWidget *caption = nullptr;    // label, check box or title; null on a button row
    std::vector<QWidget *> values; // fields, list, byte fields or buttons
    std::vector<QLabel *> dots;
  };
  struct PanelControls {
    CollapsiblePanelWidget *panel = nullptr;
    std::vector<RowControls> rows;
  };
  // The control of one key, by the kind the key table gives it.
  struct KeyControl {
    QCheckBox *check = nullptr;
    QComboBox *list = nullptr;
    QLineEdit *edit = nullptr;
  };

  void FormCreate();
  void Order_TAB_Panels();
  // Tab goes through the shown controls as they stand on the screen.
  void order_tabs();

  RowControls add_row(QWidget *body, const ParGenRow &row);
  // Names a control built for a row, keeps it for bind_keys and notes its
  // caption and hint for Set_Lang (-1: none).
  template <class W> W *note(W *control, const QString &name, int caption_text, int hint_text);
  void bind_keys();

  void place_row(const ParGenRow &row, RowControls &controls, int top, bool shown);
  // Places and shows a panel's rows for the states, enables their inputs and
  // fits the panel to its lowest shown control.
  void lay_out(const ParGenPanel &table, PanelControls &controls, const ParGenStates &states);

  void Btn_OnCertificate(QLineEdit *field);
  bool dot_jump(QWidget *field);
  bool wheel_scroll(QWheelEvent *event);
  void set_edit_text(QLineEdit *edit, const QString &text);

  Workspace &ws_;
  Messages &messages_;
  QWidget *P_Header = nullptr;
  QWidget *P_Buttons = nullptr;
  QLabel *L_SW_Code = nullptr;
  QLabel *L_SW_Desc = nullptr;
  QPushButton *Btn_OK = nullptr;
  QPushButton *Btn_Cancel = nullptr;
  QPushButton *Btn_MQTT_Test = nullptr;
  QCheckBox *CB_MQTT_Test_As_Device = nullptr; // off at every showing
  QScrollArea *CPG = nullptr;
  QWidget *CPG_content = nullptr;
  std::vector<PanelControls> panels_;
  std::vector<KeyControl> keys_; // in key table order
  // Controls by object name, only while the window is being built.
  QHash<QString, QWidget *> built_;
  QHash<QWidget *, QWidget *> next_byte_; // dot-jump chains
  std::vector<std::pair<QComboBox *, const ParGenRow *>> translated_lists_;
  // Captions and hints by control, applied by Set_Lang.
  std::vector<std::pair<QWidget *, int>> captions_;
  std::vector<std::pair<QWidget *, int>> hints_;
  bool relayout_blocked_ = false;
};

} // namespace tessitor
