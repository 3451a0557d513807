#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "common/messages.h"
#include "workspace/workspace.h"

class QNetworkAccessManager;

namespace tessitor {

// The options dialog: the language, the internet and update-check options
// and the grid conveniences. It also asks the maker's server for a newer
// version, for its own button and for the main window's timer.
class TFSoftOptions : public QDialog {
  Q_OBJECT
public:
  // `change_language` makes every window take its texts again.
  TFSoftOptions(Workspace &ws, Messages &messages, std::function<void()> change_language,
                QWidget *parent = nullptr);
  ~TFSoftOptions() override;

  void Set_Lang();
  void Update_Lang_Page();
  void Btn_NextClick(bool forward);
  void LangClick(int slot);
  void Update_CheckBox();
  void Btn_Check_UpdateClick();
  void Btn_OKClick();

  // Asks the version service without blocking; `done` receives true when a
  // newer version exists. A failure or no answer within 10 s counts as no
  // newer version.
  void Check_Version(std::function<void(bool)> done);
  // The server asked (scheme, host and port); the build's setting by default.
  void set_version_server(const QString &base) { version_server_ = base; }
  const QString &version_server() const { return version_server_; }

  const std::string &Language_In_Use() const { return language_in_use_; }

protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void Create_Lang_List();
  void show_link(QLabel *label, int text);
  // Shows the manual check's state in the language in use.
  void show_check_state();

  Workspace &ws_;
  Messages &messages_;
  std::function<void()> change_language_;
  std::vector<std::string> SL_Languages;
  int show_page_ = 1;
  std::string language_in_use_;
  QString version_server_;
  QNetworkAccessManager *http_ = nullptr;
  unsigned showing_ = 0; // numbers the showings, so a late answer is not shown in a new one
  // The manual check: not asked in this showing, under way, or its answer.
  enum class CheckState { none, checking, newer, not_newer };
  CheckState check_state_ = CheckState::none;

  QLabel *L_SW_Code;
  QLabel *L_SW_Desc;
  QTabWidget *tabs;
  QWidget *TS_Language;
  QWidget *TS_Con_Options;
  QWidget *TS_Soft_Settings;
  QLabel *L_Sel_Lang;
  std::array<QLabel *, 6> I_L{};
  std::array<QLabel *, 6> L_L{};
  QLabel *L_Page_Lang;
  QPushButton *Btn_Prev;
  QPushButton *Btn_Next;
  QCheckBox *CB_En_Con;
  QCheckBox *CB_Update;
  QPushButton *Btn_Check_Update;
  QLabel *L_Checking; // beside the button while the check runs
  QLabel *LL_Check_Update;
  QCheckBox *CB_Soft_Set_Jump_Table;
  QCheckBox *CB_DoubleClick_Auto_Size;
  QPushButton *Btn_OK;
  QPushButton *Btn_Cancel;
};

// The program's link look: a blue underlined text that opens `url` in the
// default browser when clicked.
void set_link(QLabel *label, const QString &text, const QString &url);

} // namespace tessitor
