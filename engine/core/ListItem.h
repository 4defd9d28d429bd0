#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

// The item that a component's number field picks from one of its lists. A number outside the
// list is the scene's mistake: the error names the number's field and the list (the frame loop
// adds the component), and callers look the item up before they change anything, so a failed
// operation does nothing at all.
template <class T>
T& ListItem(std::vector<T>& list, int index, std::string_view indexField, std::string_view listField) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw std::out_of_range(std::string(indexField) + " " + std::to_string(index) + " is outside " +
                                std::string(listField) + ", which holds " + std::to_string(list.size()) +
                                (list.size() == 1 ? " item" : " items"));
    return list[static_cast<std::size_t>(index)];
}

template <class T>
const T& ListItem(const std::vector<T>& list, int index, std::string_view indexField, std::string_view listField) {
    return ListItem(const_cast<std::vector<T>&>(list), index, indexField, listField);
}

}  // namespace dh
