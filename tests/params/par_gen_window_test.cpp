/*
 * Drives the real dialog, TFParGen, through QtTest. Each slot builds a Fixture: a temporary
 * project folder with English texts, a document written to ParGen.xml and loaded by FormShow, and
 * a ScriptedMessages object that records shown messages and prompts and supplies scripted answers
 * and chosen files. Slots click, type, press keys and turn the wheel on named child widgets. They
 * then compare positions, visibility, enable states, focus, the window's live document and the
 * saved file. Several slots check the widgets against par_gen_states and par_gen_keys, so the
 * tables and the window stay in step.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "params/par_gen_validation.h"
#include "params/par_gen_window.h"
#include "support/case_rows.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"
#include "widgets/collapsible_panel_widget.h"

using namespace tessitor;
using tessitor::test::read_file_bytes;
using tessitor::test::write_file;

namespace {

// A configuration folder with the built-in texts and a window on it.
struct Fixture {
  // Declared first because ws is built from its path; being first, it is also destroyed last.
  test::TempDir dir;
  Workspace ws{dir.path()};
  ScriptedMessages messages;
  // Held by pointer so the window is made only once the constructor body has filled the workspace.
  // It is destroyed before messages and ws.
  std::unique_ptr<TFParGen> window;

  Fixture() {
    Fill_English_Texts(ws.Text_Table);
    // The project folder is set and created, and Set_Files is called, before the window is built
    // from ws.
    ws.Project_Dir = dir / "PROJECTS" / "conf";
    std::filesystem::create_directories(ws.Project_Dir);
    ws.Set_Files();
    window = std::make_unique<TFParGen>(ws, messages);
  }
  // Shows the window with a document (written to ParGen.xml first).
  void show(const ParGenDocument &d) {
    // A failed save ends the whole run and prints the error in English.
    if (auto e = save_par_gen_document(d, ws.ParGen_File))
      qFatal("%s", compose_english(*e).c_str());
    // QVERIFY inside this helper only records the failure and returns from show; the calling slot
    // carries on.
    QVERIFY(window->FormShow());
    window->show();
  }
  // Searches all descendants by object name. A missing name ends the run with qFatal instead of
  // handing back null.
  template <typename T> T *child(const char *name) const {
    T *c = window->findChild<T *>(name);
    if (!c)
      qFatal("no control %s", name);
    return c;
  }
  QCheckBox *check(const char *n) const { return child<QCheckBox>(n); }
  QComboBox *combo(const char *n) const { return child<QComboBox>(n); }
  QLineEdit *edit(const char *n) const { return child<QLineEdit>(n); }
  // Measured relative to the control's parent widget, which is the frame the layout tops use.
  int top(const char *n) const { return child<QWidget>(n)->y(); }
  // isHidden reads only the control's own hidden flag, so a control inside a folded or disabled
  // panel still counts as shown.
  bool shown(const char *n) const { return !child<QWidget>(n)->isHidden(); }
};

using Changes = std::vector<std::pair<const char *, std::string>>;

// Defaults plus a poll time of 60, the same document the validation tests start from, so OK passes
// unless a slot changes something.
ParGenDocument valid(const Changes &changes = {}) {
  ParGenDocument d = ParGenDocument::new_configuration();
  d.set("NTP_Poll_Time", "60");
  for (const auto &[k, v] : changes)
    d.set(k, v);
  return d;
}

// Documents whose connection choices set the gates of the address fields.
struct GateCase {
  const char *name;
  Changes changes;
};
// Combines the Wi-Fi role, the Wi-Fi DHCP flag, the device and cable DHCP, so that every gate in
// ParGenStates changes value somewhere across the rows.
const GateCase gate_cases[] = {
    {"defaults", {}},
    {"station", {{"WiFi_Type", "1"}}},
    {"station with Wi-Fi DHCP", {{"WiFi_Type", "1"}, {"Eth_Conn_DHCP_WiFi", "1"}}},
    {"station with Wi-Fi DHCP over Wi-Fi",
     {{"WiFi_Type", "1"}, {"Eth_Conn_DHCP_WiFi", "1"}, {"Select_Device", "1"}}},
    {"access point with Wi-Fi DHCP over mobile",
     {{"WiFi_Type", "0"}, {"Eth_Conn_DHCP_WiFi", "1"}, {"Select_Device", "2"}}},
    {"Wi-Fi with cable DHCP", {{"Select_Device", "1"}, {"Eth_Conn_DHCP_Cable", "1"}}},
};

} // namespace

class ParGenWindowTest : public QObject {
  Q_OBJECT

private slots:
  void frame_panels_and_texts() {
    Fixture f;
    f.show(valid());
    QCOMPARE(f.window->windowTitle(), QString("Set Communication"));
    QCOMPARE(f.child<QLabel>("L_SW_Code")->text(), QString("CT40210"));
    QCOMPARE(f.child<QLabel>("L_SW_Desc")->text(), QString("Set Communication Setting"));
    QCOMPARE(f.child<QPushButton>("Btn_OK")->geometry(), QRect(215, 6, 110, 28));
    QCOMPARE(f.child<QPushButton>("Btn_Cancel")->geometry(), QRect(333, 6, 110, 28));
    // The width is fixed at 460: a resize to 600 keeps it, while the height follows the request.
    QCOMPARE(f.window->width(), 460);
    f.window->resize(600, 500);
    QCOMPARE(f.window->width(), 460);
    QCOMPARE(f.window->height(), 500);

    const char *names[] = {"CP_Select_Device", "CP_Ethernet_Connection",
                           "CP_SNMP_Manager",  "CP_MQTT",
                           "CP_Ethernet",      "CP_TLS",
                           "CP_NTP",           "CP_WiFi2",
                           "CP_GSM_GPRS"};
    const char *captions[] = {"1. Select Device",
                              "2. Ethernet Connection",
                              "3. SNMP Manager",
                              "4. MQTT",
                              "5. Ethernet",
                              "6. TLS (Transport Layer Security)",
                              "7. NTP (Network Time Protocol)",
                              "8. Wi-Fi",
                              "9. GSM / GPRS / LTE"};
    // Panels are stacked from 0 with no gap, so each top is the sum of the heights above it.
    int expected_top = 0;
    for (int i = 0; i < 9; ++i) {
      CollapsiblePanelWidget *p = f.window->panel(i);
      QCOMPARE(p->objectName(), QString(names[i]));
      QCOMPARE(p->caption(), QString(captions[i]));
      QCOMPARE(p->y(), expected_top); // stacked without gaps
      expected_top += p->height();
    }
    // Grid: label at 14, value 3 above at 191, byte fields at 191/252/313/374.
    QCOMPARE(f.child<QLabel>("L_Ethernet_SM")->pos(), QPoint(14, 40));
    // A 55-wide field plus a 6-pixel gap gives the 61-pixel step between bytes. The single
    // poll-time field spans 191 to 429, the same right edge as byte 4 (374 + 55).
    QCOMPARE(f.edit("E_Ethernet_SM1")->geometry(), QRect(191, 37, 55, 21));
    QCOMPARE(f.edit("E_Ethernet_SM4")->x(), 374);
    QCOMPARE(f.edit("E_NTP_Poll_Time")->geometry(), QRect(191, 37, 238, 21));
    QCOMPARE(f.check("CB_Ethernet_En_GAT")->geometry(), QRect(14, 68, 175, 17));
    // Panel height: lowest control's bottom + header + 12.
    QCOMPARE(f.window->panel(4)->height(), 65 + 21 + 24 + 12);
    QCOMPARE(f.check("CB_EthConn_En_DHCP_Cable")->text(),
             QString("Obtain an IP Address Automatically (DHCP for Cable Connection)"));
    QCOMPARE(f.edit("E_Ethernet_IP2")->toolTip(), QString("Insert Second byte of IP Address"));
    QCOMPARE(f.combo("CB_Select_Device_Device")->itemText(0), QString("Only Ethernet Cable "));
    QCOMPARE(f.combo("CB_WiFi2_Channel")->count(), 12);
    QCOMPARE(f.combo("CB_WiFi2_Channel")->currentIndex(), 1);
    // Both controls exist and can be found, but the defaults never show them.
    QVERIFY(!f.shown("E_MQTT_ASync_Send_Time"));
    QVERIFY(!f.shown("CB_MQTT_Enable_ReProgram"));
  }

  void mqtt_rows_follow_the_options() {
    Fixture f;
    f.show(valid());
    QCOMPARE(f.top("L_MQTT_Username"), 208);
    QCOMPARE(f.top("L_MQTT_Password"), 236);
    // Edits sit 3 pixels above their label's row top (236 − 3).
    QCOMPARE(f.top("E_MQTT_Password"), 233);
    QCOMPARE(f.top("CB_MQTT_Single_Subsribe_for_Topics"), 264);
    QVERIFY(!f.shown("E_MQTT_Will_TopicName"));
    QCOMPARE(f.top("CB_MQTT_PublishTopicConnection"), 180);

    // A real mouse press inside the box; the later boxes use click(), and either way the rows must
    // be laid out again.
    QTest::mouseClick(f.check("CB_MQTT_WillFlag"), Qt::LeftButton, {}, QPoint(6, 8));
    QVERIFY(f.shown("E_MQTT_Will_TopicName"));
    // The four will rows of 28 push the connection box from 180 to 292.
    QCOMPARE(f.top("CB_MQTT_PublishTopicConnection"), 292);
    QCOMPARE(f.top("L_MQTT_Username"), 320);
    f.check("CB_MQTT_PublishTopicConnection")->click();
    QCOMPARE(f.top("L_MQTT_Connection_TopicName"), 320);
    QCOMPARE(f.top("E_MQTT_Connection_TopicName"), 317);
    QCOMPARE(f.top("CB_MQTT_Connection_Retained"), 376);
    QCOMPARE(f.top("L_MQTT_Username"), 404);
    QCOMPARE(f.top("CB_MQTT_Single_Subsribe_for_Topics"), 460);
    // The broker check's button takes the next row, under the last option.
    auto *test_button = f.window->findChild<QPushButton *>("Btn_MQTT_Test");
    QCOMPARE(test_button->y(), 460 + 28 - 3);
    QCOMPARE(test_button->text(), QString("Test Connection"));
    // The button row's top is 488 and the button sits 3 above it, 26 high, so the panel is 485 +
    // 26 + 24 + 12 = 547.
    QCOMPARE(f.window->panel(3)->height(), 485 + 26 + 24 + 12);
  }

  void tls_rows_follow_the_options() {
    Fixture f;
    f.show(valid({{"TLS_Enable", "1"}, {"TLS_En_Client_Auth", "1"}}));
    // TLS and client authentication are on and server authentication is off: the server row hides
    // and client authentication closes up to 68.
    QVERIFY(!f.shown("L_TLS_Server_Cert"));
    QCOMPARE(f.top("CB_TLS_En_Client_Auth"), 68);
    QCOMPARE(f.top("L_TLS_CA_Cert"), 96);
    QCOMPARE(f.top("E_TLS_CA_Cert"), 93);
    QCOMPARE(f.top("Btn_TLS_CA_Cert"), 93);
    QCOMPARE(f.top("L_TLS_Client_Cert_Key_Pass"), 180);

    f.check("CB_TLS_En_Server_Auth")->click();
    QCOMPARE(f.top("L_TLS_Server_Cert"), 68);
    // The server edit sits 5 above its row top, and its row is 23 high, so client authentication
    // moves to 68 + 23 = 91.
    QCOMPARE(f.top("E_TLS_Server_Cert"), 63);
    QCOMPARE(f.top("CB_TLS_En_Client_Auth"), 91);

    // Turning TLS off hides every sub-row although both authentication flags stay on.
    f.check("CB_TLS_Enable")->click();
    for (const char *n : {"CB_TLS_En_Server_Auth", "CB_TLS_En_Client_Auth", "E_TLS_CA_Cert"})
      QVERIFY2(!f.shown(n), n);
    // Only the enable box remains, at top 12 and 17 high; adding 24 and 12 gives 65.
    QCOMPARE(f.window->panel(5)->height(), 12 + 17 + 24 + 12);
  }

  void wifi_roles() {
    Fixture f;
    f.show(valid({{"Select_Device", "1"}, {"WiFi_Type", "1"}}));
    // For a station the two title rows name the owner of each address block.
    QCOMPARE(f.child<QLabel>("L_WiFi2_IP1")->text(), QString("IP Address 1 - SNMP Manager"));
    QCOMPARE(f.child<QLabel>("L_WiFi2_IP2")->text(), QString("IP Address 2 - MQTT"));
    QCOMPARE(f.top("L_WiFi2_IP1_IP"), 68);
    // Gateway edits sit 2 above their check box row (236 − 2).
    QCOMPARE(f.top("E_WiFi2_IP2_GAT1"), 234);
    QCOMPARE(f.top("L_WiFi2_Password"), 292);
    // Access point controls are hidden while the role is station.
    for (const char *n : {"CB_WiFi2_Secure_Type", "CB_WiFi2_En_DHCP", "CB_WiFi2_Max_Client",
                          "CB_WiFi2_Channel", "E_WiFi2_Lease_Time"})
      QVERIFY2(!f.shown(n), n);

    // Access point, "Unsecured": no password row; "WEP": above Enable DHCP.
    f.combo("CB_WiFi2_Type")->setCurrentIndex(0);
    // Index 0 is the access point. The titles and the second block hide, and the first block's
    // rows close up, bringing its gateway box to 96.
    QVERIFY(!f.shown("L_WiFi2_IP1"));
    QVERIFY(!f.shown("E_WiFi2_IP2_IP1"));
    QVERIFY(!f.shown("E_WiFi2_Password"));
    QCOMPARE(f.top("CB_WiFi2_IP1_En_GAT"), 96);
    QCOMPARE(f.top("E_WiFi2_IP1_GAT1"), 94);
    QCOMPARE(f.top("CB_WiFi2_En_DHCP"), 180);
    QCOMPARE(f.top("L_WiFi2_Max_Client"), 208);
    // Index 3 shows the password row at 180 and pushes Enable DHCP down one row, to 208.
    f.combo("CB_WiFi2_Secure_Type")->setCurrentIndex(3);
    QCOMPARE(f.top("L_WiFi2_Password"), 180);
    QCOMPARE(f.top("CB_WiFi2_En_DHCP"), 208);
    // Enabling DHCP adds the range rows: lease time at 292, then max clients, then the channel at
    // 348.
    f.check("CB_WiFi2_En_DHCP")->click();
    QCOMPARE(f.top("L_WiFi2_Lease_Time"), 292);
    QCOMPARE(f.top("L_WiFi2_Channel"), 348);
  }

  void connection_type_rule() {
    Fixture f;
    // With the default device, both the Wi-Fi and GSM panels start folded and disabled, and the
    // Wi-Fi DHCP box is locked although its flag is set.
    f.show(valid({{"Eth_Conn_DHCP_WiFi", "1"}}));
    CollapsiblePanelWidget *wifi = f.window->panel(7), *gsm = f.window->panel(8);
    QVERIFY(!wifi->expanded() && !wifi->isEnabled());
    QVERIFY(!gsm->expanded() && !gsm->isEnabled());
    QVERIFY(!f.check("CB_EthConn_En_DHCP_WiFi")->isEnabled());
    QTest::mouseClick(wifi->header(), Qt::LeftButton);
    QVERIFY(!wifi->expanded()); // a locked panel cannot be opened

    // Device 1 opens and enables only the Wi-Fi panel and unlocks the Wi-Fi DHCP box.
    f.combo("CB_Select_Device_Device")->setCurrentIndex(1);
    QVERIFY(wifi->expanded() && wifi->isEnabled());
    QVERIFY(!gsm->expanded() && !gsm->isEnabled());
    QVERIFY(f.check("CB_EthConn_En_DHCP_WiFi")->isEnabled());
    // A manual fold lasts only until the next layout pass.
    QTest::mouseClick(wifi->header(), Qt::LeftButton);
    QVERIFY(!wifi->expanded());
    f.check("CB_TLS_Enable")->click(); // any re-layout undoes the manual fold
    QVERIFY(wifi->expanded());

    // Device 2 swaps the panels. The Wi-Fi DHCP box is locked again but keeps its checked value.
    f.combo("CB_Select_Device_Device")->setCurrentIndex(2);
    QVERIFY(!wifi->expanded() && !wifi->isEnabled());
    QVERIFY(gsm->expanded() && gsm->isEnabled());
    QVERIFY(!f.check("CB_EthConn_En_DHCP_WiFi")->isEnabled());
    QVERIFY(f.check("CB_EthConn_En_DHCP_WiFi")->isChecked());

    // Cable DHCP locks the cable address fields; their values stay.
    f.edit("E_Ethernet_IP1")->setText("300");
    // Cable DHCP locks the Ethernet and SNMP manager address fields and the gateway box, while the
    // DNS fields stay editable.
    f.check("CB_EthConn_En_DHCP_Cable")->click();
    QVERIFY(!f.edit("E_Ethernet_IP1")->isEnabled());
    QVERIFY(!f.edit("E_SNMP_Manager_GAT4")->isEnabled());
    QVERIFY(!f.check("CB_Ethernet_En_GAT")->isEnabled());
    QVERIFY(f.edit("E_EthConn_Pri_DNS_IP1")->isEnabled());
    // ... and are still checked on OK.
    f.window->Btn_OKClick();
    // The locked field's 300 is still checked on OK; its error is reported and the window stays
    // open.
    QCOMPARE(f.messages.last_text(),
             std::string("Error Ethernet!! IP Address 1 must be between 0 and 255"));
    QVERIFY(f.window->isVisible());
  }

  void gates_agree_with_the_widgets_data() {
    // One QtTest data row per gate case, labelled with the case name; the slot below reads its row
    // back with case_row.
    test::add_case_rows(gate_cases, [](const GateCase &c) { return c.name; });
  }

  void gates_agree_with_the_widgets() {
    const GateCase &c = test::case_row(gate_cases);
    Fixture f;
    f.show(valid(c.changes));
    // The states are recomputed from the document the window holds at this moment and compared
    // with what its widgets show.
    ParGenStates s = par_gen_states(f.window->document());
    QWidget *body = f.window->panel(7)->body();
    // isEnabledTo(body) ignores the Wi-Fi panel's own lock, so a block is judged by its own gate
    // even while the whole panel is disabled.
    auto editable = [&](const char *n) {
      QWidget *w = f.child<QWidget>(n);
      return !w->isHidden() && w->isEnabledTo(body);
    };
    QCOMPARE(editable("E_WiFi2_IP1_IP1"), s.wifi_ip1_block_editable);
    QCOMPARE(editable("E_WiFi2_IP2_IP1"), s.wifi_ip2_block_editable);
    QCOMPARE(f.edit("E_Ethernet_IP1")->isEnabled(), s.cable_addresses_enabled);
    QCOMPARE(f.window->panel(7)->isEnabled(), s.wifi_panel_enabled);
    QCOMPARE(f.window->panel(8)->isEnabled(), s.gsm_panel_enabled);
    QCOMPARE(f.check("CB_EthConn_En_DHCP_WiFi")->isEnabled(), s.dhcp_wifi_box_enabled);
  }

  // Each key is read from and written to its own control, of the widget type
  // its kind needs.
  void every_key_has_its_control() {
    Fixture f;
    f.show(valid());
    // Each key's control is toggled or set in turn, and the live document must then equal the
    // previous one with only that key changed.
    for (const ParGenKey &key : par_gen_keys()) {
      const char *name = key.control.c_str();
      QWidget *w = f.window->findChild<QWidget *>(name);
      QVERIFY2(w, name);
      // Copied just before the change, so the comparison proves no other key moved. Changes pile
      // up from one key to the next.
      ParGenDocument expected = f.window->document();
      switch (key.kind) {
      case ParGenKind::flag:
      case ParGenKind::flag_integer: {
        auto *box = qobject_cast<QCheckBox *>(w);
        QVERIFY2(box, name);
        box->setChecked(!box->isChecked());
        expected.set_flag(key.name, box->isChecked());
        break;
      }
      case ParGenKind::index:
      case ParGenKind::list_text: {
        auto *list = qobject_cast<QComboBox *>(w);
        QVERIFY2(list, name);
        // Selects the last entry. An index key stores the position as text, while a list_text key
        // stores the entry's text.
        list->setCurrentIndex(list->count() - 1);
        expected.set(key.name, key.kind == ParGenKind::index ? std::to_string(list->count() - 1)
                                                             : list->currentText().toStdString());
        break;
      }
      default: {
        auto *edit = qobject_cast<QLineEdit *>(w);
        QVERIFY2(edit, name);
        // Each line edit gets its key's own name as text.
        edit->setText(QString::fromStdString(key.name));
        expected.set(key.name, key.name);
        break;
      }
      }
      // The document is read right after the widget change, with no OK click, so every control
      // must feed the document directly.
      QVERIFY2(f.window->document() == expected, name);
    }
  }

  // "." walks each address chain to its end, and no further.
  void dot_jump_chains() {
    struct Chain {
      std::vector<const char *> stems;
      ParGenDocument document;
    };
    // A Wi-Fi station, so both station blocks are enabled. The DHCP range chain needs
    // WiFi_EN_DHCP, so it gets its own document.
    const ParGenDocument station = valid({{"Select_Device", "1"}, {"WiFi_Type", "1"}});
    const std::vector<Chain> chains = {
        {{"E_EthConn_Pri_DNS_IP", "E_EthConn_Sec_DNS_IP"}, station},
        {{"E_SNMP_Manager_IP", "E_SNMP_Manager_SM", "E_SNMP_Manager_GAT"}, station},
        {{"E_Ethernet_IP", "E_Ethernet_SM", "E_Ethernet_GAT"}, station},
        {{"E_WiFi2_IP1_IP", "E_WiFi2_IP1_SM", "E_WiFi2_IP1_GAT"}, station},
        {{"E_WiFi2_IP2_IP", "E_WiFi2_IP2_SM", "E_WiFi2_IP2_GAT"}, station},
        {{"E_WiFi2_DHCP_First_IP", "E_WiFi2_DHCP_SM"},
         valid({{"Select_Device", "1"}, {"WiFi_EN_DHCP", "1"}})},
    };
    // A fresh window per chain, so focus from one chain cannot carry into the next.
    for (const Chain &chain : chains) {
      Fixture f;
      f.show(chain.document);
      // QApplication reports focus only within the active window, so the window is activated
      // before setFocus.
      QApplication::setActiveWindow(f.window.get());
      std::vector<QLineEdit *> fields;
      for (const char *stem : chain.stems)
        for (int i = 1; i <= 4; ++i)
          fields.push_back(f.edit((std::string(stem) + std::to_string(i)).c_str()));
      fields.front()->setFocus();
      // Each dot must move the focus one field on, except the last press. For example, the DNS
      // chain's eight fields end with secondary byte 4 keeping the focus rather than jumping to
      // another chain.
      for (std::size_t i = 0; i < fields.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), '.');
        QLineEdit *expected = fields[std::min(i + 1, fields.size() - 1)];
        QVERIFY2(QApplication::focusWidget() == expected, qPrintable(expected->objectName()));
      }
    }
  }

  void dot_jump() {
    Fixture f;
    f.show(valid());
    QApplication::setActiveWindow(f.window.get());
    QLineEdit *ip3 = f.edit("E_Ethernet_IP3");
    ip3->setFocus();
    // The dot is not inserted: the text reads 0 afterwards, and the focus is on byte 4.
    QTest::keyClick(ip3, '.');
    QCOMPARE(ip3->text(), QString("0"));
    QCOMPARE(QApplication::focusWidget(), f.edit("E_Ethernet_IP4"));
    // Mask byte 4 goes on to the gateway even with the gateway box off.
    f.edit("E_Ethernet_SM4")->setFocus();
    QTest::keyClick(f.edit("E_Ethernet_SM4"), '.');
    QCOMPARE(QApplication::focusWidget(), f.edit("E_Ethernet_GAT1"));
    // The end of a chain only swallows the key.
    QLineEdit *last = f.edit("E_SNMP_Manager_GAT4");
    last->setFocus();
    // At the end of a chain the digit lands, the dot adds nothing, and the focus stays.
    QTest::keyClicks(last, "1.");
    QCOMPARE(last->text(), QString("11"));
    QCOMPARE(QApplication::focusWidget(), last);
    // A disabled successor keeps the focus where it is.
    f.check("CB_EthConn_En_DHCP_Cable")->click();
    QLineEdit *dns4 = f.edit("E_EthConn_Pri_DNS_IP4");
    dns4->setFocus();
    QTest::keyClick(dns4, '.');
    // Cable DHCP does not lock the DNS fields, so the jump from primary byte 4 to secondary byte 1
    // still happens.
    QCOMPARE(QApplication::focusWidget(), f.edit("E_EthConn_Sec_DNS_IP1"));
    f.edit("E_SNMP_Manager_IP1")->setFocus(); // disabled: takes no focus
    f.edit("E_MQTT_Server")->setFocus();
    // A field outside any address chain takes the dot as ordinary text.
    QTest::keyClick(f.edit("E_MQTT_Server"), '.');
    QCOMPARE(f.edit("E_MQTT_Server")->text(), QString("."));
  }

  void dot_jump_scrolls_the_next_byte_into_view() {
    Fixture f;
    // An access point with DHCP on, in a window 300 high, so the DHCP range lies below the visible
    // part and the area must scroll.
    f.show(valid({{"Select_Device", "1"}, {"WiFi_Type", "0"}, {"WiFi_EN_DHCP", "1"}}));
    f.window->resize(460, 300);
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    auto *area = f.child<QScrollArea>("CPG");
    QLineEdit *first = f.edit("E_WiFi2_DHCP_First_IP4");
    area->ensureWidgetVisible(first, 0, 0);
    // Adds first's y in the viewport, minus the viewport height, plus first's height and 2. That
    // leaves first's bottom 2 pixels above the viewport's bottom: first is fully visible and the
    // mask byte on the next row is not.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() +
                                        first->mapTo(area->viewport(), QPoint()).y() -
                                        area->viewport()->height() + first->height() + 2);
    QLineEdit *next = f.edit("E_WiFi2_DHCP_SM1");
    auto in_view = [&](QWidget *w) {
      QRect r(w->mapTo(area->viewport(), QPoint()), w->size());
      return area->viewport()->rect().contains(r);
    };
    QVERIFY(in_view(first));
    QVERIFY(!in_view(next));
    first->setFocus();
    QTest::keyClick(first, '.');
    QCOMPARE(QApplication::focusWidget(), next);
    QVERIFY(in_view(next));
    // Typing after the jump goes into the newly focused mask byte.
    QTest::keyClicks(next, "99");
    QCOMPARE(next->text(), QString("99"));
  }

  void tab_wraps_round_without_a_hidden_stop_and_shows_the_field() {
    Fixture f;
    f.show(valid());
    f.window->resize(460, 300);
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    auto *area = f.child<QScrollArea>("CPG");
    auto in_view = [&](QWidget *w) {
      QRect r(w->mapTo(area->viewport(), QPoint()), w->size());
      return area->viewport()->rect().contains(r);
    };
    auto *cancel = f.child<QPushButton>("Btn_Cancel");
    // Tab from Cancel wraps round to the first panel's header.
    cancel->setFocus(Qt::TabFocusReason);
    QTest::keyClick(cancel, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.window->panel(0)->header());
    // Back from the top: Cancel, OK, then the last field, scrolled into view.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), cancel);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), f.child<QWidget>("Btn_OK"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QWidget *last = QApplication::focusWidget();
    // The last stop lies inside the scroll area, and reaching it scrolls the area down.
    QVERIFY(area->widget()->isAncestorOf(last));
    QVERIFY(area->verticalScrollBar()->value() > 0);
    QVERIFY2(in_view(last), qPrintable(last->objectName()));
    // And forward again from there: OK, not a stop in between.
    QTest::keyClick(last, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.child<QWidget>("Btn_OK"));
  }

  void tab_follows_the_screen_and_panel_headers_fold_from_the_keyboard() {
    Fixture f;
    // An access point with the security entry at index 3, so the password row sits between the
    // security type and Enable DHCP.
    f.show(valid({{"Select_Device", "1"}, {"WiFi_Type", "0"}, {"WiFi_Secure_Type", "3"}}));
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.edit("E_WiFi2_SSID")->setFocus();
    // The expected stops, in screen order below the SSID.
    const char *order[] = {"CB_WiFi2_Secure_Type", "E_WiFi2_Password", "CB_WiFi2_En_DHCP",
                           "CB_WiFi2_Max_Client", "CB_WiFi2_Channel"};
    for (const char *name : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), QString(name));
    }
    // On from the last control of a panel to the next panel's header (the
    // GSM panel is locked for a Wi-Fi device: on to OK).
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    CollapsiblePanelWidget *gsm = f.window->panel(8);
    CollapsiblePanelWidget *ntp = f.window->panel(6);
    // Device 1 locks the GSM panel, so this resolves to OK. The expected stop is taken from the
    // panel's enabled state at this point.
    QWidget *expected = gsm->isEnabled() ? gsm->header() : f.child<QWidget>("Btn_OK");
    QCOMPARE(QApplication::focusWidget(), expected);
    // A header takes the focus and Space or Enter folds and unfolds its panel.
    ntp->header()->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), ntp->header());
    QVERIFY(ntp->expanded());
    // Space folds the header's panel and Return unfolds it. Tab from an open header then goes to
    // the panel's first field.
    QTest::keyClick(ntp->header(), Qt::Key_Space);
    QVERIFY(!ntp->expanded());
    QTest::keyClick(ntp->header(), Qt::Key_Return);
    QVERIFY(ntp->expanded());
    QTest::keyClick(ntp->header(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.edit("E_NTP_Server_URL"));
  }

  void cancel_asks_before_discarding_and_ctrl_enter_saves() {
    Fixture f;
    f.show(valid({{"NTP_Poll_Time", "77"}}));
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    // With nothing changed, Escape closes at once and asks nothing.
    QTest::keyClick(f.window.get(), Qt::Key_Escape);
    QVERIFY(!f.window->isVisible());
    QVERIFY(f.messages.shown.empty());

    f.show(valid({{"NTP_Poll_Time", "77"}}));
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QLineEdit *poll = f.edit("E_NTP_Poll_Time");
    poll->setFocus();
    // The typed digit follows the loaded 77, giving 778.
    QTest::keyClick(poll, '8');
    // The one scripted answer, No to discarding, keeps the window open with the edit intact.
    f.messages.answers = {Answer::no};
    QTest::mouseClick(f.child<QPushButton>("Btn_Cancel"), Qt::LeftButton);
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.messages.last_text(), std::string("Discard the changes made in this window?"));
    // Ctrl+Return from inside a field saves and closes like OK. If the window stays open, the
    // failure message shows the last message text.
    QTest::keyClick(poll, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY2(!f.window->isVisible(), f.messages.last_text().c_str());
    QCOMPARE(load_par_gen_document(f.ws.ParGen_File).document.value("NTP_Poll_Time"),
             std::string("778"));
  }

  void centred_on_the_screen() {
    Fixture f;
    // The owner sits at the corner of the screen, yet the dialog must centre on the screen's
    // available area.
    QWidget owner;
    owner.setGeometry(0, 0, 200, 200);
    owner.show();
    TFParGen window(f.ws, f.messages, &owner);
    QVERIFY(window.FormShow());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPoint centre = window.screen()->availableGeometry().center();
    // Allows 2 pixels summed over x and y. On failure, the message gives the window geometry and
    // the target centre.
    QVERIFY2((window.frameGeometry().center() - centre).manhattanLength() <= 2,
             qPrintable(QString("%1,%2 %3x%4 on %5,%6")
                            .arg(window.x())
                            .arg(window.y())
                            .arg(window.width())
                            .arg(window.height())
                            .arg(centre.x())
                            .arg(centre.y())));
  }

  void typing_limits_leave_loaded_values_whole() {
    Fixture f;
    const std::string long_name(40, 'n');
    // Loaded values are longer than the typing limits, and the PIN has letters. Device 2 with two
    // SIMs makes the GSM fields, PIN 2 included, usable.
    f.show(valid({{"Eth_Conn_Device_Name", long_name},
                  {"GSM_GPRS_PIN", "12ab"},
                  {"GSM_GPRS_APN", std::string(40000, 'a')},
                  {"Select_Device", "2"},
                  {"GSM_GPRS_ENABLE_SECOND_SIM", "1"}}));
    QCOMPARE(f.edit("E_EthConn_Device_Name")->text().size(), 40);
    QCOMPARE(f.edit("E_GSM_GPRS_APN")->text().size(), 40000);
    QCOMPARE(f.edit("E_GSM_GPRS_PIN")->text(), QString("12ab"));
    // An over-long loaded name cannot grow but can shrink: the x is refused at 40, and backspace
    // gives 39.
    QTest::keyClicks(f.edit("E_EthConn_Device_Name"), "x");
    QCOMPARE(f.edit("E_EthConn_Device_Name")->text().size(), 40);
    QTest::keyClick(f.edit("E_EthConn_Device_Name"), Qt::Key_Backspace);
    QCOMPARE(f.edit("E_EthConn_Device_Name")->text().size(), 39);

    QLineEdit *pin = f.edit("E_GSM_GPRS_PIN2");
    // PIN 2 takes only digits, up to 8: the letter is dropped and the 9 never fits.
    QTest::keyClicks(pin, "12a3456789");
    QCOMPARE(pin->text(), QString("12345678"));
    QLineEdit *station = f.edit("E_SNMP_Manager_NameStation");
    station->clear();
    QTest::keyClicks(station, QString(20, 's'));
    // Typing stops one short of the sizes validation rejects: 15 for the station name, where 16
    // fails, and 31 for the device name, where 32 fails.
    QCOMPARE(station->text().size(), 15);
    QLineEdit *name = f.edit("E_EthConn_Device_Name");
    name->clear();
    QTest::keyClicks(name, QString(32, 'd'));
    QCOMPARE(name->text().size(), 31);
    // A PIN with letters set directly is kept, and OK does not reject it.
    f.edit("E_GSM_GPRS_PIN")->setText("12ab");

    // The 40000-character APN is replaced so the mobile text fits; OK then passes with no message.
    f.edit("E_GSM_GPRS_APN")->setText("apn");
    f.window->Btn_OKClick();
    QVERIFY(f.messages.shown.empty());
    auto saved = load_par_gen_document(f.ws.ParGen_File);
    QCOMPARE(saved.document.value("GSM_GPRS_PIN"), std::string("12ab"));
    QCOMPARE(saved.document.value("Eth_Conn_Device_Name"), std::string(31, 'd'));
  }

  void ok_validates_and_saves_cancel_writes_nothing() {
    Fixture f;
    // No ParGen.xml exists yet, so FormShow presents a new configuration.
    QVERIFY(f.window->FormShow()); // new configuration
    f.window->show();
    QCOMPARE(f.edit("E_MQTT_ASync_Send_Time")->text(), QString("10"));
    // A new configuration fails on its poll time: one error, no file written, and the window still
    // open.
    QTest::mouseClick(f.child<QPushButton>("Btn_OK"), Qt::LeftButton);
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, ScriptedMessages::Kind::error);
    QCOMPARE(f.messages.shown[0].text,
             std::string("Error NTP!! Poll Time must be between 0 and 10000000 seconds"));
    QVERIFY(!std::filesystem::exists(f.ws.ParGen_File));
    QVERIFY(f.window->isVisible());

    QTest::keyClicks(f.edit("E_NTP_Poll_Time"), "30");
    // A single blank device name is saved as typed. The second authentication entry is saved by
    // its text, PAP.
    f.edit("E_EthConn_Device_Name")->setText(" ");
    f.combo("CB_GSM_GPRS_AuthType")->setCurrentIndex(1);
    QTest::mouseClick(f.child<QPushButton>("Btn_OK"), Qt::LeftButton);
    QCOMPARE(f.window->result(), int(QDialog::Accepted));
    auto saved = load_par_gen_document(f.ws.ParGen_File);
    QCOMPARE(saved.document.value("NTP_Poll_Time"), std::string("30"));
    QCOMPARE(saved.document.value("Eth_Conn_Device_Name"), std::string(" "));
    QCOMPARE(saved.document.value("GSM_GPRS_AUTHTYPE"), std::string("PAP"));
    QCOMPARE(saved.document.value("MQTT_ASync_Send_Time"), std::string("10"));

    // Cancel: the edit is dropped and the next showing reloads the file.
    f.window->show();
    f.edit("E_NTP_Poll_Time")->setText("99");
    // The file keeps 30, and the next FormShow replaces the unsaved 99 with it.
    QTest::mouseClick(f.child<QPushButton>("Btn_Cancel"), Qt::LeftButton);
    QCOMPARE(load_par_gen_document(f.ws.ParGen_File).document.value("NTP_Poll_Time"),
             std::string("30"));
    QVERIFY(f.window->FormShow());
    QCOMPARE(f.edit("E_NTP_Poll_Time")->text(), QString("30"));
  }

  void selection_out_of_list_saves_minus_one() {
    Fixture f;
    // A hand-written file holding a device index with no list entry, a lower-case authentication
    // name, and an element the window does not know.
    write_file(f.ws.ParGen_File,
               "<?xml version=\"1.0\"?><Par_Gen><Select_Device>7</Select_Device>"
               "<NTP_Poll_Time>1</NTP_Poll_Time><GSM_GPRS_AUTHTYPE>pap</GSM_GPRS_AUTHTYPE>"
               "<Other>x</Other></Par_Gen>");
    QVERIFY(f.window->FormShow());
    // 7 matches no entry, so the list shows no selection, while pap selects the PAP entry
    // regardless of case.
    QCOMPARE(f.combo("CB_Select_Device_Device")->currentIndex(), -1);
    QCOMPARE(f.combo("CB_GSM_GPRS_AuthType")->currentText(), QString("PAP"));
    f.window->Btn_OKClick();
    QVERIFY(f.messages.shown.empty());
    // The save writes -1 for the empty selection and drops the unknown element.
    std::string bytes = read_file_bytes(f.ws.ParGen_File);
    QVERIFY(bytes.find("<Select_Device>-1</Select_Device>") != std::string::npos);
    QVERIFY(bytes.find("Other") == std::string::npos);
  }

  void malformed_document_keeps_the_window_closed() {
    Fixture f;
    f.show(valid({{"NTP_Poll_Time", "77"}}));
    f.window->hide();
    // The tags do not match, so the document cannot be parsed.
    write_file(f.ws.ParGen_File, "<Par_Gen><NTP_Poll_Time>5</Par_Gen>");
    // The queued reject ends exec's event loop if the dialog does open, so a failure shows as a
    // wrong result instead of a hang.
    QTimer::singleShot(0, f.window.get(), [&] { f.window->reject(); }); // in case it opened
    QCOMPARE(f.window->exec(), int(QDialog::Rejected));
    // Exactly one error, naming the file. The controls keep the earlier document, and the bad file
    // is left as written.
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, ScriptedMessages::Kind::error);
    QVERIFY(f.messages.shown[0].text.find("ParGen.xml") != std::string::npos);
    QCOMPARE(f.edit("E_NTP_Poll_Time")->text(), QString("77"));
    QCOMPARE(read_file_bytes(f.ws.ParGen_File), std::string("<Par_Gen><NTP_Poll_Time>5</Par_Gen>"));
  }

  void certificate_selection() {
    Fixture f;
    f.show(valid({{"TLS_Enable", "1"}, {"TLS_En_Server_Auth", "1"}, {"TLS_En_Client_Auth", "1"}}));
    // The browse buttons work in the Certificates folder under the project, which the first use
    // creates.
    auto certs = f.ws.Project_Dir / "Certificates";

    // Cancelled dialog: the folder exists now, the field is unchanged.
    f.edit("E_TLS_CA_Cert")->setText("old.pem");
    QTest::mouseClick(f.child<QPushButton>("Btn_TLS_CA_Cert"), Qt::LeftButton);
    QVERIFY(std::filesystem::is_directory(certs));
    // The prompt is an open-file dialog that starts in the Certificates folder.
    QCOMPARE(f.messages.asked.back().kind, ScriptedMessages::PromptKind::open_file);
    QCOMPARE(f.messages.asked.back().folder, certs);
    QCOMPARE(f.edit("E_TLS_CA_Cert")->text(), QString("old.pem"));

    // A file already in the folder: no copy, no question.
    write_file(certs / "ca.pem", "in place");
    f.messages.file = certs / "ca.pem";
    QTest::mouseClick(f.child<QPushButton>("Btn_TLS_CA_Cert"), Qt::LeftButton);
    QCOMPARE(f.edit("E_TLS_CA_Cert")->text(), QString("ca.pem"));
    QVERIFY(f.messages.shown.empty());

    // Same name from elsewhere: No keeps both, Yes replaces and fills.
    write_file(f.dir / "outside" / "ca.pem", "outside");
    f.messages.file = f.dir / "outside" / "ca.pem";
    f.edit("E_TLS_Server_Cert")->setText("server.pem");
    f.messages.answers = {Answer::no};
    QTest::mouseClick(f.child<QPushButton>("Btn_TLS_Server_Cert"), Qt::LeftButton);
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, ScriptedMessages::Kind::question);
    QCOMPARE(f.messages.shown[0].text,
             std::string(
                 "This file is already present in Certificates folder. Do you want to overwrite?"));
    QCOMPARE(f.edit("E_TLS_Server_Cert")->text(), QString("server.pem"));
    QCOMPARE(read_file_bytes(certs / "ca.pem"), std::string("in place"));
    f.messages.answers = {Answer::yes};
    // Yes overwrites the copy in the folder and fills the server field with the bare file name.
    QTest::mouseClick(f.child<QPushButton>("Btn_TLS_Server_Cert"), Qt::LeftButton);
    QCOMPARE(f.edit("E_TLS_Server_Cert")->text(), QString("ca.pem"));
    QCOMPARE(read_file_bytes(certs / "ca.pem"), std::string("outside"));

    // A new file is copied into the folder.
    write_file(f.dir / "outside" / "client.key", "key");
    f.messages.file = f.dir / "outside" / "client.key";
    QTest::mouseClick(f.child<QPushButton>("Btn_TLS_Client_Cert_Key"), Qt::LeftButton);
    QCOMPARE(f.edit("E_TLS_Client_Cert_Key")->text(), QString("client.key"));
    QCOMPARE(read_file_bytes(certs / "client.key"), std::string("key"));

    // A copy that fails is reported and the field stays as it was.
    std::filesystem::remove_all(certs);
    write_file(certs, "a file where the folder should be");
    // Earlier messages are cleared so exactly one new error can be counted.
    f.messages.shown.clear();
    f.edit("E_TLS_Client_Cert")->setText("client.pem");
    QTest::mouseClick(f.child<QPushButton>("Btn_TLS_Client_Cert"), Qt::LeftButton);
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, ScriptedMessages::Kind::error);
    QCOMPARE(f.edit("E_TLS_Client_Cert")->text(), QString("client.pem"));
  }

  void a_failed_certificate_copy_is_reported_in_the_chosen_language() {
    Fixture f;
    // Two table entries are replaced before the window shows, and the copy error must be built
    // from them around the file name.
    f.ws.Text_Table.entries()[1116] = "Il file ";
    f.ws.Text_Table.entries()[1117] = " non si copia in ";
    f.show(valid({{"TLS_Enable", "1"}, {"TLS_En_Server_Auth", "1"}, {"TLS_En_Client_Auth", "1"}}));
    // A file stands where the Certificates folder should be.
    write_file(f.ws.Project_Dir / "Certificates", "not a folder");
    write_file(f.dir / "ca.pem", "c");
    f.messages.file = f.dir / "ca.pem";
    f.edit("E_TLS_CA_Cert")->setText("old.pem");
    QTest::mouseClick(f.child<QPushButton>("Btn_TLS_CA_Cert"), Qt::LeftButton);
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, ScriptedMessages::Kind::error);
    // rfind at position 0 checks that the message starts with the first piece.
    QVERIFY2(f.messages.last_text().rfind("Il file ", 0) == 0, f.messages.last_text().c_str());
    QVERIFY(f.messages.last_text().find("ca.pem non si copia in ") != std::string::npos);
    QCOMPARE(f.edit("E_TLS_CA_Cert")->text(), QString("old.pem"));
  }

  void wheel_scrolls_the_panels_only() {
    Fixture f;
    // A Wi-Fi device with the will options on makes the panels taller than the scroll area, so the
    // bar can move.
    f.show(valid({{"Select_Device", "1"}, {"MQTT_WillFlag", "1"}}));
    auto *area = f.child<QScrollArea>("CPG");
    QScrollBar *bar = area->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(0);
    // Sends a wheel event at the widget's centre; a delta of −120 is one notch down and 120 one
    // notch up.
    auto turn = [&](QWidget *w, int delta) {
      QPoint local(w->width() / 2, w->height() / 2);
      QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(w, &e);
    };
    // Over a list inside the group the group scrolls and the list keeps its entry.
    QComboBox *type = f.combo("CB_Select_Device_Device");
    turn(type, -120);
    // One notch moves the bar by wheelScrollLines steps, and the list under the wheel keeps its
    // index 1.
    QCOMPARE(bar->value(), QApplication::wheelScrollLines() * bar->singleStep());
    QCOMPARE(type->currentIndex(), 1);
    turn(area->viewport(), 120);
    QCOMPARE(bar->value(), 0);
    // A wheel turned over the header label, outside the scroll area, does not scroll the panels.
    turn(f.child<QLabel>("L_SW_Desc"), -120);
    QCOMPARE(bar->value(), 0);
    // A sideways turn over the panels leaves them where they are.
    QPoint local(10, 10);
    // A purely horizontal delta.
    QWheelEvent sideways(local, area->viewport()->mapToGlobal(local), QPoint(), QPoint(-120, 0),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area->viewport(), &sideways);
    QCOMPARE(bar->value(), 0);
  }

  void language_change_refills_the_translated_lists_only() {
    Fixture f;
    f.show(valid({{"WiFi_Type", "1"}, {"Select_Device", "2"}}));
    // Three table entries change before Set_Lang. Lists built from the texts take the new wording
    // and keep their selection.
    f.ws.Text_Table.entries()[5103] = "Punto di accesso";
    f.ws.Text_Table.entries()[5167] = "Auto";
    f.ws.Text_Table.entries()[4247] = "Dispositivo";
    f.window->Set_Lang();
    QCOMPARE(f.combo("CB_WiFi2_Type")->itemText(0), QString("Punto di accesso"));
    QCOMPARE(f.combo("CB_WiFi2_Type")->currentIndex(), 0);
    QCOMPARE(f.combo("CB_WiFi2_Channel")->itemText(0), QString("Auto"));
    QCOMPARE(f.combo("CB_Select_Device_Device")->currentIndex(), 2);
    // The SIM list and the first panel's caption keep their text after Set_Lang.
    QCOMPARE(f.combo("CB_GSM_GPRS_Main_SIM")->itemText(1), QString("SIM 2"));
    QCOMPARE(f.window->panel(0)->caption(), QString("1. Select Device"));
  }
};

// QTEST_MAIN supplies main with a QApplication. The moc include is needed because this .cpp file
// declares a Q_OBJECT class.
QTEST_MAIN(ParGenWindowTest)
#include "par_gen_window_test.moc"
