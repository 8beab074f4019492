#include "qt/PictureHolder.h"

namespace mhe {

PictureHolder::PictureHolder(const EmbeddedPicture& source, QObject* parent) : QObject(parent), picture_(source.jpeg) {
  setObjectName(QString::fromLatin1(source.name));
}

}  // namespace mhe
