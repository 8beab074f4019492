// A preview picture of the window: drawn at its own size from the top-left
// corner, with no stretching and no centring.
#pragma once

#include <QWidget>

#include "qt/JpegPicture.h"

namespace mhe {

class PreviewImage : public QWidget {
  Q_OBJECT

 public:
  enum class Sizing { Fixed, FollowsPicture };

  PreviewImage(Sizing sizing, QWidget* parent);

  // Shows a copy of picture, decoded when it is first drawn. A preview that
  // follows its picture takes the picture's size whenever both sides are
  // above 0.
  void setPicture(const JpegPicture& picture);
  // Shows nothing; the preview keeps its size.
  void clear();
  const JpegPicture& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Sizing sizing_;
  JpegPicture picture_;
};

}  // namespace mhe
