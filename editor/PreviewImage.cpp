#include "editor/PreviewImage.h"

#include <QPainter>

PreviewImage::PreviewImage(Sizing sizing, QWidget* parent) : QWidget(parent), sizing_(sizing) {}

void PreviewImage::setPicture(const QImage& picture) {
  picture_ = picture;
  if (sizing_ == Sizing::FollowsPicture && picture.width() > 0 && picture.height() > 0)
    resize(picture.size());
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
