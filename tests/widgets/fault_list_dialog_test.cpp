/*
 * Checks the dialog that lists the faults of a refused table import. refused_import builds a
 * TableImport with one QoS fault per line and turns it into a FaultList with import_fault_list.
 * One test checks that 1024 faults stay within the screen and keep both buttons reachable. The
 * other checks the text that Copy puts on the clipboard.
 */
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

#include "grid/grid_csv.h"
#include "widgets/fault_list_dialog.h"

using namespace tessitor;

class FaultListDialogTest : public QObject {
  Q_OBJECT

  TextTable texts;

  // An import refused on every one of `n` lines.
  FaultList refused_import(int n) {
    TableImport result;
    for (int line = 2; line < n + 2; ++line)
      result.faults.push_back({line, "Column \"QoS\" takes only one of 0, 1, 2, not \"7\"", "QoS"});
    return import_fault_list(result, texts);
  }

private slots:
  void initTestCase() { Fill_English_Texts(texts); }

  void a_thousand_faults_fit_the_screen_and_close_stays_in_reach() {
    FaultListDialog dialog(refused_import(1024));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect screen = dialog.screen()->availableGeometry();
    // The frame must not be taller than the available screen area; on failure the actual height is
    // printed.
    QVERIFY2(dialog.frameGeometry().height() <= screen.height(),
             qPrintable(QString::number(dialog.frameGeometry().height())));
    QCOMPARE(dialog.LV_Faults->rowCount(), 1024);
    // The list scrolls; both buttons are inside the window.
    QVERIFY(dialog.LV_Faults->verticalScrollBar()->maximum() > 0);
    for (QPushButton *b : {dialog.Btn_Copy, dialog.Btn_Close}) {
      const QRect r(b->mapTo(&dialog, QPoint(0, 0)), b->size());
      QVERIFY(dialog.rect().contains(r));
    }
    QCOMPARE(dialog.windowTitle(), QString("Faults"));
    QCOMPARE(dialog.findChild<QLabel *>("L_Heading")->text(),
             QString("Import refused, nothing was changed:"));
    QCOMPARE(dialog.LV_Faults->horizontalHeaderItem(0)->text(), QString("Line"));
    QCOMPARE(dialog.LV_Faults->item(0, 0)->text(), QString("2"));
    // The second table column holds the column name, here QoS.
    QCOMPARE(dialog.LV_Faults->item(0, 1)->text(), QString("QoS"));
    QCOMPARE(dialog.LV_Faults->item(1023, 0)->text(), QString("1025"));
    QTest::mouseClick(dialog.Btn_Close, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    // Close accepts the dialog instead of rejecting it.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }

  void copy_puts_the_whole_list_on_the_clipboard() {
    FaultListDialog dialog(refused_import(3));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.Btn_Copy->text(), QString("Copy"));
    QCOMPARE(dialog.Btn_Close->text(), QString("Close"));
    QTest::mouseClick(dialog.Btn_Copy, Qt::LeftButton);
    // The copy is the heading, a tab-separated title row and one row per fault, in the order Line,
    // Column, Message, each ending with CR LF.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString("Import refused, nothing was changed:\r\n"
                     "Line\tColumn\tMessage\r\n"
                     "2\tQoS\tColumn \"QoS\" takes only one of 0, 1, 2, not \"7\"\r\n"
                     "3\tQoS\tColumn \"QoS\" takes only one of 0, 1, 2, not \"7\"\r\n"
                     "4\tQoS\tColumn \"QoS\" takes only one of 0, 1, 2, not \"7\"\r\n"));
  }
};

QTEST_MAIN(FaultListDialogTest)
#include "fault_list_dialog_test.moc"
