// Any bytes as a source log: reading items, header recognition, the contact
// parser and the record must hold their shape and never crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/failure.hpp"
#include "common/number_conversion.hpp"
#include "common/source_file.hpp"
#include "reader/header_recognition.hpp"
#include "reader/qso_line_parser.hpp"
#include "writer/qso_record.hpp"
#include "writer/record_fields.hpp"

namespace {

std::string sourcePath()
{
    static const std::string path = [] {
        char pattern[] = "/tmp/meridox-fuzz-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0) {
            std::abort();
        }
        close(fd);
        return std::string(pattern);
    }();
    return path;
}

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace meridox;
    const std::string path = sourcePath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    SourceFile source;
    source.open(path);
    DistanceState distance;
    Text ownLocator = "JN58TD";
    for (int pass = 0; pass < 1000; ++pass) {
        Text item;
        try {
            item = source.readItem();
        } catch (const Failure& failure) {
            if (failure.code() == failure::inputPastEnd) {
                break;
            }
            check(failure.code() == failure::textTooLong);
            continue;
        }
        check(item.size() <= maxTextLength);
        const HeaderRecognition header = recogniseHeaderLine(item);
        if (header.recognised) {
            check(!breaksRecord(header.ownCall) && !breaksRecord(header.ownLocator));
            ownLocator = header.ownLocator;
        }
        const QsoLineResult qso = parseQsoLine(item, ownLocator, distance);
        if (qso.complete) {
            const Text record = qsoRecordText(qso.fields);
            check(record.size() >= 14);
        }
        (void)numberToText(textToNumber(item));
    }
    return 0;
}
