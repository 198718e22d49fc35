/*
 * Shows one image at the widget's top left corner and repaints when it is replaced.
 */
#include "plot/imagebox.h"

#include <QPainter>

#include "platform/application.h"

namespace vantle {

ImageBox::ImageBox(QWidget* parent) : QWidget(parent)
{
    // Qt then leaves the background alone, so paintEvent must fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageBox::setPicture(QImage picture)
{
    picture_ = std::move(picture);
    update();
}

void ImageBox::paintEvent(QPaintEvent*)
{
    guarded([&] {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.drawImage(0, 0, picture_);
    });
}

} // namespace vantle
