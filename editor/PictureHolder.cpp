#include "editor/PictureHolder.h"

PictureHolder::PictureHolder(const EmbeddedPicture& source, QObject* parent)
    : QObject(parent), picture_(source.jpeg) {
  setObjectName(QString::fromLatin1(source.name));
}
