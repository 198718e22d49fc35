#pragma once
// A window kept above all others for a while, a normal window again after.
class QWidget;

namespace vantle {

class StayOnTop {
public:
    explicit StayOnTop(QWidget& window);
    ~StayOnTop();
    StayOnTop(const StayOnTop&) = delete;
    StayOnTop& operator=(const StayOnTop&) = delete;

private:
    QWidget& window_;
};

} // namespace vantle
