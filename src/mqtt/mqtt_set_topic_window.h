// The topic window (step 3): the MQTT topics the converter publishes and
// subscribes to, in two grids of 1024 rows, saved to MQTT_Set_Topic.xml.
#pragma once

#include "common/messages.h"
#include "mqtt/topic_document.h"
#include "widgets/editor_dialog.h"
#include "workspace/workspace.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace tessitor {

class GridEditorPanel;
class GridTableView;
class TFTopicTemplate;

class TFMQTT_Set_Topic : public EditorDialog {
  Q_OBJECT
public:
  TFMQTT_Set_Topic(Workspace &ws, Messages &messages, QWidget *parent = nullptr);

  void Set_Lang();

  // Prepares both grids and loads the document. Of a malformed document the
  // rows before the fault are shown once the document has been copied
  // aside; false (reported) when no copy could be kept, so that OK cannot
  // replace the only copy of it.
  bool FormShow() override;
  void Btn_OKClick();
  // Edits one cell in the template editor; true when it was changed.
  bool Show_Form_Topic(GridTableView *grid, int row, int column);

  // Shows a row (from 1) of the publish or subscribe table at its Position.
  void show_row(bool subscribe, int row);
  // The tables as the grids hold them.
  TopicDocument document() const;
  TFTopicTemplate *template_editor() const { return FTopicTemplate; }

  // The row buttons, search fields and CSV buttons of both grids.
  GridEditorPanel *panel() const { return panel_; }
  // A row of the publish (subscribe) grid has been copied during this showing.
  bool Do_Copy_Pub() const;
  bool Do_Copy_Sub() const;

  int Working_Mode = 1;
  int Byte_IN = topic_position_bound;
  int Byte_OUT = topic_position_bound;

protected:
  std::string snapshot() const override;

private:
  void FormCreate();
  void set_widths();
  GridTableView *active_grid() const;

  Workspace &ws_;
  Messages &messages_;

  QLabel *L_SW_Code = nullptr;
  QLabel *L_SW_Desc = nullptr;
  QTabWidget *PageControl1 = nullptr;
  QWidget *TS_MQTT_Publish = nullptr;
  QWidget *TS_MQTT_Subscribe = nullptr;
  GridTableView *ACG_Pub = nullptr;
  GridTableView *ACG_Sub = nullptr;
  QCheckBox *CB_Allow_CR_LF = nullptr;
  QPushButton *Btn_OK = nullptr;
  QPushButton *Btn_Cancel = nullptr;
  GridEditorPanel *panel_ = nullptr;
  TFTopicTemplate *FTopicTemplate = nullptr;
};

} // namespace tessitor
