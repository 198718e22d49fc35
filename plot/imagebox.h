#pragma once
// A windowless-looking drawing area: it shows a picture drawn elsewhere and
// has no colour of its own.
#include <QImage>
#include <QWidget>

namespace vantle {

class ImageBox : public QWidget {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);
    const QImage& picture() const { return picture_; }
    void setPicture(QImage picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

} // namespace vantle
