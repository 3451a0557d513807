// The communication window (step 2): the parameters of ParGen.xml in nine
// collapsible panels that adapt to the choices made in them.
#pragma once

#include <functional>
#include <vector>

#include <QHash>
#include <QString>

#include "app/workspace.h"
#include "common/editor_dialog.h"
#include "common/messages.h"
#include "params/par_gen_document.h"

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

  // Asks the user for a certificate file, starting in the given folder; an
  // empty text when cancelled. Tests replace it.
  std::function<QString(const QString &initial_dir)> Choose_Certificate_File;

  CollapsiblePanelWidget *panel(int order) const { return panels_.at(order); }

protected:
  std::string snapshot() const override;
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  struct Row {
    QWidget *caption = nullptr;
    // Value controls with how far each sits above the caption's top.
    std::vector<std::pair<QWidget *, int>> values;
    std::vector<QLabel *> dots;
  };

  void FormCreate();
  void Order_TAB_Panels();
  // Tab goes through the shown controls as they stand on the screen.
  void order_tabs();
  CollapsiblePanelWidget *add_panel(const char *name);

  // Builders of the rows on the layout grid of a panel body.
  QLabel *add_label(QWidget *body, const char *name, int top, int caption_text);
  QLineEdit *add_edit(QWidget *body, const char *name, int left, int top, int width, int hint_text);
  QComboBox *add_combo(QWidget *body, const char *name, int top, int hint_text,
                       const QStringList &fixed_entries = {});
  QCheckBox *add_check(QWidget *body, const char *name, int left, int top, int width,
                       int caption_text, int hint_text);
  void edit_row(QWidget *body, const char *label, const char *edit, int top, int caption_text,
                int hint_text, int limit = -1, bool digits = false);
  void combo_row(QWidget *body, const char *label, const char *combo, int top, int caption_text,
                 int hint_text, const QStringList &fixed_entries = {});
  void check_row(QWidget *body, const char *check, int top, int caption_text, int hint_text,
                 int left = 14, int width = 415);
  // An address row: caption (a label, or a 175-wide gateway check box) and
  // four byte fields name1..name4 with three "." labels.
  void address_row(QWidget *body, const char *caption, const char *fields, int top,
                   int caption_text, int first_hint, int check_hint = -1, int value_offset = 3);
  void certificate_row(QWidget *body, const char *label, const char *edit, const char *button,
                       int top, int caption_text, int hint_text, int value_offset);

  void place(const char *row, int top);
  void show_row(const char *row, bool shown);
  int bottom(const char *control) const;
  void set_fields_enabled(const char *fields, bool enabled);
  void finish_panel(int order, const char *lowest);

  void RePosition_Object_MQTT();
  void RePosition_Object_TLS();
  void RePosition_Object_WiFi2(const struct ParGenStates &states);
  void RePosition_Object_GSM_GPRS();

  void On_Change(QObject *sender);
  void On_Click(QObject *sender);
  void Btn_OnCertificate(QPushButton *button);
  bool dot_jump(QWidget *field);
  bool wheel_scroll(QWheelEvent *event);
  void set_edit_text(QLineEdit *edit, const QString &text);
  void fill_translated_lists();

  template <class T> T *control(const char *name) const;

  Workspace &ws_;
  Messages &messages_;
  QWidget *P_Header = nullptr;
  QWidget *P_Buttons = nullptr;
  QLabel *L_SW_Code = nullptr;
  QLabel *L_SW_Desc = nullptr;
  QPushButton *Btn_OK = nullptr;
  QPushButton *Btn_Cancel = nullptr;
  QPushButton *Btn_MQTT_Test = nullptr;
  QScrollArea *CPG = nullptr;
  QWidget *CPG_content = nullptr;
  std::vector<CollapsiblePanelWidget *> panels_;
  QHash<QString, QWidget *> controls_;
  QHash<QString, Row> rows_;
  QHash<QWidget *, QWidget *> next_byte_; // dot-jump chains
  // Captions and hints by control, applied by Set_Lang.
  std::vector<std::pair<QWidget *, int>> captions_;
  std::vector<std::pair<QWidget *, int>> hints_;
  bool relayout_blocked_ = false;
};

} // namespace tessitor
