/*
 * Drives the review window that review_changes_before_update opens before an update. Each test
 * copies the demo configuration into a temporary folder, builds its images, and optionally stores
 * them as the last update and edits a file. It then runs review, whose timer reaches the modal
 * window from inside its event loop. The tests check what the window lists, which button has
 * focus, and whether the call lets the update go on.
 */
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

#include "image/image_builder.h"
#include "support/examples.h"
#include "support/temp_dir.h"
#include "update/update_review_dialog.h"

using namespace tessitor;
namespace fs = std::filesystem;

namespace {
// Read once for the whole run; every test copies this folder rather than changing it.
const fs::path demo = test::demo_configuration();
}

class UpdateReviewDialogTest : public QObject {
  Q_OBJECT

  TextTable texts;

  // Runs the review step; `look` sees the review window, if one opens, and
  // closes it. Returns whether the update goes on.
  bool review(const fs::path &dir, const BuiltImages &images,
              const std::function<void(TFUpdateReview *)> &look, bool *shown) {
    *shown = false;
    // A timer of this call only, so none fires after it returned.
    QTimer timer;
    // The dialog's modal loop blocks inside review_changes_before_update, so a 0 ms single-shot
    // timer is the way to act on the window once that loop runs.
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, [&] {
      // No modal window means no review was opened; the callback then leaves shown false and does
      // nothing.
      auto *w = qobject_cast<TFUpdateReview *>(QApplication::activeModalWidget());
      if (!w)
        return;
      *shown = true;
      look(w);
      // If look left the window open, rejecting it ends the modal loop so the call can return.
      if (w->isVisible())
        w->reject();
    });
    timer.start(0);
    // When no window opens, the call returns before the timer ever fires, and the timer is
    // destroyed with this frame.
    return review_changes_before_update(nullptr, texts, dir, images);
  }

  static BuiltImages build(const fs::path &dir) {
    BuildOutcome out = Build_Images(dir);
    // A build the check refuses ends the whole test run, since none of the reviews would mean
    // anything without images.
    if (!out.ok)
      qFatal("build refused: %s", compose_english(out.message).c_str());
    return out.images;
  }

