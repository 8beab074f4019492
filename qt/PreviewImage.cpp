#include "qt/PreviewImage.h"

#include <QPainter>

namespace mhe {

PreviewImage::PreviewImage(Sizing sizing, QWidget* parent) : QWidget(parent), sizing_(sizing) {}

void PreviewImage::setPicture(const QImage& picture) {
  picture_ = picture;
  if (sizing_ == Sizing::FollowsPicture && !picture_.isNull()) resize(picture_.size());
  update();
}

void PreviewImage::clear() {
  picture_ = QImage();
  update();
}

void PreviewImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

}  // namespace mhe
