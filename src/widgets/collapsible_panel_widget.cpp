/*
 * Builds a foldable panel from a header widget, which holds a bold caption and a mark, placed
 * above a body widget. set_expanded and set_body_height change state only on a real change and
 * then call update_geometry, which lays out every child by hand and fixes the panel's height.
 * resizeEvent redoes that layout for the new width. The header's event filter turns a left click,
 * or Space or Enter without Ctrl or Alt, into a toggle.
 */
#include "widgets/collapsible_panel_widget.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace tessitor {

CollapsiblePanelWidget::CollapsiblePanelWidget(QWidget *parent) : QWidget(parent) {
  header_ = new QWidget(this);
  header_->setObjectName("header");
  header_->setAttribute(Qt::WA_StyledBackground);
  // The header takes the keyboard (Tab) and shows it with a frame; Space or
  // Enter then folds and unfolds the panel.
  header_->setStyleSheet("#header { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                         "stop:0 #f4f4f4, stop:1 #d8d8d8); border-bottom: 1px solid #b0b0b0; }"
                         "#header:focus { border: 2px solid #3d7dd6; }");
  header_->setFocusPolicy(Qt::StrongFocus);
  header_->setCursor(Qt::PointingHandCursor);
  header_->installEventFilter(this);
  caption_ = new QLabel(header_);
  QFont f = caption_->font();
  f.setBold(true);
  caption_->setFont(f);
  mark_ = new QLabel(header_);
  mark_->setAlignment(Qt::AlignCenter);
  body_ = new QWidget(this);
  body_->setObjectName("body");
  update_geometry();
}

void CollapsiblePanelWidget::set_caption(const QString &caption) {
  caption_->setText(caption);
}

QString CollapsiblePanelWidget::caption() const {
  return caption_->text();
}

void CollapsiblePanelWidget::set_expanded(bool expanded) {
  if (expanded == expanded_)
    return;
  expanded_ = expanded;
  update_geometry();
  emit expanded_changed(expanded_);
}

void CollapsiblePanelWidget::set_body_height(int height) {
  if (height == body_height_)
    return;
  body_height_ = height;
  update_geometry();
}

void CollapsiblePanelWidget::update_geometry() {
  mark_->setText(expanded_ ? QString::fromUtf8("\u25BE") : QString::fromUtf8("\u25B8"));
  body_->setVisible(expanded_);
  // With a body height of 120, for example, the panel is fixed at 144 pixels while expanded and 24
  // while folded.
  setFixedHeight(header_height + (expanded_ ? body_height_ : 0));
  header_->setGeometry(0, 0, width(), header_height);
  // The caption leaves the last 40 pixels to the mark: at width 300 the caption spans 8 to 268 and
  // the mark 272 to 296, and std::max keeps both from getting a negative position or width on a
  // narrow panel.
  caption_->setGeometry(8, 0, std::max(0, width() - 40), header_height);
  mark_->setGeometry(std::max(0, width() - 28), 0, 24, header_height);
  body_->setGeometry(0, header_height, width(), body_height_);
}

void CollapsiblePanelWidget::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  update_geometry();
}

bool CollapsiblePanelWidget::eventFilter(QObject *watched, QEvent *event) {
  // A disabled panel cannot be unfolded by the user.
  if (watched == header_ && header_->isEnabled() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
    set_expanded(!expanded_);
    // Returning true stops the event at the filter, so the header itself never receives it.
    return true;
  }
  if (watched == header_ && header_->isEnabled() && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    bool toggle =
        key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (toggle && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      set_expanded(!expanded_);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace tessitor