private slots:
  void initTestCase() { Fill_English_Texts(texts); }

  void no_copy_no_window() {
    test::TempDir tmp;
    const fs::path dir = tmp / "Demo";
    fs::copy(demo, dir, fs::copy_options::recursive);
    // shown starts true so the test proves that review resets it; with no stored last update, no
    // window opens and the update goes on.
    bool shown = true;
    QVERIFY(review(
        dir, build(dir), [](TFUpdateReview *w) { w->reject(); }, &shown));
    QVERIFY(!shown);
  }

  void identical_images_say_so_in_one_line() {
    test::TempDir tmp;
    const fs::path dir = tmp / "Demo";
    fs::copy(demo, dir, fs::copy_options::recursive);
    const BuiltImages images = build(dir);
    // A false result means the images were stored as the last update.
    QVERIFY(!store_last_update(dir, images));
    bool shown = false;
    const bool go_on = review(
        dir, images,
        [](TFUpdateReview *w) {
          QCOMPARE(w->windowTitle(), QString("Changes since the last update"));
          QVERIFY(w->L_Identical->isVisible());
          QCOMPARE(w->L_Identical->text(),
                   QString("The images are the same as those of the last update."));
          // Identical images show only the one-line label; the grid stays hidden.
          QVERIFY(!w->ACG_Review->isVisible());
          QCOMPARE(w->Btn_Continue->text(), QString("Continue"));
          QCOMPARE(w->Btn_Cancel->text(), QString("Cancel"));
          QTest::mouseClick(w->Btn_Cancel, Qt::LeftButton);
        },
        &shown);
    QVERIFY(shown);
    QVERIFY(!go_on);
  }

  void one_changed_field_is_listed() {
    test::TempDir tmp;
    const fs::path dir = tmp / "Demo";
    fs::copy(demo, dir, fs::copy_options::recursive);
    QVERIFY(!store_last_update(dir, build(dir)));
    std::string pg = test::read_file_bytes(dir / "ParGen.xml");
    // 23 is the length of the whole pattern, so only the port digits change, from 8883 to 1883.
    pg.replace(pg.find("<MQTT_Server_Port>8883<"), 23, "<MQTT_Server_Port>1883<");
    test::write_file(dir / "ParGen.xml", pg);

    bool shown = false;
    const bool go_on = review(
        dir, build(dir),
        [](TFUpdateReview *w) {
          QVERIFY(!w->L_Identical->isVisible());
          QTableView *grid = w->ACG_Review;
          QVERIFY(grid->isVisible());
          QAbstractItemModel *m = grid->model();
          QCOMPARE(m->rowCount(), 1);
          const QStringList titles = {"File", "Offset", "Field", "Last update", "Now"};
          // Expected row: the file, hex offset, field path and the old and new values of the one
          // changed port.
          const QStringList row = {"bank2.bin", "0x1000C", "topic.Server_Port", "8883", "1883"};
          for (int c = 0; c < 5; ++c) {
            QCOMPARE(m->headerData(c, Qt::Horizontal).toString(), titles[c]);
            QCOMPARE(m->index(0, c).data().toString(), row[c]);
          }
          QTest::mouseClick(w->Btn_Continue, Qt::LeftButton);
        },
        &shown);
    QVERIFY(shown);
    QVERIFY(go_on);
  }

  void table_records_are_named_by_their_grid_row() {
    test::TempDir tmp;
    const fs::path dir = tmp / "Demo";
    fs::copy(demo, dir, fs::copy_options::recursive);
    QVERIFY(!store_last_update(dir, build(dir)));
    // The QoS of the first publish row changes.
    std::string topics = test::read_file_bytes(dir / "MQTT_Set_Topic.xml");
    // Replaces the first QoS="1" (7 characters) in the file, which is the first publish row.
    topics.replace(topics.find("QoS=\"1\""), 7, "QoS=\"2\"");
    test::write_file(dir / "MQTT_Set_Topic.xml", topics);

    bool shown = false;
    review(
        dir, build(dir),
        [](TFUpdateReview *w) {
          QAbstractItemModel *m = w->ACG_Review->model();
          QStringList fields;
          for (int r = 0; r < m->rowCount(); ++r)
            fields << m->index(r, 2).data().toString();
          // The first publish row is expected as index 1, numbered as the grid numbers its rows,
          // and not as index 0.
          QVERIFY2(fields.contains("publish[1].QoS"), qPrintable(fields.join(", ")));
          QVERIFY(!fields.contains("publish[0].QoS"));
        },
        &shown);
    QVERIFY(shown);
  }

  void keyboard_alone_finishes_the_review() {
    test::TempDir tmp;
    const fs::path dir = tmp / "Demo";
    fs::copy(demo, dir, fs::copy_options::recursive);
    QVERIFY(!store_last_update(dir, build(dir)));
    std::string pg = test::read_file_bytes(dir / "ParGen.xml");
    pg.replace(pg.find("<MQTT_Server_Port>8883<"), 23, "<MQTT_Server_Port>1883<");
    test::write_file(dir / "ParGen.xml", pg);
    const BuiltImages images = build(dir);

    // Continue starts with the focus, drawn as such, and Enter presses it.
    bool shown = false;
    QVERIFY(review(
        dir, images,
        [](TFUpdateReview *w) {
          QVERIFY(QTest::qWaitForWindowActive(w));
          QCOMPARE(QApplication::focusWidget(), w->Btn_Continue);
          QVERIFY(w->Btn_Continue->isDefault());
          // Grabbing the pixels with and without focus shows that the focus frame is actually
          // drawn.
          const QImage framed = w->Btn_Continue->grab().toImage();
          w->Btn_Cancel->setFocus(Qt::TabFocusReason);
          QVERIFY(w->Btn_Continue->grab().toImage() != framed);
          w->Btn_Continue->setFocus(Qt::TabFocusReason);
          // Enter on the focused default button must finish the review with the update going on.
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        },
        &shown));
    QVERIFY(shown);

    // Tab leaves the table for the buttons; Enter on Cancel cancels.
    QVERIFY(!review(
        dir, images,
        [](TFUpdateReview *w) {
          QVERIFY(QTest::qWaitForWindowActive(w));
          w->ACG_Review->setFocus(Qt::TabFocusReason);
          w->ACG_Review->setCurrentIndex(w->ACG_Review->model()->index(0, 0));
          // Tab has to leave the table rather than move between its cells, reaching Continue and
          // then Cancel.
          QTest::keyClick(w->ACG_Review, Qt::Key_Tab);
          QCOMPARE(QApplication::focusWidget(), w->Btn_Continue);
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
          QCOMPARE(QApplication::focusWidget(), w->Btn_Cancel);
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
          // Enter on Cancel closes the window, and review then reports that the update does not go
          // on.
          QVERIFY(!w->isVisible());
        },
        &shown));
  }
};

QTEST_MAIN(UpdateReviewDialogTest)
#include "update_review_dialog_test.moc"
