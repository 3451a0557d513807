// Every caption of every window has the room its text needs, in English and
// in German: no label, button, check box or tab cut off or pushed past the
// edge of what holds it.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "app/about_dialog.h"
#include "app/main_window.h"
#include "app/new_project_dialog.h"
#include "app/open_conf_dialog.h"
#include "app/soft_options_dialog.h"
#include "image/image_builder.h"
#include "mqtt/mqtt_set_topic_window.h"
#include "mqtt/topic_template_dialog.h"
#include "params/par_gen_document.h"
#include "params/par_gen_window.h"
#include "snmp/snmp_manager_access_window.h"
#include "support/examples.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"
#include "twin/twin_window.h"
#include "update/boot_dialog.h"
#include "update/last_update.h"
#include "update/update_review_dialog.h"
#include "update/updater_wait_dialog.h"
#include "widgets/live_check_dialog.h"

using namespace tessitor;
namespace fs = std::filesystem;

namespace {

// Read once; each run copies the German language file from here into its own temporary folder.
const fs::path shipped = test::shipped_language_data();

// Whether `w` is clipped by a widget that holds it: a control in a scrolled
// area may lie outside the part in view.
QString clipped_by(QWidget *w, QWidget *window) {
  // Starts as the widget's rectangle in its own coordinates and is moved into each ancestor's
  // coordinates in turn.
  QRect r = w->rect();
  for (QWidget *child = w; child != window; child = child->parentWidget()) {
    QWidget *parent = child->parentWidget();
    if (!parent)
      break;
    r.translate(child->pos());
    // A scroll area's viewport shows only part of its content, so the walk stops there and a
    // control outside the viewport is not counted as clipped.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(parent->parentWidget());
        area && parent == area->viewport())
      break;
    // Names the first ancestor that does not fully contain the widget, by object name or else by
    // class. A 120x20 label at x 300 in a panel 400 wide ends at 419 and is reported against that
    // panel.
    if (!parent->rect().contains(r))
      return parent->objectName().isEmpty() ? QString(parent->metaObject()->className())
                                            : parent->objectName();
  }
  return {};
}

QString name_of(QWidget *w) {
  return QString("%1 (%2)").arg(w->objectName(), w->metaObject()->className());
}

QString size_text(QSize s) {
  return QString("%1x%2").arg(s.width()).arg(s.height());
}

