#include "qt/PreviewImage.h"

#include <QPainter>

namespace mhe {

PreviewImage::PreviewImage(Sizing sizing, QWidget* parent) : QWidget(parent), sizing_(sizing) {}

void PreviewImage::setPicture(const JpegPicture& picture) {
  picture_ = picture;
  const QSize size = picture_.size();
  if (sizing_ == Sizing::FollowsPicture && size.width() > 0 && size.height() > 0) resize(size);
  update();
}

void PreviewImage::clear() {
  picture_ = JpegPicture();
  update();
}

void PreviewImage::paintEvent(QPaintEvent*) {
  if (picture_.isEmpty()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, picture_.image());
}

}  // namespace mhe
