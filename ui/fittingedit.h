#pragma once
// A one-line edit whose text, where it would run past the edge and be cut,
// is drawn in the first of its fonts in which it fits whole.
#include <vector>

#include <QFont>
#include <QLineEdit>

namespace vantle {

class TFittingEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TFittingEdit(QWidget* parent = nullptr);

    // In the order they are tried: the designed font first, then narrower and
    // smaller ones. The last is used when none fits.
    void setFonts(std::vector<QFont> fonts);
    // The width the text may take without the edit scrolling it.
    int textRoom() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    std::vector<QFont> fonts_;
};

} // namespace vantle
