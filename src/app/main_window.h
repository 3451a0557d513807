/*
 * Declares the main window, which holds the Workspace by value and keeps only a reference to the
 * shared Messages, so that object must outlive the window. Its child dialogs and windows are held
 * as raw pointers that start null, and the public getters hand them out as they stand. The two
 * constructors differ only in how the data folder is given: an executable folder, or a DataPlace.
 * Set_Files() forwards straight to the workspace.
 */
#pragma once

#include <array>
#include <filesystem>
#include <memory>

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include "common/messages.h"
#include "workspace/workspace.h"

namespace tessitor {

class TFAbout;
class TFNew_Project;
class TFSoftOptions;
class TFOpenConf;
class TFParGen;
class TFMQTT_Set_Topic;
class TFSNMPManagerAccess;
class TFBoot;
class TFDataMap;
class TFTwin;
struct MapRow;

// The main window: the five numbered steps of this converter model. It owns
// the workspace and creates every other window once.
class TFTessitoreFirmWare : public QWidget {
  Q_OBJECT
public:
  // Everything next to exe_dir (the portable place).
  TFTessitoreFirmWare(const std::filesystem::path &exe_dir, Messages &messages,
                      QWidget *parent = nullptr);
  // Takes the data folder as a ready DataPlace instead of deriving it from an executable folder.
  TFTessitoreFirmWare(const DataPlace &place, Messages &messages, QWidget *parent = nullptr);
  ~TFTessitoreFirmWare() override;

  // Returns the member itself, not a copy, so changes made by callers persist for the window's
  // lifetime.
  Workspace &workspace() { return ws_; }
  void Btn_Click(QPushButton *button);
  void Set_Lang();
  void Change_Language();
  void Set_Files() { ws_.Set_Files(); }
  void Create_New_Project();
  void Open_Project();
  void Update_Device();
  void Save_Setting();
  // Each getter below returns the stored pointer, which is null until the window creates that
  // dialog.
  QTimer *timer() const { return Timer_Update; }
  TFNew_Project *new_project_dialog() const { return new_project_; }
  TFOpenConf *open_conf_dialog() const { return open_conf_; }
  TFAbout *about_dialog() const { return about_; }
  TFSoftOptions *options_dialog() const { return options_; }
  TFParGen *par_gen_window() const { return par_gen_; }
  TFMQTT_Set_Topic *topic_window() const { return topics_; }
  TFSNMPManagerAccess *request_window() const { return requests_; }
  TFBoot *boot_dialog() const { return boot_; }
  TFDataMap *data_map_window() const { return data_map_; }
  TFTwin *twin_window() const { return twin_; }
  // Opens the topic or request window on one row of its table.
  void open_row(const MapRow &row);

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  void FormCreate();
  void create_windows();
  void set_configuration_labels();
  void enable_update_timer();
  void Timer_UpdateTimer();
  void show_update_link();
  void L_VeltrixClick();
  QPushButton *step_button(const char *name, int left, int top);
  void set_elided_name(const QString &text);
  QPushButton *icon_button(const char *name, int left, QStyle::StandardPixmap icon);

  // Declared first, so it is initialised before messages_ and every widget pointer.
  Workspace ws_;
  Messages &messages_;

  QLabel *L_SW_Code = nullptr;
  QLabel *L_SW_Desc = nullptr;
  QLabel *LL_Update = nullptr;
  QLabel *L_Begin = nullptr;
  QFrame *conf_frame = nullptr;
  QLabel *L_Name_Conf = nullptr;
  QLabel *L_Name_Conf_L2 = nullptr;
  // The {} initialiser value-initialises all five label pointers to null.
  std::array<QLabel *, 5> L_Step{};
  QLabel *L_Veltrix = nullptr;
  QPushButton *Btn_Info = nullptr;
  QPushButton *Btn_Opz = nullptr;
  QPushButton *Btn_Close = nullptr;
  QPushButton *Btn_New = nullptr;
  QPushButton *Btn_Open = nullptr;
  QPushButton *Btn_Prm_Gen = nullptr;
  QPushButton *Btn_MQTT_Set_Topic = nullptr;
  QPushButton *Btn_SNMP_Manager_Access = nullptr;
  QPushButton *Btn_CreateBin = nullptr;
  QPushButton *Btn_Data_Map = nullptr;
  QPushButton *Btn_Twin = nullptr;
  QTimer *Timer_Update = nullptr;

  // Raw, non-owning pointers. Code that runs before the windows exist must check them for null.
  TFParGen *par_gen_ = nullptr;
  TFMQTT_Set_Topic *topics_ = nullptr;
  TFSNMPManagerAccess *requests_ = nullptr;
  TFNew_Project *new_project_ = nullptr;
  TFOpenConf *open_conf_ = nullptr;
  TFAbout *about_ = nullptr;
  TFSoftOptions *options_ = nullptr;
  TFBoot *boot_ = nullptr;
  TFDataMap *data_map_ = nullptr;
  TFTwin *twin_ = nullptr;
};

} // namespace tessitor
