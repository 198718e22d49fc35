#pragma once
// Answers the modal windows that the code under test opens, in order: each
// step waits for a modal widget of its type and acts on it. A modal window
// that no step expects is recorded and rejected, so a test never hangs.
#include <QEvent>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace vantle::test {

class ModalDriver : public QObject {
public:
    ModalDriver()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(10);
    }
    ~ModalDriver() { timer_.stop(); }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    template <typename T>
    ModalDriver& then(std::function<void(T*)> step)
    {
        steps_.push_back([step](QWidget* w) {
            auto* t = qobject_cast<T*>(w);
            if (t) step(t);
            return t != nullptr;
        });
        return *this;
    }

    int pending() const { return int(steps_.size()); }
    const std::vector<std::string>& unexpected() const { return unexpected_; }

private:
    void tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (modal == handled_) {
            // A step that left its window up would otherwise hang the test.
            if (handledAt_.elapsed() > 5000) dismiss(modal, "left open");
            return;
        }
        // A reused dialog counts as new once it has been hidden.
        handled_ = modal;
        handledAt_.start();
        modal->installEventFilter(this);
        if (!steps_.empty() && steps_.front()(modal)) {
            steps_.pop_front();
            return;
        }
        dismiss(modal, "unexpected");
    }

    void dismiss(QWidget* modal, const std::string& why)
    {
        unexpected_.push_back(why + " " + modal->metaObject()->className() + ": " + modal->windowTitle().toStdString());
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched == handled_) {
            watched->removeEventFilter(this);
            handled_ = nullptr;
        }
        return false;
    }

    QTimer timer_;
    std::deque<std::function<bool(QWidget*)>> steps_;
    QPointer<QWidget> handled_;
    QElapsedTimer handledAt_;
    std::vector<std::string> unexpected_;
};

} // namespace vantle::test
