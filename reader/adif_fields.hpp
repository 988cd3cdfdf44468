#pragma once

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

    // Loggers write the fields of every record in one order: the tag at the
    // same place in the record before is tried first, its name and the byte
    // after it compared as a whole, which tells the same as reading them.
    struct NameAtPlace {
        // None yet: the text of no name, a NUL, as reading it tells.
        std::array<char, 24> text{};
        std::size_t size = 1;
        std::uint8_t state = AdifNames::step(AdifNames::start, '\0');
    };
    // Reads the name at byte, which is left at the byte after it, and keeps
    // it for the place; its end state.
    [[nodiscard]] std::uint8_t readName(const char*& byte, std::size_t place) noexcept;

    SourceFile& source_;
    std::array<char, 80> tag_{};
    std::array<char, keptData> data_{};
    std::array<NameAtPlace, 32> names_{};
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
