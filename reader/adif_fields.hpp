#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/read_result.hpp"
#include "files/source_file.hpp"
#include "reader/adif_record.hpp"

namespace meridox {

// One step of an ADI file: a field <NAME:LENGTH[:TYPE]> with its LENGTH bytes
// of data, the header's end <EOH>, a record's end <EOR>, or why nothing more
// comes.
struct AdifField {
    enum class Kind {
        field,
        endOfHeader,
        endOfRecord,
        cutShort,     // a field whose length runs past the end of the source
        endOfSource,  // read: the end as the source gives it (a read error included)
    };
    Kind kind = Kind::endOfSource;
    std::string_view name;  // as written, in any case
    // The first keptData bytes of the data; longer data says so.
    std::string_view data;
    bool dataCut = false;
    ReadResult read;  // endOfSource: what the source said at its end
};

// The fields of an ADI file, cut from the bytes of a source. Text between
// fields, and a "<" that opens no well-formed tag, are passed over; after a
// field's data reading goes on at the next "<", so a length counted in
// characters rather than bytes loses nothing before the next field. It reads
// nothing itself: bytes and refills come from the source.
class AdifFieldReader {
public:
    // More than any field that goes into a record needs.
    static constexpr std::size_t keptData = 64;

    explicit AdifFieldReader(SourceFile& source) noexcept : source_(source) {}

    // Most fields lie whole in the read buffer and are not copied at all.
    [[nodiscard]] AdifField next();
    // The fields up to the next end of a record or of the header, or up to
    // the end of the source, taken into record; that end.
    [[nodiscard]] AdifField nextEnd(AdifRecord& record);

private:
    // The fields that lie whole in the buffer, taken into record, up to an
    // end (true, in end) or to the first that does not lie whole (false).
    bool fieldsInBuffer(AdifRecord& record, AdifField::Kind& end);
    // Passes over the bytes before the next "<"; false at the end.
    bool skipToTag();
    // The tag at the "<" that is next, copied when it does not lie whole in
    // the buffer; an empty view when it is not well formed.
    std::string_view tagText();
    // Takes length bytes of data.
    bool takeData(std::size_t length, AdifField& field);
    [[nodiscard]] AdifField atEnd();

    // Loggers write the fields of every record alike: the text from one
    // field's data to the byte after the next tag's name (" <CALL:") is
    // compared first as the record before had it at that place. The same
    // bytes tell the same as reading them: that tag, that name.
    struct alignas(64) KnownText {
        std::array<char, 48> bytes{};
        // None yet: longer than what any buffer holds, so it is never compared.
        std::size_t size = static_cast<std::size_t>(-1);
        std::uint8_t tagAt = 0;  // of the "<"
        AdifName name;
        void keep(const char* from, const char* to, const char* tag, AdifName tagName) noexcept
        {
            const auto count = static_cast<std::size_t>(to - from);
            if (count > bytes.size()) {
                return;
            }
            std::copy(from, to, bytes.begin());
            size = count;
            tagAt = static_cast<std::uint8_t>(tag - from);
            name = tagName;
        }
    };

    SourceFile& source_;
    std::array<char, 80> tag_{};
    std::array<char, keptData> data_{};
    std::array<KnownText, 32> knownTexts_{};
    std::size_t place_ = 0;  // of the next tag in its record
};

// The parts of a well-formed tag's text (between "<" and ">"): its name and,
// for a field, its length; nothing for any other text.
struct AdifTag {
    bool wellFormed = false;
    std::string_view name;
    bool hasLength = false;
    std::size_t length = 0;
};
[[nodiscard]] AdifTag parseAdifTag(std::string_view text) noexcept;

}  // namespace meridox
