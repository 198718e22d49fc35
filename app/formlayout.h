#pragma once
// Builds a window from its layout table (a JSON resource): every control with
// its bounds, tab order, caption, hint, font, colours and design values. No
// handler is attached here, so design values fire nothing.
#include <map>
#include <string>

#include <QString>
#include <QWidget>

#include "platform/errors.h"

namespace vantle {

class FormComponents {
public:
    void add(const std::string& name, QWidget* widget) { byName_[name] = widget; }

    template <typename T>
    T* get(const std::string& name) const
    {
        const auto it = byName_.find(name);
        T* widget = it == byName_.end() ? nullptr : qobject_cast<T*>(it->second);
        if (!widget) throw Exception("Component " + name + " missing from the window layout");
        return widget;
    }
    size_t size() const { return byName_.size(); }

private:
    std::map<std::string, QWidget*> byName_;
};

// layout names a resource such as ":/vantle/vantleform.json"; pictures are
// looked up beside it.
FormComponents buildForm(QWidget& form, const QString& layout);

} // namespace vantle
