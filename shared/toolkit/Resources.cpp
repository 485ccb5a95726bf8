#include "Resources.h"

#include <QDir>
#include <QFileInfo>

namespace tk {

namespace {

QString ResourcePath(const QString& name) {
    const QDir dir(QStringLiteral(":/bitmaps"));
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& entry : entries) {
        if (QFileInfo(entry).completeBaseName().compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

}  // namespace

Canvas LoadBitmapResource(const QString& name) {
    const QString path = ResourcePath(name);
    if (path.isEmpty())
        return Canvas();
    QImage image(path);
    if (image.isNull())
        return Canvas();
    return Canvas(std::move(image));
}

Canvas LoadBitmapResource(int number) {
    return LoadBitmapResource(QString::number(number));
}

QString BitmapResourcePath(const QString& name) {
    return ResourcePath(name);
}

bool HasBitmapResource(const QString& name) {
    return !ResourcePath(name).isEmpty();
}

void Picture::Assign(const Canvas& bitmap) {
    bitmap_ = bitmap;
    if (onChange_)
        onChange_();
}

}  // namespace tk
