#pragma once
// What both list families share: the change notification, the comparer of
// items, the default item comparison and the index check.

#include "foundation/core/AppException.h"

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

// An index outside the list, or a range that does not fit in it.
QUINDRA_DECLARE_EXCEPTION(EArgumentOutOfRange, EappBase)

// What happened to one item of a list.
enum TCollectionNotification { cnAdded, cnRemoved, cnExtracted };

// Called once per item that an operation adds, removes or extracts; sender is
// the list object.
template <class T>
using TListNotifyEvent = std::function<void(const void* sender, const T& item, TCollectionNotification action)>;

// Negative when left sorts before right, 0 when equal, positive after.
template <class T>
using TComparer = std::function<int(const T& left, const T& right)>;

namespace listdetail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};

// True when the item type is a reference to an object of a class.
template <class T>
constexpr bool kIsObject = std::is_pointer_v<T> && std::is_class_v<std::remove_pointer_t<T>>;

// Identity for objects and interfaces, numeric order for numbers and
// enumerations, the type's own order for other values, bytes for plain records.
template <class T>
int defaultCompare(const T& a, const T& b)
{
    if constexpr (std::is_pointer_v<T>) {
        return std::less<T>()(a, b) ? -1 : (std::less<T>()(b, a) ? 1 : 0);
    } else if constexpr (IsSharedPtr<T>::value) {
        return defaultCompare(a.get(), b.get());
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        return a < b ? -1 : (b < a ? 1 : 0);
    } else if constexpr (requires(const T& x, const T& y) { x < y; }) {
        return a < b ? -1 : (b < a ? 1 : 0);
    } else {
        static_assert(std::is_trivially_copyable_v<T>, "give a comparer for this item type");
        return std::memcmp(&a, &b, sizeof(T));
    }
}

// Raises EArgumentOutOfRange unless 0 <= index < count.
void checkIndex(long long index, long long count);
// Raises EArgumentOutOfRange unless the range [index, index + n) lies in 0..count.
void checkRange(long long index, long long n, long long count);

} // namespace listdetail