// What in `window` has less room than its caption needs.
QStringList cut_captions(QWidget *window) {
  QStringList faults;
  const QString where = window->objectName() + ": ";
  // Each fault reads as window name, control name and class, caption, then the size it needs and
  // the size it has.
  auto fault = [&](QWidget *w, const QString &text, QSize need, QSize has) {
    faults << where + name_of(w) + " \"" + text + "\" needs " + size_text(need) + ", has " +
                  size_text(has);
  };
  for (QWidget *w : window->findChildren<QWidget *>()) {
    // Hidden controls are skipped, and so are controls of other top-level windows that are still
    // children here, such as owned dialogs.
    if (!w->isVisibleTo(window) || w->window() != window)
      continue;
    QString text;
    if (auto *label = qobject_cast<QLabel *>(w)) {
      text = label->text();
      if (text.isEmpty())
        continue;
      // A wrapping label keeps its width and needs the height its text takes at that width; an
      // unwrapped label needs its whole size hint.
      const QSize need = label->wordWrap()
                             ? QSize(label->width(), label->heightForWidth(label->width()))
                             : label->sizeHint();
      if (need.width() > label->width() || need.height() > label->height())
        fault(w, text, need, label->size());
    } else if (auto *button = qobject_cast<QPushButton *>(w)) {
      text = button->text();
      if (text.isEmpty())
        continue;
      QStyleOptionButton opt;
      opt.initFrom(button);
      opt.text = text;
      opt.icon = button->icon();
      opt.iconSize = button->iconSize();
      if (button->isDefault())
        opt.features |= QStyleOptionButton::DefaultButton;
      if (button->autoDefault())
        opt.features |= QStyleOptionButton::AutoDefaultButton;
      // The room is the style's content rectangle for a button with these same features, since
      // default and auto-default can change the frame the style draws.
      const QRect room =
          button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
      // TextShowMnemonic measures the caption as drawn, without the & shortcut marker; an icon
      // adds its own width plus a 4 pixel gap.
      QSize need = button->fontMetrics().boundingRect(QRect(), Qt::TextShowMnemonic, text).size();
      if (!opt.icon.isNull())
        need.rwidth() += opt.iconSize.width() + 4;
      if (need.width() > room.width() || need.height() > room.height())
        fault(w, text, need, room.size());
    } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
      text = static_cast<QAbstractButton *>(w)->text();
      if (text.isEmpty())
        continue;
      // The width of the box and its caption; the height of one line of text
      // or the box, whichever is taller.
      const QSize need(w->sizeHint().width(),
                       std::max(w->fontMetrics().height(),
                                w->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, w)));
      if (need.width() > w->width() || need.height() > w->height())
        fault(w, text, need, w->size());
    } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
      for (int i = 0; i < tabs->count(); ++i) {
        const QRect r = tabs->tabRect(i);
        // A tab needs its text width plus the style's horizontal tab padding, and a tab reaching
        // the bar's right edge or beyond is reported too.
        const int need = tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)) +
                         tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
        if (need > r.width() || r.right() >= tabs->width())
          faults << where + name_of(w) + " tab \"" + tabs->tabText(i) + "\" needs " +
                        QString::number(need) + " wide, has " + QString::number(r.width());
      }
      // Tab bars are judged tab by tab and skip the clipping and overlap checks below.
      continue;
    } else {
      continue;
    }
    const QString by = clipped_by(w, window);
    if (!by.isEmpty())
      faults << where + name_of(w) + " \"" + text + "\" runs past the edge of " + by;
    // A caption that runs under the control beside it is cut as well.
    for (QWidget *other : w->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
      if (other != w && other->isVisibleTo(window) && other->focusPolicy() != Qt::NoFocus &&
          !qobject_cast<QLabel *>(other) && other->geometry().intersects(w->geometry()))
        faults << where + name_of(w) + " \"" + text + "\" runs under " + name_of(other);
  }
  return faults;
}

// Shows a window as the program does, checks it, and hides it again.
QStringList check_window(QWidget *window) {
  window->show();
  // Processing events lets show and the layouts settle, so the checks read the sizes the user
  // would see.
  QCoreApplication::processEvents();
  QStringList faults;
  auto *tabs = window->findChild<QTabWidget *>();
  // A window without tabs is checked once; with tabs, each page is made current in turn, because
  // controls on hidden pages fail the visibility test and would be skipped. A fault seen on
  // several pages is kept once.
  for (int i = 0; i < (tabs ? tabs->count() : 1); ++i) {
    if (tabs)
      tabs->setCurrentIndex(i);
    QCoreApplication::processEvents();
    for (const QString &f : cut_captions(window))
      if (!faults.contains(f))
        faults << f;
  }
  // Hidden again so each window is measured on its own.
  window->hide();
  return faults;
}

} // namespace

