#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "text/text.hpp"

namespace meridox {

// One field of a contact, held in place: every field a contact line gives is
// short (a call window has 13 bytes, a number text at most 13), so a contact
// costs no string handling.
class FieldText {
public:
    static constexpr std::size_t capacity = 16;

    FieldText() = default;
    // Longer texts are refused with std::length_error.
    FieldText(std::string_view text) { assign(text.data(), text.size()); }
    FieldText(const char* text) : FieldText(std::string_view(text)) {}

    void assign(const char* bytes, std::size_t count)
    {
        if (count > capacity) {
            throw std::length_error("field longer than 16 bytes");
        }
        // At most 16 bytes, copied in place.
        for (std::size_t k = 0; k < count; ++k) {
            bytes_[k] = bytes[k];
        }
        size_ = static_cast<std::uint8_t>(count);
    }
    void assign(std::string_view text) { assign(text.data(), text.size()); }
    // Makes the field count bytes long and gives them to be written in place.
    char* overwrite(std::size_t count)
    {
        if (count > capacity) {
            throw std::length_error("field longer than 16 bytes");
        }
        size_ = static_cast<std::uint8_t>(count);
        return bytes_;
    }
    void clear() noexcept { size_ = 0; }

    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
    [[nodiscard]] const char* data() const noexcept { return bytes_; }
    [[nodiscard]] const char* begin() const noexcept { return bytes_; }
    [[nodiscard]] const char* end() const noexcept { return bytes_ + size_; }
    [[nodiscard]] std::string_view view() const noexcept { return {bytes_, size_}; }
    operator std::string_view() const noexcept { return view(); }
    [[nodiscard]] Text text() const { return Text(view()); }

    friend bool operator==(const FieldText& field, std::string_view text) noexcept
    {
        return field.view() == text;
    }

private:
    char bytes_[capacity] = {};
    std::uint8_t size_ = 0;
};

}  // namespace meridox
