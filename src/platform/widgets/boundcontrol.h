#pragma once

#include "platform/widgets/fielddatalink.h"

#include <type_traits>
#include <utility>

namespace widgets {

// The part every data-bound control shares: a Qt widget with the link that
// binds it to one field (FieldDataLink holds the rules).
template <typename Widget>
class BoundControl : public Widget {
public:
    template <typename... Args>
        requires std::is_constructible_v<Widget, Args...>   // never a copy: widgets have none
    explicit BoundControl(Args &&...args) : Widget(std::forward<Args>(args)...), m_link(new FieldDataLink(this))
    {
    }

    FieldDataLink *dataLink() const { return m_link; }
    void bind(dataset::DataSource *source, const QString &fieldName) { m_link->bind(source, fieldName); }
    // Typing in browse puts the record into edit (when the source's AutoEdit
    // allows); otherwise the control is read-only until the window edits.
    void setEditInPlace(bool on) { m_link->setEditInPlace(on); }
    // A display-only control never changes its field.
    void setDataReadOnly(bool readOnly) { m_link->setReadOnly(readOnly); }

protected:
    FieldDataLink *const m_link;
};

} // namespace widgets