class CaptionFitWindowTest : public QObject {
  Q_OBJECT

private slots:
  // Each language is a separate run of every_caption_fits with its own temporary folder.
  void every_caption_fits_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "English";
    QTest::newRow("Deutsch") << "Deutsch";
  }

  void every_caption_fits() {
    QFETCH(QString, language);
    test::TempDir dir;
    // A portable data folder holding German, the demo configuration and settings that reopen Demo
    // in the chosen language, so the main window starts with an active configuration.
    fs::create_directories(dir / "LANGUAGE");
    fs::copy_file(shipped / "Deutsch.lng", dir / "LANGUAGE" / "Deutsch.lng");
    fs::create_directories(dir / "PROJECTS");
    fs::copy(test::demo_configuration(), dir / "PROJECTS" / "Demo", fs::copy_options::recursive);
    test::write_file(dir / "Tessitor.xml",
                     "<Conf_Settings><lastproj><projectname>Demo</projectname></lastproj>"
                     "<lastlang><language>" +
                         language.toStdString() + "</language></lastlang></Conf_Settings>");
    ScriptedMessages messages;
    TFTessitoreFirmWare main(dir.path(), messages);
    Workspace &ws = main.workspace();
    QVERIFY(ws.active());
    QCOMPARE(ws.Language, language.toStdString());

    QStringList faults = check_window(&main);
    for (QWidget *w : std::initializer_list<QWidget *>{
             main.new_project_dialog(), main.open_conf_dialog(), main.about_dialog(),
             main.options_dialog(), main.boot_dialog(), main.topic_window()->template_editor(),
             main.twin_window()})
      faults << check_window(w);
    // The parameter window is measured only after FormShow reports success on the active
    // configuration.
    QVERIFY(main.par_gen_window()->FormShow());
    faults << check_window(main.par_gen_window());
    // The rows the example keeps hidden: the other devices and options.
    using Keys = std::vector<std::pair<const char *, const char *>>;
    const Keys variants[] = {
        {{"TLS_Enable", "1"}, {"TLS_En_Client_Auth", "1"}, {"MQTT_WillFlag", "1"}},
        {{"Select_Device", "1"}, {"WiFi_Type", "0"}, {"WiFi_EN_DHCP", "1"}},
        {{"Select_Device", "1"}, {"WiFi_Type", "1"}},
        {{"Select_Device", "2"}},
    };
    for (const Keys &keys : variants) {
      // Each variant is saved over the active configuration's parameter file and reopened, so the
      // rows that depend on these keys are shown and measured; a save that returns a value fails
      // the test, and a fault repeated across variants is listed once.
      ParGenDocument d = ParGenDocument::new_configuration();
      d.set("NTP_Poll_Time", "60");
      for (const auto &[key, value] : keys)
        d.set(key, value);
      QVERIFY(!save_par_gen_document(d, ws.ParGen_File));
      QVERIFY(main.par_gen_window()->FormShow());
      for (const QString &f : check_window(main.par_gen_window()))
        if (!faults.contains(f))
          faults << f;
    }
    QVERIFY(main.topic_window()->FormShow());
    faults << check_window(main.topic_window());
    QVERIFY(main.request_window()->FormShow());
    faults << check_window(main.request_window());

    // A default StartedProgram never started, so the wait window has no running updater to follow.
    StartedProgram none;
    TFWaitUpdater wait(ws, none);
    faults << check_window(&wait);

    // The review, with identical images and with a change.
    const fs::path config = ws.Project_Dir;
    // The built images are stored as the last update, so the first review compares identical
    // images; flipping one bit of bank1 at 0x10 then gives a review with a change.
    BuildOutcome built = Build_Images(config);
    QVERIFY(built.ok);
    QVERIFY(!store_last_update(config, built.images));
    TFUpdateReview review(ws.Text_Table);
    review.set_review(compare_with_last_update(config, built.images, ws.Text_Table));
    faults << check_window(&review);
    built.images.bank1[0x10] ^= 1;
    review.set_review(compare_with_last_update(config, built.images, ws.Text_Table));
    faults << check_window(&review);

    // The work returns a default result at once, since only the dialog's captions matter here; the
    // object name gives its fault lines their window prefix.
    LiveCheckDialog live(ws.Text_Table,
                         [](const std::atomic<bool> &) { return LiveCheckResult{}; });
    live.setObjectName("LiveCheckDialog");
    faults << check_window(&live);

    // Every fault is printed before the verdict, so one failing run lists all cut captions at
    // once.
    for (const QString &f : faults)
      qWarning("%s", qPrintable(f));
    QVERIFY2(faults.isEmpty(), "captions without the room they need (listed above)");
  }
};

QTEST_MAIN(CaptionFitWindowTest)
#include "caption_fit_window_test.moc"
