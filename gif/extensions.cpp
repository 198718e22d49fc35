/*
 * Range-checks lookups in the list of extensions and frees its items from the last to the first.
 */
#include "gif/extensions.h"

#include "platform/errors.h"

namespace vantle {

TExtensionList::~TExtensionList()
{
    while (!items_.empty()) items_.pop_back();
}

TExtension& TExtensionList::Items(int32_t index) const
{
    if (index < 0 || index >= Count()) throw EListError(index);
    return *items_[size_t(index)];
}

} // namespace vantle
