// A preview picture of the window: drawn at its own size from the top-left
// corner, with no stretching and no centring.
#pragma once

#include <QImage>
#include <QWidget>

namespace mhe {

class PreviewImage : public QWidget {
  Q_OBJECT

 public:
  enum class Sizing { Fixed, FollowsPicture };

  PreviewImage(Sizing sizing, QWidget* parent);

  // Shows picture. A preview that follows its picture takes the picture's
  // size, keeping its top-left corner.
  void setPicture(const QImage& picture);
  // Shows nothing; the preview keeps its size.
  void clear();
  // What it shows; a null image for nothing.
  const QImage& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Sizing sizing_;
  QImage picture_;
};

}  // namespace mhe
